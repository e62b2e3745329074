/*
 * Keeps an enemy's health as a share of 1 and turns blows into feedback, death and reward.
 * ReduceHealth takes the blow, starts the blink and the bar's trail, and calls Die once the share
 * is low enough. Die sets isDead first, which shuts out further blows, then schedules the reward
 * and picks the body's ending: ragdoll, death effect or neither. The delayed steps are invoked by
 * name, so they must stay in the method table.
 */
#include "dangers/health_controller_enemy.h"

#include <algorithm>

#include "dangers/kill_reward.h"
#include "platform/game.h"
#include "platform/log.h"
#include "player/player_second_sensor_core.h"
#include "player/player_controller_core.h"
#include "player/red_trail.h"
#include "progression/game_manager_core.h"
#include "progression/game_manager_croc.h"
#include "progression/taskbar_manager.h"
#include "progression/unlock_place.h"

namespace {
constexpr const char* kInterstitialDelay = "InterstitialDelay";
}  // namespace

HealthControllerEnemyCore::HealthControllerEnemyCore(const EnemyHealthTraits& t) : traits(t) {}

void HealthControllerEnemyCore::Awake() {
    if (traits.achievements && !gameManagerCroc) gameManagerCroc = FindObjectOfType<GameManagerCore>();
    using dangers::WarnIfMissing;
    // The warnings change nothing by themselves: MaxHealth supplies the 1, and later steps test
    // their own references before using them.
    if (maxHealth <= 0)
        log().Warning(TypeName() + " on " + gameObject().Path() + ": maxHealth " + std::to_string(maxHealth) +
                      " counted as 1");
    WarnIfMissing(*this, !playerSecondSensor, "player sensor");
    WarnIfMissing(*this, !playerController, "player controller");
    WarnIfMissing(*this, itHasRagdoll && !ragdollEnemy, "ragdoll");
    WarnIfMissing(*this, !itHasRagdoll && hasParticle && (!deathParticle || !enemy), "death effect or body");
    WarnIfMissing(*this, hasHealthCanvas && (!healthCanvas || !healthLineImage || !redLine), "health bar");
    WarnIfMissing(*this, itsHugePrey && !moreBonusRewardPanel, "bonus panel");
    WarnIfMissing(*this, itHasRagdoll && (itsHugePrey || itsBoss) && !interTimer, "interstitial countdown");
}

void HealthControllerEnemyCore::Start() { renderCount = static_cast<int>(modelRederers.size()); }

void HealthControllerEnemyCore::ReduceHealth(plat::Transform* attackerT, float damage) {
    if (isDead) return;
    // Damage is in points and health is a share: with maxHealth 100, blows of 32 leave 0.68, 0.36
    // and 0.04. The third kills although 4 points remain, because the limit is 0.05. The share may
    // also fall below 0.
    health -= damage / MaxHealth();
    dangers::ShakeCamera(*this, 0.7f);
    StartRoutine(Blink());
    if (hasHealthCanvas) {
        if (healthLineImage) healthLineImage->SetFillAmount(health);
        StartRoutine(UpdateHealthbar());
    }
    if (!itsHugePrey && !itsBoss) {
        // The check belongs to the player's sensor but runs as a routine of this enemy. It is
        // started before the death test, so a plain enemy's killing blow counts too.
        if (PlayerSecondSensorCore* sensor = playerSecondSensor.get())
            StartRoutine(sensor->CheckFightToShowInterstitial());
    }
    if (health > 0.05f) return;
    Die(attackerT);
}

void HealthControllerEnemyCore::Die(plat::Transform* attackerT) {
    isDead = true;
    Invoke(dangers::kCollectPowerWithDelay, 1);
    // Blows look for the tag "Enemy", so without it the body stops being a target.
    gameObject().SetTag("Untagged");
    // The ragdoll wins if both endings are switched on. With neither, the body stays as it is.
    if (itHasRagdoll) {
        if (ragdollEnemy) ragdollEnemy->ToggleRagdoll(true, attackerT);
        if (itsHugePrey || itsBoss)
            Invoke(kInterstitialDelay, 5);
        else
            StartRoutine(DisappearTheCorpse());
    } else if (hasParticle) {
        if (deathParticle) {
            // Detached before the body is hidden; an effect still placed under the body would
            // vanish with it.
            deathParticle->transform().SetParent(nullptr, true);
            deathParticle->SetActive(true);
        }
        if (enemy) enemy->SetActive(false);
    }
    if (hasHealthCanvas && healthCanvas) healthCanvas->SetActive(false);
    // Otherwise the agent could go on moving the dead body.
    if (agent) agent->SetEnabled(false);
    if (taskbarManager) MissionInvoke();
}

void HealthControllerEnemyCore::MissionInvoke() {
    if (!traits.missions) return;
    // MissionNotPassed gives the bar to advance or null, and on null the kill advances nothing.
    if (MissionLevel* bar = MissionNotPassed(taskbarManager.get(), missionIndex)) bar->InvokeMission(missionIndex);
}

void HealthControllerEnemyCore::InterstitialDelay() {
    if (interTimer) interTimer->SetActive(true);
}

void HealthControllerEnemyCore::CollectPowerWithDelay() {
    dangers::KillReward reward;
    reward.powerBonus = powerBonus;
    if (itsHugePrey) {
        reward.hugePreyNormalBonus = hugePreyNormalBonus;
        // The first-kill key joins the prey's name with the scene's suffix, so two huge prey
        // sharing a name in one scene would share one first kill. An ordinary enemy leaves the key
        // and panel at their defaults.
        reward.firstKillKey = hugePreyname + traits.firstKillKeySuffix;
        reward.moreBonusRewardPanel = moreBonusRewardPanel;
        // Handed over as a callback so that the payment decides when, and whether, the achievement
        // is switched on.
        if (traits.achievements) reward.beforeKeyWritten = [this] { EnableAchievement(); };
    }
    dangers::PayKillReward(*this, playerSecondSensor.get(), playerController.get(), reward);
}

void HealthControllerEnemyCore::EnableAchievement() {
    // The achievements are counted from 0 for huge prey 1.
    if (hugePreyNumber < 1) {
        log().Warning(TypeName() + " on " + gameObject().Path() + ": huge prey number " +
                      std::to_string(hugePreyNumber) + " has no achievement");
        return;
    }
    // Huge prey 1 switches on achievement 0, prey 2 achievement 1. A missing manager, or one that
    // is not an Achievements, makes the cast null and nothing happens.
    if (auto* shelf = dynamic_cast<Achievements*>(gameManagerCroc.get())) shelf->EnableAchievement(hugePreyNumber - 1);
}

plat::Routine HealthControllerEnemyCore::Blink() {
    // Start's count is capped by the present size, so a list shortened since then is not read past
    // its end.
    const int count = std::min(renderCount, static_cast<int>(modelRederers.size()));
    for (int i = 0; i < count; ++i)
        if (modelRederers[i]) modelRederers[i]->SetMaterial(shinyMaterial);
    co_await pointOneSecondDelay;
    // Two blows within 0.1 s run two blinks, and the first to finish brings back the normal
    // material for both.
    for (int i = 0; i < count; ++i)
        if (modelRederers[i]) modelRederers[i]->SetMaterial(normalMaterial);
}

plat::Routine HealthControllerEnemyCore::UpdateHealthbar() {
    // Addresses are passed rather than values, so a drain already running can see health lowered
    // by later blows. The helper's routine is returned as it is, for the caller to start.
    return vitals::DrainRedTrail(this, &isUpdating, &currentHealthAmount, &health, redLine, 1.0);
}

plat::Routine HealthControllerEnemyCore::DisappearTheCorpse() {
    co_await sixSecondDelay;
    if (ragdollEnemy) ragdollEnemy->RagdollToDisappear();
    plat::Transform& body = transform();
    plat::Vec3 target = body.position();
    // The target is a world height of -3 below the point where the body lies after the wait, not 3
    // units down from it.
    target.y = -3;
    // At 0.3 units a second a body at height 0 stops at -2.5 after about 8.3 s, on top of the 6 s
    // wait; one lying higher takes longer.
    while (plat::Distance(body.position(), target) > 0.5f) {
        body.SetPosition(plat::MoveTowards(body.position(), target, 0.3f * static_cast<float>(time().deltaTime)));
        co_await plat::WaitFrame{};
    }
    gameObject().SetActive(false);
}

const plat::MethodTable* HealthControllerEnemyCore::Methods() const {
    static const plat::MethodTable table = [] {
        using H = HealthControllerEnemyCore;
        plat::MethodTable t;
        // Invoke finds the delayed reward and countdown under these names, so Die and this table
        // must use the same constants.
        t.Add(dangers::kCollectPowerWithDelay, &H::CollectPowerWithDelay)
            .Add(kInterstitialDelay, &H::InterstitialDelay)
            .Add("MissionInvoke", &H::MissionInvoke)
            .AddRoutine("Blink", &H::Blink)
            .AddRoutine("UpdateHealthbar", &H::UpdateHealthbar)
            .AddRoutine("DisappearTheCorpse", &H::DisappearTheCorpse);
        return t;
    }();
    return &table;
}
