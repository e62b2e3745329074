/*
 * Creates, shows and replaces the ad objects of one running game, behind static methods that look
 * up their state from the Game passed in. Initialize starts a coroutine that creates the banner,
 * interstitial and rewarded ads in the order packed into the settings, then the PlayOn and Adverty
 * ads, and raises onInitialized at the end. If the settings are absent the coroutine ends early,
 * and PrepareManager starts it again. Queries for a missing ad answer false or 0. Disabling a type
 * or changing its unit level parks the old object and frees it in a later posted step.
 */
#include "publisher/ads_manager.h"

#include <memory>
#include <vector>

#include "platform/header_bidding.h"
#include "platform/scene.h"

namespace Quorvel {

namespace {

// Its address also serves as the key for posted work and service handlers, so Add and Remove must
// be given the same &s.
struct AdsManagerState : plat::GameSystem {
    explicit AdsManagerState(plat::Game& g) : game(g) {}
    plat::Game& game;
    plat::Event<> onInitialized, onRewardedAdLoaded;
    std::string usPrivacyString;
    bool hasUserConsent = false;
    // Stays set even when the run stops for want of settings; PrepareManager relies on that to
    // know a run was asked for.
    bool isInitializeRequested = false;
    AdType activeAdTypes = AdType::All;
    std::unique_ptr<Interstitial> interstitial;
    std::unique_ptr<Rewarded> rewarded;
    std::unique_ptr<Banner> banner;
    std::unique_ptr<PlayOn> playOn;
    std::unique_ptr<Adverty> adverty;
    AdSurfaceMakers makers;
    // Disposed objects, freed at the next step 1: an object may be replaced from inside its own event
    // handler, which must not find itself freed when it returns.
    std::vector<std::unique_ptr<AdTypeBase>> retired;
    bool freeQueued = false;
};

AdsManagerState& S(plat::Game& game) { return game.Get<AdsManagerState>(); }

// Keeps an already disposed object alive until the posted step. Disabling three ads in a row adds
// three entries but posts one clear, because freeQueued is still set.
void Retire(AdsManagerState& s, std::unique_ptr<AdTypeBase> object) {
    s.retired.push_back(std::move(object));
    if (s.freeQueued) return;
    s.freeQueued = true;
    s.game.Post(&s, [&s] {
        s.freeQueued = false;
        s.retired.clear();
    });
}

// Disposes of a type's object (freed later) and takes the type off the active ones.
template <class T>
bool DisposeType(AdsManagerState& s, std::unique_ptr<T>& object, AdType flag) {
    // Without an object nothing changes, so the type keeps its active flag and a creator may still
    // make it.
    if (!object) return false;
    // Dispose needs the object, so it comes before the move. The move leaves the member null,
    // which lets CreateType make a successor right away.
    object->Dispose();
    Retire(s, std::move(object));
    s.activeAdTypes = Without(s.activeAdTypes, flag);
    return true;
}

// Asks the settings at each call, so the id follows a changed unit level. Without settings the id
// is empty, which CreateType takes as a reason to skip the type.
std::string UnitIdOf(plat::Game& g, AdType kind) {
    AdSettings* ads = AdSettingsOf(g);
    if (!ads) return {};
    if (kind == AdType::Banner) return ads->bannerAdUnitId();
    return kind == AdType::Interstitial ? ads->interstitialAdUnitId() : ads->rewardedAdUnitId();
}

// Whether the object is missing; then the operation's info line, with the kind's current unit id.
bool Missing(plat::Game& g, const void* object, const char* operation, AdType kind) {
    // Callers write !Missing(...) && object->..., so the short circuit keeps them from using a
    // null pointer.
    if (object) return false;
    const char* name = kind == AdType::Banner ? "banner" : kind == AdType::Interstitial ? "interstitial" : "rewarded";
    AmbrelLogger::Info(g, std::string(operation) + " is called but " + name +
                              " ad is not created or has been destroyed - AD UNIT ID: " + UnitIdOf(g, kind));
    return true;
}

bool MissingPlayOn(plat::Game& g, const void* object, const char* operation) {
    if (object) return false;
    AmbrelLogger::Info(g, std::string(operation) + " is called but PlayOn is not created or has been destroyed");
    return true;
}

void InternalLoadedCallback(plat::Game& g, const std::string&, const plat::AdInfo&) {
    auto& e = S(g).onRewardedAdLoaded;
    if (e.HasHandlers()) e.Raise();
}

// What the banner, interstitial and rewarded creators share: one object at most, made only for an
// active type with a unit id. Whether it was made.
template <class T, class Make>
bool CreateType(plat::Game& g, std::unique_ptr<T>& object, AdType type, const char* alreadyLine,
                const char* skippingLine, Make make) {
    // An existing object is kept. The skip line below covers an inactive type, an empty unit id
    // and a maker that returned null. False in these cases tells InitializeAdTypes to go on
    // without a pause.
    if (object) {
        AmbrelLogger::Warn(g, alreadyLine);
        return false;
    }
    if (HasFlag(S(g).activeAdTypes, type) && !UnitIdOf(g, type).empty()) {
        object = make();
        if (object) return true;
    }
    AmbrelLogger::Info(g, skippingLine);
    return false;
}

bool CreateBanner(plat::Game& g) {
    auto& s = S(g);
    return CreateType(g, s.banner, AdType::Banner, "Banner is already initialized!", "Skipping banner initialization",
                      [&]() -> std::unique_ptr<Banner> { return s.makers.banner ? s.makers.banner(g) : nullptr; });
}

bool CreateInterstitial(plat::Game& g) {
    return CreateType(g, S(g).interstitial, AdType::Interstitial, "Interstitial is already initialized!!",
                      "Skipping intersitial initialization", [&] { return std::make_unique<Interstitial>(g); });
}

bool CreateRewarded(plat::Game& g) {
    auto& s = S(g);
    if (!CreateType(g, s.rewarded, AdType::Rewarded, "Rewarded is already initialized!",
                    "Skipping rewarded initialization", [&] { return std::make_unique<Rewarded>(g); }))
        return false;
    // Added only after a new object was made and removed by DisableRewarded, so a re-created
    // rewarded ad does not raise onRewardedAdLoaded twice per load.
    plat::ServicesOf(g).mediation().OnRewardedLoaded.Add(&s, "InternalLoadedCallback",
                                                         [&g](auto& u, auto& i) { InternalLoadedCallback(g, u, i); });
    return true;
}

bool CreatePlayOn(plat::Game& g) {
    auto& s = S(g);
    if (s.playOn) {
        AmbrelLogger::Warn(g, "PlayOn is already initialized!");
        return false;
    }
    AdSettings* ads = AdSettingsOf(g);
    if (!ads || ads->playOnAPIKey().empty()) {
        AmbrelLogger::Info(g, "PlayOn Api Key is empty! Skipping PlayOn initialization");
        return false;
    }
    if (!s.makers.playOn) return false;
    s.playOn = s.makers.playOn(g);
    if (!s.playOn) return false;
    s.playOn->Initialize();
    return true;
}

// Whether an in-world ad object was made.
bool CreateAdverty(plat::Game& g, plat::GameObject* camera) {
    auto& s = S(g);
    // A second object would start the in-world ad service a second time.
    if (s.adverty) {
        AmbrelLogger::Warn(g, "Adverty was already initialized!");
        return false;
    }
    AdSettings* ads = AdSettingsOf(g);
    if (!ads || ads->advertyApiKey().empty()) {
        AmbrelLogger::Info(g, "Adverty Api Key is empty! Skipping Adverty initialization");
        return false;
    }
    if (!s.makers.adverty) return false;
    auto made = s.makers.adverty(g, camera);
    if (!made) return false;
    s.adverty = std::move(made);
    return true;
}

// Maps a two-bit field of the order value to a creator. A field of 3 creates nothing, which also
// keeps InitializeAdTypes from reading past the end of kCreators.
bool CreateByIndex(plat::Game& g, int index) {
    switch (index) {
        case 0: return CreateBanner(g);
        case 1: return CreateInterstitial(g);
        case 2: return CreateRewarded(g);
        default: return false;  // an order value outside the six named ones
    }
}

plat::Routine InitializeAdTypes(plat::Game* game) {
    plat::Game& g = *game;
    AmbrelSettings* settings = AmbrelSettings::Instance(g);
    // Ending here leaves onInitialized unraised and isInitializeRequested set, so PrepareManager
    // can start a full run later.
    if (!settings) {
        AmbrelLogger::Info(g,
                           "Ads Manager is not prepared. It will continue initialization after settings are loaded.");
        co_return;
    }
    const AdSettings& ads = settings->adSettings;
    AmbrelLogger::Info(g, std::string("IS Ad Unit Level: ") + AdUnitLevelName(ads.interstitialAdUnitLevel) +
                              "\nRV Ad Unit Level: " + AdUnitLevelName(ads.rewardedAdUnitLevel) +
                              "\nBN Ad Unit Level: " + AdUnitLevelName(ads.bannerAdUnitLevel));
    // Header bidding is set up before the first ad object is created, because full-screen ads can
    // ask it for a bid when they load.
    if (!ads.AOS_APS_AppID.empty()) {
        AmbrelLogger::Info(g, "Initializing APS");
        plat::HeaderBidding& bidding = plat::ServicesOf(g).headerBidding();
        bidding.Initialize(ads.AOS_APS_AppID);
        bidding.UseMediationAsAdNetwork();
        bidding.SetUseGeoLocation(true);
    }
    // Delay and order are copied before the first wait, so a settings change during the run does
    // not alter its sequence.
    const double delay = ads.adInitializationDelay;
    const int order = static_cast<int>(ads.adInitializationOrder);
    static const char* const kCreators[] = {"CreateBanner", "CreateInterstitial", "CreateRewarded"};
    static const char* const kLabels[] = {"First Ad type: ", "Second Ad Type: ", "Third Ad Type: "};
    static const int kShifts[] = {7, 4, 1};
    for (int i = 0; i < 3; ++i) {
        // The order value holds three two-bit fields, at bits 7, 4 and 1, for first, second and
        // third place. With 272: 272 >> 7 is 2 (rewarded), 272 >> 4 is 17 and & 3 gives 1
        // (interstitial), 272 >> 1 is 136 and & 3 gives 0 (banner).
        int index = (order >> kShifts[i]) & 3;
        // Only a created type is followed by the pause. With a delay of 2 and the banner skipped,
        // the other two take 4 seconds of waiting, not 6.
        if (!CreateByIndex(g, index)) continue;
        AmbrelLogger::Info(g, std::string(kLabels[i]) + kCreators[index]);
        co_await plat::WaitRealSeconds(delay);
    }
    if (CreatePlayOn(g)) {
        AmbrelLogger::Info(g, "Creating PlayOn");
        co_await plat::WaitRealSeconds(delay);
    }
    AdSettings* now = AdSettingsOf(g);
    if (now && now->initializeAdvertyOnAwake) {
        plat::GameObject* camera = g.scene() ? g.scene()->MainCamera() : nullptr;
        if (CreateAdverty(g, camera)) AmbrelLogger::Info(g, "Creating Adverty");
    }
    auto& s = S(g);
    // The handlers are dropped after this raise, so a later run does not call them again. A
    // handler must be added before the run gets here to be called by it.
    if (s.onInitialized.HasHandlers()) s.onInitialized.Raise();
    s.onInitialized.Clear();
}

}  // namespace

void AdsManager::Initialize(plat::Game& game, AdType adTypes) {
    auto& s = S(game);
    if (s.isInitializeRequested) {
        AmbrelLogger::Warn(game, "AdsManager is already initializing or initialized!");
        return;
    }
    s.isInitializeRequested = true;
    AmbrelLogger::Info(game, "Initializing AdsManager..");
    s.activeAdTypes = adTypes;
    game.StartAsync(InitializeAdTypes(&game));
}

void AdsManager::PrepareManager(plat::Game& game) {
    AmbrelLogger::Info(game, "Preparing Ads Manager");
    // Before Initialize was called this only logs, so the Initialize that follows starts the first
    // run itself.
    if (S(game).isInitializeRequested) game.StartAsync(InitializeAdTypes(&game));
}

bool AdsManager::ShowRewarded(plat::Component& owner, std::function<void()> reward) {
    return ShowRewarded(owner.game(), std::move(reward), plat::Handle<plat::Component>(&owner));
}

bool AdsManager::ShowRewarded(plat::Game& game, std::function<void()> reward, plat::Handle<plat::Component> owner) {
    auto& s = S(game);
    if (!s.rewarded) {
        AmbrelLogger::Info(
            game, "ShowRewarded is called but rewarded ad is not created or has been destroyed! - AD UNIT ID: " +
                      UnitIdOf(game, AdType::Rewarded));
        return false;
    }
    if (!reward) {
        AmbrelLogger::Warn(game, "Rewarding callback is not set properly!");
        return false;
    }
    // The reward is stored before Show so that it is in place when the service reports the payout.
    // SetReward overwrites, so after a failed show the next call's reward replaces the one still
    // pending.
    s.rewarded->SetReward(RewardCallback{std::move(reward), owner});
    game.store().SetInt("interTimer", 1);
    return s.rewarded->Show();
}

bool AdsManager::IsRewardedReady(plat::Game& game) {
    auto& s = S(game);
    return !Missing(game, s.rewarded.get(), "IsRewardedReady", AdType::Rewarded) && s.rewarded->IsReady();
}

bool AdsManager::ShowInterstitial(plat::Game& game) {
    auto& s = S(game);
    return !Missing(game, s.interstitial.get(), "ShowInterstitial", AdType::Interstitial) && s.interstitial->Show();
}

bool AdsManager::IsInterstitialReady(plat::Game& game) {
    auto& s = S(game);
    return !Missing(game, s.interstitial.get(), "IsInterstitialReady", AdType::Interstitial) &&
           s.interstitial->IsReady();
}

float AdsManager::GetTimeUntilNextInterstitial(plat::Game& game) {
    auto& s = S(game);
    if (Missing(game, s.interstitial.get(), "GetTimeUntilNextInterstitial", AdType::Interstitial)) return 0;
    return s.interstitial->GetTimeUntilNextInterstitial();
}

void AdsManager::ShowBanner(plat::Game& game) {
    auto& s = S(game);
    // Without a banner object the wish is stored in showBannerOnLoad; the last ShowBanner or
    // HideBanner call before the banner exists decides its value.
    if (!Missing(game, s.banner.get(), "ShowBanner", AdType::Banner))
        s.banner->Show();
    else if (AdSettings* ads = AdSettingsOf(game))
        ads->showBannerOnLoad = true;
}

void AdsManager::HideBanner(plat::Game& game) {
    auto& s = S(game);
    if (!Missing(game, s.banner.get(), "HideBanner", AdType::Banner))
        s.banner->Hide();
    else if (AdSettings* ads = AdSettingsOf(game))
        ads->showBannerOnLoad = false;
}

bool AdsManager::IsBannerReady(plat::Game& game) {
    auto& s = S(game);
    return !Missing(game, s.banner.get(), "IsBannerReady", AdType::Banner) && s.banner->IsReady();
}

bool AdsManager::IsBannerDisplayed(plat::Game& game) {
    auto& s = S(game);
    return !Missing(game, s.banner.get(), "IsBannerDisplayed", AdType::Banner) && s.banner->IsDisplayed();
}

bool AdsManager::ShowPlayOn(plat::Game& game) {
    auto& s = S(game);
    return !MissingPlayOn(game, s.playOn.get(), "ShowPlayOn") && s.playOn->IsReady() && s.playOn->Show();
}

void AdsManager::HidePlayOn(plat::Game& game) {
    auto& s = S(game);
    if (!MissingPlayOn(game, s.playOn.get(), "HidePlayOn") && s.playOn->IsReady()) s.playOn->Hide();
}

bool AdsManager::IsPlayOnReady(plat::Game& game) {
    auto& s = S(game);
    return !MissingPlayOn(game, s.playOn.get(), "IsPlayOnReady") && s.playOn->IsReady();
}

bool AdsManager::LinkLogoToRectTransform(plat::Game& game, PlayOnLogoAnchor position,
                                         plat::Handle<plat::RectTransform> rect, plat::Handle<plat::Canvas> canvas) {
    auto& s = S(game);
    if (!s.playOn) return false;
    s.playOn->LinkLogoToRectTransform(position, rect, canvas);
    return true;
}

bool AdsManager::InitializeAdverty(plat::Game& game, plat::GameObject* camera) {
    AdSettings* ads = AdSettingsOf(game);
    // With this setting on, Adverty belongs to the staged creation, so the call is refused even if
    // that run has not reached Adverty yet.
    if (ads && ads->initializeAdvertyOnAwake) {
        AmbrelLogger::Warn(
            game, "Adverty is already initialized with the start-up. Use ChangeAdvertyCamera to change its camera.");
        return false;
    }
    return CreateAdverty(game, camera);
}

void AdsManager::ChangeAdvertyCamera(plat::Game& game, plat::GameObject* camera) {
    if (!camera) {
        AmbrelLogger::Error(game, "Cannot set null as a Adverty main camera!");
        return;
    }
    AmbrelLogger::Info(game, camera->name() + " is set to Adverty main camera");
    auto& makers = S(game).makers;
    if (makers.advertyCamera) makers.advertyCamera(game, *camera);
}

void AdsManager::DisableAdType(plat::Game& game, AdType adTypes) {
    if (HasFlag(adTypes, AdType::Banner)) DisableBanner(game);
    if (HasFlag(adTypes, AdType::Rewarded)) DisableRewarded(game);
    if (HasFlag(adTypes, AdType::Interstitial)) DisableInterstitial(game);
}

void AdsManager::DisableBanner(plat::Game& game) { DisposeType(S(game), S(game).banner, AdType::Banner); }

void AdsManager::DisableInterstitial(plat::Game& game) {
    DisposeType(S(game), S(game).interstitial, AdType::Interstitial);
}

void AdsManager::DisableRewarded(plat::Game& game) {
    auto& s = S(game);
    if (DisposeType(s, s.rewarded, AdType::Rewarded))
        plat::ServicesOf(game).mediation().OnRewardedLoaded.Remove(&s, "InternalLoadedCallback");
}

// adType must be exactly one type: a combination such as Banner | Rewarded equals no table row and
// ends at the error line with nothing changed. If the new level has an empty unit id, the type is
// left without an object.
void AdsManager::ChangeAdUnitLevel(plat::Game& game, AdType adType, AdUnitLevel level) {
    struct TypeOps {
        AdType type;
        void (*disable)(plat::Game&);
        AdUnitLevel AdSettings::*level;
        bool (*create)(plat::Game&);
    };
    static const TypeOps kTypes[] = {
        {AdType::Banner, DisableBanner, &AdSettings::bannerAdUnitLevel, CreateBanner},
        {AdType::Interstitial, DisableInterstitial, &AdSettings::interstitialAdUnitLevel, CreateInterstitial},
        {AdType::Rewarded, DisableRewarded, &AdSettings::rewardedAdUnitLevel, CreateRewarded},
    };
    for (const TypeOps& t : kTypes) {
        if (t.type != adType) continue;
        // The steps depend on their order. Disabling an existing object empties the member and
        // clears the active flag; CreateType needs the member empty and the flag set, so the flag
        // is put back next. The level is written before creating because the unit id is chosen
        // from it.
        t.disable(game);
        auto& s = S(game);
        s.activeAdTypes = s.activeAdTypes | adType;
        if (AdSettings* ads = AdSettingsOf(game)) ads->*t.level = level;
        t.create(game);
        return;
    }
    AmbrelLogger::Error(game, "AdType is not supported!");
}

plat::Event<>& AdsManager::OnInitialized(plat::Game& game) { return S(game).onInitialized; }
plat::Event<>& AdsManager::OnRewardedAdLoaded(plat::Game& game) { return S(game).onRewardedAdLoaded; }
std::string& AdsManager::US_PRIVACY_STRING(plat::Game& game) { return S(game).usPrivacyString; }
bool& AdsManager::HAS_USER_CONSENT(plat::Game& game) { return S(game).hasUserConsent; }
// The state keeps ownership: the pointer goes stale once the type is disabled or its level
// changes, so fetch it again instead of storing it.
Interstitial* AdsManager::InterstitialAd(plat::Game& game) { return S(game).interstitial.get(); }
Rewarded* AdsManager::RewardedAd(plat::Game& game) { return S(game).rewarded.get(); }
AdType AdsManager::ActiveAdTypes(plat::Game& game) { return S(game).activeAdTypes; }
AdSurfaceMakers& AdsManager::SurfaceMakers(plat::Game& game) { return S(game).makers; }

}  // namespace Quorvel
