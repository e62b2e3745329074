/*
 * Runs the ally's fight and its walk home as coroutines that watch shared flags each frame, and
 * sells its revival at the revive spot. The detector starts AttackDanger, which triggers the
 * swings; HitDangerTarget and HittingIsDone are reached by name, one dealing the blow and the
 * other freeing the next swing or ending the fight. Death clears the flags, so a running loop
 * leaves at its next check, and stores a key that Awake reads at the next start. Paying and
 * watching an ad both bring the ally back through Revive.
 */
#include "dangers/danger_fighter.h"

#include <algorithm>
#include <string>

#include "platform/game.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/store.h"
#include "player/player_combat_targets.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"
#include "publisher/ads_manager.h"

namespace {
constexpr const char* kHitDangerTarget = "HitDangerTarget";
constexpr const char* kHittingIsDone = "HittingIsDone";
const std::string kDangerSensorTag = "DangerSensor";
}  // namespace

// ---- The ally ----

void DangerFighterControllerCore::Awake() {
    // Fetched before the key is read, because a stored death goes straight to DangerFighterDies,
    // which needs the animator for its trigger.
    animator = GetComponent<plat::Animator>();
    if (!store().HasKey(traits.deathKey)) {
        store().SetInt(traits.deathKey, 0);
        store().Flush();
    } else if (store().GetInt(traits.deathKey) > 0) {
        DangerFighterDies();
    }
}

void DangerFighterControllerCore::Start() {
    if (healthCanvas) healthCanvasFirstRot = healthCanvas->transform().rotation();
}

plat::Routine DangerFighterControllerCore::AttackDanger(plat::Handle<plat::GameObject> dangerT) {
    if (isDead || !dangerT || !agent) co_return;
    agent->SetSpeed(runSpeed);
    agent->SetDestination(dangerT->transform().position());
    if (animator) animator->SetBool("IsRunning", true);
    dangerTarget = dangerT;
    attacking = true;
    // Ends a BackToHome loop still under way, so the two routines don't both steer the agent.
    walking = false;
    // Sight is off during the fight, so a second danger coming near doesn't start another
    // AttackDanger beside this one.
    if (detectorCollider) detectorCollider->SetEnabled(false);
    while (attacking) {
        plat::GameObject* danger = dangerTarget.get();
        // A danger switched off (gone from the scene) ends the fight: the ally walks home.
        if (!danger || !danger->activeInHierarchy()) {
            attacking = false;
            hitting = false;
            StartRoutine(BackToHome());
            break;
        }
        agent->SetDestination(danger->transform().position());
        // The hitting flag holds back further swings until HittingIsDone clears it; without it a
        // new trigger would be set each frame within reach.
        if (!hitting && plat::Distance(danger->transform().position(), transform().position()) < remainTargetDistance) {
            hitting = true;
            if (animator) animator->SetTrigger(hitAnimationType <= 0 ? "Attack" : "Hit");
            // Flips between 0 and 1: from the starting 0 the first swing is "Attack", the second
            // "Hit", the third "Attack" again.
            hitAnimationType = hitAnimationType <= 0 ? 1 : 0;
        }
        co_await plat::WaitFrame{};
    }
    if (animator) animator->SetBool("IsRunning", false);
    if (detectorCollider) detectorCollider->SetEnabled(true);
}

void DangerFighterControllerCore::HitDangerTarget() {
    plat::GameObject* danger = dangerTarget.get();
    if (!danger) return;
    // DangerHealth is an interface beside the component base, so it is looked for by casting each
    // component; the first match takes the blow.
    for (const auto& c : danger->components())
        if (auto* health = dynamic_cast<DangerHealth*>(c.get())) {
            // The last argument marks the blow as the ally's: DangerSensorCore then leaves the
            // camera still and pays a kill's power at once.
            health->DangerTakesDamage(&transform(), dangerFighterDamage, true);
            return;
        }
}

void DangerFighterControllerCore::HittingIsDone() {
    hitting = false;
    // A dying danger's hit box is retagged "Untagged". While the tag still stands the danger
    // lives, so attacking stays set and the loop may swing again.
    if (plat::GameObject* danger = dangerTarget.get(); danger && danger->CompareTag(kDangerSensorTag)) return;
    // The fight may already have ended by the ally's death or the danger's vanishing; a second
    // walk home must not start then.
    if (!attacking) return;
    attacking = false;
    StartRoutine(BackToHome());
}

plat::Routine DangerFighterControllerCore::BackToHome() {
    if (isDead || !agent || !dangerFighterPlace) co_return;
    walking = true;
    agent->SetSpeed(walkSpeed);
    agent->SetDestination(dangerFighterPlace->position());
    if (animator) animator->SetBool("IsWalking", true);
    while (walking) {
        // Arrival counts from kHomeReach, 2 units, rather than at the exact point. The speed of 0
        // set here holds until the next AttackDanger or BackToHome sets its own.
        if (plat::Distance(transform().position(), dangerFighterPlace->position()) < kHomeReach) {
            walking = false;
            agent->SetSpeed(0);
            break;
        }
        co_await plat::WaitFrame{};
    }
    if (animator) animator->SetBool("IsWalking", false);
}

void DangerFighterControllerCore::DangerFighterLoseHealth(float amount) {
    // A dead ally takes no more blows: no second fall, no second write of its key.
    if (isDead) return;
    // Health is a share of 1, so blows are scaled by maxHealth: with 50, a blow of 10 takes 0.2,
    // and the fifth one brings a full ally below the 0.05 limit.
    healthAmount -= amount / maxHealth;
    if (healthLineImage) healthLineImage->SetFillAmount(healthAmount);
    if (plat::Clamp01(healthAmount) < 0.05f) DangerFighterDies();
}

void DangerFighterControllerCore::SetColliders(bool on) {
    for (plat::Collider* c : {attackCollider, mainCollider, detectorCollider})
        if (c) c->SetEnabled(on);
}

// Reached from a last blow and from Awake with a stored death; in the second case the key is
// simply written as 1 again.
void DangerFighterControllerCore::DangerFighterDies() {
    isDead = true;
    if (animator) animator->SetTrigger("Dead");
    attacking = hitting = walking = false;
    if (agent) agent->SetEnabled(false);
    SetColliders(false);
    if (healthCanvas) healthCanvas->SetActive(false);
    if (reviveManager) reviveManager->SetActive(true);
    store().SetInt(traits.deathKey, 1);
    store().Flush();
}

void DangerFighterControllerCore::DangerFighterBackAlive() {
    if (animator) animator->SetTrigger("Revive");
    // Must be cleared, and the agent enabled, before BackToHome starts below: that routine returns
    // at once for a dead ally and sets the agent's destination.
    isDead = false;
    if (agent) agent->SetEnabled(true);
    SetColliders(true);
    if (healthCanvas) {
        healthCanvas->transform().SetRotation(healthCanvasFirstRot);
        healthCanvas->SetActive(true);
    }
    healthAmount = 1;
    if (healthLineImage) healthLineImage->SetFillAmount(1);
    StartRoutine(BackToHome());
    // Without this the next start would find the stored death and lay the ally down again.
    store().SetInt(traits.deathKey, 0);
    store().Flush();
}

const plat::MethodTable* DangerFighterControllerCore::Methods() const {
    static const plat::MethodTable table = [] {
        using F = DangerFighterControllerCore;
        plat::MethodTable t;
        t.Add(kHitDangerTarget, &F::HitDangerTarget).Add(kHittingIsDone, &F::HittingIsDone);
        return t;
    }();
    return &table;
}

void DangerFighterDetectorCore::OnTriggerEnter(plat::Collider& other) {
    // Matches any name containing the text, so a numbered copy of the hit box counts too. A killed
    // danger's box is renamed "Dead" and so starts no fight.
    if (!dangerFighterController || other.gameObject().name().find(kDangerSensorTag) == std::string::npos) return;
    StartRoutine(dangerFighterController->AttackDanger(&other.gameObject()));
}

// ---- The revive spot ----

void DangerFighterReviveManagerCore::Start() {
    if (meatImages.size() < 3)
        log().Warning("The revive spot " + gameObject().name() + " has fewer than three meat pictures");
    ChooseMeatType();
}

void DangerFighterReviveManagerCore::ShowPicture(int kind, bool on) {
    // Kinds count from 1 and the list from 0. A kind without a picture is skipped: with two
    // pictures, kind 3 shows nothing.
    if (kind >= 1 && kind <= static_cast<int>(meatImages.size()) && meatImages[kind - 1])
        meatImages[kind - 1]->SetActive(on);
}

void DangerFighterReviveManagerCore::ChooseMeatType() {
    // Hides the old kind's picture before meatType is overwritten, as nothing else remembers which
    // one is showing.
    ShowPicture(meatType, false);
    const int level = gameManager ? gameManager->extendShrineLevel : 0;
    // A higher shrine level widens the draw, and the cap keeps it to the three kinds: at level 5 a
    // draw of 6 becomes 3.
    meatType = std::min(random().Range(1, level + 2), 3);
    ShowPicture(meatType, true);
}

void DangerFighterReviveManagerCore::OnTriggerEnter(plat::Collider& other) {
    if (other.gameObject().CompareTag("PlayerAttacker") && dangerFighterController && dangerFighterController->isDead &&
        dfRevivePanel)
        dfRevivePanel->SetActive(true);
}

void DangerFighterReviveManagerCore::OnTriggerExit(plat::Collider& other) {
    if (other.gameObject().CompareTag("PlayerAttacker") && dangerFighterController && dangerFighterController->isDead &&
        dfRevivePanel)
        dfRevivePanel->SetActive(false);
}

void DangerFighterReviveManagerCore::Revive() {
    if (unlockParticle) unlockParticle->SetActive(true);
    if (dfRevivePanel) dfRevivePanel->SetActive(false);
    if (dangerFighterController) dangerFighterController->DangerFighterBackAlive();
    gameObject().SetActive(false);
}

void DangerFighterReviveManagerCore::DangerFighterRevived() {
    if (!gameManager || !playerSecondSensor) return;
    // Power and meat are both checked before anything is taken, so a shortage of either leaves the
    // wallet and the ally as they were.
    if (gameManager->powerAmount < dfReviveCost) {
        gameManager->NoPowerPanelAppear();
        return;
    }
    // Turns the kind into an index for meatCounts and meatChanges: kind 3 becomes 2. The clamp
    // keeps a meatType from outside 1 to 3 within both.
    const int kind = std::clamp(meatType, 1, 3) - 1;
    if (playerSecondSensor->meatCounts[kind] < meatPrice) {
        playerSecondSensor->NoMeatPanelAppear();
        return;
    }
    Revive();
    gameManager->PlayerGivesPower(dfReviveCost, false);
    // The wallet's own change operation where it has one; else the count is changed and stored here.
    const char* change = traits.meatChanges[kind];
    if (playerSecondSensor->HasMethod(change)) {
        playerSecondSensor->CallByName(change, -meatPrice);
    } else {
        playerSecondSensor->meatCounts[kind] -= meatPrice;
        playerSecondSensor->SaveMeatCount(kind);
    }
    playerSecondSensor->HoldDenStockAtCount(kind);
    // Draws the kind for the next death, after the payment above has used the old one.
    ChooseMeatType();
}

void DangerFighterReviveManagerCore::DFreviveWithRewardIsClicked() {
    // The ad's answer can come after this component is gone; the handle then tests empty and the
    // callback does nothing.
    plat::Handle<DangerFighterReviveManagerCore> self(this);
    Quorvel::AdsManager::ShowRewarded(*this, [self] {
        if (self) self->DangerFighterRevivedWithReward();
    });
}

void DangerFighterReviveManagerCore::DangerFighterRevivedWithReward() {
    Revive();
    // The lion's ally has 0 here, so the ad is its whole price; the bear's and the crocodile's
    // pass 100 on as well.
    if (traits.adRevivalPower > 0 && gameManager) gameManager->PlayerGivesPower(traits.adRevivalPower, false);
}

const plat::MethodTable* DangerFighterReviveManagerCore::Methods() const {
    static const plat::MethodTable table = [] {
        using R = DangerFighterReviveManagerCore;
        plat::MethodTable t;
        t.Add(kDangerFighterRevived, &R::DangerFighterRevived)
            .Add(kDFreviveWithRewardIsClicked, &R::DFreviveWithRewardIsClicked);
        return t;
    }();
    return &table;
}

// This table stands in place of the base one, so the ad button has to be listed again beside the
// bear's own name for the pay button.
const plat::MethodTable* DangerFighterReviveManagerBear::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.Add(kDangerFighterReviveIsClicked, &DangerFighterReviveManagerBear::DangerFighterReviveIsClicked)
            .Add(kDFreviveWithRewardIsClicked, &DangerFighterReviveManagerCore::DFreviveWithRewardIsClicked);
        return t;
    }();
    return &table;
}
