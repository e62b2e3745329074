/*
 * Starts the publisher services of a running game and counts its paid ads. AfterSceneLoad asks for
 * tracking permission, and the answer goes to Initialize as consent. Initialize hands the consent
 * to the mediation service, then starts the social, attribution and mediation services. Once
 * mediation reports ready, OnMaxSdkInitialized hooks up revenue forwarding, starts AdsManager and
 * runs the waiting callbacks. From then on closed interstitials and paid ads arrive as mediation
 * events.
 */
#include "publisher/ambrel.h"

#include <exception>

#include "platform/android_runtime.h"
#include "platform/attribution.h"
#include "platform/scene.h"
#include "platform/social.h"
#include "platform/tracking.h"
#include "publisher/ads_manager.h"
#include "publisher/event_tracker.h"
#include "publisher/settings.h"

namespace Quorvel {

namespace {

// Native classes and methods of two ad networks that the mediation service carries (fixed by them).
constexpr const char* kSkipOffsetClass = "net.pubnative.lite.sdk.HyBid";
constexpr const char* kHtmlSkipOffset = "setHtmlInterstitialSkipOffset";
constexpr const char* kVideoSkipOffset = "setVideoInterstitialSkipOffset";
constexpr const char* kDataProcessingClass = "com.audiencenetwork.ads.AdSettings";
constexpr const char* kDataProcessingOptions = "setDataProcessingOptions";

struct AmbrelState : plat::GameSystem {
    bool isInitialized = false;
    // Set when the one-time start begins, so a second tracking answer cannot start it again.
    bool initializeStarted = false;
    std::vector<std::function<void()>> onAmbrelInitialized;
    plat::Handle<plat::GameObject> attributionObject;
    // Revenues of this run, by kind.
    int interstitialRevenues = 0;
    int rewardedRevenues = 0;
};

AmbrelState& S(plat::Game& game) { return game.Get<AmbrelState>(); }

Keys KeysOf(plat::Game& game) {
    AmbrelSettings* settings = AmbrelSettings::Instance(game);
    return settings ? settings->keys : Keys{};
}

void StartSocial(plat::Game& g) {
    AmbrelLogger::Info(g, "Initializing the social service");
    // An exception ends here, so Initialize still goes on to the attribution and mediation
    // services. The try covers the call to Init, not a callback that runs later.
    try {
        plat::SocialService& social = plat::ServicesOf(g).social();
        if (social.IsInitialized()) {
            social.ActivateApp();
            return;
        }
        social.Init([&g] {
            plat::SocialService& s = plat::ServicesOf(g).social();
            if (s.IsInitialized())
                s.ActivateApp();
            else
                AmbrelLogger::Warn(g, "Failed to initialize the social service");
        });
    } catch (const std::exception& e) {
        g.log().Exception(e.what());
        AmbrelLogger::Warn(g, "The social service failed to initialize");
    }
}

void StartAttribution(plat::Game& g) {
    AmbrelLogger::Info(g, "Initializing the attribution service");
    auto& s = S(g);
    // A host left from an earlier start is destroyed first, so only one exists; DontDestroyOnLoad
    // below keeps the new one through scene changes. Without a scene there is no host, but the
    // service still starts.
    if (plat::GameObject* old = s.attributionObject.get()) old->scene().Destroy(*old);
    s.attributionObject.reset();
    if (plat::Scene* scene = g.scene()) {
        plat::GameObject& host = scene->CreateObject("Attribution");
        host.AddComponent<plat::AttributionComponent>();
        g.DontDestroyOnLoad(host);
        scene->Spawn(host);
        s.attributionObject = &host;
    }
    Keys keys = KeysOf(g);
    plat::Attribution& attribution = plat::ServicesOf(g).attribution();
    attribution.Start(keys.attributionApiKey, keys.attributionSecret);
    attribution.RegisterAppForAdNetworkAttribution();
}

void StartMediation(plat::Game& g) {
    AmbrelLogger::Info(g, "Initializing the ad mediation service");
    auto& s = S(g);
    plat::AdMediation& mediation = plat::ServicesOf(g).mediation();
    // Remove before Add keeps a single handler if this runs again. Handler and key must be in
    // place before InitializeSdk, since its ready event continues the start.
    mediation.OnSdkInitialized.Remove(&s, "OnMaxSdkInitialized");
    mediation.OnSdkInitialized.Add(&s, "OnMaxSdkInitialized",
                                   [&g](const plat::SdkConfiguration& c) { Ambrel::OnMaxSdkInitialized(g, c); });
    mediation.SetSdkKey(KeysOf(g).mediationSdkKey);
    mediation.InitializeSdk();
}

}  // namespace

void InstallLoadHooks(plat::Game& game) {
    game.AddModuleHook(EventTracker::AfterAssembliesLoaded);
    game.AddModuleHook(HyBidWorkaround::SetOffset);
    game.AddFirstSceneHook(Ambrel::AfterSceneLoad);
}

void Ambrel::AfterSceneLoad(plat::Game& game) {
    S(game).isInitialized = false;
    AmbrelSettings* settings = AmbrelSettings::Instance(game);
    LogLevel level = settings ? settings->logLevel : LogLevel::Warning;
    bool testMode = settings && settings->isTestMode;
    int days = Retention::Days(game);
    game.log().Info(std::string("\n================== Ambrel ") + Version +
                    " ==================\n    Log Level: " + LogLevelName(level) +
                    "\n    Test Mode: " + (testMode ? "True" : "False") + "\n    Retention: " + std::to_string(days) +
                    "\n========================================================");
    // Nothing in Initialize runs until the answer comes.
    AmbrelAppTracking::RequestTrackingAuthorization(game, [&game](bool allowed) { Initialize(game, allowed); });
}

void Ambrel::Initialize(plat::Game& game, bool consent) {
    auto& s = S(game);
    if (s.isInitialized || s.initializeStarted) return;
    s.initializeStarted = true;
    if (AdSettings* ads = AdSettingsOf(game)) ads->Initialize(game);
    AmbrelLogger::Info(game, std::string("Consent status: ") + (consent ? "True" : "False"));
    // Consent goes to the mediation service before StartMediation initializes it, so it starts
    // with the user's choice.
    PrepareSettings(game, consent);
    StartSocial(game);
    StartAttribution(game);
    StartMediation(game);
}

void Ambrel::PrepareSettings(plat::Game& game, bool consent) {
    plat::AdMediation& mediation = plat::ServicesOf(game).mediation();
    mediation.SetHasUserConsent(consent);
    // Do-not-sell is the opposite of consent: a refusal (false) sets it to true.
    mediation.SetDoNotSell(!consent);
    if (game.platform() == plat::RuntimePlatform::Android) {
        // A failed call into the network's class is only logged, so the consent values below are
        // still stored.
        try {
            plat::ServicesOf(game).androidRuntime().CallStatic(kDataProcessingClass, kDataProcessingOptions,
                                                               {std::vector<std::string>{}});
        } catch (const std::exception& e) {
            game.log().Warning(std::string("SetDataProcessingOptions: ") + e.what());
        }
    }
    // In the IAB US Privacy format this is version 1 with the other three fields not applicable.
    // Consent does not change it.
    AdsManager::US_PRIVACY_STRING(game) = "1---";
    AdsManager::HAS_USER_CONSENT(game) = consent;
}

void Ambrel::OnMaxSdkInitialized(plat::Game& game, const plat::SdkConfiguration&) {
    auto& s = S(game);
    plat::AdMediation& mediation = plat::ServicesOf(game).mediation();
    for (plat::AdMediation::AdEvent* revenue :
         {&mediation.OnInterstitialRevenuePaid, &mediation.OnRewardedRevenuePaid, &mediation.OnBannerRevenuePaid}) {
        // Each event keeps one forwarding handler even if the service reports ready again; a
        // doubled one would report the same revenue twice.
        revenue->Remove(&s, "OnAdRevenuePaid");
        revenue->Add(&s, "OnAdRevenuePaid",
                     [&game](auto& unit, auto& info) { AdRevenueForwarder::OnAdRevenuePaid(game, unit, info); });
    }
    // PrepareManager acts only if Initialize was already requested. Called after Initialize
    // instead, it would see the request just made and start a second run.
    AdsManager::PrepareManager(game);
    AdSettings* ads = AdSettingsOf(game);
    if (ads && ads->initializeOnLoad) AdsManager::Initialize(game, AdType::All);
    // Set before the callbacks so that one asking isInitialized gets true. The list is moved out
    // first, so a callback that adds another does not invalidate the loop.
    s.isInitialized = true;
    auto callbacks = std::move(s.onAmbrelInitialized);
    s.onAmbrelInitialized.clear();
    for (auto& callback : callbacks)
        if (callback) callback();
    mediation.OnInterstitialHidden.Add(&s, "OnInterstitialHiddenEvent", [&game](auto& unit, auto& info) {
        OnInterstitialHiddenEvent(game, unit, info);
    });
}

void Ambrel::OnInterstitialHiddenEvent(plat::Game& game, const std::string&, const plat::AdInfo&) {
    plat::KeyValueStore& store = game.store();
    // Every second closed interstitial offers a PlayOn ad. First close: 0 becomes 1 and the method
    // returns; second: 1 becomes 0 and ShowPlayOn runs. The count is reset before the show, so an
    // ad that is not ready uses up its turn.
    if (store.GetInt("adcount", 0) == 0) {
        store.SetInt("adcount", 1);
        return;
    }
    store.SetInt("adcount", 0);
    AdsManager::ShowPlayOn(game);
}

bool Ambrel::isInitialized(plat::Game& game) { return S(game).isInitialized; }

std::vector<std::function<void()>>& Ambrel::onAmbrelInitialized(plat::Game& game) {
    return S(game).onAmbrelInitialized;
}

void AmbrelAppTracking::RequestTrackingAuthorization(plat::Game& game, std::function<void(bool)> callback) {
    if (!callback) return;
    plat::ServicesOf(game).tracking().Request(std::move(callback));
}

void HyBidWorkaround::SetOffset(plat::Game& game) {
    if (game.platform() != plat::RuntimePlatform::Android) return;
    // If the first call throws, the second is skipped, the error is logged and the game goes on.
    try {
        plat::AndroidRuntime& runtime = plat::ServicesOf(game).androidRuntime();
        runtime.CallStatic(kSkipOffsetClass, kHtmlSkipOffset, {int32_t{INTERSTITIAL_SKIP_OFFSET}});
        runtime.CallStatic(kSkipOffsetClass, kVideoSkipOffset, {int32_t{INTERSTITIAL_SKIP_OFFSET}});
        game.log().Info("[FIX] Setting HyBid skip offset set to " + std::to_string(INTERSTITIAL_SKIP_OFFSET) + "s");
    } catch (const std::exception& e) {
        game.log().Exception(e.what());
    }
}

void AdRevenueForwarder::OnAdRevenuePaid(plat::Game& game, const std::string&, const plat::AdInfo& info) {
    auto& s = S(game);
    plat::Services& services = plat::ServicesOf(game);
    plat::Attribution& attribution = services.attribution();
    // Banner revenue is reported here too; only the counting below is limited to rewarded and
    // interstitial ads.
    attribution.TrackAdRevenue({services.mediation().PlatformLabel(), "USD", info.revenue, info.adUnitIdentifier,
                                info.networkName, info.placement});
    int* count = nullptr;
    const char* prefix = nullptr;
    if (info.adFormat == "REWARDED") {
        count = &s.rewardedRevenues;
        prefix = "RV_";
    } else if (info.adFormat == "INTER") {
        count = &s.interstitialRevenues;
        prefix = "IS_";
    }
    if (!count) return;
    ++*count;
    // Only the exact counts 5 and 10 send an event: the fifth rewarded payment sends RV_5, the
    // sixth nothing, the tenth interstitial one IS_10. The counts live in AmbrelState, so they
    // start from 0 for each Game.
    if (*count == 5 || *count == 10) attribution.TrackEvent(prefix + std::to_string(*count));
}

}  // namespace Quorvel
