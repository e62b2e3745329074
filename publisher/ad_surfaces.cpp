/*
 * Runs the banner, the audio-logo ad and the in-world ads on the platform's services, with ids and
 * switches from the settings. InstallAdSurfaces gives AdsManager the functions that make them. A
 * banner is created at once or after a header bid. PlayOn needs Initialize after construction;
 * from then on closed interstitials or a manual Show bring up its logo, and a PlayOnAnchor ties
 * that logo to a UI rectangle, at its start or once the service is ready. Event handlers capture
 * their object, so Dispose has to run before a banner or PlayOn is destroyed.
 */
#include "publisher/ad_surfaces.h"

#include "platform/attribution.h"
#include "platform/header_bidding.h"
#include "platform/in_world_ads.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "publisher/ads_manager.h"

namespace Quorvel {

namespace {

// The cast goes by number, so the two enums must keep matching values.
plat::LogoAnchor ToService(PlayOnLogoAnchor a) { return static_cast<plat::LogoAnchor>(static_cast<int>(a)); }

plat::AudioLogoAds& AudioAds(plat::Game& game) { return plat::ServicesOf(game).audioLogoAds(); }

// The positioning of the logo in the settings (the defaults without a record).
PlayOnPosition PositionOf(plat::Game& game) {
    AdSettings* ads = AdSettingsOf(game);
    return ads ? ads->playOnPosition : PlayOnPosition{};
}

int InterstitialCountOf(plat::Game& game) {
    AdSettings* ads = AdSettingsOf(game);
    return ads ? ads->playOnInterstitialCount : AdSettings().playOnInterstitialCount;
}

}  // namespace

// ---- Banner ----

Banner::Banner(plat::Game& game) : game_(game), life_(std::make_shared<char>(0)) {
    AmbrelLogger::Info(game_, "Createing Banner Ad");
    plat::ServicesOf(game_).mediation().OnBannerLoadFailed.Add(this, "OnAdLoadFailed", [this](auto& unit, auto& error) {
        OnAdLoadFailed(unit, error);
    });
    AdSettings* ads = AdSettingsOf(game_);
    // With a header-bidding key the banner waits for the bid's answer; without one it is created
    // right away.
    if (ads && ads->HasAPSKey(AdType::Banner))
        LoadAPSBanner();
    else
        CreateMaxBannerAd();
}

std::string Banner::_adUnitID() const {
    AdSettings* ads = AdSettingsOf(game_);
    return ads ? ads->bannerAdUnitId() : std::string();
}

void Banner::LoadAPSBanner() {
    AmbrelLogger::Info(game_, "Loading APS Banner");
    AdSettings* ads = AdSettingsOf(game_);
    // The answer can arrive after this object is gone. The weak pointer expires with the object,
    // so it must be tested before disposed_, which covers a banner disposed but still held.
    std::weak_ptr<char> life = life_;
    // A bid and a bid error both end here. The result is attached to the ad unit before the banner
    // is created, and a failed bid does not keep the banner from being made.
    auto answered = [this, life](const char* key, const std::string& value) {
        if (life.expired() || disposed_) return;
        plat::ServicesOf(game_).mediation().SetBannerLocalExtraParameter(_adUnitID(), key, value);
        CreateMaxBannerAd();
    };
    plat::ServicesOf(game_).headerBidding().RequestBanner(
        320, 50, ads ? ads->AOS_APS_BN_SlotID : std::string(),
        [answered](const plat::BidResponse& r) { answered(plat::AdMediation::kBidResponseKey, r.payload); },
        [answered](const plat::BidError& e) {
            // Code 3 with the message "no bid" becomes "3: no bid".
            answered(plat::AdMediation::kBidErrorKey, std::to_string(e.code) + ": " + e.message);
        });
}

void Banner::CreateMaxBannerAd() {
    AdSettings* ads = AdSettingsOf(game_);
    plat::ServicesOf(game_).mediation().CreateBanner(_adUnitID(),
                                                     ads ? ads->bannerPosition : plat::BannerPosition::BottomCenter);
    // Without settings the banner is shown at once, as it is when showBannerOnLoad is on.
    if (!ads || ads->showBannerOnLoad) Show();
}

void Banner::OnAdLoadFailed(const std::string&, const plat::AdError& error) {
    if (disposed_) return;
    AmbrelLogger::Info(game_, std::string("Banner ad failed to load with error code: ") +
                                  plat::AdErrorCodeName(error.code) + ", and message: " + error.message);
    // Without settings there is no level to change, so the failure is only logged.
    AdSettings* ads = AdSettingsOf(game_);
    // At the backup level no retry is scheduled for banners.
    if (ads && ads->bannerAdUnitLevel == AdUnitLevel::Default)
        AdsManager::ChangeAdUnitLevel(game_, AdType::Banner, AdUnitLevel::Backup);
}

bool Banner::Show() {
    AmbrelLogger::Info(game_, "Show Banner");
    plat::ServicesOf(game_).mediation().ShowBanner(_adUnitID());
    // Records that a show was requested; whether an ad has really appeared is not asked.
    _isBannerDisplayed = true;
    return true;
}

void Banner::Hide() {
    AmbrelLogger::Info(game_, "Hide Banner");
    plat::ServicesOf(game_).mediation().HideBanner(_adUnitID());
    _isBannerDisplayed = false;
}

void Banner::Dispose() {
    if (disposed_) return;
    plat::ServicesOf(game_).mediation().OnBannerLoadFailed.Remove(this, "OnAdLoadFailed");
    AmbrelLogger::Info(game_, "Disposing Banner Ad");
    Hide();
    // The unit id is read from the settings anew, here and in Hide. Dispose must therefore run
    // while they still name the unit this banner was created with, or another unit would be hidden
    // and destroyed.
    plat::ServicesOf(game_).mediation().DestroyBanner(_adUnitID());
    disposed_ = true;
}

// ---- PlayOn ----

void PlayOn::Initialize() {
    plat::AudioLogoAds& service = AudioAds(game_);
    _adUnit = service.CreateAudioLogoAdUnit();
    PlayOnPosition position = PositionOf(game_);
    // Screen positioning is fixed here, before the service starts. Otherwise the logo gets its
    // place later, through LinkLogoToRectTransform.
    if (position.useScreenPositioning)
        _adUnit->SetLogo(ToService(position.playOnLogoAnchor), position.playOnLogoOffset.x, position.playOnLogoOffset.y,
                         position.playOnLogoSize);
    // The handlers go on before service.Initialize below, so an answer raised inside that call is
    // not missed.
    service.OnInitializationFinished.Add(this, "OnInitialized", [this] { OnInitialized(); });
    service.OnInitializationFailed.Add(this, "OnInitializationFailed", [this](int code, const std::string& message) {
        AmbrelLogger::Error(game_, "PlayOn initialization failed with error code " + std::to_string(code) +
                                       " and message " + message);
    });
    // A count of 1 or more ties the logo to closed interstitials; at 0 the game has to call Show
    // itself.
    if (InterstitialCountOf(game_) >= 1)
        plat::ServicesOf(game_).mediation().OnInterstitialHidden.Add(this, "AutoShowPlayOn",
                                                                     [this](auto& unit, auto& info) {
                                                                         AutoShowPlayOn(unit, info);
                                                                     });
    AdSettings* ads = AdSettingsOf(game_);
    service.Initialize(ads ? ads->playOnAPIKey() : std::string(), ads ? ads->iOS_storeID : std::string());
}

void PlayOn::OnInitialized() {
    plat::AudioLogoAds& service = AudioAds(game_);
    // The setup below is needed once, so the handler takes itself off; a second run would add
    // another tracker and another impression handler.
    service.OnInitializationFinished.Remove(this, "OnInitialized");
    if (plat::GameObject* dispatcher = service.DispatcherObject())
        dispatcher->AddComponent<ApplicationLifecycleTracker>();
    // The service gets the consent as it stands when it finishes starting.
    bool consent = AdsManager::HAS_USER_CONSENT(game_);
    service.SetGdprConsent(consent);
    // Do-not-sell is the reverse of consent: it goes out as false with consent and as true without
    // it.
    service.SetDoNotSell(!consent, AdsManager::US_PRIVACY_STRING(game_));
    service.SetIsChildDirected(false);
    if (_adUnit)
        _adUnit->OnImpression.Add(this, "OnAdImpression",
                                  [this](const plat::AudioAdImpression& i) { OnAdImpression(i); });
}

bool PlayOn::IsReady() {
    if (AudioAds(game_).IsInitialized()) return true;
    AmbrelLogger::Info(game_, "PlayOn is not initialized");
    return false;
}

bool PlayOn::Show() {
    int count = InterstitialCountOf(game_);
    // A count above 0 leaves showing to AutoShowPlayOn, so a manual call is refused with a warning
    // even when an ad is available.
    if (count > 0) {
        AmbrelLogger::Warn(game_, "PlayOn is set to show after " + std::to_string(count) +
                                      ". Do you really want to manually show PlayOn?");
        return false;
    }
    if (_adUnit && _adUnit->IsAdAvailable()) {
        AmbrelLogger::Info(game_, "Show PlayOn");
        _adUnit->ShowAd();
        return true;
    }
    AmbrelLogger::Info(game_, "PlayOn Ad Unit is not available yet");
    return false;
}

void PlayOn::Hide() {
    AmbrelLogger::Info(game_, "Hide PlayON");
    if (_adUnit) _adUnit->CloseAd();
}

void PlayOn::LinkLogoToRectTransform(PlayOnLogoAnchor position, plat::Handle<plat::RectTransform> rect,
                                     plat::Handle<plat::Canvas> canvas) {
    // The two ways of placing the logo exclude each other: with screen positioning on, the place
    // set in Initialize stays and the anchor is ignored.
    if (PositionOf(game_).useScreenPositioning) {
        AmbrelLogger::Info(game_, "Using legacy PlayOn positioning! Do not use PlayOnAnchor");
        return;
    }
    if (_adUnit) _adUnit->LinkLogoToRectTransform(ToService(position), rect, canvas, true);
}

void PlayOn::AutoShowPlayOn(const std::string&, const plat::AdInfo&) {
    int n = _shownCount;
    _shownCount = n + 1;
    int count = InterstitialCountOf(game_);
    // The test uses the count from before this interstitial, so the first one closed already shows
    // the logo. With a count of 3, n = 0, 3 and 6 show it, while 1, 2, 4 and 5 pass. Testing count
    // <= 0 first also keeps the remainder from dividing by zero.
    if (count <= 0 || n % count != 0) return;
    if (_adUnit && _adUnit->IsAdAvailable()) {
        _adUnit->ShowAd();
        return;
    }
    AmbrelLogger::Info(game_, "PlayOn Ad Unit is not available yet");
    _shownCount = n;  // the next closed interstitial tries again
}

void PlayOn::OnAdImpression(const plat::AudioAdImpression& impression) {
    // The revenue is divided by 1000 before it is reported, so 2000 goes out as 2.
    plat::ServicesOf(game_).attribution().TrackAdRevenue(
        {AD_PLATFORM, AD_CURRENCY, impression.revenue / 1000, impression.adUnitType, {}, impression.placementId});
}

void PlayOn::Dispose() {
    // Removed whatever the interstitial count says now, since it may have changed after Initialize
    // added the handler.
    plat::ServicesOf(game_).mediation().OnInterstitialHidden.Remove(this, "AutoShowPlayOn");
    plat::AudioLogoAds& service = AudioAds(game_);
    service.OnInitializationFinished.Remove(this, "OnInitialized");
    service.OnInitializationFailed.Remove(this, "OnInitializationFailed");
    // Destroys the unit. Show, Hide and the linking test the pointer, so a later call on them
    // finds no unit to use.
    _adUnit.reset();
}

void PlayOn::ApplicationLifecycleTracker::Awake() {
    listener_ = game().Get<plat::Input>().AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
}

void PlayOn::ApplicationLifecycleTracker::OnDestroy() {
    // 0 stands for no listener, so a tracker that never woke removes nothing, and neither does a
    // second call.
    if (listener_) game().Get<plat::Input>().RemovePauseListener(listener_);
    listener_ = 0;
}

void PlayOn::ApplicationLifecycleTracker::OnApplicationPause(bool paused) {
    AmbrelLogger::Info(game(), std::string("OnApplicationPause: ") + (paused ? "True" : "False"));
    AudioAds(game()).OnApplicationPause(paused);
}

// ---- the in-world ad object ----

Adverty::Adverty(plat::Game& game, plat::GameObject* camera) : game_(game) {
    AmbrelLogger::Info(game_, "Initializing Adverty");
    AdSettings* ads = AdSettingsOf(game_);
    plat::InWorldAds& service = plat::ServicesOf(game_).inWorldAds();
    // The third argument is the reverse of consent: true while the user has not agreed.
    service.Init(ads ? ads->advertyApiKey() : std::string(), plat::InWorldMode::Mobile,
                 !AdsManager::HAS_USER_CONSENT(game_), plat::InWorldUserData{});
    service.SetMainCamera(camera);
}

void Adverty::Dispose() {
    AmbrelLogger::Info(game_, "Terminating Adverty");
    // The service belongs to the game, not to this object, so this ends it for everything else
    // that uses it too.
    plat::ServicesOf(game_).inWorldAds().Terminate();
}

// ---- PlayOnAnchor ----

void PlayOnAnchor::Awake() {
    _rt = GetComponent<plat::RectTransform>();
    _canvas = GetComponentInParent<plat::Canvas>();
    if (!_canvas) AmbrelLogger::Error(game(), "PlayOnAnchor must be a descendant of Canvas!");
}

void PlayOnAnchor::Start() {
    // If the link succeeds at once the anchor has done its work; otherwise it waits for the
    // audio-ad service to finish starting.
    if (AdsManager::LinkLogoToRectTransform(game(), _anchor, _rt, _canvas)) {
        Destroy(*this);
        return;
    }
    auto& finished = AudioAds(game()).OnInitializationFinished;
    // Removing first keeps the handler from being registered twice.
    finished.Remove(this, "LinkLogoToRectTransform");
    finished.Add(this, "LinkLogoToRectTransform", [this] { LinkLogoToRectTransform(); });
}

// The one attempt after the wait: the anchor stops listening and removes itself whatever the link
// call answers.
void PlayOnAnchor::LinkLogoToRectTransform() {
    if (destroyed()) return;
    AdsManager::LinkLogoToRectTransform(game(), _anchor, _rt, _canvas);
    StopListening();
    Destroy(*this);
}

// The event belongs to the service and can outlive the anchor, so the handler must come off when
// the anchor is disabled or destroyed.
void PlayOnAnchor::StopListening() {
    AudioAds(game()).OnInitializationFinished.Remove(this, "LinkLogoToRectTransform");
}

void PlayOnAnchor::OnDisable() { StopListening(); }

void PlayOnAnchor::OnDestroy() { StopListening(); }

// ---- the makers ----

void InstallAdSurfaces(plat::Game& game) {
    // The makers are held per game, so this has to run for a game before its ads are created.
    AdSurfaceMakers& makers = AdsManager::SurfaceMakers(game);
    makers.banner = [](plat::Game& g) { return std::make_unique<Banner>(g); };
    makers.playOn = [](plat::Game& g) { return std::make_unique<PlayOn>(g); };
    makers.adverty = [](plat::Game& g, plat::GameObject* camera) { return std::make_unique<Adverty>(g, camera); };
    // Gives the in-world service a new camera without starting it again, unlike making another
    // Adverty.
    makers.advertyCamera = [](plat::Game& g, plat::GameObject& camera) {
        plat::ServicesOf(g).inWorldAds().SetMainCamera(&camera);
    };
}

}  // namespace Quorvel
