#pragma once
// The ragdoll of a prey animal, on the object whose descendants are its bones. Alive, the bones are
// kinematic and their colliders off while the animator poses the body; at the kill the body goes
// physical, is pushed away from the killer in the ground plane and spins about the pelvis, and once
// the spin has ended the animal's herd is told to drop it.
#include <vector>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"

class ZebrasManager;
class DeersManager;
class OstrichesManager;
class BuffalosManager;
class PreysManager;

class RagdollMaker : public plat::Component {
public:
    static constexpr int kSettledCorpseLayer = 11;  // the bones of a corpse that has come to rest

    // Scene data.
    plat::Animator* animator = nullptr;
    plat::Collider* sensorCollider = nullptr;   // the hit box's collider
    plat::Rigidbody* sensorRigidbody = nullptr;  // and its body
    plat::Rigidbody* pelvisRb = nullptr;         // takes the push and the spin
    float attackerPower = 0;
    float _maxAngulaVelocity = 0;
    float torquePower = 0;
    float stopTorqueTime = 0;
    ZebrasManager* zebrasManager = nullptr;
    DeersManager* deersManager = nullptr;
    OstrichesManager* ostrichesManager = nullptr;
    BuffalosManager* buffalosManager = nullptr;
    PreysManager* preysManager = nullptr;
    bool itsZebra = true;
    bool itsDeer = false;
    bool itsOstrich = false;
    bool itsBuffalo = false;

    std::vector<plat::Rigidbody*> ragBodies;
    std::vector<plat::Collider*> ragColliders;
    bool rolling = false;
    const plat::WaitSeconds pointFiveSecondDelay{0.5};

    void Start() override;

    // The animated body (false) or the physical ragdoll, pushed away from the attacker (true).
    void ToggleRagdoll(bool state, plat::Transform* attackerPos);
    // Freezes the ragdoll before the corpse sinks.
    void RagdollToDisappear();
    // Ends the spin; called by name.
    void StopTorque();

    const plat::MethodTable* Methods() const override;

private:
    plat::Routine AddingTorque();
    void TellTheHerd();
    void ChangePartsLayer();
};
