#pragma once
// What the player's blows land on, as the dangers' and enemies' health components take them. The
// roaming dangers and huge prey (DangerSensor and its copies), the vultures (VultureSensor and its
// copies) and the bigger enemies (HealthControllerEnemy and its copies) each offer one of these on the
// object of their hit sensor, and the player finds it there.
#include "platform/mathx.h"

namespace plat {
class Transform;
}

class DangerHealth {
public:
    virtual ~DangerHealth() = default;
    // allyStruck: the allied fighter dealt the blow, not the player.
    virtual void DangerTakesDamage(plat::Transform* attacker, float damage, bool allyStruck) = 0;
};

class VultureHealth {
public:
    virtual ~VultureHealth() = default;
    virtual void DangerTakesDamage(plat::Transform* attacker, float damage) = 0;
};

class EnemyHealth {
public:
    virtual ~EnemyHealth() = default;
    virtual void ReduceHealth(plat::Transform* attacker, float damage) = 0;
};

// What the crocodile's tail swipe pushes besides striking it.
class PushedByForce {
public:
    virtual ~PushedByForce() = default;
    virtual void ReciveForce(const plat::Vec3& forceDir) = 0;
};
