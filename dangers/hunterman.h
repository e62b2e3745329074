#pragma once
// Hunters: a man with a gun walks his round of waypoints, leaving footprints; when the player's body
// comes into his shooting trigger he stops, turns to it and fires pooled bullets at it, driven by his
// firing animation, until the player is more than 17 away or the game stops; then he walks on. The
// player's bullet-taking collider turns each bullet into damage, a spark and a red blink. His health
// is the enemy health on the same object. Hunterman, HuntermanBear and HuntermanCroc (and their
// sensors and bullet takers) are one mechanism; their differences stand in dangers/fighter_traits.h.
#include <memory>
#include <vector>

#include "dangers/fighter_traits.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/handle.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/scene.h"

class CamCam;
class FootprintManager;
class GameManagerCore;
class HealthControllerEnemyCore;
class PlayerControllerCore;

class HuntermanCore : public plat::Component {
public:
    explicit HuntermanCore(const FighterTraits& traits);

    const FighterTraits& traits;

    int totalNumberOfBullets = 20;
    int bulletIndex = 0;
    int pointIndex = 0;
    float shootTime = 1.8f;
    float shootDelta = 1;
    bool isShooting = false;
    bool playerIsNear = false;
    bool isWalking = false;
    bool triggerDead = false;

    // Scene data.
    plat::Transform* playerT = nullptr;
    plat::Transform* gunOutput = nullptr;
    std::vector<plat::Transform*> points;
    plat::Template bullet;
    std::vector<plat::Rigidbody*> bulletInsesRevolver;
    plat::ParticleSystem* shootParticle = nullptr;
    plat::NavMeshAgent* agent = nullptr;
    CamCam* camCam = nullptr;
    plat::Collider* sensorCollider = nullptr;
    plat::Handle<HealthControllerEnemyCore> healthControllerEnemy;
    FootprintManager* footprintManager = nullptr;
    plat::Transform* leftFootT = nullptr;
    plat::Transform* rightFoot = nullptr;

    // Found at creation.
    plat::Animator* huntermanAnimator = nullptr;
    GameManagerCore* gameManager = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Clip events: a shot of the firing loop, a footprint of the walk.
    void Shoot();
    void LeftFootPrint();
    void RightFootPrint();
    // The turning-and-firing mode: fires every 1.8 s while facing the player within 5 degrees.
    plat::Routine RotateTowardsPlayer();
    void ShootWithRevolver(plat::Quat rotation);

    const plat::MethodTable* Methods() const override;

private:
    void CreateBulletsRevolver();
    // Puts the next pooled bullet at the muzzle with that rotation, live.
    void FireNext(const plat::Quat& rotation);
    void TurnTowardPlayer(float rate);
    bool GameRunning() const;
};

class Hunterman : public HuntermanCore {
public:
    Hunterman() : HuntermanCore(kLionFighters) {}
};

class HuntermanBear : public HuntermanCore {
public:
    HuntermanBear() : HuntermanCore(kBearFighters) {}
};

class HuntermanCroc : public HuntermanCore {
public:
    HuntermanCroc() : HuntermanCore(kCrocFighters) {}
    plat::Handle<HealthControllerEnemyCore>& healthControllerEnemyCroc = healthControllerEnemy;
};

// The hunter's shooting trigger: the player's body in it engages him, once per engagement.
class HuntermanShootingSensorCore : public plat::Component {
public:
    plat::Handle<HuntermanCore> hunterman;
    plat::Collider* thisCollider = nullptr;
    void OnTriggerEnter(plat::Collider& other) override;
};

class HuntermanShootingSensor : public HuntermanShootingSensorCore {};
class HuntermanShootingSensorBear : public HuntermanShootingSensorCore {};
class HuntermanShootingSensorCroc : public HuntermanShootingSensorCore {
public:
    plat::Handle<HuntermanCore>& huntermanCroc = hunterman;
};

// A bullet flies a fixed distance along its forward each frame and goes off at its first contact.
class BulletController : public plat::Component {
public:
    plat::Rigidbody* bulletRb = nullptr;
    float bulletPower = 1;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(plat::Collider& other) override;
};

// A volume that switches off the bullets flying into it.
class BulletDestroyer : public plat::Component {
public:
    void OnTriggerEnter(plat::Collider& other) override;
};

// The player's collider tagged "BulletTaker": each bullet costs health, makes a spark where it came
// from and blinks the model red.
class BulletTakerCore : public plat::Component {
public:
    explicit BulletTakerCore(const FighterTraits& traits);

    const FighterTraits& traits;

    std::vector<plat::GameObject*> hitParticles;
    int hitIndex = 0;
    int hitParticlesCount = 0;
    plat::Transform* huntermanT = nullptr;
    plat::Renderer* modelRenderer = nullptr;
    std::shared_ptr<plat::Material> normalMaterial;
    std::shared_ptr<plat::Material> shinyMaterial;
    PlayerControllerCore* playerController = nullptr;
    float damage;
    const plat::WaitSeconds pointOneSecondDelay{0.1};

    void Start() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void MakeHitParticle(plat::Vec3 point);

private:
    plat::Routine BlinkRed();
};

class BulletTaker : public BulletTakerCore {
public:
    BulletTaker() : BulletTakerCore(kLionFighters) {}
};

class BulletTakerBear : public BulletTakerCore {
public:
    BulletTakerBear() : BulletTakerCore(kBearFighters) {}
    PlayerControllerCore*& playerControllerBear = playerController;
};

class BulletTakerCroc : public BulletTakerCore {
public:
    BulletTakerCroc() : BulletTakerCore(kCrocFighters) {}
    PlayerControllerCore*& playerControllerCroc = playerController;
};
