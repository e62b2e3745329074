#pragma once
// The ad objects AdsManager owns: the full-screen interstitial and rewarded ads. Each keeps one ad
// loaded for the unit id the settings select, shows it on request, reloads after each show, and on a
// load failure switches to the main unit id (at the default level) or retries after a growing delay.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ad_mediation.h"
#include "platform/object.h"
#include "platform/services.h"
#include "publisher/settings.h"

namespace Quorvel {

// A reward the game hands to a rewarded ad, with the component it belongs to (when it has one):
// once that component is gone (its scene unloaded), paying the reward does nothing.
struct RewardCallback {
    std::function<void()> reward;
    plat::Handle<plat::Component> owner;

    explicit operator bool() const { return static_cast<bool>(reward); }
    // Runs the reward unless its owner is gone; whether it ran.
    bool Pay() const;
};

// Each ad object owns the service-event handlers it adds: they are dropped once it is freed.
class AdTypeBase : public plat::Lifetime {
public:
    virtual ~AdTypeBase() = default;
    virtual bool IsReady() = 0;
    virtual bool Show() = 0;
    virtual void Dispose() = 0;
};

class FullscreenAdType : public AdTypeBase {
public:
    static constexpr int MaxRetryCount = 3;
    static constexpr float RetryInterval = 25;

    ~FullscreenAdType() override;

    // Raised before and after every full-screen ad of the running game, of both kinds.
    static plat::Event<>& OnBeforeShow(plat::Game& game);
    static plat::Event<>& OnAfterShow(plat::Game& game);

    int retryAttempt() const { return _retryAttempt; }

protected:
    FullscreenAdType(plat::Game& game, AdType kind);

    void CallOnBeforeShow();
    void CallOnAfterShow();
    // The kind's unit level in the settings.
    AdUnitLevel Level() const;
    void LoadSucceeded();
    void LoadFailed();
    // A shown ad closed or could not be shown: the after-show event, then the next load.
    void ShowEnded();
    // Shows a loaded ad; without one, loads and reports false.
    bool ShowAd(const char* notLoadedLine, const char* showLine);
    virtual void ShowOnService(const std::string& adUnitId) = 0;
    // Loads again after the delay; cancelled when the object is disposed.
    void TryLoadingAfterDelay(float delay);
    void StopRetries();
    // Asks the header-bidding service for a video bid, then loads with its answer.
    void RequestBid(const std::string& slotId);
    virtual void Load() = 0;
    // The unit id the settings select now for this kind (it follows level changes).
    // The unit's id as the settings hold it (empty without settings).
    virtual const std::string& _adUnitID() const = 0;

    plat::Game& game_;
    plat::AdMediation& mediation_;
    AdType kind_;
    int _retryAttempt = 0;
    bool disposed_ = false;

private:
    plat::Routine LoadAfterDelay(float delay);
    std::vector<plat::RoutineHandle> retries_;
    std::shared_ptr<char> life_;  // answers that come after the object is gone see it expired
};

class Interstitial final : public FullscreenAdType {
public:
    explicit Interstitial(plat::Game& game);

    bool IsReady() override;
    bool Show() override;
    void Dispose() override;

    float GetTimeUntilNextInterstitial() const;
    void LoadInterstitialAd();
    void LoadAPSInterstitial();

    void OnAdLoadedEvent(const std::string& adUnitId, const plat::AdInfo& info);
    void OnAdLoadFailedEvent(const std::string& adUnitId, const plat::AdError& error);
    void OnAdDisplayFailedEvent(const std::string& adUnitId, const plat::AdError& error, const plat::AdInfo& info);
    void OnAdHiddenEvent(const std::string& adUnitId, const plat::AdInfo& info);
    void ResetTimer(const std::string& adUnitId, const plat::AdInfo& info);
    void ResetTimerForRewarded(const std::string& adUnitId, const plat::AdReward& reward, const plat::AdInfo& info);

protected:
    void Load() override { LoadInterstitialAd(); }
    void ShowOnService(const std::string& adUnitId) override { mediation_.ShowInterstitial(adUnitId); }

    const std::string& _adUnitID() const override;

private:
    float _interval() const;
    double _lastInterstitialTimestamp = 0;
};

class Rewarded final : public FullscreenAdType {
public:
    explicit Rewarded(plat::Game& game);

    bool IsReady() override;
    bool Show() override;
    void Dispose() override;

    void LoadRewardedAd();
    void LoadAPSRewarded();
    void SetReward(RewardCallback reward) { _onRewarded = std::move(reward); }
    bool HasPendingReward() const { return static_cast<bool>(_onRewarded); }

    void OnAdLoadedEvent(const std::string& adUnitId, const plat::AdInfo& info);
    void OnAdLoadFailedEvent(const std::string& adUnitId, const plat::AdError& error);
    void OnAdDisplayFailedEvent(const std::string& adUnitId, const plat::AdError& error, const plat::AdInfo& info);
    void OnAdDisplayedEvent(const std::string& adUnitId, const plat::AdInfo& info);
    void OnAdHiddenEvent(const std::string& adUnitId, const plat::AdInfo& info);
    void OnAdReceivedRewardEvent(const std::string& adUnitId, const plat::AdReward& reward, const plat::AdInfo& info);

protected:
    void Load() override { LoadRewardedAd(); }
    void ShowOnService(const std::string& adUnitId) override { mediation_.ShowRewarded(adUnitId); }

    const std::string& _adUnitID() const override;

private:
    RewardCallback _onRewarded;
};

}  // namespace Quorvel
