#pragma once
// The lion scene's ground-fitting enemy: it moves over uneven ground on the mover the prey carry and
// is steered only by its routines. It can walk to the den's hole, take a meat piece in its mouth,
// carry it along a route walked once and drop it; it can chase the player and play its attack. Its
// routines are offered to whatever starts them (a scene's object, a clip event).
#include <functional>
#include <vector>

#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "player/ground_mover.h"

class GameManagerWithProfile;

class EnemyController : public FrameGroundMover {
public:
    EnemyController();

    float maxSpeed = 3;
    float AccelerationSpeed = 10;

    // Scene data.
    plat::Template meat;                     // the meat piece it carries
    plat::Transform* lionMouth = nullptr;    // where the carried meat sits
    std::vector<plat::Transform*> waypoint;  // the route; replaced by the one given to GoToDefinedTarget
    plat::Transform* playerT = nullptr;
    plat::Handle<plat::Component> arrowController;  // the first-run guide
    // Tutorial: points the guide at the piece it carries off (the guide's meatOnGround), wired by the
    // scene where the guide has it.
    std::function<void(plat::Transform* piece)> meatOnGround;

    plat::Handle<plat::GameObject> meatIns;  // the piece carried now or last
    bool hasMeat = false;
    int waypointIndex = 0;

    // Found at creation.
    GameManagerWithProfile* gameManager = nullptr;  // the lion scene's
    plat::Animator* animator = nullptr;
    plat::SpineBender* spine = nullptr;
    const plat::WaitSeconds oneSecondDelay{1};
    const plat::WaitSeconds pointFiveSecondDelay{0.5};

    void Awake() override;
    void Start() override;

    // Fetches a meat piece from the hole and carries it along the route; the caller starts it.
    plat::Routine GoToDefinedTarget(plat::Transform* meatHole, std::vector<plat::Transform*> theWay);
    plat::Routine GoToWaypoints();
    plat::Routine ChasePlayer();
    // One attack: the spine's bending off for a second.
    plat::Routine Attack();
    void DropTheMeat();
    void HitThePlayer();
    void LeavePlayer();

    const plat::MethodTable* Methods() const override;

private:
    // By name: the hole given, along the enemy's own route.
    plat::Routine GoToDefinedTargetNamed(plat::GameObject* meatHole);
    // Steers toward a goal farther than 2 away at the target speed; false once within 2.
    bool SteerToward(const plat::Vec3& goal, float targetSpeed);
    void Stand();
    void SetMagnitude(float m);
};
