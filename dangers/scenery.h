#pragma once
// Scenery that reacts to the player: leaves bursting from a bush where the player walks in and out,
// an object on the ground that breaks apart when walked into, and a loose piece that settles and
// freezes once it lands. And the empty component of the crocodile scene's damage areas.
#include "platform/effects.h"
#include "platform/physics.h"

class BushAmbush : public plat::Component {
public:
    plat::ParticleSystem* leafExplosion1 = nullptr;  // entering
    plat::ParticleSystem* leafExplosion2 = nullptr;  // leaving
    plat::Collider* _collider = nullptr;

    void Awake() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

private:
    void Burst(plat::ParticleSystem* burst, const plat::Collider& other) const;
};

class ObjectsOnGround : public plat::Component {
public:
    plat::BreakableProp* bomb = nullptr;  // the pre-broken pieces, hidden until the break
    float bombForce = 1;                  // how hard the pieces fly from the object's middle
    plat::Collider* myCollider = nullptr;
    plat::Renderer* meshFilter = nullptr;

    void Start() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void Explode();

    const plat::MethodTable* Methods() const override;
};

class PieceController : public plat::Component {
public:
    static constexpr double kFreezeDelay = 0.5;

    void OnCollisionEnter(plat::Collision& collision) override;
    void FreezeIt();

    const plat::MethodTable* Methods() const override;
};

class AreaDamageToCroc : public plat::Component {};
