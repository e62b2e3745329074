#include "progression/inter_timer.h"

#include <string>

#include "platform/game.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "publisher/ads_manager.h"
#include "publisher/internet_check.h"

namespace {

constexpr const char* kInterTimerKey = "interTimer";

// The first-run guides hold the countdown back until their step passes a threshold.
struct GuideGate {
    int sceneIndex;
    const char* stepKey;
    int above;
};
constexpr GuideGate kGuideGates[] = {
    {1, "ArrowTargetIndexCroc", 6},  // the crocodile main scene
    {2, "ArrowTargetIndex", 2},      // the lion scene
};

}  // namespace

void InterTimerController::Awake() { store().SetInt(kInterTimerKey, 0); }

bool InterTimerController::RewardedAdAsked() {
    if (store().GetInt(kInterTimerKey) < 1) return false;
    // A rewarded ad skips this countdown and restarts the cooldown as an interstitial would.
    store().SetInt(kInterTimerKey, 0);
    timeCount = static_cast<float>(time().time);
    return true;
}

bool InterTimerController::GuideLetsItRun() {
    for (const GuideGate& gate : kGuideGates)
        if (scene().index() == gate.sceneIndex) return store().GetInt(gate.stepKey) > gate.above;
    return true;
}

void InterTimerController::OnEnable() {
    if (time().time - timeCount < interCoolDown || RewardedAdAsked() || !GuideLetsItRun()) {
        gameObject().SetActive(false);
        return;
    }
    n = 4;
}

void InterTimerController::Update() {
    if (RewardedAdAsked()) {
        gameObject().SetActive(false);
        return;
    }
    n -= static_cast<float>(time().deltaTime) * timerSpeed;
    if (timerText) timerText->SetText("0:0" + std::to_string(static_cast<int>(n)));
    if (n >= 0) return;
    if (!internetCheck || internetCheck->CheckInternet()) {
        Quorvel::AdsManager::ShowInterstitial(game());
        timeCount = static_cast<float>(time().time);
    }
    gameObject().SetActive(false);
}
