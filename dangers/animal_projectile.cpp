/*
 * Runs thrown hazards as reusable objects, each going from throw to contact to being switched off
 * and made ready again. The coconut manager steps through its pools in a ring, and a spent coconut
 * calls back to it for a hit effect. A melon's contact swaps the whole fruit for its pieces,
 * effect and hit zone, which then finish on their own timers. Being enabled is what resets a melon
 * or acid ball and starts a hit zone's timer, so reuse depends on objects being switched off and
 * on again.
 */
#include "dangers/animal_projectile.h"

#include "platform/game.h"
#include "platform/log.h"
#include "platform/null_safe.h"
#include "player/player_controller_core.h"

namespace {
// Each name is used both to register a method and to invoke it later, so the two uses have to
// match.
constexpr const char* kDisableGameobject = "DisableGameobject";
constexpr const char* kFreezeIt = "FreezeIt";
constexpr const char* kDisableIt = "DisableIt";
// Added before normalising, so it tilts near throws more: on level ground about 19 degrees at
// distance 2, but 4 degrees at distance 10.
constexpr float kThrowLift = 0.7f;
constexpr double kMelonLife = 5;
constexpr double kPieceFreezeDelay = 3;

bool IsPlayerAttacker(const plat::Collider& other) { return other.gameObject().CompareTag("PlayerAttacker"); }

using plat::SetActive;

// One warning per pool, the first time it is found empty.
bool PoolEmpty(const plat::Component& c, bool empty, bool& warned, const char* what) {
    // The answer is passed through unchanged, so callers can test it directly; the caller's flag
    // keeps repeated throws from filling the log.
    if (empty && !warned) {
        warned = true;
        c.log().Warning(c.TypeName() + " on " + c.gameObject().Path() + ": no " + what + " in the pool");
    }
    return empty;
}
}  // namespace

namespace dangers {

void ThrowPooled(plat::GameObject& projectile, plat::Rigidbody* rb, const plat::Transform& launch,
                 const plat::Vec3& target, float force) {
    projectile.SetActive(true);
    projectile.transform().SetPosition(launch.position());
    // Without a body the object still appears at the launch point, but is not thrown.
    if (!rb) return;
    // Has to come before the impulse, since forces do not move a kinematic body.
    rb->SetKinematic(false);
    const plat::Vec3 dir = plat::Normalize(target - launch.position() + plat::Vec3(0, kThrowLift, 0));
    rb->AddForce(dir * force, plat::ForceMode::Impulse);
}

}  // namespace dangers

// ---- Coconuts ----

void CoconutManager::EnableBullet(plat::Transform* bulletPlace, plat::Transform* target) {
    // The pool is checked first, which also keeps the remainder below from dividing by zero.
    if (PoolEmpty(*this, bullets.empty(), warnedBullets_, "coconuts") || !bulletPlace || !target) return;
    if (bulletIndex < 0 || bulletIndex >= static_cast<int>(bullets.size())) bulletIndex = 0;
    if (plat::Rigidbody* coconut = bullets[static_cast<size_t>(bulletIndex)])
        dangers::ThrowPooled(coconut->gameObject(), coconut, *bulletPlace, target->position(), shootForce);
    // Advances even past a null slot, so a gap costs one throw and does not block the ring. A pool
    // of three goes 0, 1, 2, 0, and a coconut still in flight is taken back when its turn comes.
    bulletIndex = (bulletIndex + 1) % static_cast<int>(bullets.size());
}

void CoconutManager::EnableHitParticle(plat::Transform* pos) {
    if (PoolEmpty(*this, hitParticles.empty(), warnedHits_, "hit effects") || !pos) return;
    if (hitIndex < 0 || hitIndex >= static_cast<int>(hitParticles.size())) hitIndex = 0;
    if (plat::GameObject* effect = hitParticles[static_cast<size_t>(hitIndex)]) {
        effect->SetActive(true);
        effect->transform().SetPosition(pos->position());
    }
    hitIndex = (hitIndex + 1) % static_cast<int>(hitParticles.size());
}

void CoconutControllerCroc::OnTriggerEnter(plat::Collider& other) {
    if (other.gameObject().CompareTag("BulletTaker") && playerController) playerController->PlayerLoseHealth(damage);
    if (rb) rb->SetKinematic(true);
    // The effect takes its position from this coconut during the call, before the coconut is
    // switched off.
    if (CoconutManager* manager = coconutManager.get()) manager->EnableHitParticle(&transform());
    gameObject().SetActive(false);
}

// ---- Melons ----

void MelonController::OnEnable() {
    SetActive(brokenMelon, false);
    if (thisCollider) thisCollider->SetEnabled(true);
    if (thisRenderer) thisRenderer->SetEnabled(true);
    // Each piece switched itself off after shrinking, so each is switched on again here.
    for (plat::GameObject* piece : pieces) SetActive(piece, true);
}

void MelonController::OnTriggerEnter(plat::Collider& other) {
    if (other.gameObject().CompareTag("Enemy")) return;
    log().Info(other.gameObject().name());
    if (rb) rb->SetKinematic(true);
    // With the collider off, a burst melon cannot be triggered again and queue a second
    // switch-off. The object itself stays active while the burst plays.
    if (thisCollider) thisCollider->SetEnabled(false);
    if (thisRenderer) thisRenderer->SetEnabled(false);
    SetActive(brokenMelon, true);
    SetActive(particle, true);
    SetActive(damager, true);
    Invoke(kDisableGameobject, kMelonLife);
}

void MelonController::DisableGameobject() {
    // OnEnable does not reset the effect, so it is put out here before the next throw.
    SetActive(particle, false);
    gameObject().SetActive(false);
}

const plat::MethodTable* MelonController::Methods() const {
    static const plat::MethodTable table =
        plat::MethodTable().Add(kDisableGameobject, &MelonController::DisableGameobject);
    return &table;
}

// Records the resting pose that ScaleDown restores. Only the x scale is kept, so pieces are taken
// to be scaled evenly.
void MelonPiece::Start() {
    firstPlace = transform().localPosition();
    firstRot = transform().localRotation();
    firstScale = transform().localScale().x;
    if (!rb) rb = GetComponent<plat::Rigidbody>();
    if (!thisCollider) thisCollider = GetComponent<plat::Collider>();
}

void MelonPiece::OnCollisionEnter(plat::Collision&) {
    // Later touches neither restart the delay nor queue another freeze.
    if (collided) return;
    collided = true;
    Invoke(kFreezeIt, kPieceFreezeDelay);
}

void MelonPiece::FreezeIt() {
    if (rb) rb->SetKinematic(true);
    if (thisCollider) thisCollider->SetEnabled(false);
    StartRoutine(ScaleDown());
}

// Shrinks by speed per second: from scale 1 at speed 1 it takes about 1 s, so a piece is gone
// about 4 s after its first touch. The final step below zero is overwritten before the routine
// waits again.
plat::Routine MelonPiece::ScaleDown() {
    while (true) {
        currentScale -= static_cast<float>(time().deltaTime) * speed;
        transform().SetLocalScale(plat::Vec3(currentScale));
        if (currentScale < 0) break;
        co_await plat::WaitFrame{};
    }
    // Left set, this would make the next burst's touches return early and the piece would never
    // freeze.
    collided = false;
    if (rb) rb->SetKinematic(false);
    if (thisCollider) thisCollider->SetEnabled(true);
    currentScale = firstScale;
    transform().SetLocalScale(plat::Vec3(currentScale));
    transform().SetLocalPose(firstPlace, firstRot);
    gameObject().SetActive(false);
}

const plat::MethodTable* MelonPiece::Methods() const {
    static const plat::MethodTable table = plat::MethodTable().Add(kFreezeIt, &MelonPiece::FreezeIt);
    return &table;
}

// ---- The acid ball ----

void AcidicBallController::OnEnable() {
    if (rb) rb->SetKinematic(true);
    // Landing detached the hit zone, so it is taken back before the ball is used again.
    if (damager) damager->SetParent(&gameObject());
    if (ballPlace) {
        transform().SetParent(&ballPlace->gameObject());
        transform().SetLocalPosition(plat::Vec3(0));
    }
}

void AcidicBallController::OnTriggerEnter(plat::Collider& other) {
    if (!other.gameObject().CompareTag("Ground")) return;
    if (damager) {
        damager->gameObject().SetActive(true);
        // Detached before the ball goes off, or the zone would go off with its parent.
        damager->SetParent(nullptr);
        damager->SetRotation(plat::Identity());
    }
    gameObject().SetActive(false);
}

// ---- The hit zone ----

void AreaDamager::OnEnable() { Invoke(kDisableIt, timer); }

void AreaDamager::OnTriggerEnter(plat::Collider& other) {
    if (IsPlayerAttacker(other) && playerController) playerController->PlayerLoseHealth(damage);
}

void AreaDamager::DisableIt() { gameObject().SetActive(false); }

const plat::MethodTable* AreaDamager::Methods() const {
    static const plat::MethodTable table = plat::MethodTable().Add(kDisableIt, &AreaDamager::DisableIt);
    return &table;
}
