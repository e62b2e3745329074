/*
 * Sorts whatever enters a switched-on zone by its tag and deals the damage read at switch-on, then
 * a push along the zone's forward unless PushForce is zero.
 */
#include "dangers/card_hit_zones.h"

#include "platform/game.h"
#include "platform/store.h"
#include "player/player_combat_targets.h"

namespace {
constexpr const char* kPlayerDamageKey = "PlayerDamageCroc";
}  // namespace

// A stored 4 gives 20; a value stored later counts from the next switch-on.
void CardHitZone::OnEnable() { damage = static_cast<float>(store().GetInt(kPlayerDamageKey) * kDamageFactor); }

void CardHitZone::OnTriggerEnter(plat::Collider& other) {
    plat::GameObject& struck = other.gameObject();
    const plat::Vec3 push = transform().forward() * PushForce();
    if (struck.CompareTag("Enemy")) {
        if (auto* enemy = struck.GetComponent<EnemyHealth>()) enemy->ReduceHealth(&transform(), damage);
        if (PushForce() == 0) return;
        if (auto* body = struck.GetComponent<plat::Rigidbody>()) body->AddForce(push, plat::ForceMode::Impulse);
    } else if (struck.CompareTag("DangerSensor")) {
        if (auto* danger = struck.GetComponent<DangerHealth>()) danger->DangerTakesDamage(&transform(), damage, false);
        if (PushForce() == 0) return;
        if (auto* knockBack = struck.GetComponent<PushedByForce>()) knockBack->ReciveForce(push);
    }
}

void SpikeDamager::Awake() {
    // Without an effect the default burstTime stays.
    if (auto* effect = GetComponent<plat::ParticleSystem>()) burstTime = effect->duration;
}

void SpikeDamager::OnEnable() {
    // This override replaces the base one, so without the call damage would stay 0.
    CardHitZone::OnEnable();
    // Restarts the full countdown for each burst.
    remaining_ = burstTime;
}

void SpikeDamager::Update() {
    remaining_ -= static_cast<float>(time().deltaTime);
    if (remaining_ < 0) gameObject().SetActive(false);
}
