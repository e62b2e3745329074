#pragma once
// Honey and bees in the bear scene. Standing at a hive fills an eating circle; the bear then rears up
// and eats it, the hive shrinking with its health bar, and an emptied hive pays power: a larger bonus
// the first time a hive of that name is emptied (the bear's second milestone), the normal bonus after
// that. Swarms fly routes near the hives; entering a swarm's zone sets the whole swarm on the bear
// until it reaches a waterfall or dies.
#include <memory>
#include <string>
#include <vector>

#include "family/fishing.h"
#include "family/route_mover.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ui.h"

class BeeController;
class BeesManager;
class GameManagerBear;
class HiveManager;
class PlayerControllerBear;
class PlayerSecondSensorBear;

// The saved first-time flag of a huge prey of the bear scene is its name + this suffix.
inline constexpr const char* kBigBonusBearSuffix = "BigBonusBear";

// The trigger on the bear that eats hives and, at a waterfall, shakes the swarms off.
class HoneyDetector : public BearCircleTrigger {
public:
    HoneyDetector() : BearCircleTrigger(0.7f) {}

    std::vector<BeesManager*> beesManagers;  // scene data
    float damageToHiveSpeed = 0.1f;          // hive health per second

    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerStay(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

private:
    void PreparingToGetHoney(plat::Collider& hive);
};

class HiveManager : public plat::Component {
public:
    // Scene data.
    plat::Image* healthLineImage = nullptr;
    plat::GameObject* hugePreyHealthCanvas = nullptr;
    plat::Transform* hiveModel = nullptr;
    plat::ParticleSystem* drippingParticle = nullptr;
    plat::Transform* particlePlace = nullptr;
    std::string hugePreyname;
    int powerBonus = 25;
    int hugePreyNormalBonus = 0;
    plat::GameObject* moreBonusRewardPanel = nullptr;
    PlayerControllerBear* playerControllerBear = nullptr;
    PlayerSecondSensorBear* playerSecondSensorBear = nullptr;

    float health = 1;
    bool scalingDown = false;                       // the drip is playing
    plat::Component* taskbarManagerBear = nullptr;  // the bear's milestone bar, found at creation

    void Start() override;

    // One physics step of eating.
    void ReduceHiveHealth(float damageSpeed);
    void CollectPowerWithDelay();
    void StopTheParticle();

private:
    bool Wired();
    bool warned_ = false;
};

// One swarm.
class BeesManager : public plat::Component {
public:
    std::vector<BeeController*> beeControllers;  // scene data
    plat::GameObject* playerArrow = nullptr;     // scene data: shown while the swarm attacks
    bool theyAreAttacking = false;

    void AttackPlayer();
    void LetPlayerGo();
};

// The swarm's zone.
class BeeDetector : public plat::Component {
public:
    BeesManager* beesManager = nullptr;  // scene data

    void OnTriggerEnter(plat::Collider& other) override;

private:
    bool warned_ = false;
};

class BeeController : public RouteFollower {
public:
    BeeController() : RouteFollower(kBeeRoute) {}

    // Scene data.
    float damage = 1;
    plat::Transform* playerT = nullptr;
    PlayerControllerBear* playerControllerBear = nullptr;
    BeesManager* beesManager = nullptr;
    plat::Renderer* modelRederer = nullptr;
    std::shared_ptr<plat::Material> shineMaterial;
    std::shared_ptr<plat::Material> normalMaterial;

    float eatingTime = kBeeRoute.pauseAtPoint;  // the rest at each route point
    float delta = kBeeRoute.pauseAtPoint;       // its countdown
    int stopFactor = 1;                         // 0 while the bee hangs still to sting
    bool isAttacking = false;
    bool isEating = false;
    bool beeIsNearBear = false;

    // Found at creation.
    plat::Animator* animator = nullptr;
    GameManagerBear* gameManagerBear = nullptr;

    // A bee this near the player stings.
    static constexpr float kStingRange = 4.0f;

    void Awake() override;
    void Start() override;

    void MakeBeeAttack();
    void MakeBeeStopAttacking();
    // Events of the sting clip.
    void StopMoving() { stopFactor = 0; }
    void StartMoving() { stopFactor = 1; }
    void HitPlayer();

    const plat::MethodTable* Methods() const override;

protected:
    void RouteStep(float dt) override;

private:
    void BeeIsAttacking(float dt);
    void Pausing(float dt);
    void TrackPoints(float dt);
    void SetBool(const char* name, bool on);
    bool wired_ = true;
};
