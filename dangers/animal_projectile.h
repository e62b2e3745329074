#pragma once
// What the crocodile scene's big animals throw: the monkey's pooled coconuts with their hit effects,
// the hippo's melons that burst into pieces and a short-lived hit zone, and the acid ball that leaves
// such a zone where it lands. Everything is pooled: thrown objects are switched on and off and their
// pieces put back in place, nothing is made or removed during play.
#include <string>
#include <vector>

#include "platform/effects.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"

class PlayerControllerCore;

namespace dangers {

// The throw of a pooled projectile: switched on at the launch point, made dynamic and given an
// impulse of normalise(target - launch + (0, 0.7, 0)) x force.
void ThrowPooled(plat::GameObject& projectile, plat::Rigidbody* rb, const plat::Transform& launch,
                 const plat::Vec3& target, float force);

}  // namespace dangers

class CoconutManager : public plat::Component {
public:
    std::vector<plat::Rigidbody*> bullets;
    std::vector<plat::GameObject*> hitParticles;
    float shootForce = 0;
    int bulletIndex = 0;
    int hitIndex = 0;

    // Throws the next coconut of the pool from the launch point at the target.
    void EnableBullet(plat::Transform* bulletPlace, plat::Transform* target);
    // Shows the next hit effect where a coconut struck.
    void EnableHitParticle(plat::Transform* pos);

private:
    bool warnedBullets_ = false;
    bool warnedHits_ = false;
};

// A coconut: any contact spends it; only the player's bullet taker is hurt.
class CoconutControllerCroc : public plat::Component {
public:
    float damage = 10;
    plat::Rigidbody* rb = nullptr;
    PlayerControllerCore* playerController = nullptr;
    plat::Handle<CoconutManager> coconutManager;
    void OnTriggerEnter(plat::Collider& other) override;
};

class AreaDamager;

// A melon: it flies through enemies and bursts on anything else into its pieces, its burst effect
// and its hit zone; 5 s later it goes off.
class MelonController : public plat::Component {
public:
    plat::Rigidbody* rb = nullptr;
    plat::Collider* thisCollider = nullptr;
    plat::Renderer* thisRenderer = nullptr;
    plat::GameObject* brokenMelon = nullptr;
    plat::GameObject* particle = nullptr;
    plat::GameObject* damager = nullptr;
    std::vector<plat::GameObject*> pieces;

    void OnEnable() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void DisableGameobject();
    const plat::MethodTable* Methods() const override;
};

// A piece of a burst melon: 3 s after its first touch it freezes and shrinks away, then goes back
// to its place in the melon, off, ready for the next throw.
class MelonPiece : public plat::Component {
public:
    float speed = 1;
    float currentScale = 1;
    float firstScale = 1;
    plat::Vec3 firstPlace{0, 0, 0};
    plat::Quat firstRot{1, 0, 0, 0};
    bool collided = false;
    plat::Rigidbody* rb = nullptr;
    plat::Collider* thisCollider = nullptr;

    void Start() override;
    void OnCollisionEnter(plat::Collision& collision) override;
    void FreezeIt();
    plat::Routine ScaleDown();
    const plat::MethodTable* Methods() const override;
};

// The acid ball riding on its launch point; on the ground it leaves its hit zone there, upright.
class AcidicBallController : public plat::Component {
public:
    plat::Transform* damager = nullptr;
    plat::Rigidbody* rb = nullptr;
    plat::Transform* ballPlace = nullptr;
    plat::Handle<plat::Component> hippoController;  // kept for the model; not read

    void OnEnable() override;
    void OnTriggerEnter(plat::Collider& other) override;
};

// A hit zone on for `timer` seconds; every entry of the player costs `damage`.
class AreaDamager : public plat::Component {
public:
    PlayerControllerCore* playerController = nullptr;
    float damage = 20;
    float timer = 0.2f;

    void OnEnable() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void DisableIt();
    const plat::MethodTable* Methods() const override;
};
