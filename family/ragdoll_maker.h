#pragma once
// The ragdoll of a prey animal, on the object whose descendants are its bones. Alive, the bones are
// kinematic and their colliders off while the animator poses the body; at the kill the body goes
// physical, is pushed away from the killer in the ground plane and spins about the pelvis, and once
// the spin has ended the animal's herd is told to drop it.
#include "family/ragdoll_core.h"

class ZebrasManager;
class DeersManager;
class OstrichesManager;
class BuffalosManager;
class PreysManager;

class RagdollMaker : public RagdollCore {
public:
    RagdollMaker() : RagdollCore(kPreyRagdoll) {}

    // Scene data: the herd told when the corpse has settled.
    ZebrasManager* zebrasManager = nullptr;
    DeersManager* deersManager = nullptr;
    OstrichesManager* ostrichesManager = nullptr;
    BuffalosManager* buffalosManager = nullptr;
    PreysManager* preysManager = nullptr;
    bool itsZebra = true;
    bool itsDeer = false;
    bool itsOstrich = false;
    bool itsBuffalo = false;

    // The animated body (false) or the physical ragdoll, pushed away from the attacker (true).
    void ToggleRagdoll(bool state, plat::Transform* attackerPos) { Toggle(state, attackerPos, true); }
    // Freezes the ragdoll before the corpse sinks.
    void RagdollToDisappear() { Freeze(); }

private:
    void Settled() override { TellTheHerd(); }
    void TellTheHerd();
};
