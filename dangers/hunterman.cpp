/*
 * Runs a hunter who patrols until his sensor reports the player, then stands and shoots from a
 * ring of reused bullets. The sensor sets playerIsNear and switches its own collider off; Update
 * ends the engagement by clearing the flag and switching sensorCollider on. isWalking holds the
 * state Update last applied, so animation, agent and camera change only when the two flags
 * disagree. Bullets move themselves and are deactivated on contact, not destroyed, which keeps
 * them ready for FireNext. On the player's side BulletTakerCore turns a bullet's contact into
 * damage, a spark and a blink.
 */
#include "dangers/hunterman.h"

#include "dangers/health_controller_enemy.h"
#include "family/effect_pools.h"
#include "platform/game.h"
#include "platform/log.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "progression/game_manager_core.h"

namespace {
constexpr float kGiveUpDistance = 17;
constexpr float kWaypointReach = 2;
// Share of the remaining angle closed per second: 10 x a frame of 0.02 s turns him by 0.2 of it.
constexpr float kTurnRate = 10;
constexpr float kFacingAngle = 5;

// Drops the height, so that he turns about the vertical and does not tilt toward a higher or lower
// player.
plat::Vec3 Flat(plat::Vec3 v) {
    v.y = 0;
    return v;
}
}  // namespace

HuntermanCore::HuntermanCore(const FighterTraits& t) : traits(t) {}

void HuntermanCore::Awake() {
    huntermanAnimator = GetComponent<plat::Animator>();
    gameManager = FindObjectOfType<GameManagerCore>();
}

void HuntermanCore::Start() {
    // Matches the patrol he begins in; otherwise the first Update would run the switch back to
    // walking and end the camera's fight.
    isWalking = true;
    if (points.empty()) log().Warning(TypeName() + " on " + gameObject().Path() + ": no waypoints; he stands");
    CreateBulletsRevolver();
}

void HuntermanCore::CreateBulletsRevolver() {
    if (!bullet) {
        log().Warning(TypeName() + " on " + gameObject().Path() + ": no bullet template; he cannot shoot");
        return;
    }
    // The whole ring is made up front. A copy without a Rigidbody does not enter it, so the ring
    // can be shorter than totalNumberOfBullets.
    for (int i = 0; i < totalNumberOfBullets; ++i) {
        plat::GameObject& copy = scene().Instantiate(bullet);
        if (auto* body = copy.GetComponent<plat::Rigidbody>()) bulletInsesRevolver.push_back(body);
    }
}

// A missing game manager counts as a stopped game, which ends an engagement in the Update that
// begins it.
bool HuntermanCore::GameRunning() const { return gameManager && gameManager->gameIsRunning; }

void HuntermanCore::TurnTowardPlayer(float rate) {
    if (!playerT) return;
    const plat::Vec3 dir = Flat(playerT->position() - transform().position());
    // A player straight above or below leaves no flat direction to look along.
    if (plat::Magnitude(dir) < 1e-5f) return;
    const float t = rate * static_cast<float>(time().deltaTime);
    transform().SetRotation(plat::Slerp(transform().rotation(), plat::LookRotation(dir), t));
}

void HuntermanCore::Update() {
    HealthControllerEnemyCore* health = healthControllerEnemy.get();
    if (health && health->isDead) {
        // Releases the camera once; later frames must not end a fight that something else has
        // started since.
        if (!triggerDead) {
            triggerDead = true;
            if (camCam) camCam->playerIsInFight = false;
        }
        return;
    }
    if (playerIsNear) {
        // Runs on the first engaged frame only, as it clears isWalking itself.
        if (isWalking) {
            if (camCam) camCam->SetFightTarget(&transform());
            isWalking = false;
            if (huntermanAnimator) huntermanAnimator->SetBool("Shooting", true);
            if (agent) agent->SetStopped(true);
        }
        TurnTowardPlayer(kTurnRate);
        // Without a player the distance is 0, so only the end of the game can end the engagement.
        const float d = playerT ? plat::Distance(transform().position(), playerT->position()) : 0;
        if (d > kGiveUpDistance || !GameRunning()) {
            // Only the flag and the sensor change here; the next Update finds isWalking still
            // false and does the switch to walking.
            playerIsNear = false;
            if (sensorCollider) sensorCollider->SetEnabled(true);
        }
        return;
    }
    if (!isWalking) {
        isWalking = true;
        if (huntermanAnimator) huntermanAnimator->SetBool("Shooting", false);
        if (agent) agent->SetStopped(false);
        if (camCam) camCam->playerIsInFight = false;
    }
    if (points.empty()) return;
    if (pointIndex < 0 || pointIndex >= static_cast<int>(points.size())) pointIndex = 0;
    plat::Transform* point = points[pointIndex];
    if (!point) return;
    if (agent) agent->SetDestination(point->position());
    // The new index takes effect in the next Update, which sends the agent there. With three
    // points it runs 0, 1, 2, 0.
    if (plat::Distance(transform().position(), point->position()) < kWaypointReach) {
        pointIndex += 1;
        if (pointIndex >= static_cast<int>(points.size())) pointIndex = 0;
    }
}

// The rotation is also the flight path, since a bullet moves along its own forward. With 20
// bullets, index 19 is followed by 0, so the 21st shot takes the first bullet again, even if it is
// still flying.
void HuntermanCore::FireNext(const plat::Quat& rotation) {
    if (bulletInsesRevolver.empty()) return;
    if (bulletIndex < 0 || bulletIndex >= static_cast<int>(bulletInsesRevolver.size())) bulletIndex = 0;
    plat::GameObject& shot = bulletInsesRevolver[bulletIndex]->gameObject();
    shot.transform().SetPositionAndRotation(gunOutput ? gunOutput->position() : transform().position(), rotation);
    // Activated only after it is placed, so it does not come alive where its last flight ended.
    shot.SetActive(true);
    bulletIndex += 1;
    if (bulletIndex > static_cast<int>(bulletInsesRevolver.size()) - 1) bulletIndex = 0;
    if (shootParticle) shootParticle->Play();
}

void HuntermanCore::Shoot() {
    if (!playerT || bulletInsesRevolver.empty()) return;
    // Aimed from his own origin, so the shot follows the height of the target.
    FireNext(plat::LookRotation(playerT->position() - transform().position()));
}

void HuntermanCore::LeftFootPrint() {
    if (footprintManager && leftFootT) footprintManager->EnableFootprint(*leftFootT, transform());
}

void HuntermanCore::RightFootPrint() {
    if (footprintManager && rightFoot) footprintManager->EnableFootprint(*rightFoot, transform());
}

// Turns and fires once per frame until isShooting is cleared, here by the end of the game; the
// animation flag is reset after the loop.
plat::Routine HuntermanCore::RotateTowardsPlayer() {
    isShooting = true;
    if (huntermanAnimator) huntermanAnimator->SetBool("Shooting", true);
    while (isShooting) {
        if (playerT) {
            const plat::Vec3 dir = playerT->position() - transform().position();
            TurnTowardPlayer(kTurnRate);
            // The angle ignores height, or a player well above or below would never count as
            // faced; the shot itself keeps the full direction.
            if (plat::Angle(transform().forward(), Flat(dir)) < kFacingAngle)
                ShootWithRevolver(plat::LookRotation(dir));
        }
        if (!GameRunning()) isShooting = false;
        co_await plat::WaitFrame{};
    }
    if (huntermanAnimator) huntermanAnimator->SetBool("Shooting", false);
}

// Counts down only on the frames it is called, so the wait stands still while he is not facing the
// player. From the defaults the first shot comes after about 1 s of facing, the following ones
// about 1.8 s apart.
void HuntermanCore::ShootWithRevolver(plat::Quat rotation) {
    shootDelta -= static_cast<float>(time().deltaTime);
    if (shootDelta >= 0) return;
    FireNext(rotation);
    shootDelta = shootTime;
}

const plat::MethodTable* HuntermanCore::Methods() const {
    static const plat::MethodTable table = [] {
        using H = HuntermanCore;
        plat::MethodTable t;
        t.Add("Shoot", &H::Shoot)
            .Add("LeftFootPrint", &H::LeftFootPrint)
            .Add("RightFootPrint", &H::RightFootPrint)
            .AddRoutine("RotateTowardsPlayer", &H::RotateTowardsPlayer);
        return t;
    }();
    return &table;
}

void HuntermanShootingSensorCore::OnTriggerEnter(plat::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerAttacker")) return;
    HuntermanCore* hunter = hunterman.get();
    // The hunter may be gone while his sensor remains, so both the handle and the destroyed state
    // are checked before he is touched.
    if (!hunter || hunter->destroyed()) return;
    hunter->playerIsNear = true;
    if (thisCollider) thisCollider->SetEnabled(false);
}

void BulletController::Start() {
    if (!bulletRb) bulletRb = GetComponent<plat::Rigidbody>();
}

void BulletController::Update() {
    // A fixed step per frame, whatever the frame's length.
    transform().SetPosition(transform().position() + transform().forward() * bulletPower);
}

// Switched off rather than destroyed, because the hunter's ring keeps pointers to its bullets.
void BulletController::OnTriggerEnter(plat::Collider&) { gameObject().SetActive(false); }

void BulletDestroyer::OnTriggerEnter(plat::Collider& other) {
    if (other.gameObject().CompareTag("Bullet")) other.gameObject().SetActive(false);
}

// The damage is copied from the row, so a single taker can be given another value afterwards.
BulletTakerCore::BulletTakerCore(const FighterTraits& t) : traits(t), damage(t.bulletDamage) {}

void BulletTakerCore::Start() {
    // Counted once: sparks added to the list later are not used, and the list must not shrink
    // below this count.
    hitParticlesCount = static_cast<int>(hitParticles.size());
    if (hitParticlesCount == 0) log().Warning(TypeName() + " on " + gameObject().Path() + ": no hit sparks");
}

void BulletTakerCore::OnTriggerEnter(plat::Collider& other) {
    if (!other.gameObject().CompareTag("Bullet")) return;
    if (playerController) playerController->PlayerLoseHealth(damage);
    // The spark goes to the point of the bullet's collider nearest the hunter, or nearest the
    // bullet's own position when no hunter is set.
    const plat::Vec3 from = huntermanT ? huntermanT->position() : other.transform().position();
    MakeHitParticle(other.ClosestPoint(from));
}

void BulletTakerCore::MakeHitParticle(plat::Vec3 point) {
    if (hitParticlesCount > 0) {
        if (hitIndex < 0 || hitIndex >= hitParticlesCount) hitIndex = 0;
        if (plat::GameObject* spark = hitParticles[hitIndex]) {
            spark->transform().SetPosition(point);
            spark->SetActive(true);
        }
        // Advances past a null entry too, so one gap does not block the sparks after it.
        hitIndex += 1;
        if (hitIndex > hitParticlesCount - 1) hitIndex = 0;
    }
    StartRoutine(BlinkRed());
}

plat::Routine BulletTakerCore::BlinkRed() {
    if (modelRenderer) modelRenderer->SetMaterial(shinyMaterial);
    co_await pointOneSecondDelay;
    // Sets the fixed normal material, not a remembered one: a blink begun during another would
    // remember the red and leave the model in it.
    if (modelRenderer) modelRenderer->SetMaterial(normalMaterial);
}
