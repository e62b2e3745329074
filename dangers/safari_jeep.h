#pragma once
// The safari jeep of the crocodile scene: it tours its viewpoints, standing a while at each so that
// its two photographers can take pictures, and flees along its escape route when the crocodile comes
// near, through a door that opens and closes behind it; at the route's end it vanishes and hands
// back to the safari manager. Its bite zone lets the crocodile bite it once a second.
#include <cstdint>
#include <vector>

#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"

class Photographer;

class JeepController : public plat::Component {
public:
    static constexpr float kArrivalRadius = 5;
    static constexpr int kTurnedWheels = 4;

    std::vector<plat::Transform*> points;
    int pointIndex = 0;
    std::vector<plat::Transform*> runPoints;
    int runPointIndex = 0;
    float watchingTime = 5;
    float delta = 0;
    float walkSpeed = 1;
    float runSpeed = 3;
    float wheelWalkSpeed = 20;
    float wheelRunSpeed = 20;
    std::vector<plat::Transform*> wheels;
    bool playerIsNear = false;
    bool isMoving = false;
    bool isStable = false;
    bool isRunning = false;
    bool reachedDoor = false;
    plat::Transform* doorPoint = nullptr;
    plat::Animator* doorAnimator = nullptr;
    plat::Transform* jeepFirstPlace = nullptr;
    plat::GameObject* safariManager = nullptr;
    Photographer* photographer1 = nullptr;
    Photographer* photographer2 = nullptr;
    plat::NavMeshAgent* agent = nullptr;
    plat::Collider* sensorCollider = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void CloseTheDoor();

    const plat::MethodTable* Methods() const override;

private:
    void Flee(float dt);
    void Drive(float dt);
    void Stand(float dt);
    void TurnWheels(float degrees);
    void SetPhotographers(bool inDanger);
    bool Near(const plat::Transform* point) const;

    bool sceneChecked_ = false;
    bool usable_ = true;  // the scene gave it a viewpoint and an escape point
};

// The zone around the jeep that notices the crocodile.
class JeepSensorCroc : public plat::Component {
public:
    JeepController* jeepController = nullptr;
    plat::Collider* thisCollider = nullptr;

    void Awake() override;
    void OnTriggerEnter(plat::Collider& other) override;
};

// The bite zone beside the jeep with its ring on the ground.
class JeepDamagerCroc : public plat::Component {
public:
    float biteTime = 1;
    float biteDelta = 0;
    plat::Animator* playerAnimator = nullptr;
    plat::Image* circle = nullptr;
    bool colored = false;

    void Start() override;
    // The step the crocodile enters in counts as one spent inside, like every later one.
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerStay(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

private:
    int64_t countedStep_ = -1;
    bool warned_ = false;
};

// A figure in the jeep: it takes pictures on tour and is frightened when the jeep flees.
class Photographer : public plat::Component {
public:
    plat::Animator* animator = nullptr;
    bool secondOne = false;
    plat::GameObject* flashParticle = nullptr;
    plat::GameObject* fearParticle = nullptr;

    void Start() override;
    void InDanger();
    void NotInDanger();
};
