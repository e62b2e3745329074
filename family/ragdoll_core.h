#pragma once
// The ragdoll of an animal's body, on the object whose descendants are its bones: alive, the bones are
// kinematic and their colliders off while the animator poses the body; at the death the body goes
// physical, is pushed away from the striker and spins about its pelvis for a moment, and once it has
// settled its bones move to the settled-corpse layer; before a corpse sinks the bones freeze again.
// The prey's, the dangers', the enemies' and the fighters' ragdolls differ only in the rules below,
// one row each, side by side.
#include <vector>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"

struct RagdollTraits {
    // At the death: the hit box and the body collider go off (else the hit box stays on).
    bool collidersOffAtDeath;
    // At the death: the body collider's rigid body turns kinematic.
    bool mainBodyKinematicAtDeath;
    // The hit box's body is kept kinematic at the death too (it always is in the animated pose).
    bool sensorKinematicAtDeath;
    // The push lies in the ground plane (the striker's height changes only its direction there);
    // else it keeps its vertical part.
    bool flatPush;
    // Seconds after the spin until the bones settle.
    double settleDelay;
    // The hit box comes on again when the bones settle.
    bool sensorOnWhenSettled;
    // Freezing before the sinking also untags the animator's object, and keeps the hit box on and
    // kinematic.
    bool untagAtFreeze;
    bool sensorOnAtFreeze;
    // In the animated pose the body collider is on too (the vulture's hunting trigger).
    bool mainColliderOnAlive;
    // Spin and push as they stand until the scene sets them.
    float attackerPower;
    float maxAngularVelocity;
    float torquePower;
    float stopTorqueTime;
};

// Prey (the herd's animals).
inline constexpr RagdollTraits kPreyRagdoll{
    .collidersOffAtDeath = false,
    .mainBodyKinematicAtDeath = false,
    .sensorKinematicAtDeath = true,
    .flatPush = true,
    .settleDelay = 0.5,
    .sensorOnWhenSettled = true,
    .untagAtFreeze = true,
    .sensorOnAtFreeze = true,
    .mainColliderOnAlive = false,
    .attackerPower = 0,
    .maxAngularVelocity = 0,
    .torquePower = 0,
    .stopTorqueTime = 0,
};
// Roaming dangers and huge prey.
inline constexpr RagdollTraits kDangerRagdoll{
    .collidersOffAtDeath = true,
    .mainBodyKinematicAtDeath = true,
    .sensorKinematicAtDeath = true,
    .flatPush = true,
    .settleDelay = 1.0,
    .sensorOnWhenSettled = true,
    .untagAtFreeze = false,
    .sensorOnAtFreeze = true,
    .mainColliderOnAlive = false,
    .attackerPower = 50,
    .maxAngularVelocity = 60,
    .torquePower = 200,
    .stopTorqueTime = 0.2f,
};
// Enemies with the enemy health (their spin is fixed; only the push comes from the scene).
inline constexpr RagdollTraits kEnemyRagdoll{
    .collidersOffAtDeath = true,
    .mainBodyKinematicAtDeath = false,
    .sensorKinematicAtDeath = false,
    .flatPush = false,
    .settleDelay = 0.5,
    .sensorOnWhenSettled = false,
    .untagAtFreeze = true,
    .sensorOnAtFreeze = false,
    .mainColliderOnAlive = false,
    .attackerPower = 0,
    .maxAngularVelocity = 60,
    .torquePower = 100,
    .stopTorqueTime = 0.2f,
};
// Tribesmen and hunters.
inline constexpr RagdollTraits kFighterRagdoll{
    .collidersOffAtDeath = false,
    .mainBodyKinematicAtDeath = false,
    .sensorKinematicAtDeath = true,
    .flatPush = false,
    .settleDelay = 0.5,
    .sensorOnWhenSettled = true,
    .untagAtFreeze = true,
    .sensorOnAtFreeze = true,
    .mainColliderOnAlive = false,
    .attackerPower = 0,
    .maxAngularVelocity = 0,
    .torquePower = 0,
    .stopTorqueTime = 0,
};

// Vultures.
inline constexpr RagdollTraits kVultureRagdoll{
    .collidersOffAtDeath = true,
    .mainBodyKinematicAtDeath = false,
    .sensorKinematicAtDeath = true,
    .flatPush = true,
    .settleDelay = 1.0,
    .sensorOnWhenSettled = false,
    .untagAtFreeze = false,
    .sensorOnAtFreeze = false,
    .mainColliderOnAlive = true,
    .attackerPower = 70,
    .maxAngularVelocity = 60,
    .torquePower = 200,
    .stopTorqueTime = 0.2f,
};

// The delayed call that ends the fall's torque (the ragdoll's name table serves it).
inline constexpr const char* kStopTorque = "StopTorque";

class RagdollCore : public plat::Component {
public:
    static constexpr int kSettledCorpseLayer = 11;  // the bones of a corpse that has come to rest

    explicit RagdollCore(const RagdollTraits& traits);

    const RagdollTraits& ragdollTraits;

    // Scene data.
    plat::Animator* animator = nullptr;
    plat::Collider* sensorCollider = nullptr;     // the hit box's collider
    plat::Rigidbody* sensorRigidbody = nullptr;   // and its body
    plat::Collider* mainCollider = nullptr;       // the body collider (dangers, enemies)
    plat::Rigidbody* mainRigidbody = nullptr;     // its body (dangers)
    plat::Collider* exceptionCollider = nullptr;  // kept on in both states (enemies)
    plat::Rigidbody* pelvisRb = nullptr;          // takes the push and the spin
    float attackerPower;
    float _maxAngulaVelocity;
    float torquePower;
    float stopTorqueTime;

    plat::pool::Vector<plat::Rigidbody*> ragBodies;  // pooled: each new corpse fills its lists in play
    plat::pool::Vector<plat::Collider*> ragColliders;
    bool rolling = false;

    void Start() override;
    // Ends the spin; called by name.
    void StopTorque();

    const plat::MethodTable* Methods() const override;

protected:
    // The animated body (false) or the physical ragdoll (true), pushed away from the striker when
    // `push`.
    void Toggle(bool state, plat::Transform* attackerPos, bool push);
    // Freezes the ragdoll before the corpse sinks.
    void Freeze();
    // What a variant does once the bones have settled, before they change layer.
    virtual void Settled() {}

private:
    plat::Routine AddingTorque();
    void ChangePartsLayer();
    const plat::WaitSeconds settleWait;
};
