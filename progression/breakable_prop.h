#pragma once
// The crocodile scene's breakable props: a prop tagged "Breakable" that the crocodile smashes swaps
// itself for its pre-broken copy, whose pieces fly from the blast point, and pays power.
#include <vector>

#include "platform/effects.h"
#include "platform/object.h"
#include "platform/physics.h"

class PlayerSecondSensorCroc;

class PropController : public plat::Component {
public:
    int powerBonus = 20;
    int partsCount = 0;
    plat::Renderer* _renderer = nullptr;
    plat::Collider* _collider = nullptr;
    std::vector<plat::Rigidbody*> propPieces;  // taken from the pre-broken copy when created
    float force = 0;
    plat::BreakableProp* propPiecesParent = nullptr;  // the pre-broken copy, off while the prop is whole
    plat::GameObject* additionalObject = nullptr;
    plat::Vec3 offset{0};  // the blast point, relative to the prop
    PlayerSecondSensorCroc* playerSecondSensor = nullptr;

    void Awake() override;
    // From the crocodile's break animation.
    void Explode();

    const plat::MethodTable* Methods() const override;
};

// A piece of a broken prop: it comes to rest 5 s after its first frame and after each contact ends.
class PropPiece : public plat::Component {
public:
    static constexpr double kSleepDelay = 5;

    plat::Rigidbody* rb = nullptr;

    void Start() override;
    void OnCollisionExit(plat::Collision& collision) override;
    void MakeItSleep();

    const plat::MethodTable* Methods() const override;
};
