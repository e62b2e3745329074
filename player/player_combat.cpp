#include "player/player_combat.h"

#include <string>

#include "platform/game.h"
#include "platform/scene.h"
#include "player/player_combat_targets.h"
#include "player/player_growth.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"
#include "publisher/ads_manager.h"

using plat::Vec3;

namespace {

constexpr float kDamageNumberHeight = 3.5f;  // above the struck object

}  // namespace

Combat::Combat(plat::Component& host, const Animal& animal, const PlayerLinks& links, Growth& growth)
    : PlayerPart(host, animal, links),
      combatTraits(animal.combat),
      ragingTime(combatTraits.ragingTime),
      growth_(growth),
      blowDelay(animal.player.thirdDelay) {}

// ---- The swing ----

plat::Routine Combat::Attack() {
    isAttacking = true;
    canHit = true;
    if (plat::Animator* animator = links_.animator) animator->SetTrigger("Attack");
    MakeAttack1Sound();
    RestartExtensionPanel();
    co_await oneSecondDelay;
    // Nothing was struck: the next swing may start at once.
    if (canHit) {
        isAttacking = false;
        canHit = false;
        co_return;
    }
    // The body sensor struck and cleared canHit: no new swing for 3 s more.
    co_await threeSecondDelay;
    isAttacking = false;
}

void Combat::RestartExtensionPanel() {
    if (combatTraits.resetsExtensionPanel && links_.gameManager) links_.gameManager->ResetShowExtensionPanelTime();
}

// ---- Danger blows and enemy fights ----

plat::Routine Combat::HitTheDanger(plat::Transform* danger) {
    RestartExtensionPanel();
    if (!danger) co_return;
    if (combatTraits.facingTest) {
        plat::Transform& body = host_.transform();
        const Vec3 toDanger = danger->position() - body.position();
        if (plat::Dot(body.forward(), toDanger) <= 0) co_return;
    }
    dangerTarget = &danger->gameObject();
    // The two blows alternate, starting with "AttackDanger".
    if (hitAnimationType <= 0) {
        if (plat::Animator* animator = links_.animator) animator->SetTrigger("AttackDanger");
        hitAnimationType = 1;
        MakeAttack2Sound();
    } else {
        if (plat::Animator* animator = links_.animator) animator->SetTrigger("Hit");
        hitAnimationType = 0;
        MakeAttack1Sound();
    }
    // The trigger goes off for the blow; switched on again it reports a danger still in contact as a
    // new contact, and the next blow starts.
    if (PlayerSecondSensorCore* sensor = links_.playerSecondSensor) sensor->DisableSecondCollider();
    co_await blowDelay;
    if (PlayerSecondSensorCore* sensor = links_.playerSecondSensor) sensor->EnableSecondCollider();
    dangerTarget.reset();
}

void Combat::SetEnemyTarget(plat::Transform* enemy) {
    enemyTarget = enemy ? &enemy->gameObject() : nullptr;
    isFighting = true;
    if (plat::Animator* animator = links_.animator) animator->SetBool("isFighting", true);
}

void Combat::HitDangerTarget() {
    plat::GameObject* danger = dangerTarget.get();
    if (!danger) return;
    PlayDamageParticle(&danger->transform());
    if (auto* health = danger->GetComponent<DangerHealth>())
        health->DangerTakesDamage(&host_.transform(), static_cast<float>(growth_.playerDamage), false);
    PlayHitEffect();
}

void Combat::HitEnemy() {
    plat::GameObject* enemy = enemyTarget.get();
    if (!enemy) return;
    PlayDamageParticle(&enemy->transform());
    if (auto* health = enemy->GetComponent<EnemyHealth>())
        health->ReduceHealth(&host_.transform(), static_cast<float>(growth_.playerDamage));
    PlayHitEffect();
}

void Combat::HitVultureTarget() {
    // Vultures are struck by the body sensor itself; no vulture is ever held here, so this event of
    // the swing's animation changes nothing.
}

void Combat::PlayHitEffect() {
    if (!hitParticle) return;
    if (hitPlaceT) hitParticle->transform().SetPosition(hitPlaceT->position());
    hitParticle->Play();
}

void Combat::PlayDamageParticle(plat::Transform* struck) {
    const int pool = static_cast<int>(damageParticles.size());
    if (pool == 0 || !struck) return;
    // Whatever window the save holds, the entry used lies in the pool.
    int& index = growth_.damageParticleIndex;
    const int entry = ((index % pool) + pool) % pool;
    if (plat::GameObject* number = damageParticles[entry]) {
        number->transform().SetPosition(struck->position() + Vec3(0, kDamageNumberHeight, 0));
        number->SetActive(true);
    }
    index += 1;
    if (index > growth_.damageParticleMaxIndex) index = growth_.damageParticleMinIdex;
}

// ---- Rage ----

void Combat::RageButtonIsClicked() {
    if (!combatTraits.rageButton) return;
    Quorvel::AdsManager::ShowRewarded(host_, [this] { PlayerIsInRage(); });
}

void Combat::KeepNormalSituation() {
    // The normal values are the bought ones: rage only ever adds its boost on top of them.
    normalScale = growth_.baseScale;
    normalDamage = growth_.baseDamage;
    normalMinDamgeIndex = growth_.baseDamageMinIdex;
    normalMaxDamageIndex = growth_.baseDamageMinIdex + 3;
    normalHealth = growth_.baseMaxHealth;
}

void Combat::PlayerIsInRage() {
    KeepNormalSituation();
    if (rageParticle) rageParticle->SetActive(true);
    if (rageButton) rageButton->SetActive(false);
    // An upgrade bought while raging raises the bought value under the boost, so neither the save nor
    // the end of the rage ever holds the boost.
    AddRageBoost();
    host_.Invoke(kBackToNormalSituation, ragingTime);
}

void Combat::AddRageBoost() {
    const CombatTraits& c = combatTraits;
    growth_.rageBoost = {true, c.rageScale, c.rageHealth, c.rageDamage, c.rageTopWindow};
    growth_.ApplyStats();
}

void Combat::BackToNormalSituation() {
    if (rageParticle) rageParticle->SetActive(false);
    growth_.rageBoost = {};
    growth_.ApplyStats();
    growth_.damageParticleIndex = growth_.damageParticleMinIdex;
}

// ---- Sounds ----

void Combat::PlayClip(size_t index) {
    if (links_.audioSource && index < audioClips.size()) links_.audioSource->PlayOneShot(audioClips[index]);
}

void Combat::MakeAttack1Sound() { PlayClip(0); }
void Combat::MakeAttack2Sound() { PlayClip(1); }
