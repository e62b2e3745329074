// The player animal's fighting: the swing that prey and vultures in reach start, the timed blows on
// dangers, the fight with an enemy, the blows that animation events deal, the floating damage
// numbers, rage, the eating posture and the attack sounds.
#include <cmath>
#include <string>

#include "platform/game.h"
#include "platform/scene.h"
#include "player/player_combat_targets.h"
#include "player/player_controller_core.h"
#include "progression/game_manager_core.h"
#include "publisher/ads_manager.h"

using plat::Vec3;

namespace {

constexpr float kDamageNumberHeight = 3.5f;  // above the struck object

}  // namespace

const CombatTraits& PlayerControllerCore::Combat() const { return CombatTraitsOf(traits); }

// ---- The swing ----

plat::Routine PlayerControllerCore::Attack() {
    isAttacking = true;
    canHit = true;
    if (animator) animator->SetTrigger("Attack");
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

void PlayerControllerCore::RestartExtensionPanel() {
    if (Combat().resetsExtensionPanel && gameManager && gameManager->HasMethod("ResetShowExtensionPanelTime"))
        gameManager->CallByName("ResetShowExtensionPanelTime");
}

// ---- Danger blows and enemy fights ----

plat::Routine PlayerControllerCore::HitTheDanger(plat::Transform* danger) {
    RestartExtensionPanel();
    if (!danger) co_return;
    if (Combat().facingTest) {
        const Vec3 toDanger = danger->position() - transform().position();
        if (plat::Dot(transform().forward(), toDanger) <= 0) co_return;
    }
    dangerTarget = &danger->gameObject();
    // The two blows alternate, starting with "AttackDanger".
    if (hitAnimationType <= 0) {
        if (animator) animator->SetTrigger("AttackDanger");
        hitAnimationType = 1;
        MakeAttack2Sound();
    } else {
        if (animator) animator->SetTrigger("Hit");
        hitAnimationType = 0;
        MakeAttack1Sound();
    }
    // The trigger goes off for the blow; switched on again it reports a danger still in contact as a
    // new contact, and the next blow starts.
    if (playerSecondSensor) playerSecondSensor->CallByName("DisableSecondCollider");
    co_await thirdDelay;
    if (playerSecondSensor) playerSecondSensor->CallByName("EnableSecondCollider");
    dangerTarget.reset();
}

void PlayerControllerCore::SetEnemyTarget(plat::Transform* enemy) {
    enemyTarget = enemy ? &enemy->gameObject() : nullptr;
    isFighting = true;
    if (animator) animator->SetBool("isFighting", true);
}

void PlayerControllerCore::HitDangerTarget() {
    plat::GameObject* danger = dangerTarget.get();
    if (!danger) return;
    PlayDamageParticle(&danger->transform());
    if (auto* health = danger->GetComponent<DangerHealth>())
        health->DangerTakesDamage(&transform(), static_cast<float>(playerDamage), false);
    PlayHitEffect();
}

void PlayerControllerCore::HitEnemy() {
    plat::GameObject* enemy = enemyTarget.get();
    if (!enemy) return;
    PlayDamageParticle(&enemy->transform());
    if (auto* health = enemy->GetComponent<EnemyHealth>()) health->ReduceHealth(&transform(), static_cast<float>(playerDamage));
    PlayHitEffect();
}

void PlayerControllerCore::HitVultureTarget() {
    // Vultures are struck by the body sensor itself; no vulture is ever held here, so this event of
    // the swing's animation changes nothing.
}

void PlayerControllerCore::PlayHitEffect() {
    if (!hitParticle) return;
    if (hitPlaceT) hitParticle->transform().SetPosition(hitPlaceT->position());
    hitParticle->Play();
}

void PlayerControllerCore::PlayDamageParticle(plat::Transform* struck) {
    const int pool = static_cast<int>(damageParticles.size());
    if (pool == 0 || !struck) return;
    // Whatever window the save holds, the entry used lies in the pool.
    const int entry = ((damageParticleIndex % pool) + pool) % pool;
    if (plat::GameObject* number = damageParticles[entry]) {
        number->transform().SetPosition(struck->position() + Vec3(0, kDamageNumberHeight, 0));
        number->SetActive(true);
    }
    damageParticleIndex += 1;
    if (damageParticleIndex > damageParticleMaxIndex) damageParticleIndex = damageParticleMinIdex;
}

// ---- Rage ----

void PlayerControllerCore::RageButtonIsClicked() {
    if (!Combat().rageButton) return;
    Quorvel::AdsManager::ShowRewarded(*this, [this] { PlayerIsInRage(); });
}

void PlayerControllerCore::KeepNormalSituation() {
    // The normal values are the bought ones: rage only ever adds its boost on top of them.
    normalScale = baseScale;
    normalDamage = baseDamage;
    normalMinDamgeIndex = baseDamageMinIdex;
    normalMaxDamageIndex = baseDamageMinIdex + 3;
    normalHealth = baseMaxHealth;
}

void PlayerControllerCore::PlayerIsInRage() {
    const CombatTraits& c = Combat();
    KeepNormalSituation();
    if (rageParticle) rageParticle->SetActive(true);
    if (rageButton) rageButton->SetActive(false);
    // An upgrade bought while raging raises the bought value under the boost, so neither the save nor
    // the end of the rage ever holds the boost.
    AddRageBoost(c);
    Invoke("BackToNormalSituation", ragingTime);
}

void PlayerControllerCore::AddRageBoost(const CombatTraits& c) {
    rageBoost = {true, c.rageScale, c.rageHealth, c.rageDamage, c.rageTopWindow};
    ApplyStats();
}

void PlayerControllerCore::BackToNormalSituation() {
    if (rageParticle) rageParticle->SetActive(false);
    rageBoost = {};
    ApplyStats();
    damageParticleIndex = damageParticleMinIdex;
}

void PlayerControllerCore::ShowHealthNumber() {
    healthNumberInBar = static_cast<int>(std::ceil(maxHealth * healthAmount));
    if (healthNumberText) healthNumberText->SetText(std::to_string(healthNumberInBar));
}

// ---- Eating posture and sounds ----

void PlayerControllerCore::GrabMeat() {
    if (traits.drivesSpine) {
        noSpine = true;
        if (spineAnimator) {
            spineAnimator->returnToPoseSpeed = 1;
            spineAnimator->slitherAmount = 0;
        }
    }
    if (animator) animator->SetBool("IsEating", true);
    StopMovement();
}

void PlayerControllerCore::MeatIsGrabbed() {
    if (traits.drivesSpine) noSpine = false;
    if (animator) animator->SetBool("IsEating", false);
    StartMovement();
}

void PlayerControllerCore::PlayClip(size_t index) {
    if (audioSource && index < audioClips.size()) audioSource->PlayOneShot(audioClips[index]);
}

void PlayerControllerCore::MakeAttack1Sound() { PlayClip(0); }
void PlayerControllerCore::MakeAttack2Sound() { PlayClip(1); }

void PlayerControllerCore::AddCombatMethods(plat::MethodTable& t) {
    using P = PlayerControllerCore;
    t.Add("HitDangerTarget", &P::HitDangerTarget)
        .Add("HitEnemy", &P::HitEnemy)
        .Add("HitVultureTarget", &P::HitVultureTarget)
        .Add("RageButtonIsClicked", &P::RageButtonIsClicked)
        .Add("PlayerIsInRage", &P::PlayerIsInRage)
        .Add("KeepNormalSituation", &P::KeepNormalSituation)
        .Add("BackToNormalSituation", &P::BackToNormalSituation)
        .Add("GrabMeat", &P::GrabMeat)
        .Add("MeatIsGrabbed", &P::MeatIsGrabbed)
        .Add("MakeAttack1Sound", &P::MakeAttack1Sound)
        .Add("MakeAttack2Sound", &P::MakeAttack2Sound)
        .AddRoutine("Attack", &P::Attack);
}
