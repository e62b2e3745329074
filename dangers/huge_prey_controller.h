#pragma once
// The huge prey of each scene (a giraffe, a rhino and an elephant; the bear's three): single animals
// that walk a route of waypoints, stand eating 5 s at each one tagged "Tree", and charge the player
// whose body comes into their trigger, striking it through events of their attack clip. Their health
// is a DangerSensor (lion, bear) or a HealthControllerEnemyCroc (crocodile). HugePreyController,
// HugePreyControllerCroc and HugePreyControllerBear are one mechanism; what they differ in stands in
// the rows below.
#include <vector>

#include "platform/animator.h"
#include "platform/handle.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/routine.h"

class CamCam;
class GameManagerCore;
class HealthControllerEnemyCore;
class PlayerControllerCore;

struct HugePreyTraits {
    // The charge stands and strikes only while the player lies ahead; else whenever within reach.
    bool standsOnlyWhenAhead;
    // Standing, the body turns toward the player by at most this many degrees per second; 0: it
    // slerps toward the player by slerpRate x frame time.
    float maxTurnPerSecond;
    float slerpRate;
    // A strike lands only while the player is within reach (else every strike event lands).
    bool strikesOnlyWithinReach;
    // The charge is a fight of the camera director.
    bool fightCamera;
    // The controller stays on the dead body, which must not move again.
    bool keptAtDeath;
};

inline constexpr HugePreyTraits kLionHugePrey{
    .standsOnlyWhenAhead = true,
    .maxTurnPerSecond = 1,
    .slerpRate = 0,
    .strikesOnlyWithinReach = false,
    .fightCamera = false,
    .keptAtDeath = false,
};
inline constexpr HugePreyTraits kCrocHugePrey{
    .standsOnlyWhenAhead = true,
    .maxTurnPerSecond = 1,
    .slerpRate = 0,
    .strikesOnlyWithinReach = false,
    .fightCamera = false,
    .keptAtDeath = true,
};
inline constexpr HugePreyTraits kBearHugePrey{
    .standsOnlyWhenAhead = false,
    .maxTurnPerSecond = 0,
    .slerpRate = 3,
    .strikesOnlyWithinReach = true,
    .fightCamera = true,
    .keptAtDeath = false,
};

class HugePreyControllerCore : public plat::Component {
public:
    explicit HugePreyControllerCore(const HugePreyTraits& traits);

    const HugePreyTraits& traits;

    // Scene data.
    plat::NavMeshAgent* agent = nullptr;
    std::vector<plat::Transform*> targets;  // the route; "Tree" waypoints are eating places
    int targetIndex = 0;
    plat::Transform* hugePreyContainer = nullptr;  // the body: distances from it; turned in the charge
    float remainTargetDistance = 0;
    plat::Transform* playerT = nullptr;
    float walkSpeed = 1;
    float runSpeed = 3;
    // The player animal, struck through PlayerLoseHealth (the bear's is its playerScript).
    PlayerControllerCore* playerController = nullptr;

    // Found at creation.
    plat::Animator* animator = nullptr;
    GameManagerCore* gameManager = nullptr;
    CamCam* camCam = nullptr;  // bear
    bool attacking = false;
    plat::RoutineHandle tracker;
    plat::RoutineHandle eat;
    plat::RoutineHandle attack;
    const plat::WaitSeconds fiveSecondDelay{5};

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

protected:
    // One strike: an impulse of `push` on the player's body, then the player loses `damage`.
    void Strike(const plat::Vec3& push, float damage);
    plat::Transform& Body() { return hugePreyContainer ? *hugePreyContainer : transform(); }
    // The crocodile's body stays inert once its health reports the death.
    virtual bool Dead() const { return false; }
    bool InReach() const;

private:
    plat::Routine TrackPoints();
    plat::Routine Eat();
    plat::Routine Attack();
    void BackToTheRoute();
    void NextTarget();
};

// The lion scene's and the crocodile scene's strikes.
class HugePreyStrikes : public HugePreyControllerCore {
public:
    using HugePreyControllerCore::HugePreyControllerCore;
    float playerHealthReductionGir = 30;
    float playerHealthReductionRhi = 40;
    float playerHealthReductionEle = 60;
    // The giraffe's strike pushes sideways; the rhino's and the elephant's straight ahead.
    void HitAttacker();
    void RhinoHitsAttacker();
    void ElephantHitAttacker();
    const plat::MethodTable* Methods() const override;
};

class HugePreyController : public HugePreyStrikes {
public:
    HugePreyController() : HugePreyStrikes(kLionHugePrey) {}
};

class HugePreyControllerCroc : public HugePreyStrikes {
public:
    HugePreyControllerCroc() : HugePreyStrikes(kCrocHugePrey) {}
    // Its health, which keeps this controller on the dead body.
    plat::Handle<HealthControllerEnemyCore> healthController;

protected:
    bool Dead() const override;
};

class HugePreyControllerBear : public HugePreyControllerCore {
public:
    HugePreyControllerBear() : HugePreyControllerCore(kBearHugePrey) {}
    float playerHealthReduction = 20;
    PlayerControllerCore*& playerScript = playerController;
    void HitPlayer();
    void RunAgain();
    const plat::MethodTable* Methods() const override;
};
