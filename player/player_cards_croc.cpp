// The crocodile's three ability cards: Spike (0), Tail (1) and Rage (2). A press fires the card's
// ability for about 3.33 s, shown by a golden outline that empties; then the card cools down for its
// scene-set time, counted in whole seconds over it, unless a rewarded ad skips the wait.
#include <cmath>
#include <string>

#include "platform/game.h"
#include "platform/log.h"
#include "platform/null_safe.h"
#include "player/player_controller_croc.h"
#include "progression/game_manager_core.h"
#include "publisher/ads_manager.h"

namespace {

// A full outline of 1 loses 0.3 each second and is empty after 1 / 0.3, about 3.33 s.
constexpr float kActiveDrain = 0.3f;  // of the outline per second

using plat::SetActive;

template <class T>
T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

}  // namespace

// The gate that the card methods pass before they index a list: it checks the index and the
// scene's lists and sizes the run-time ones. A single entry may still be null, so pointers are
// tested where they are used.
bool PlayerControllerCroc::CardIsUsable(int i) {
    if (i < 0 || i >= kCards) {
        log().Warning("PlayerControllerCroc: there is no card " + std::to_string(i));
        return false;
    }
    const bool complete = specialCardGlows.size() >= kCards && timerBGs.size() >= kCards &&
                          goldenOutlines.size() >= kCards && specialButtons.size() >= kCards &&
                          reuseTimerTexts.size() >= kCards && reuseTimes.size() >= kCards;
    if (!complete && !cardListsWarned_) {
        cardListsWarned_ = true;
        log().Warning(
            "PlayerControllerCroc: the scene gives fewer than three entries in a card list; the cards do nothing");
    }
    if (!complete) return false;
    // The run-time lists follow the scene's.
    enableTimerIsOn.resize(kCards, false);
    // Resizing to a length the list already has changes nothing, so a check made for one card
    // leaves the running timers of the others alone.
    reuseTimerIsOn.resize(kCards, false);
    timersForCards.resize(kCards, 0);
    reuseDelta.resize(kCards, 0);
    return true;
}

void PlayerControllerCroc::SpecialCardIsClicked(int i) {
    // Without a game manager the press is accepted as if the game were running.
    if (gameManager && !gameManager->gameIsRunning) return;
    if (!CardIsUsable(i)) return;
    // The button stays off through the active time and the cooldown; StartReuseTimer switches it
    // on again.
    if (plat::Button* button = specialButtons[i]) button->SetInteractable(false);
    SetActive(specialCardGlows[i], true);
    if (goldenOutlines[i]) goldenOutlines[i]->gameObject().SetActive(true);
    StartRoutine(StartTimerToEndSpecialCard(i));
    switch (i) {
        case kSpikeCard:
            if (spikeParticle) {
                spikeParticle->transform().SetPosition(transform().position());
                spikeParticle->SetActive(true);
            }
            break;
        case kTailCard:
            if (animator) animator->SetTrigger("TailAttack");
            if (spineAnimator) spineAnimator->SetEnabled(false);
            StopMovement();
            // Tells the card's timer whether the attack still needs ending; SpeacialTailIsDone
            // clears it.
            tailUnderway_ = true;
            for (plat::GameObject* trail : tailTrials) SetActive(trail, true);
            break;
        case kRageCard: {
            // Rage adds its boost on top of the bought stats; its end takes the boost away again.
            SetActive(rageParticle, true);
            // The boost is assigned as a whole, not summed, so setting it again during a rage does
            // not double it.
            combat.AddRageBoost();
            break;
        }
        default: break;
    }
}

plat::Routine PlayerControllerCroc::StartTimerToEndSpecialCard(int i) {
    // A second timer on the same card would drain the outline twice as fast, so it ends at once.
    if (!CardIsUsable(i) || enableTimerIsOn[i]) co_return;
    enableTimerIsOn[i] = true;
    timersForCards[i] = 1;
    while (timersForCards[i] >= 0) {
        timersForCards[i] -= static_cast<float>(time().deltaTime) * kActiveDrain;
        if (goldenOutlines[i]) goldenOutlines[i]->SetFillAmount(timersForCards[i]);
        // Leaves in the same frame that the outline runs out, without waiting one more.
        if (timersForCards[i] < 0) break;
        co_await plat::WaitFrame{};
    }
    if (i == kRageCard) BackToNormalSituation();
    if (i == kTailCard && animator) animator->SetTrigger("Normal");
    // A tail attack cut short (a fight's pose takes the animator before the attack's end) never calls
    // its end: it ends with the card's active time, so that the crocodile is not left standing still.
    if (i == kTailCard && tailUnderway_) {
        DisableTailDamager();
        SpeacialTailIsDone();
    }
    SetActive(specialCardGlows[i], false);
    if (goldenOutlines[i]) goldenOutlines[i]->gameObject().SetActive(false);
    // Cleared before the cooldown starts, so that the card's next press can run this timer again.
    enableTimerIsOn[i] = false;
    SetActive(timerBGs[i], true);
    StartRoutine(StartReuseTimer(i));
}

plat::Routine PlayerControllerCroc::StartReuseTimer(int i) {
    // One cooldown per card: a second routine would take the frame time off the same counter
    // twice.
    if (!CardIsUsable(i) || reuseTimerIsOn[i]) co_return;
    reuseTimerIsOn[i] = true;
    reuseDelta[i] = reuseTimes[i];
    while (reuseTimerIsOn[i]) {
        reuseDelta[i] -= static_cast<float>(time().deltaTime);
        // The fraction is cut off, so 4.7 shows as 4. After a skipped wait the slightly negative
        // rest shows as 0.
        if (reuseTimerTexts[i])
            reuseTimerTexts[i]->SetText(std::to_string(static_cast<int>(std::trunc(reuseDelta[i]))));
        // The wait ends at 1, not at 0: a reuse time of 10 frees the button after about 9 s.
        if (reuseDelta[i] <= 1) {
            reuseTimerIsOn[i] = false;
            SetActive(timerBGs[i], false);
            if (plat::Button* button = specialButtons[i]) button->SetInteractable(true);
            break;
        }
        co_await plat::WaitFrame{};
    }
}

void PlayerControllerCroc::ResetReuseTimerIsClicked(int i) {
    if (!CardIsUsable(i)) return;
    // The reset is handed over as the ad's callback and does not happen in this call.
    Quorvel::AdsManager::ShowRewarded(*this, [this, i] { ResetReuseTimer(i); });
}

void PlayerControllerCroc::ResetReuseTimer(int i) {
    // Only the counter changes here. The running StartReuseTimer finds it at or below 1 on its
    // next frame and does the rest: it hides the timer background and frees the button. With no
    // cooldown running this has no lasting effect, since the next one sets the counter afresh.
    if (CardIsUsable(i)) reuseDelta[i] = 0;
}

void PlayerControllerCroc::EnableTailDamager() { SetActive(tailDamager, true); }

void PlayerControllerCroc::DisableTailDamager() { SetActive(tailDamager, false); }

// Undoes what the tail card's press set up: the spine animator, the halted movement and the
// trails. It is reached by name or from the card's timer, and the cleared flag keeps the timer
// from ending the attack a second time.
void PlayerControllerCroc::SpeacialTailIsDone() {
    tailUnderway_ = false;
    if (spineAnimator) spineAnimator->SetEnabled(true);
    stopMoving = false;
    MoveForward = true;
    for (plat::GameObject* trail : tailTrials) SetActive(trail, false);
}

void PlayerControllerCroc::AddCardMethods(plat::MethodTable& t) {
    using P = PlayerControllerCroc;
    // Each card has its own entries, so a caller picks the card by name and passes no index. The
    // strings are what callers look up, so a renamed one must change on both sides.
    t.Add(kSpecialCardSpikeIsClicked, &P::SpecialCardSpikeIsClicked)
        .Add(kSpecialCardTailIsClicked, &P::SpecialCardTailIsClicked)
        .Add(kSpecialCardRageIsClicked, &P::SpecialCardRageIsClicked)
        .AddRoutine("StartTimerToEndSpecialCardSpike", &P::StartTimerToEndSpecialCardSpike)
        .AddRoutine("StartTimerToEndSpecialCardTail", &P::StartTimerToEndSpecialCardTail)
        .AddRoutine("StartTimerToEndSpecialCardRage", &P::StartTimerToEndSpecialCardRage)
        .AddRoutine("StartReuseTimerSpike", &P::StartReuseTimerSpike)
        .AddRoutine("StartReuseTimerTail", &P::StartReuseTimerTail)
        .AddRoutine("StartReuseTimerRage", &P::StartReuseTimerRage)
        .Add(kResetReuseTimerSpikeIsClicked, &P::ResetReuseTimerSpikeIsClicked)
        .Add(kResetReuseTimerTailIsClicked, &P::ResetReuseTimerTailIsClicked)
        .Add(kResetReuseTimerRageIsClicked, &P::ResetReuseTimerRageIsClicked)
        .Add("ResetReuseTimerSpike", &P::ResetReuseTimerSpike)
        .Add("ResetReuseTimerTail", &P::ResetReuseTimerTail)
        .Add("ResetReuseTimerRage", &P::ResetReuseTimerRage)
        .Add("EnableTailDamager", &P::EnableTailDamager)
        .Add("DisableTailDamager", &P::DisableTailDamager)
        .Add("SpeacialTailIsDone", &P::SpeacialTailIsDone);
}
