#pragma once
// The local stand-ins of the outside services. Each records what it was asked in the running game's
// service journal, answers on the main thread in step 1 (as the real services must), and lets a test
// script its answers. Defaults: mediation reports ready at the step 1 after its start was asked; a
// load completes after 1 s of real time; a shown ad reports displayed at the next step 1 and (a
// rewarded one: reward earned, then) hidden 1 s of real time later.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_mediation.h"
#include "platform/analytics.h"
#include "platform/android_runtime.h"
#include "platform/attribution.h"
#include "platform/audio_logo_ads.h"
#include "platform/header_bidding.h"
#include "platform/network.h"
#include "platform/in_world_ads.h"
#include "platform/notifications.h"
#include "platform/services.h"
#include "platform/social.h"
#include "platform/store_review.h"
#include "platform/tracking.h"

namespace plat {

// Every call and event of the stand-ins, in order, with the real time it happened at. Tests may
// note their own entries (log lines, say) to see the order across services.
class ServiceJournal : public GameSystem {
public:
    struct Entry {
        double time;
        std::string service;
        std::string call;
        std::string detail;
    };
    explicit ServiceJournal(Game& game) : game_(game) {}
    void Note(std::string service, std::string call, std::string detail = {});
    const std::vector<Entry>& entries() const { return entries_; }
    int Count(std::string_view service, std::string_view call) const;
    std::vector<double> Times(std::string_view service, std::string_view call) const;
    std::vector<std::string> Details(std::string_view service, std::string_view call) const;

private:
    Game& game_;
    std::vector<Entry> entries_;
};

class LocalAdMediation final : public AdMediation {
public:
    enum class Kind { Interstitial, Rewarded, Banner };
    struct ShowScript {
        bool displayFails = false;
        bool rewardEarned = true;
        double revenue = 0.01;
    };

    explicit LocalAdMediation(Game& game);

    // Scripting.
    bool readyOnInitialize = true;  // false: ready only when SignalSdkReady is called
    double loadSeconds = 1;
    double closeSeconds = 1;
    std::string countryCode = "US";
    // Outcomes of the next loads of a kind, in order (true: loaded); after them every load works.
    void QueueLoads(Kind kind, std::vector<bool> succeeds);
    void QueueShows(Kind kind, std::vector<ShowScript> shows);
    void SignalSdkReady();  // posts the ready event for step 1

    // What a test reads.
    bool hasUserConsent = false;
    bool doNotSell = false;
    std::string sdkKey;
    std::map<std::string, std::string> localExtras;  // "unit/key" -> value, every kind
    bool IsLoaded(Kind kind, const std::string& adUnitId) const;

    void SetHasUserConsent(bool consent) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    SdkConfiguration Configuration() const override { return {countryCode}; }
    std::string PlatformLabel() const override { return "local-mediation"; }

    void LoadInterstitial(const std::string& adUnitId) override { Load(Kind::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override {
        return IsLoaded(Kind::Interstitial, adUnitId);
    }
    void ShowInterstitial(const std::string& adUnitId) override { Show(Kind::Interstitial, adUnitId); }
    void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                            const std::string& value) override;

    void LoadRewarded(const std::string& adUnitId) override { Load(Kind::Rewarded, adUnitId); }
    bool IsRewardedReady(const std::string& adUnitId) const override { return IsLoaded(Kind::Rewarded, adUnitId); }
    void ShowRewarded(const std::string& adUnitId) override { Show(Kind::Rewarded, adUnitId); }
    void SetRewardedLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                        const std::string& value) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                      const std::string& value) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, const Vec4& rgba) override;

private:
    struct KindState {
        std::set<std::string> loaded, loading;
        std::deque<bool> loads;
        std::deque<ShowScript> shows;
    };
    struct KindEvents {
        AdEvent& loaded;
        LoadFailedEvent& loadFailed;
        DisplayFailedEvent* displayFailed;
        AdEvent* displayed;
        AdEvent* hidden;
        AdEvent& revenuePaid;
        const char* name;
        const char* format;
    };
    KindEvents EventsOf(Kind kind);
    AdInfo Info(Kind kind, const std::string& adUnitId, double revenue = 0);
    void Note(const std::string& call, const std::string& detail = {});
    void SetLocalExtra(const char* call, const std::string& adUnitId, const std::string& key, const std::string& value);
    void Load(Kind kind, const std::string& adUnitId);
    void Show(Kind kind, const std::string& adUnitId);
    void Close(Kind kind, std::string adUnitId, ShowScript script);

    Game& game_;
    bool initialized_ = false;
    KindState kinds_[3];
};

class LocalHeaderBidding final : public HeaderBidding {
public:
    explicit LocalHeaderBidding(Game& game) : game_(game) {}
    std::deque<bool> bids;  // outcomes of the next requests (true: a bid); after them every request bids
    bool useGeoLocation = false;

    void Initialize(const std::string& appId) override;
    void UseMediationAsAdNetwork() override;
    void SetUseGeoLocation(bool use) override;
    void RequestVideo(int width, int height, const std::string& slotId,
                      std::function<void(const BidResponse&)> onSuccess,
                      std::function<void(const BidError&)> onFailure) override;
    void RequestBanner(int width, int height, const std::string& slotId,
                       std::function<void(const BidResponse&)> onSuccess,
                       std::function<void(const BidError&)> onFailure) override;

private:
    void Request(const char* call, int width, int height, const std::string& slotId,
                 std::function<void(const BidResponse&)> onSuccess, std::function<void(const BidError&)> onFailure);
    Game& game_;
};

class LocalAttribution final : public Attribution {
public:
    explicit LocalAttribution(Game& game) : game_(game) {}
    std::string apiKey, secret;
    std::vector<AdRevenueReport> revenues;
    std::vector<std::string> events;

    void Start(const std::string& apiKey, const std::string& secret) override;
    void RegisterAppForAdNetworkAttribution() override;
    void TrackAdRevenue(const AdRevenueReport& report) override;
    void TrackEvent(const std::string& name) override;

private:
    Game& game_;
};

class LocalSocial final : public SocialService {
public:
    explicit LocalSocial(Game& game) : game_(game) {}
    bool startWorks = true;
    bool throwOnInit = false;

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;

private:
    Game& game_;
    bool initialized_ = false;
};

class LocalTracking final : public TrackingAuthorization {
public:
    explicit LocalTracking(Game& game) : game_(game) {}
    // The answers one request gets, in order: inside the call on Android, posted elsewhere.
    std::vector<bool> answers{true};

    void Request(std::function<void(bool allowed)> onAnswer) override;

private:
    Game& game_;
};

class LocalAndroidRuntime final : public AndroidRuntime {
public:
    explicit LocalAndroidRuntime(Game& game) : game_(game) {}
    std::set<std::string> missingClasses;

    void CallStatic(const std::string& className, const std::string& method,
                    const std::vector<NativeArg>& args) override;

private:
    Game& game_;
};

// Reachability as a test sets it (default: a local network). Each query is journalled with its answer.
class LocalNetwork final : public Network {
public:
    explicit LocalNetwork(Game& game) : game_(game) {}
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;

    NetworkReachability Reachability() const override;

private:
    Game& game_;
};

// Every logged event with its parameters, in order.
class LocalAnalytics final : public Analytics {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };
    explicit LocalAnalytics(Game& game) : game_(game) {}
    std::vector<Event> events;

    // The answer of every dependency check.
    DependencyStatus dependencyStatus = DependencyStatus::Available;

    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onChecked) override;
    const AnalyticsApp* DefaultApp() const override { return &app_; }
    // How many events of that name were logged.
    int Count(std::string_view name) const;

private:
    Game& game_;
    AnalyticsApp app_{"[DEFAULT]"};
};

class LocalNotifications final : public Notifications {
public:
    explicit LocalNotifications(Game& game) : game_(game) {}
    std::set<std::string> granted;      // permissions held
    std::vector<std::string> requests;  // permissions asked for
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> pending;
    int displayed = 0;  // shown and not yet removed

    void CancelAllDisplayedNotifications() override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    bool HasPermission(const std::string& permission) const override { return granted.count(permission) != 0; }
    void RequestPermission(const std::string& permission) override;
    void CancelAllScheduledNotifications() override;
    void SendNotification(const ScheduledNotification& notification) override;

private:
    Game& game_;
};

class LocalStoreReview final : public StoreReview {
public:
    explicit LocalStoreReview(Game& game) : game_(game) {}
    // The answers of every request and launch; an operation with a poll count is done at that read of
    // its flag (0: done before the call that made it returns).
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    int requestDoneAtPoll = 0;
    int launchDoneAtPoll = 0;
    bool throwOnRequest = false;
    int managersMade = 0;

    std::unique_ptr<ReviewManager> CreateReviewManager() override;

private:
    friend class LocalReviewManager;
    Game& game_;
};

class LocalAudioLogoAds final : public AudioLogoAds {
public:
    // What one ad unit was asked, readable after the unit is released.
    struct UnitRecord {
        AudioLogoAdUnit* unit = nullptr;  // null once released
        bool logoSet = false;
        LogoAnchor logoAnchor = LogoAnchor::TopLeft;
        int offsetX = 0, offsetY = 0, size = 0;
        struct Link {
            LogoAnchor position;
            Handle<RectTransform> rect;
            Handle<Canvas> canvas;
            bool flexibleSizing;
        };
        std::vector<Link> links;
        int shows = 0;
        int closes = 0;
    };

    explicit LocalAudioLogoAds(Game& game) : game_(game) {}
    bool startFails = false;
    int failCode = 3;
    std::string failMessage = "invalid key";
    bool adAvailable = true;

    // What a test reads.
    bool keyGiven = false;
    int starts = 0;
    bool gdprConsent = false, doNotSell = false, childDirected = true;
    std::string usPrivacyString;
    std::vector<bool> pauses;
    std::vector<std::shared_ptr<UnitRecord>> units;
    // Posts an impression of the newest live ad unit for step 1.
    void Impression(AudioAdImpression impression);

    void Initialize(const std::string& apiKey, const std::string& storeId) override;
    bool IsInitialized() const override { return initialized_; }
    std::unique_ptr<AudioLogoAdUnit> CreateAudioLogoAdUnit() override;
    void SetGdprConsent(bool consent) override;
    void SetDoNotSell(bool doNotSellFlag, const std::string& privacyString) override;
    void SetIsChildDirected(bool childDirectedFlag) override;
    void OnApplicationPause(bool paused) override;
    std::string PlatformLabel() const override { return "local-audio-logo"; }
    GameObject* DispatcherObject() override;

private:
    friend class LocalAudioLogoAdUnit;
    Game& game_;
    bool initialized_ = false;
    Handle<GameObject> dispatcher_;
};

class LocalInWorldAds final : public InWorldAds {
public:
    struct Start {
        bool keyGiven;  // false: the service's own configured key
        InWorldMode mode;
        bool restricted;
        InWorldUserData userData;
    };
    explicit LocalInWorldAds(Game& game) : game_(game) {}
    std::vector<Start> startsMade;
    Handle<GameObject> camera;
    int terminations = 0;

    void Init(const std::optional<std::string>& apiKey, InWorldMode mode, bool restrictUserData,
              const InWorldUserData& userData) override;
    void SetMainCamera(Handle<GameObject> newCamera) override;
    void Terminate() override;
    bool IsStarted() const override { return started_; }
    int StartCount() const override { return static_cast<int>(startsMade.size()); }

private:
    Game& game_;
    bool started_ = false;
};

// The running game's stand-ins, for tests to script and read.
LocalAdMediation& LocalMediationOf(Game& game);
LocalHeaderBidding& LocalHeaderBiddingOf(Game& game);
LocalAttribution& LocalAttributionOf(Game& game);
LocalSocial& LocalSocialOf(Game& game);
LocalTracking& LocalTrackingOf(Game& game);
LocalAndroidRuntime& LocalAndroidRuntimeOf(Game& game);
LocalNetwork& LocalNetworkOf(Game& game);
LocalAnalytics& LocalAnalyticsOf(Game& game);
LocalNotifications& LocalNotificationsOf(Game& game);
LocalStoreReview& LocalStoreReviewOf(Game& game);
LocalAudioLogoAds& LocalAudioLogoAdsOf(Game& game);
LocalInWorldAds& LocalInWorldAdsOf(Game& game);
inline ServiceJournal& JournalOf(Game& game) { return game.Get<ServiceJournal>(); }

}  // namespace plat
