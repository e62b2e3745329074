/*
 * Loads, shows and retries the interstitial and rewarded ads. Each constructor registers its
 * handlers and starts the first load, directly or after a header bid. FullscreenAdType holds the
 * shared path: a show raises the before event, its end raises the after event and loads the next
 * ad, and a failed load moves to the backup level or, when already there, retries after a delay.
 * Interstitial adds the time stamp for the wait between ads, and Rewarded the pending reward. The
 * handlers capture the ad object, so Dispose must run before it is destroyed.
 */
#include "publisher/ad_types.h"

#include <algorithm>

#include "platform/header_bidding.h"
#include "publisher/ads_manager.h"

namespace Quorvel {

namespace {

// _adUnitID returns a reference, so the empty id has to be an object that outlives the call.
const std::string kNoUnit;  // the unit id without settings

// Kept with the game and not in an ad object, so listeners stay registered when an ad is replaced
// by one at the backup level. Interstitial and rewarded ads share the pair.
struct FullscreenEvents : plat::GameSystem {
    plat::Event<> before, after;
};

// The header-bidding answer as the local extra parameter of the next load.
void SetBidExtra(plat::Game& game, AdType kind, const std::string& adUnitId, const char* key,
                 const std::string& value) {
    plat::AdMediation& m = plat::ServicesOf(game).mediation();
    if (kind == AdType::Interstitial)
        m.SetInterstitialLocalExtraParameter(adUnitId, key, value);
    else
        m.SetRewardedLocalExtraParameter(adUnitId, key, value);
}

}  // namespace

bool RewardCallback::Pay() const {
    if (!reward) return false;
    // WasSet tells a reward that never had an owner, which is paid, from one whose owner has since
    // gone or been destroyed, which is not.
    if (owner.WasSet() && (!owner || owner->destroyed())) return false;
    reward();
    return true;
}

// ---- FullscreenAdType ----

FullscreenAdType::FullscreenAdType(plat::Game& game, AdType kind)
    : game_(game), mediation_(plat::ServicesOf(game).mediation()), kind_(kind), life_(std::make_shared<char>(0)) {
    game.Get<FullscreenEvents>();  // made with the ad types, not at the first show in play
}

// The waiting retries use this object, so they must be stopped before its memory goes.
FullscreenAdType::~FullscreenAdType() { StopRetries(); }

plat::Event<>& FullscreenAdType::OnBeforeShow(plat::Game& game) { return game.Get<FullscreenEvents>().before; }
plat::Event<>& FullscreenAdType::OnAfterShow(plat::Game& game) { return game.Get<FullscreenEvents>().after; }

void FullscreenAdType::CallOnBeforeShow() {
    auto& e = OnBeforeShow(game_);
    if (e.HasHandlers()) e.Raise();
}

void FullscreenAdType::CallOnAfterShow() {
    auto& e = OnAfterShow(game_);
    if (e.HasHandlers()) e.Raise();
}

AdUnitLevel FullscreenAdType::Level() const {
    AdSettings* ads = AdSettingsOf(game_);
    // Without settings there is no level to switch, so the ad counts as backup and a failed load
    // is retried.
    if (!ads) return AdUnitLevel::Backup;
    return kind_ == AdType::Interstitial ? ads->interstitialAdUnitLevel : ads->rewardedAdUnitLevel;
}

void FullscreenAdType::LoadSucceeded() {
    // The next failure then starts again from the shortest delay.
    if (!disposed_) _retryAttempt = 0;
}

void FullscreenAdType::ShowEnded() {
    if (disposed_) return;
    // Reached both from a closed ad and from one that failed to display, so whatever listeners
    // paused before the show can resume in either case.
    CallOnAfterShow();
    Load();
}

bool FullscreenAdType::ShowAd(const char* notLoaded, const char* showing) {
    if (!IsReady()) {
        AmbrelLogger::Info(game_, notLoaded);
        // A show that comes too early asks for a load, so a later try may succeed. The before
        // event has not been raised, so no after event is owed.
        Load();
        return false;
    }
    CallOnBeforeShow();
    AmbrelLogger::Info(game_, showing);
    ShowOnService(_adUnitID());
    // True means only that the service was asked to show the ad; a failed display is reported
    // through its own event.
    return true;
}

void FullscreenAdType::LoadFailed() {
    if (disposed_) return;
    // The attempt number is capped, so the delay grows by one RetryInterval per failure and then
    // stays level. If the cap were 3 and the interval 10 seconds, the waits would be 10, 20, 30,
    // 30 and so on.
    _retryAttempt = std::min(_retryAttempt + 1, MaxRetryCount);
    if (Level() == AdUnitLevel::Backup) {
        TryLoadingAfterDelay(static_cast<float>(_retryAttempt) * RetryInterval);
        return;
    }
    // Replaces this object with one at the backup level. AdsManager keeps the disposed object until
    // this handler has returned, so nothing here may touch it afterwards.
    AdsManager::ChangeAdUnitLevel(game_, kind_, AdUnitLevel::Backup);
}

void FullscreenAdType::TryLoadingAfterDelay(float delay) {
    // Finished retries are dropped first, so the list does not grow with each failed load.
    std::erase_if(retries_, [](const plat::RoutineHandle& h) { return !h.Running(); });
    retries_.push_back(game_.StartAsync(LoadAfterDelay(delay)));
}

plat::Routine FullscreenAdType::LoadAfterDelay(float delay) {
    co_await plat::WaitRealSeconds(delay);
    // The ad may have been disposed during the wait.
    if (!disposed_) Load();
}

void FullscreenAdType::StopRetries() {
    for (auto& h : retries_) h.Stop();
    retries_.clear();
}

void FullscreenAdType::RequestBid(const std::string& slotId) {
    // The bid can be answered after this object is destroyed. The weak pointer has to be tested
    // first, because reading disposed_ is valid only while the object exists.
    std::weak_ptr<char> life = life_;
    auto answered = [this, life](const char* key, const std::string& value) {
        if (life.expired() || disposed_) return;
        // The answer has to be on the ad unit before Load, which is the load it belongs to. A bid
        // error is attached in the same way, so a failed bid still leads to a load.
        SetBidExtra(game_, kind_, _adUnitID(), key, value);
        Load();
    };
    plat::ServicesOf(game_).headerBidding().RequestVideo(
        320, 480, slotId,
        [answered](const plat::BidResponse& r) { answered(plat::AdMediation::kBidResponseKey, r.payload); },
        [answered](const plat::BidError& e) {
            answered(plat::AdMediation::kBidErrorKey, std::to_string(e.code) + ": " + e.message);
        });
}

// ---- Interstitial ----

Interstitial::Interstitial(plat::Game& game) : FullscreenAdType(game, AdType::Interstitial) {
    AmbrelLogger::Info(game_, "Createing Interstitial Ad");
    // Handlers are registered by object and name, and Dispose removes them by the same pairs; one
    // added here needs its removal there.
    plat::AdMediation& m = mediation_;
    m.OnInterstitialLoaded.Add(this, "OnAdLoadedEvent", [this](auto& u, auto& i) { OnAdLoadedEvent(u, i); });
    m.OnInterstitialLoadFailed.Add(this, "OnAdLoadFailedEvent",
                                   [this](auto& u, auto& e) { OnAdLoadFailedEvent(u, e); });
    m.OnInterstitialDisplayFailed.Add(this, "OnAdDisplayFailedEvent",
                                      [this](auto& u, auto& e, auto& i) { OnAdDisplayFailedEvent(u, e, i); });
    m.OnInterstitialHidden.Add(this, "OnAdHiddenEvent", [this](auto& u, auto& i) { OnAdHiddenEvent(u, i); });
    // A second handler on the same event, under its own name: OnAdHiddenEvent loads the next ad,
    // this one restarts the interval.
    m.OnInterstitialHidden.Add(this, "ResetTimer", [this](auto& u, auto& i) { ResetTimer(u, i); });
    AdSettings* ads = AdSettingsOf(game_);
    // With this setting a rewarded ad also restarts the wait for the next interstitial, both when
    // the reward is given and when the ad closes.
    if (ads && ads->resetTimerOnRewarded) {
        m.OnRewardedHidden.Add(this, "ResetTimer", [this](auto& u, auto& i) { ResetTimer(u, i); });
        m.OnRewardedReceivedReward.Add(this, "ResetTimerForRewarded",
                                       [this](auto& u, auto& r, auto& i) { ResetTimerForRewarded(u, r, i); });
    }
    if (ads && ads->HasAPSKey(AdType::Interstitial))
        LoadAPSInterstitial();
    else
        LoadInterstitialAd();
}

const std::string& Interstitial::_adUnitID() const {
    AdSettings* ads = AdSettingsOf(game_);
    return ads ? ads->interstitialAdUnitId() : kNoUnit;
}

float Interstitial::_interval() const {
    AdSettings* ads = AdSettingsOf(game_);
    // Without a settings record the default value of AdSettings applies.
    return ads ? ads->interstitialInterval : AdSettings().interstitialInterval;
}

bool Interstitial::IsReady() { return mediation_.IsInterstitialReady(_adUnitID()); }

// The interval is not checked here; a caller that wants it kept has to ask
// GetTimeUntilNextInterstitial first.
bool Interstitial::Show() { return ShowAd("Interstitial ad is not loaded yet", "Show Interstitial"); }

float Interstitial::GetTimeUntilNextInterstitial() const {
    // Zero or less means the wait is over. With the last time stamp at 100, an interval of 30 and
    // the clock at 110, 20 seconds remain; at 140 the result is -10.
    return static_cast<float>(_lastInterstitialTimestamp + _interval() - game_.time().realtimeSinceStartup);
}

void Interstitial::LoadInterstitialAd() {
    // An ad that is already loaded is kept, and no second load is requested.
    if (!IsReady()) mediation_.LoadInterstitial(_adUnitID());
}

void Interstitial::LoadAPSInterstitial() {
    AmbrelLogger::Info(game_, "Loading APS Interstitial");
    AdSettings* ads = AdSettingsOf(game_);
    RequestBid(ads ? ads->AOS_APS_IS_SlotID : std::string());
}

void Interstitial::OnAdLoadedEvent(const std::string&, const plat::AdInfo&) { LoadSucceeded(); }
void Interstitial::OnAdLoadFailedEvent(const std::string&, const plat::AdError&) { LoadFailed(); }
void Interstitial::OnAdDisplayFailedEvent(const std::string&, const plat::AdError&, const plat::AdInfo&) {
    ShowEnded();
}

void Interstitial::OnAdHiddenEvent(const std::string&, const plat::AdInfo&) { ShowEnded(); }

void Interstitial::ResetTimer(const std::string&, const plat::AdInfo&) {
    // Taken when the ad closes, so the time spent watching it does not count toward the interval.
    if (!disposed_) _lastInterstitialTimestamp = game_.time().realtimeSinceStartup;
}

void Interstitial::ResetTimerForRewarded(const std::string&, const plat::AdReward&, const plat::AdInfo&) {
    if (!disposed_) _lastInterstitialTimestamp = game_.time().realtimeSinceStartup;
}

void Interstitial::Dispose() {
    if (disposed_) return;
    AmbrelLogger::Info(game_, "Disposing Interstitial Ad");
    plat::AdMediation& m = mediation_;
    m.OnInterstitialLoaded.Remove(this, "OnAdLoadedEvent");
    m.OnInterstitialLoadFailed.Remove(this, "OnAdLoadFailedEvent");
    m.OnInterstitialDisplayFailed.Remove(this, "OnAdDisplayFailedEvent");
    m.OnInterstitialHidden.Remove(this, "OnAdHiddenEvent");
    m.OnInterstitialHidden.Remove(this, "ResetTimer");
    // The two rewarded handlers are removed whatever resetTimerOnRewarded says now, so a setting
    // changed since the constructor leaves none behind.
    m.OnRewardedHidden.Remove(this, "ResetTimer");
    m.OnRewardedReceivedReward.Remove(this, "ResetTimerForRewarded");
    StopRetries();
    // Stays set, so a handler or bid answer that still reaches the object returns without loading.
    disposed_ = true;
}

// ---- Rewarded ----

Rewarded::Rewarded(plat::Game& game) : FullscreenAdType(game, AdType::Rewarded) {
    AmbrelLogger::Info(game_, "Createing Rewarded Ad");
    plat::AdMediation& m = mediation_;
    m.OnRewardedLoaded.Add(this, "OnAdLoadedEvent", [this](auto& u, auto& i) { OnAdLoadedEvent(u, i); });
    m.OnRewardedLoadFailed.Add(this, "OnAdLoadFailedEvent", [this](auto& u, auto& e) { OnAdLoadFailedEvent(u, e); });
    m.OnRewardedDisplayFailed.Add(this, "OnAdDisplayFailedEvent",
                                  [this](auto& u, auto& e, auto& i) { OnAdDisplayFailedEvent(u, e, i); });
    m.OnRewardedDisplayed.Add(this, "OnAdDisplayedEvent", [this](auto& u, auto& i) { OnAdDisplayedEvent(u, i); });
    m.OnRewardedHidden.Add(this, "OnAdHiddenEvent", [this](auto& u, auto& i) { OnAdHiddenEvent(u, i); });
    // The reward hangs on this event alone; closing the ad pays nothing and only leads to the next
    // load.
    m.OnRewardedReceivedReward.Add(this, "OnAdReceivedRewardEvent",
                                   [this](auto& u, auto& r, auto& i) { OnAdReceivedRewardEvent(u, r, i); });
    AdSettings* ads = AdSettingsOf(game_);
    if (ads && ads->HasAPSKey(AdType::Rewarded))
        LoadAPSRewarded();
    else
        LoadRewardedAd();
}

const std::string& Rewarded::_adUnitID() const {
    AdSettings* ads = AdSettingsOf(game_);
    return ads ? ads->rewardedAdUnitId() : kNoUnit;
}

bool Rewarded::IsReady() { return mediation_.IsRewardedReady(_adUnitID()); }

bool Rewarded::Show() { return ShowAd("Rewarded ad is not loaded yet", "Show Rewarded"); }

void Rewarded::LoadRewardedAd() {
    if (!IsReady()) mediation_.LoadRewarded(_adUnitID());
}

void Rewarded::LoadAPSRewarded() {
    AmbrelLogger::Info(game_, "Loading APS Rewarded Ad");
    AdSettings* ads = AdSettingsOf(game_);
    RequestBid(ads ? ads->AOS_APS_RV_SlotID : std::string());
}

void Rewarded::OnAdLoadedEvent(const std::string&, const plat::AdInfo&) { LoadSucceeded(); }
void Rewarded::OnAdLoadFailedEvent(const std::string&, const plat::AdError&) { LoadFailed(); }
void Rewarded::OnAdDisplayFailedEvent(const std::string&, const plat::AdError&, const plat::AdInfo&) { ShowEnded(); }

void Rewarded::OnAdDisplayedEvent(const std::string&, const plat::AdInfo&) {}

void Rewarded::OnAdHiddenEvent(const std::string&, const plat::AdInfo&) { ShowEnded(); }

void Rewarded::OnAdReceivedRewardEvent(const std::string&, const plat::AdReward&, const plat::AdInfo&) {
    if (disposed_) return;
    // Taken out before it runs, so a reward that asks for the next rewarded ad keeps that one pending.
    RewardCallback pending = std::move(_onRewarded);
    // A moved-from callback need not be empty, so it is cleared outright; a repeated reward event
    // then finds nothing to pay.
    _onRewarded = {};
    pending.Pay();
}

void Rewarded::Dispose() {
    if (disposed_) return;
    AmbrelLogger::Info(game_, "Disposing Rewarded Ad");
    plat::AdMediation& m = mediation_;
    m.OnRewardedLoaded.Remove(this, "OnAdLoadedEvent");
    m.OnRewardedLoadFailed.Remove(this, "OnAdLoadFailedEvent");
    m.OnRewardedDisplayFailed.Remove(this, "OnAdDisplayFailedEvent");
    m.OnRewardedDisplayed.Remove(this, "OnAdDisplayedEvent");
    m.OnRewardedHidden.Remove(this, "OnAdHiddenEvent");
    m.OnRewardedReceivedReward.Remove(this, "OnAdReceivedRewardEvent");
    StopRetries();
    // Lets go of a reward still pending, so a disposed ad neither pays it nor holds on to what it
    // captured.
    _onRewarded = {};
    disposed_ = true;
}

}  // namespace Quorvel
