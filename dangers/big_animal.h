#pragma once
// The big animals of the lion and crocodile scenes (elephant, giraffe, gorilla, hippo, rhino, monkey)
// that fight the player once it comes near. Away from it the grazing kinds walk their circuit and eat
// 10 s at each waypoint; the gorilla and the monkey stand. When the sensor reports the player the
// animal runs a cycle of timed phases (aim, charge or run, attack or throw, stun) until the player is
// farther than its leave distance, the game stops running, or its health reports its death. One core
// holds what every kind shares; each kind adds its fight step; the lion and crocodile copies of a kind
// are one class under two names. Their numbers stand in dangers/big_animal_traits.h.
#include <vector>

#include "dangers/big_animal_traits.h"
#include "platform/animator.h"
#include "platform/handle.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"

class CamCam;
class CoconutManager;
class GameManagerCore;
class HealthControllerEnemyCore;
class PlayerControllerCore;

class BigAnimalCore : public plat::Component {
public:
    explicit BigAnimalCore(const BigAnimalTraits& traits);

    const BigAnimalTraits& traits;

    bool playerIsNear = false;
    std::vector<plat::Transform*> points;  // the grazing circuit
    int pointIndex = 0;
    float walkSpeed;
    float runSpeed;
    float maxDis;
    float eatingTime;
    float eatingDelta = 0;
    float damage;
    bool isWalking = false;
    bool isEating = false;
    bool castStarted = false;
    bool isCasting = false;
    bool runStarted = false;
    bool isRunning = false;
    bool attackStarted = false;
    bool isAttacking = false;
    bool stunStarted = false;
    bool isStunning = false;
    bool triggerDead = false;
    float shootDelta = 0;
    float runDelta = 0;
    float attackDelta = 0;
    float stunDelta = 0;

    // Scene data.
    plat::Transform* playerT = nullptr;
    plat::NavMeshAgent* agent = nullptr;
    plat::Animator* animator = nullptr;
    plat::Collider* sensorCollider = nullptr;
    plat::Rigidbody* rb = nullptr;
    CamCam* camCam = nullptr;
    plat::Transform* castParticleT = nullptr;
    plat::GameObject* stunParticle = nullptr;
    plat::GameObject* arrow = nullptr;
    plat::GameObject* damager = nullptr;
    plat::GameObject* dustParticle = nullptr;
    plat::GameObject* castCircle = nullptr;
    plat::GameObject* impactParticle = nullptr;
    PlayerControllerCore* playerController = nullptr;
    plat::Handle<HealthControllerEnemyCore> healthControllerEnemy;
    GameManagerCore* gameManager = nullptr;  // found at creation when the scene leaves it empty

    void Awake() override;
    void Start() override;
    void Update() override;

    // Ends the fight: the kind's resets, the sensor back on, the camera out of its fight mode.
    void LeavePlayer();

protected:
    // The kind's step of one fight frame.
    virtual void FightStep() = 0;
    // The kind's own start checks; false leaves the animal standing.
    virtual bool SceneDataUsable() { return true; }

    // Ends the fight when the player is farther than maxDis or the game stopped; true if it did.
    bool LeaveTest();
    void TurnToPlayer();
    float PlayerDistance() const;
    float DistanceTo(const plat::Transform* t) const;
    void SetFightTarget();
    void StopAgent();
    void ResumeAgent(float speed);
    void SetBody(bool kinematic);
    void SetAnim(const char* name, bool on);
    void Trigger(const char* name);
    // The aim: its entry (agent stopped, "isCasting", the aim effect on) and one frame of progress;
    // true on the frame it ends.
    void EnterAim();
    bool AimProgress();
    // The stun: entered on its first frame; true on the frame it ends.
    bool StunStep();
    // A run to the current waypoint; the run starts on its first frame, and true once it arrives
    // (pointIndex advanced).
    bool RunToWaypoint();
    void AdvancePoint();
    void HurtPlayer(float amount);
    float Dt() const;

private:
    void Graze();
    void DeathCleanUp();
    void SwitchOff(const BigAnimalEffects& off);
    bool usable_ = true;
};

class ElephantController : public BigAnimalCore {
public:
    ElephantController() : BigAnimalCore(kElephantTraits) {}

protected:
    void FightStep() override;
};
class ElephantControllerLion : public ElephantController {};
class ElephantControllerCroc : public ElephantController {};

class GiraffeController : public BigAnimalCore {
public:
    GiraffeController() : BigAnimalCore(kGiraffeTraits) {}
    // The attack clip's strike: only a player closer than 5 is hurt.
    void HitPlayer();
    const plat::MethodTable* Methods() const override;

protected:
    void FightStep() override;
};
class GiraffeControllerLion : public GiraffeController {};
class GiraffeControllerCroc : public GiraffeController {};

class GorillaControllerCroc : public BigAnimalCore {
public:
    GorillaControllerCroc() : BigAnimalCore(kGorillaTraits) {}
    float jumpSpeed = 3;
    bool isJumping = false;
    bool jumpStarted = false;
    plat::Vec3 jumpTarget{0, 0, 0};
    // Where it stood; after a leave it stays where it is.
    plat::Transform* home = nullptr;

    // Clip events of the leap and slam.
    void JumpStarted();
    void EnableImpact();
    void AttackIsDone();
    const plat::MethodTable* Methods() const override;

protected:
    void FightStep() override;
};

class HippoControllerCroc : public BigAnimalCore {
public:
    HippoControllerCroc() : BigAnimalCore(kHippoTraits) {}
    float shootForce = 1;
    int shootIndex = 0;
    std::vector<plat::GameObject*> melons;
    std::vector<plat::Rigidbody*> melonRbs;
    plat::Transform* melonPlace = nullptr;

    // The bite clip's strike, without a range test.
    void HitPlayer();
    const plat::MethodTable* Methods() const override;

protected:
    void FightStep() override;
    bool SceneDataUsable() override;

private:
    void ThrowMelon();
};

class RhinoControllerLion : public BigAnimalCore {
public:
    RhinoControllerLion() : BigAnimalCore(kRhinoTraits) {}
    plat::GameObject* spikeParticle = nullptr;
    plat::Transform* spikePlace = nullptr;

    // Clip events of the horn attack.
    void EnableParticle();
    void AttackIsDone();
    const plat::MethodTable* Methods() const override;

protected:
    void FightStep() override;
};

class MonkeyControllerCroc : public BigAnimalCore {
public:
    MonkeyControllerCroc() : BigAnimalCore(kMonkeyTraits) {}
    plat::Handle<CoconutManager> coconutManager;
    plat::Transform* bulletPlace = nullptr;

    // Clip events of the throw.
    void Shoot();
    void ShootingIsDone();
    const plat::MethodTable* Methods() const override;

protected:
    void FightStep() override;
    bool SceneDataUsable() override;
};

// ---- Sensors: the player's attack collider coming into the trigger starts the fight, once ----

class BigAnimalSensorCore : public plat::Component {
public:
    plat::Handle<BigAnimalCore> controller;
    plat::Collider* thisCollider = nullptr;
    void OnTriggerEnter(plat::Collider& other) override;
};

class ElephantSensorLion : public BigAnimalSensorCore {
public:
    plat::Handle<BigAnimalCore>& elephantController = controller;
};
class ElephantSensorCroc : public BigAnimalSensorCore {
public:
    plat::Handle<BigAnimalCore>& elephantControllerCroc = controller;
};
class GiraffeSensorLion : public BigAnimalSensorCore {
public:
    plat::Handle<BigAnimalCore>& giraffeController = controller;
};
class GiraffeSensorCroc : public BigAnimalSensorCore {
public:
    plat::Handle<BigAnimalCore>& giraffeControllerCroc = controller;
};
class GorillaSensorCroc : public BigAnimalSensorCore {
public:
    plat::Handle<BigAnimalCore>& gorillaControllerCroc = controller;
};
class HippoSensorCroc : public BigAnimalSensorCore {
public:
    plat::Handle<BigAnimalCore>& hippoControllerCroc = controller;
};
class RhinoSensorLion : public BigAnimalSensorCore {
public:
    plat::Handle<BigAnimalCore>& rhinoController = controller;
};
class MonkeySensorCroc : public BigAnimalSensorCore {
public:
    plat::Handle<BigAnimalCore>& monkeyControllerCroc = controller;
};

// ---- Damagers: the hit zones that hurt the player walking into them ----

// The elephant's tusks, on only during its charge: one hit throws the player up by `force` along
// the damager's up and switches the damager off, so a charge hits at most once.
class ElephantDamagerCore : public plat::Component {
public:
    PlayerControllerCore* playerController = nullptr;
    float damage = 0;
    float force = 0;
    plat::Rigidbody* playerRb = nullptr;
    void OnTriggerEnter(plat::Collider& other) override;
};
class ElephantDamagerLion : public ElephantDamagerCore {};
class ElephantDamagerCroc : public ElephantDamagerCore {};

// The rhino's horn: every entry hurts; it stays on.
class RhinoDamagerLion : public plat::Component {
public:
    PlayerControllerCore* playerController = nullptr;
    float damage = 0;
    void OnTriggerEnter(plat::Collider& other) override;
};
