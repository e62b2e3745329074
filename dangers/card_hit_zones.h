#pragma once
// The crocodile's ability-card hit zones: the tail sweep's and the spike burst's. Each switch-on reads
// the crocodile's stored attack damage; every enemy and roaming danger entering the zone then takes
// five times that, as the player's blow. The tail also pushes what it strikes.
#include "platform/effects.h"
#include "platform/physics.h"

class CardHitZone : public plat::Component {
public:
    static constexpr int kDamageFactor = 5;

    float damage = 0;

    void OnEnable() override;
    void OnTriggerEnter(plat::Collider& other) override;

protected:
    // The push given to a struck enemy's body or a struck danger; none by default.
    virtual float PushForce() const { return 0; }
};

class CrocTailDamager : public CardHitZone {
public:
    float force = 10;

protected:
    float PushForce() const override { return force; }
};

// The spike burst switches itself off when its effect has played, so that the next use of the card
// switches it on afresh and reads the damage again.
class SpikeDamager : public CardHitZone {
public:
    float burstTime = 1;  // seconds the zone stays on: its effect's length when it has one

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float remaining_ = 0;
};
