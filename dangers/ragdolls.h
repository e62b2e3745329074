#pragma once
// The ragdolls of the dangers, huge prey, enemies, tribesmen and hunters: one mechanism
// (family/ragdoll_core.h), each variant with its own operations and its row of rules.
#include "family/ragdoll_core.h"

// Roaming dangers and huge prey, driven by their danger sensor.
class DangerRagdoll : public RagdollCore {
public:
    DangerRagdoll() : RagdollCore(kDangerRagdoll) {}
    void ToggleDangerRagdoll(bool state, plat::Transform* attackerPos) { Toggle(state, attackerPos, true); }
    // A huge prey falls where it stands.
    void ToggleHugePreyRagdoll(bool state, plat::Transform* attackerPos) { Toggle(state, attackerPos, false); }
    void DangerRagdollToDisappear() { Freeze(); }
};

// Enemies with the enemy health.
class RagdollEnemy : public RagdollCore {
public:
    RagdollEnemy() : RagdollCore(kEnemyRagdoll) {}
    void ToggleRagdoll(bool state, plat::Transform* attackerPos) { Toggle(state, attackerPos, true); }
    void RagdollToDisappear() { Freeze(); }
};

// A tribesman's body.
class TribeRagdoll : public RagdollCore {
public:
    TribeRagdoll() : RagdollCore(kFighterRagdoll) {}
    void ToggleTribeRagdoll(bool state, plat::Transform* attackerPos) { Toggle(state, attackerPos, true); }
    void TribeRagdollToDisappear() { Freeze(); }
};

// A hunter's body.
class HuntermanRagdoll : public RagdollCore {
public:
    HuntermanRagdoll() : RagdollCore(kFighterRagdoll) {}
    void ToggleRagdoll(bool state, plat::Transform* attackerPos) { Toggle(state, attackerPos, true); }
    void RagdollToDisappear() { Freeze(); }
};
