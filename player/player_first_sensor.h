#pragma once
// The attack-range sensors of the three animals, on a trigger in front of the player: a prey's hit
// box or a vulture coming into reach starts a swing while none runs; the bear's also marks the fish in
// reach for its fishing grab.
#include "platform/object.h"
#include "platform/physics.h"

class PlayerControllerCore;
class PlayerController;
class PlayerControllerBear;
class PlayerControllerCroc;

class PlayerFirstSensorCore : public plat::Component {
public:
    plat::Collider* _collider = nullptr;  // the sensor's own trigger

    void Awake() override;
    void OnTriggerEnter(plat::Collider& other) override;
    // Bound by the scene (an animation event).
    void EnableFirstCollider();

    virtual PlayerControllerCore* Attacker() const = 0;
    const plat::MethodTable* Methods() const override;

protected:
    // A contact only this animal handles; true when it was taken.
    virtual bool Marked(plat::Collider& other) {
        (void)other;
        return false;
    }
};

class PlayerFirstSensor : public PlayerFirstSensorCore {
public:
    PlayerController* attackerController = nullptr;  // scene data
    PlayerControllerCore* Attacker() const override;
};

class PlayerFirstSensorBear : public PlayerFirstSensorCore {
public:
    PlayerControllerBear* playerControllerBear = nullptr;  // scene data
    PlayerControllerCore* Attacker() const override;

protected:
    bool Marked(plat::Collider& other) override;
};

class PlayerFirstSensorCroc : public PlayerFirstSensorCore {
public:
    PlayerControllerCroc* playerControllerCroc = nullptr;  // scene data
    PlayerControllerCore* Attacker() const override;
};
