/*
 * Takes a danger from its first blow to its reward and its corpse. DangerTakesDamage lowers the
 * health and hands over to Die, which marks the death, settles or schedules the reward and then
 * branches on KindOf to shut down the parts that kind has. After a player's kill,
 * CollectPowerWithDelay gathers the reward's terms for PayKillReward. Blinking and sinking run as
 * coroutines beside this.
 */
#include "dangers/danger_sensor.h"

#include <array>

#include "dangers/clip_events.h"
#include "dangers/danger_death.h"
#include "dangers/enemy_croc.h"
#include "dangers/kill_reward.h"
#include "platform/game.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"
#include "progression/taskbar_manager_bear.h"

namespace {}  // namespace

DangerSensorCore::DangerSensorCore(const DangerHealthTraits& t) : traits(t) {}

DangerSensorCore::Kind DangerSensorCore::KindOf() const {
    // Both the traits and itsHugePey must agree; otherwise the danger is plain, even with itsCroc
    // set.
    if (!traits.servesHugePrey || !itsHugePey) return Kind::Plain;
    return itsCroc ? Kind::Crocodile : Kind::HugePrey;
}

void DangerSensorCore::Awake() {
    gameManager = FindObjectOfType<GameManagerCore>();
    if (traits.hugePreyMilestones && !taskbarManagerBear) taskbarManagerBear = FindObjectOfType<TaskbarManagerBear>();
    if (traits.hugePreyDeathEndsFight) {
        plat::GameObject* cam = scene().MainCamera();
        camCam = cam ? cam->GetComponent<CamCam>() : nullptr;
    }
    using dangers::WarnIfMissing;
    if (maxHealth <= 0)
        log().Warning(TypeName() + " on " + gameObject().Path() + ": maxHealth " + std::to_string(maxHealth) +
                      " counted as 1");
    WarnIfMissing(*this, !playerSecondSensor, "player sensor");
    WarnIfMissing(*this, !playerController, "player controller");
    // Each kind is checked for its own parts, so a plain danger without a health bar gives no
    // warning.
    switch (KindOf()) {
        case Kind::Plain:
            WarnIfMissing(*this, !dangerRagdoll, "ragdoll");
            WarnIfMissing(*this, !dangerController, "danger controller");
            break;
        case Kind::HugePrey:
            WarnIfMissing(*this, !dangerRagdoll, "ragdoll");
            WarnIfMissing(*this, !hugePreyController, "huge prey controller");
            WarnIfMissing(*this, !healthLineImage, "health bar");
            WarnIfMissing(*this, !moreBonusRewardPanel, "bonus panel");
            break;
        case Kind::Crocodile:
            WarnIfMissing(*this, !enemyCrocController, "crocodile controller");
            WarnIfMissing(*this, !healthLineImage, "health bar");
            WarnIfMissing(*this, !moreBonusRewardPanel, "bonus panel");
            break;
    }
}

void DangerSensorCore::DangerTakesDamage(plat::Transform* attackerT, float damage, bool fighter) {
    if (isDead) return;
    // With maxHealth 100 a blow of 20 takes 0.2. MaxHealth() counts zero or less as 1, which
    // avoids dividing by zero but makes that same blow fatal.
    health -= damage / MaxHealth();
    if (KindOf() != Kind::Plain) {
        if (!fighter) dangers::ShakeCamera(*this, 1.0f);
        if (healthLineImage) healthLineImage->SetFillAmount(health);
    } else if (!fighter) {
        dangers::ShakeCamera(*this, 0.7f);
    }
    StartRoutine(BlinkRed());
    if (health > 0.05f) return;
    Die(attackerT, fighter);
}

void DangerSensorCore::Die(plat::Transform* attackerT, bool fighter) {
    // Set first, so later blows return at the top of DangerTakesDamage and the reward isn't paid
    // twice.
    isDead = true;
    if (fighter) {
        // The ally's kill pays the plain power bonus and skips CollectPowerWithDelay, and with it
        // the huge prey's bonus, first-kill key and milestone.
        if (gameManager) gameManager->PlayerRecivePower(powerBonus);
    } else {
        Invoke(dangers::kCollectPowerWithDelay, 1);
    }
    // The ally relies on both changes: losing the tag ends its fight in HittingIsDone, and the new
    // name keeps its detector from picking the corpse.
    gameObject().SetTag("Untagged");
    gameObject().SetName("Dead");

    switch (KindOf()) {
        case Kind::Crocodile:
            if (hugePreyHealthCanvas) hugePreyHealthCanvas->SetActive(false);
            if (EnemyCrocController* croc = enemyCrocController.get()) {
                // The controller has to hear of the death before it is removed on the next line.
                croc->CrocIsDead();
                Destroy(*croc);
            }
            break;
        case Kind::HugePrey:
            if (hugePreyAgent) hugePreyAgent->SetEnabled(false);
            if (hugePreyHealthCanvas) hugePreyHealthCanvas->SetActive(false);
            if (dangerRagdoll) dangerRagdoll->ToggleHugePreyRagdoll(true, attackerT);
            if (plat::Component* controller = hugePreyController.get()) Destroy(*controller);
            if (traits.hugePreyDeathEndsFight && camCam) camCam->playerIsInFight = false;
            break;
        case Kind::Plain:
            if (dangerFirstSensor) dangerFirstSensor->SetActive(false);
            // The handle holds a plain component, so the cast finds out whether it can be told;
            // one without DangerDeath is passed over.
            if (auto* controller = dynamic_cast<DangerDeath*>(dangerController.get())) controller->MakeDangerDead();
            if (dangerRagdoll) dangerRagdoll->ToggleDangerRagdoll(true, attackerT);
            StartRoutine(DisappearTheCorpse());
            break;
    }
}

void DangerSensorCore::CollectPowerWithDelay() {
    dangers::KillReward reward;
    reward.powerBonus = powerBonus;
    if (KindOf() == Kind::Plain) {
        dangers::PayKillReward(*this, playerSecondSensor.get(), playerController.get(), reward);
        return;
    }
    reward.hugePreyNormalBonus = hugePreyNormalBonus;
    // The key is built from the prey's name, so preys sharing a name share one first-kill record.
    reward.firstKillKey = hugePreyname + traits.firstKillKeySuffix;
    reward.moreBonusRewardPanel = moreBonusRewardPanel;
    if (traits.hugePreyMilestones) reward.afterKeyWritten = [this] { ReachMilestone(); };
    dangers::PayKillReward(*this, playerSecondSensor.get(), playerController.get(), reward);
}

void DangerSensorCore::ReachMilestone() {
    // Milestones count from 1 up to the table's size; a prey numbered outside that reports none.
    if (hugePreyNumber < 1 || hugePreyNumber > static_cast<int>(kHugePreyMilestones.size())) return;
    if (auto* bar = dynamic_cast<HugePreyMilestones*>(taskbarManagerBear.get())) bar->HugePreyIsKilled(hugePreyNumber);
}

plat::Routine DangerSensorCore::BlinkRed() {
    if (modelRederer) modelRederer->SetMaterial(shineMaterial);
    co_await pointOneSecondDelay;
    if (modelRederer) modelRederer->SetMaterial(normalMaterial);
}

plat::GameObject& DangerSensorCore::DangerObject() {
    // The body to sink is the controller's object; without a controller the hit box's own object
    // sinks instead.
    if (plat::Component* controller = dangerController.get()) return controller->gameObject();
    return gameObject();
}

plat::Routine DangerSensorCore::DisappearTheCorpse() {
    co_await sixSecondDelay;
    if (plat::Component* controller = dangerController.get()) controller->SetEnabled(false);
    if (dangerRagdoll) dangerRagdoll->DangerRagdollToDisappear();
    plat::Transform& body = DangerObject().transform();
    plat::Vec3 target = body.position();
    // A fixed world height, not a depth below the place where the body lies.
    target.y = -5;
    while (plat::Distance(body.position(), target) > 0.5f) {
        // Each frame covers a share of what is left, 0.002 for a 0.02 s frame, so the sinking
        // slows and would not quite arrive; hence the loop stops within 0.5. From height 0 that
        // takes about 23 seconds.
        const float step = plat::Clamp01(static_cast<float>(time().deltaTime) * 0.1f);
        body.SetPosition(plat::Lerp(body.position(), target, step));
        co_await plat::WaitFrame{};
    }
    body.gameObject().SetActive(false);
}

const plat::MethodTable* DangerSensorCore::Methods() const {
    static const plat::MethodTable table = [] {
        using S = DangerSensorCore;
        plat::MethodTable t;
        // Die schedules this one by name through Invoke, so the entry must stay under the same
        // constant.
        t.Add(dangers::kCollectPowerWithDelay, &S::CollectPowerWithDelay)
            .AddRoutine("BlinkRed", &S::BlinkRed)
            .AddRoutine("DisappearTheCorpse", &S::DisappearTheCorpse);
        return t;
    }();
    return &table;
}

void DangerSensorCroc::ReciveForce(const plat::Vec3& forceDir) {
    // An impulse is a single push whose effect depends on the body's mass, not on frame time;
    // without a rigidbody the push is ignored.
    if (dangerRb) dangerRb->AddForce(forceDir, plat::ForceMode::Impulse);
}
