/*
 * Declares an abstract ad service whose requests return nothing and whose outcomes come back as
 * events. Callers address each ad by its ad unit id, and the events carry an id as their first
 * argument, so one listener can serve several units. Full-screen ads go through load, readiness
 * check and show, while banners are created, shown, hidden and destroyed.
 */
#pragma once
// The ad-mediation service: consent, start-up, interstitial, rewarded and banner ads, and their events.
// Every event is delivered on the main thread, in step 1.
#include <string>

#include "platform/mathx.h"
#include "platform/services.h"

namespace plat {

// What the service says about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED", "BANNER"
    std::string networkName;
    std::string placement;
    // A total must leave out negative values: adding an unknown -1 to 0.02 would give -0.98.
    double revenue = 0;  // -1 when unknown
};

enum class AdErrorCode { Unspecified, NoFill, AdLoadFailed, NetworkError, NetworkTimeout, NoNetwork, AdNotReady };
const char* AdErrorCodeName(AdErrorCode code);

// Passed to both load and display failures; the code stays Unspecified unless the sender sets it.
struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    std::string countryCode;
};

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

class AdMediation {
public:
    // Keys of the local extra parameters that carry a header-bidding answer into a load.
    static constexpr const char* kBidResponseKey = "header_bidding_response";
    // Loads take only the ad unit id, so a bid's answer or error has to be set as an extra
    // parameter before the load call.
    static constexpr const char* kBidErrorKey = "header_bidding_error";

    using AdEvent = Event<const std::string&, const AdInfo&>;
    using LoadFailedEvent = Event<const std::string&, const AdError&>;
    using DisplayFailedEvent = Event<const std::string&, const AdError&, const AdInfo&>;
    using RewardEvent = Event<const std::string&, const AdReward&, const AdInfo&>;

    // Virtual, so an implementation can be deleted through a pointer to this interface.
    virtual ~AdMediation() = default;

    // Consent and start.
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;  // no ad units named; OnSdkInitialized follows
    virtual bool IsInitialized() const = 0;
    virtual SdkConfiguration Configuration() const = 0;
    // How ad-revenue reports name this service.
    virtual std::string PlatformLabel() const = 0;

    // The result arrives later through OnInterstitialLoaded or OnInterstitialLoadFailed, not from
    // this call.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                    const std::string& value) = 0;

    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    // Showing does not itself tell the caller that a reward is due; that comes with
    // OnRewardedReceivedReward.
    virtual void ShowRewarded(const std::string& adUnitId) = 0;
    virtual void SetRewardedLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                const std::string& value) = 0;

    // Banners have no separate load call or readiness query here, so OnBannerLoaded and
    // OnBannerLoadFailed are how a caller learns whether one was filled.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                              const std::string& value) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, const Vec4& rgba) = 0;

    Event<const SdkConfiguration&> OnSdkInitialized;

    AdEvent OnInterstitialLoaded;
    // Carries no AdInfo, unlike a display failure, so a listener has only the unit id and the
    // error to work with.
    LoadFailedEvent OnInterstitialLoadFailed;
    DisplayFailedEvent OnInterstitialDisplayFailed;
    AdEvent OnInterstitialDisplayed;
    AdEvent OnInterstitialClicked;
    AdEvent OnInterstitialHidden;
    AdEvent OnInterstitialRevenuePaid;

    AdEvent OnRewardedLoaded;
    LoadFailedEvent OnRewardedLoadFailed;
    DisplayFailedEvent OnRewardedDisplayFailed;
    AdEvent OnRewardedDisplayed;
    AdEvent OnRewardedClicked;
    AdEvent OnRewardedHidden;
    // The one rewarded event that carries an AdReward; OnRewardedHidden tells only that the ad
    // closed, so a grant has to hang on this one.
    RewardEvent OnRewardedReceivedReward;
    AdEvent OnRewardedRevenuePaid;

    AdEvent OnBannerLoaded;
    LoadFailedEvent OnBannerLoadFailed;
    AdEvent OnBannerClicked;
    AdEvent OnBannerRevenuePaid;
    AdEvent OnBannerExpanded;
    AdEvent OnBannerCollapsed;

    // Medium-rectangle ads: only their revenue is reported.
    AdEvent OnMRecRevenuePaid;
};

}  // namespace plat
