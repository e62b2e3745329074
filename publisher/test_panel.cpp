/*
 * Drives the ad layer by hand and mirrors its state on the buttons along two paths. Update polls
 * AdsManager and sets the interstitial, rewarded and banner buttons through SetButton, while the
 * initialize button and the loading canvas change only when an AdsManager event fires. Start makes
 * those subscriptions and OnDestroy takes them back, so handlers that capture the panel do not
 * stay behind on the events. Presses reach the Ads_ and Events_ methods through the table from
 * Methods, and these pass straight on to AdsManager and EventTracker.
 */
#include "publisher/test_panel.h"

#include <cmath>
#include <cstdio>

#include "platform/scene.h"
#include "publisher/ads_manager.h"
#include "publisher/event_tracker.h"

namespace Quorvel {

namespace {

// Each of these four names serves twice, as a key in the method table and as the name that, with
// the owner, identifies a subscription. Start and RemoveHandlers must use the same one, or the
// removal misses its handler.
constexpr const char* kHideInitialize = "HideInitializeAdsManagerButton";
constexpr const char* kShowBadCanvas = "ShowBadCanvas";
constexpr const char* kHideBadCanvas = "HideBadCanvas";
constexpr const char* kRewardedReady = "OnRewarededReady";
constexpr const char* kStageName = "Stage";

// The values index kSlotNames and are also bit positions in warnedEmpty_, so the order here and in
// the array must stay the same.
enum Slot { kInitializeSlot, kInterstitialSlot, kRewardedSlot, kShowBannerSlot, kHideBannerSlot };
const char* const kSlotNames[] = {"_initializeAdsManagerButton", "_showInterstitialButton", "_showRewardedButton",
                                  "_showBannerButton", "_hideBannerButton"};

// The time with two decimals, rounded half away from zero from its value in thousandths, so that a
// wait of 12.345 s reads 12.35 although the float holds a hair less.
std::string TwoDecimals(float seconds) {
    // Two roundings in turn: 12.345 gives 12345 thousandths, then 1234.5 is rounded to 1235
    // hundredths, printed as 12.35. A wait of 0.004 gives 4, then 0, so the label can read 0.00
    // while the wait is still above zero.
    double thousandths = std::round(static_cast<double>(seconds) * 1000.0);
    double hundredths = std::round(thousandths / 10.0);
    // The largest finite float has 39 digits before the point; with sign, point, two decimals and
    // the terminator that is 44 characters, so 48 hold it.
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
    return text;
}

// Takes the handler off the event (if there), then adds it, so it is there once.
void Once(plat::Event<>& event, const plat::Component* owner, const char* name, std::function<void()> handler) {
    event.Remove(owner, name);
    event.Add(owner, name, std::move(handler));
}

}  // namespace

const plat::MethodTable* QuorvelTestScript::Methods() const {
    using Q = QuorvelTestScript;
    // Built on the first call and shared by all instances, since it holds member pointers and no
    // object; the returned pointer stays valid after a panel is gone.
    static const plat::MethodTable t = plat::MethodTable()
                                           .Add(kAdsInitializeAdsManager, &Q::Ads_InitializeAdsManager)
                                           .Add(kAdsShowIS, &Q::Ads_ShowIS)
                                           .Add(kAdsShowRV, &Q::Ads_ShowRV)
                                           .Add(kAdsShowBN, &Q::Ads_ShowBN)
                                           .Add(kAdsHideBN, &Q::Ads_HideBN)
                                           .Add(kAdsSetPlayOnPos, &Q::Ads_SetPlayOnPos)
                                           .Add(kAdsShowPlayOn, &Q::Ads_ShowPlayOn)
                                           .Add(kAdsHidePlayOn, &Q::Ads_HidePlayOn)
                                           .Add(kAdsDisableIS, &Q::Ads_DisableIS)
                                           .Add(kAdsDisableRV, &Q::Ads_DisableRV)
                                           .Add(kAdsDisableBN, &Q::Ads_DisableBN)
                                           .Add(kEventsTryStage, &Q::Events_TryStage)
                                           .Add(kEventsClearStage, &Q::Events_ClearStage)
                                           .Add(kHideInitialize, &Q::HideInitializeAdsManagerButton)
                                           .Add(kShowBadCanvas, &Q::ShowBadCanvas)
                                           .Add(kHideBadCanvas, &Q::HideBadCanvas)
                                           .Add(kRewardedReady, &Q::OnRewarededReady);
    return &t;
}

void QuorvelTestScript::Start() {
    plat::Game& g = game();
    // The before and after events of both full-screen kinds share one pair of handlers, so either
    // kind raises and lowers the same canvas.
    Once(AdsManager::OnInitialized(g), this, kHideInitialize, [this] { HideInitializeAdsManagerButton(); });
    Once(AdsManager::OnRewardedAdLoaded(g), this, kRewardedReady, [this] { OnRewarededReady(); });
    Once(AdsManager::OnBeforeInterstitial(g), this, kShowBadCanvas, [this] { ShowBadCanvas(); });
    Once(AdsManager::OnBeforeRewarded(g), this, kShowBadCanvas, [this] { ShowBadCanvas(); });
    Once(AdsManager::OnAfterInterstitial(g), this, kHideBadCanvas, [this] { HideBadCanvas(); });
    Once(AdsManager::OnAfterRewarded(g), this, kHideBadCanvas, [this] { HideBadCanvas(); });
    AdsManager::ChangeAdvertyCamera(g, scene().MainCamera());
}

// Mirrors the subscriptions in Start pair by pair; an event added there needs its removal here,
// because the lambdas hold a raw pointer to this panel.
void QuorvelTestScript::RemoveHandlers() {
    plat::Game& g = game();
    AdsManager::OnInitialized(g).Remove(this, kHideInitialize);
    AdsManager::OnRewardedAdLoaded(g).Remove(this, kRewardedReady);
    AdsManager::OnBeforeInterstitial(g).Remove(this, kShowBadCanvas);
    AdsManager::OnBeforeRewarded(g).Remove(this, kShowBadCanvas);
    AdsManager::OnAfterInterstitial(g).Remove(this, kHideBadCanvas);
    AdsManager::OnAfterRewarded(g).Remove(this, kHideBadCanvas);
}

void QuorvelTestScript::OnDestroy() { RemoveHandlers(); }

void QuorvelTestScript::SetButton(const plat::Handle<plat::Button>& button, int slot, const std::string& label,
                                  bool interactable) {
    plat::Button* b = button.get();
    if (!b) {
        // One bit per slot limits the warning to once per button, which matters because Update
        // comes here every frame. For kRewardedSlot, 2, the mask is 4.
        if (!(warnedEmpty_ & (1u << slot)))
            log().Warning(std::string("SDK test panel: ") + kSlotNames[slot] + " is not set");
        warnedEmpty_ |= 1u << slot;
        return;
    }
    // Set before the label check, so an empty label still switches the button and merely leaves
    // its text alone, as the banner buttons need.
    b->SetInteractable(interactable);
    if (label.empty()) return;
    if (plat::Text* text = b->GetComponentInChildren<plat::Text>(true)) text->SetText(label);
}

void QuorvelTestScript::Update() {
    plat::Game& g = game();
    // Three states: not ready shows loading, ready with time left shows the countdown, and only
    // ready with no wait left can be pressed.
    if (AdsManager::IsInterstitialReady(g)) {
        float wait = AdsManager::GetTimeUntilNextInterstitial(g);
        if (wait > 0) {
            SetButton(_showInterstitialButton, kInterstitialSlot, "Waiting for " + TwoDecimals(wait) + " seconds..",
                      false);
        } else {
            SetButton(_showInterstitialButton, kInterstitialSlot, "Show Interstitial", true);
        }
    } else {
        SetButton(_showInterstitialButton, kInterstitialSlot, "Loading Interstitial..", false);
    }
    if (AdsManager::IsRewardedReady(g))
        SetButton(_showRewardedButton, kRewardedSlot, "Show Rewarded", true);
    else
        SetButton(_showRewardedButton, kRewardedSlot, "Loading Rewarded..", false);
    bool bannerReady = AdsManager::IsBannerReady(g);
    // Display is asked only once a banner is ready. Until then both banner buttons are off;
    // afterwards exactly one is on, show while hidden and hide while displayed.
    bool displayed = bannerReady && AdsManager::IsBannerDisplayed(g);
    SetButton(_showBannerButton, kShowBannerSlot, {}, bannerReady && !displayed);
    SetButton(_hideBannerButton, kHideBannerSlot, {}, bannerReady && displayed);
}

// The button stays visible, only disabled and relabelled. Update never touches this slot, so the
// state lasts.
void QuorvelTestScript::HideInitializeAdsManagerButton() {
    SetButton(_initializeAdsManagerButton, kInitializeSlot, "Ads Manager Initialized", false);
}

void QuorvelTestScript::ShowBadCanvas() {
    AmbrelLogger::Info(game(), "SHOW LOADING CANVAS");
    // Without a canvas bound, only the log line remains.
    if (plat::GameObject* canvas = _bigBadCanvas.get()) canvas->SetActive(true);
}

void QuorvelTestScript::HideBadCanvas() {
    AmbrelLogger::Info(game(), "HIDE LOADING CANVAS");
    if (plat::GameObject* canvas = _bigBadCanvas.get()) canvas->SetActive(false);
}

void QuorvelTestScript::OnRewarededReady() { AmbrelLogger::Info(game(), "REWARED IS READY"); }

// All is 7, the three type bits 1, 2 and 4 together.
void QuorvelTestScript::Ads_InitializeAdsManager() { AdsManager::Initialize(game(), AdType::All); }
void QuorvelTestScript::Ads_ShowIS() { AdsManager::ShowInterstitial(game()); }
void QuorvelTestScript::Ads_ShowRV() {
    // The reward is only a log line, written at Info, so the default Warning level leaves it out.
    // The callback reaches the game through this panel and needs it alive when it runs.
    AdsManager::ShowRewarded(*this, [this] { AmbrelLogger::Info(game(), "-- Your Reward --"); });
}
void QuorvelTestScript::Ads_ShowBN() { AdsManager::ShowBanner(game()); }
void QuorvelTestScript::Ads_HideBN() { AdsManager::HideBanner(game()); }

void QuorvelTestScript::Ads_SetPlayOnPos() {
    plat::RectTransform* anchor = _playonAdUnitAnchor.get();
    // Without an anchor there is no parent to search, so the canvas is null, and the call below is
    // made all the same.
    plat::Canvas* canvas = anchor ? anchor->GetComponentInParent<plat::Canvas>() : nullptr;
    AdsManager::LinkLogoToRectTransform(game(), PlayOnLogoAnchor::Centered, _playonAdUnitAnchor, canvas);
}

void QuorvelTestScript::Ads_ShowPlayOn() { AdsManager::ShowPlayOn(game()); }
void QuorvelTestScript::Ads_HidePlayOn() { AdsManager::HidePlayOn(game()); }
void QuorvelTestScript::Ads_DisableIS() { AdsManager::DisableAdType(game(), AdType::Interstitial); }
void QuorvelTestScript::Ads_DisableRV() { AdsManager::DisableAdType(game(), AdType::Rewarded); }
void QuorvelTestScript::Ads_DisableBN() { AdsManager::DisableAdType(game(), AdType::Banner); }
// The number comes from the button's argument, while the stage name is the same for every stage
// and for both try and clear.
void QuorvelTestScript::Events_TryStage(int stageNum) { EventTracker::TryStage(game(), stageNum, kStageName); }
void QuorvelTestScript::Events_ClearStage(int stageNum) { EventTracker::ClearStage(game(), stageNum, kStageName); }

}  // namespace Quorvel
