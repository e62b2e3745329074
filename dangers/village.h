#pragma once
// The crocodile's village: while the crocodile is inside the village area every villager runs at it
// and fights it within reach; when it leaves they run back home. The boss duels it from range once
// it has come into his trigger: he waits, sidesteps, charges a throw and throws a spear; a spear that
// strikes the crocodile's bullet-taking collider costs it health and sticks; every spear returns to
// his hand 5 s after it struck. Health, reward and ragdoll are the enemy health's on their objects.
#include <vector>

#include "platform/animator.h"
#include "platform/handle.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"

class CamCam;
class GameManagerCore;
class HealthControllerEnemyCore;
class PlayerControllerCore;

class VillagerController : public plat::Component {
public:
    bool playerIsNear = false;
    bool isFighting = false;
    bool isRunning = false;
    bool atHome = true;
    bool backingHome = false;
    float runSpeed = 3;
    float fightDis = 3;
    float damage = 3;
    plat::Vec3 home{0, 0, 0};
    bool itsMainScene = true;

    // Scene data.
    plat::Transform* playerT = nullptr;
    plat::NavMeshAgent* agent = nullptr;
    plat::Animator* animator = nullptr;
    PlayerControllerCore* playerControllerCroc = nullptr;
    plat::Handle<HealthControllerEnemyCore> healthControllerEnemyCroc;
    GameManagerCore* gameManagerCroc = nullptr;

    void Start() override;
    void Update() override;
    void SetHome();
    // The attack animation's strike.
    void HitPlayer();

    const plat::MethodTable* Methods() const override;
};

// The village area: the crocodile coming in alerts every villager; leaving releases them.
class VillagerManagerCroc : public plat::Component {
public:
    std::vector<plat::Handle<VillagerController>> villagerControllers;
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;
    void WarnThemAll();
    void LeavePlayer();
};

// A villager's own trigger: alerts him, once.
class VillagerSensor : public plat::Component {
public:
    plat::Handle<VillagerController> villagerController;
    plat::Collider* thisCollider = nullptr;
    void OnTriggerEnter(plat::Collider& other) override;
};

class SpearController;

class VillageBossControllerCroc : public plat::Component {
public:
    bool playerIsNear = false;
    bool waitToDodge = true;
    bool isDodging = false;
    bool dodgeRight = false;
    bool isShooting = false;
    bool triggerDead = false;
    float dodgeTime = 3;
    float dodgeDelta = 3;
    float dodgeSpeed = 1;
    float dodgeDis = 3;
    plat::Quat dodgeRot{1, 0, 0, 0};
    plat::Vec3 dodgeTarget{0, 0, 0};
    float shootDelta = 0;
    float spearForce = 0;
    int spearIndex = 0;

    // Scene data.
    std::vector<plat::Rigidbody*> spearRbs;
    std::vector<SpearController*> spearScripts;
    plat::Transform* spearCon = nullptr;
    plat::Transform* castParticleT = nullptr;
    plat::GameObject* castCircle = nullptr;
    plat::Transform* playerT = nullptr;
    plat::Animator* animator = nullptr;
    GameManagerCore* gameManagerCroc = nullptr;
    plat::Handle<HealthControllerEnemyCore> healthControllerEnemyCroc;
    plat::Collider* sensorCollider = nullptr;
    CamCam* camCam = nullptr;

    void Start() override;
    void Update() override;
    // Clip events: the throw, the next spear shown in the hand, the sidestep's landing.
    void ShootSpear();
    void EnableNextSpear();
    void Grounded();
    plat::Routine Dodge();
    void ResetEverything();

    const plat::MethodTable* Methods() const override;

private:
    void TurnToPlayer(float rate);
    void AimSpears();
    bool spearsUsable_ = false;
};

// The boss's trigger: the crocodile in it starts the duel.
class VillageBossSensorCroc : public plat::Component {
public:
    plat::Handle<VillageBossControllerCroc> villageBossControllerCroc;
    plat::Collider* thisCollider = nullptr;
    void OnTriggerEnter(plat::Collider& other) override;
};

class SpearController : public plat::Component {
public:
    bool isThrown = false;
    bool hitted = false;
    float rayOffset = 2;
    float damage = 20;
    float disappearTime = 5;
    float delta = 5;
    plat::Transform* firstParent = nullptr;
    plat::RaycastHit hit;
    plat::Rigidbody* rb = nullptr;
    unsigned layerMask = plat::kAllLayers;
    PlayerControllerCore* playerControllerCroc = nullptr;

    void OnEnable() override;
    void Update() override;
    void HitPlayer();
};
