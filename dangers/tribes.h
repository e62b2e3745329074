#pragma once
// Tribes: a spawner sends out pairs of tribesmen from its zone; each walks toward the player wherever
// it is, and once the player's body is in his sensing trigger runs at it, fights it within reach and
// strikes through his attack animation, giving up beyond 10. When both of a pair are dead a ring
// fills for 10 s and the next pair comes out. The missions count tribesmen killed. Their health is
// the enemy health on the same object. TribeController, TribeControllerBear and TribeControllerCroc
// (and their sensors) are one mechanism; their differences stand in dangers/fighter_traits.h.
#include "dangers/fighter_traits.h"
#include "platform/animator.h"
#include "platform/handle.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progression/mission_spawners.h"

class GameManagerCore;
class HealthControllerEnemyCore;
class PlayerControllerCore;

class TribesManager : public plat::Component, public TribeSpawner {
public:
    int aliveCount = 0;
    float speed = 0.1f;
    float fillAmount = 0.95f;
    plat::Template tribe;
    plat::Transform* zone = nullptr;
    plat::Image* ring = nullptr;
    int howMany = 2;

    void Awake() override;
    void Update() override;
    // A pair at once for a mission, unless a pair is out.
    void CreateTribesForMission() override;

    const plat::MethodTable* Methods() const override;

private:
    void SpawnPair();
    void ShowRing();
};

class TribeControllerCore : public plat::Component {
public:
    explicit TribeControllerCore(const FighterTraits& traits);

    const FighterTraits& traits;

    bool playerIsNear = false;
    bool isWalking = false;
    bool isFighting = false;
    bool isRunning = false;
    bool backingHome = false;
    bool triggerDead = false;
    float walkSpeed = 1;
    float runSpeed = 3;
    float maxDis = 10;
    float fightDis = 3;
    float damage = 3;
    plat::Vec3 home{0, 0, 0};

    // Scene data.
    plat::Transform* playerT = nullptr;
    plat::NavMeshAgent* agent = nullptr;
    plat::Animator* animator = nullptr;
    plat::Collider* sensorCollider = nullptr;
    PlayerControllerCore* playerController = nullptr;
    plat::Handle<HealthControllerEnemyCore> healthControllerEnemy;
    GameManagerCore* gameManager = nullptr;
    plat::Handle<TribesManager> tribesManager;
    // The mission bar: its current mission read, its step called by name.
    plat::Handle<plat::Component> taskbarManager;

    void Start() override;
    void Update() override;
    // The attack animation's strike.
    void HitPlayer();

    const plat::MethodTable* Methods() const override;

private:
    void GiveUp();
    void CountTheDeath();
};

class TribeController : public TribeControllerCore {
public:
    TribeController() : TribeControllerCore(kLionFighters) {}
};

class TribeControllerBear : public TribeControllerCore {
public:
    TribeControllerBear() : TribeControllerCore(kBearFighters) {}
};

class TribeControllerCroc : public TribeControllerCore {
public:
    TribeControllerCroc() : TribeControllerCore(kCrocFighters) {}
    PlayerControllerCore*& playerControllerCroc = playerController;
    plat::Handle<HealthControllerEnemyCore>& healthControllerEnemyCroc = healthControllerEnemy;
    GameManagerCore*& gameManagerCroc = gameManager;
    plat::Handle<plat::Component>& taskbarManagerCroc = taskbarManager;
};

// A tribesman's sensing trigger: the player's body in it sets him on the player.
class TribeSensorCore : public plat::Component {
public:
    plat::Handle<TribeControllerCore> tribeController;
    plat::Collider* thisCollider = nullptr;
    void OnTriggerEnter(plat::Collider& other) override;
};

class TribeSensor : public TribeSensorCore {};
class TribeSensorBear : public TribeSensorCore {};
class TribeSensorCroc : public TribeSensorCore {
public:
    plat::Handle<TribeControllerCore>& tribeControllerCroc = tribeController;
};
