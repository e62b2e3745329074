#pragma once
// The crocodile that lurks at its lair in the lion scene. When the player comes into the wide zone
// around the lair (or touches it) it walks up, leaps within reach, and once the player is in its
// close zone chases and bites until the player gets farther than 8 away or dies; then it walks home
// and lurks again. During the walk up it gives up beyond 13. Its health is the DangerSensor on its
// hit box, which tells it CrocIsDead and removes it.
#include "platform/animator.h"
#include "platform/handle.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"

class GameManagerCore;
class PlayerControllerCore;

class EnemyCrocController : public plat::Component {
public:
    // Scene data.
    plat::NavMeshAgent* agent = nullptr;
    plat::Transform* crocContainer = nullptr;  // the body; distances are measured from it
    float remainTargetDistance = 0;
    float remainHomeDistance = 0;
    plat::Transform* playerT = nullptr;
    float walkSpeed = 1;
    float runSpeed = 3;
    plat::Transform* crocHome = nullptr;
    GameManagerCore* gameManager = nullptr;
    PlayerControllerCore* playerController = nullptr;  // bitten through PlayerLoseHealth
    plat::Collider* detectorCollider = nullptr;        // the close zone
    plat::Collider* bigDetector = nullptr;             // the wide zone
    plat::GameObject* healthCanvas = nullptr;
    float playerHealthReduction = 30;

    bool isDead = false;
    bool attacking = false;
    bool hitting = false;

    // Found at creation.
    plat::Animator* animator = nullptr;
    plat::RoutineHandle walkTracker;
    plat::RoutineHandle playerAttacker;
    plat::RoutineHandle homeTracker;

    void Awake() override;
    void OnTriggerEnter(plat::Collider& other) override;

    void WalkToPlayer();
    void AttackPlayer();
    void LeavePlayer();
    void GoToHome();
    // Bite events.
    void HitPlayerCroc();
    void RunAgain();
    void CrocIsDead();

    const plat::MethodTable* Methods() const override;

private:
    plat::Routine TrackPlayerWalking();
    plat::Routine AttackPlayerIE();
    plat::Routine TrackHome();
    float PlayerDistanceTo(const plat::Transform* from) const;
    void SetWalking(bool walking);
};

// The wide zone around the lair: starts the walk up, once per lurk.
class BigDetectorCrocEnemy : public plat::Component {
public:
    plat::Handle<EnemyCrocController> crocController;
    plat::Collider* thisCollider = nullptr;
    void Awake() override;
    void OnTriggerEnter(plat::Collider& other) override;
};

// The close zone, live after the leap: starts the chase.
class PlayerDetectorEnemyCroc : public plat::Component {
public:
    plat::Handle<EnemyCrocController> crocController;
    void OnTriggerEnter(plat::Collider& other) override;
};
