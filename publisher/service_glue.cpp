/*
 * Connects scene components to the mediation, analytics, notification, in-world ad and store
 * review services. Rev, BannerManager and RewardVideoManager subscribe to ad events and take the
 * subscriptions back in OnDestroy, using the same owner pointer and handler name. Rev and
 * BannerManager also keep a handle in per-game state, under opposite rules: the first Rev holds
 * its place, while the newest BannerManager takes it over. Answers that arrive later are handled
 * in callbacks or in routines that wait for them.
 */
#include "publisher/service_glue.h"

#include "platform/in_world_ads.h"
#include "platform/notifications.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/workers.h"
#include "publisher/ads_manager.h"
#include "publisher/settings.h"

namespace {

constexpr const char* kRevenueHandler = "OnAdRevenuePaidEvent";

// Which Rev of the run reports the revenues.
struct RevState : plat::GameSystem {
    plat::Handle<Rev> subscriber;
};

struct BannerManagerState : plat::GameSystem {
    plat::Handle<BannerManager> instance;
};

// Both load and OnDestroy walk this list, so an event added here is subscribed and removed alike.
std::vector<plat::AdMediation::AdEvent*> RevenueEvents(plat::AdMediation& m) {
    return {&m.OnInterstitialRevenuePaid, &m.OnRewardedRevenuePaid, &m.OnBannerRevenuePaid, &m.OnMRecRevenuePaid};
}

// The user's consent decides whether the in-world ads may use the user's data.
void StartInWorldAds(plat::Game& game) {
    plat::InWorldAds& service = plat::ServicesOf(game).inWorldAds();
    // Two components start the service through this function, so the one that comes second only
    // writes the warning.
    if (service.IsStarted()) {
        game.log().Warning("The in-world ad service is already started; it is not started again");
        return;
    }
    // The third argument is the opposite of the consent: a user who agreed gives false here.
    service.Init(std::nullopt, plat::InWorldMode::Mobile, !Quorvel::AdsManager::HAS_USER_CONSENT(game),
                 plat::InWorldUserData{});
}

}  // namespace

// ---- Rev ----

void Rev::Start() {
    load();
    game().DontDestroyOnLoad(gameObject());
}

void Rev::load() {
    auto& state = game().Get<RevState>();
    if (state.subscriber) return;  // the run's first Rev reports already
    state.subscriber = this;
    plat::AdMediation& m = plat::ServicesOf(game()).mediation();
    // The owner is the run's state object, not this Rev, and OnDestroy has to remove with the same
    // pair of owner and name. The handler captures this, so it must not stay subscribed once the
    // Rev is gone.
    for (auto* e : RevenueEvents(m))
        e->Add(&state, kRevenueHandler, [this](auto& unit, auto& info) { OnAdRevenuePaidEvent(unit, info); });
}

void Rev::OnDestroy() {
    auto& state = game().Get<RevState>();
    // A Rev that was turned away in load must stop here. The owner and name are the same for all
    // Revs, so going on would remove the handlers of the one that does report.
    if (state.subscriber.get() != this) return;
    for (auto* e : RevenueEvents(plat::ServicesOf(game()).mediation())) e->Remove(&state, kRevenueHandler);
    // Frees the place, so a Rev that loads later can subscribe.
    state.subscriber.reset();
}

void Rev::OnAdRevenuePaidEvent(const std::string&, const plat::AdInfo& info) {
    // Only exactly -1 is dropped; a revenue of 0 is still reported.
    if (info.revenue == -1) return;
    plat::Services& services = plat::ServicesOf(game());
    services.analytics().LogEvent(kPurchaseEvent, {{"adUnitIdentifier", info.adUnitIdentifier},
                                                   {"currency", std::string("USD")},
                                                   {"networkName", info.networkName},
                                                   {"value", info.revenue},
                                                   {"location", services.mediation().Configuration().countryCode}});
}

// ---- BannerManager ----

BannerManager* BannerManager::Instance(plat::Game& game) { return game.Get<BannerManagerState>().instance.get(); }

const plat::MethodTable* BannerManager::Methods() const {
    static const plat::MethodTable t = plat::MethodTable()
                                           .Add("ShowBannerAd", &BannerManager::ShowBannerAd)
                                           .Add("HideBannerAd", &BannerManager::HideBannerAd);
    return &t;
}

void BannerManager::Awake() {
    // Set in Awake, so Instance already finds the component before its Start has made the banner.
    game().Get<BannerManagerState>().instance = this;
    game().SetTargetFrameRate(60);
}

void BannerManager::Start() { InitializeBannerAds(); }

void BannerManager::InitializeBannerAds() {
    Quorvel::AdSettings* ads = Quorvel::AdSettingsOf(game());
    // A missing settings record and an empty id end the same way: adUnitId_ stays empty, which
    // ShowBannerAd and HideBannerAd take to mean that there is no banner.
    adUnitId_ = ads ? ads->gameBannerAdUnitID : std::string();
    if (adUnitId_.empty()) {
        log().Warning("The game banner's unit id is not set; no game banner is made");
        return;
    }
    plat::AdMediation& m = plat::ServicesOf(game()).mediation();
    m.CreateBanner(adUnitId_, plat::BannerPosition::BottomCenter);
    m.SetBannerExtraParameter(adUnitId_, "ad_refresh_seconds", "30");
    m.SetBannerBackgroundColor(adUnitId_, plat::Vec4(0, 0, 0, 1));
    auto nothing = [](auto&, auto&) {};
    m.OnBannerLoaded.Add(this, "OnBannerAdLoadedEvent", nothing);
    m.OnBannerLoadFailed.Add(this, "OnBannerAdLoadFailedEvent", nothing);
    m.OnBannerClicked.Add(this, "OnBannerAdClickedEvent", nothing);
    m.OnBannerRevenuePaid.Add(this, "OnBannerAdRevenuePaidEvent", nothing);
    m.OnBannerExpanded.Add(this, "OnBannerAdExpandedEvent", nothing);
    m.OnBannerCollapsed.Add(this, "OnBannerAdCollapsedEvent", nothing);
    // Set only once the handlers are added, so OnDestroy skips the removal for a manager that
    // returned early.
    subscribed_ = true;
}

void BannerManager::ShowBannerAd() {
    // A call before Start finds the id still empty and is dropped, not remembered for later.
    if (!adUnitId_.empty()) plat::ServicesOf(game()).mediation().ShowBanner(adUnitId_);
}

void BannerManager::HideBannerAd() {
    if (!adUnitId_.empty()) plat::ServicesOf(game()).mediation().HideBanner(adUnitId_);
}

void BannerManager::OnDestroy() {
    auto& state = game().Get<BannerManagerState>();
    // When a new scene's manager wakes before the old one is destroyed, the handle already names
    // the new one and must be left alone.
    if (state.instance.get() == this) state.instance.reset();
    if (!subscribed_) return;
    plat::AdMediation& m = plat::ServicesOf(game()).mediation();
    m.OnBannerLoaded.Remove(this, "OnBannerAdLoadedEvent");
    m.OnBannerLoadFailed.Remove(this, "OnBannerAdLoadFailedEvent");
    m.OnBannerClicked.Remove(this, "OnBannerAdClickedEvent");
    m.OnBannerRevenuePaid.Remove(this, "OnBannerAdRevenuePaidEvent");
    m.OnBannerExpanded.Remove(this, "OnBannerAdExpandedEvent");
    m.OnBannerCollapsed.Remove(this, "OnBannerAdCollapsedEvent");
    subscribed_ = false;
}

// ---- notifManager ----

void notifManager::Start() {
    if (game().platform() != plat::RuntimePlatform::Android) return;
    plat::Notifications& n = plat::ServicesOf(game()).notifications();
    n.CancelAllDisplayedNotifications();
    n.RegisterNotificationChannel(
        {.id = kChannelId, .name = "Notification Channel", .importance = 3, .description = "Reminder notifications"});
    // The answer is not waited for; both reminders are handed over whatever the user chooses.
    if (!n.HasPermission(kPermission)) n.RequestPermission(kPermission);
    // Has to come before the two sends. It clears what an earlier start left pending, so two
    // starts leave two reminders and not four; placed after them it would cancel the new ones.
    n.CancelAllScheduledNotifications();
    // Read once so that both reminders count from the same moment: a start at 10:00 gives 16:00
    // today and 10:00 tomorrow.
    plat::DateTime now = game().clock().NowLocal();
    n.SendNotification({kChannelId, "Vantaro is waiting", "come dominate your habitat", now.AddSeconds(6 * 3600)});
    n.SendNotification({kChannelId, "Vantaro is waiting", "Come dominate your habitat!", now.AddSeconds(24 * 3600)});
}

// ---- firebase ----

void firebase::Awake() {
    plat::Game& g = game();
    plat::Analytics* analytics = &plat::ServicesOf(g).analytics();
    plat::Workers* workers = &plat::WorkersOf(g);
    // The component may be destroyed before the answer comes, so the callbacks carry a handle
    // instead of this.
    plat::Handle<firebase> self(this);
    // The answer comes on a worker thread; it only hands the result to the main thread, which stores
    // the app or writes the error line in step 1.
    analytics->CheckAndFixDependencies([&g, analytics, workers, self](plat::DependencyStatus status) {
        workers->ToMainThread([&g, analytics, self, status] {
            if (status != plat::DependencyStatus::Available) {
                g.log().Error(std::string("Could not resolve all Firebase dependencies: ") +
                              plat::DependencyStatusName(status));
                return;
            }
            // The handle is looked up on the main thread just before use. If the component is gone
            // the answer is dropped, and after a failed check app stays null.
            if (firebase* f = self.get()) f->app = analytics->DefaultApp();
        });
    });
}

// ---- the in-world ad starters ----

void advertyInit::Start() {
    StartInWorldAds(game());
    // Also runs when the service was already started, so a later scene still hands over its own
    // camera.
    plat::ServicesOf(game()).inWorldAds().SetMainCamera(scene().MainCamera());
}

void InitializeAdvertySDK::Start() {
    if (!GameCamera.WasSet()) GameCamera = scene().MainCamera();
    plat::ServicesOf(game()).inWorldAds().SetMainCamera(GameCamera);
    StartInWorldAds(game());
}

// ---- RateUsManager ----

const plat::MethodTable* RateUsManager::Methods() const {
    // rate starts RequestReview by its name, so the routine has to be in this table as well as the
    // button's handler.
    static const plat::MethodTable t =
        plat::MethodTable().Add(kRate, &RateUsManager::rate).AddRoutine(kRequestReview, &RateUsManager::RequestReview);
    return &t;
}

void RateUsManager::rate() {
    if (game().platform() == plat::RuntimePlatform::Android) StartRoutine(kRequestReview);
}

plat::Routine RateUsManager::RequestReview() {
    _reviewManager = plat::ServicesOf(game()).storeReview().CreateReviewManager();
    std::shared_ptr<plat::ReviewOperation> request = _reviewManager->RequestReviewFlow();
    plat::WaitUntil requested([request] { return request->IsDone(); });
    co_await requested;
    // A failed request ends the routine without a log line, and nothing is launched.
    if (request->Error() != plat::ReviewErrorCode::NoError) co_return;
    // Read only after the error check, and held just until the launch has finished.
    _playReviewInfo = request->Result();
    std::shared_ptr<plat::ReviewOperation> launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    plat::WaitUntil launched([launch] { return launch->IsDone(); });
    co_await launched;
    _playReviewInfo.reset();
}

// ---- RewardVideoManager ----

namespace {
constexpr const char* kMakeInteractable = "MakeRewardedButtonInteractable";
}

void RewardVideoManager::Start() {
    // Subscribed before the button is tested, so this happens even without one; the handler looks
    // the button up anew at each load.
    Quorvel::AdsManager::OnRewardedAdLoaded(game()).Add(this, kMakeInteractable, [this] {
        if (plat::Button* b = rewardedAdButton.get()) b->SetInteractable(true);
    });
    plat::Button* button = rewardedAdButton.get();
    if (!button) return;
    button->SetInteractable(false);
    listener_ = button->onClick.AddListener(this, [this] { OnRewardedButtonClicked(); });
}

void RewardVideoManager::Update() {
    plat::Button* button = rewardedAdButton.get();
    // Asking every frame also catches an ad that was loaded before Start subscribed. It only
    // switches the button on, never off.
    if (button && Quorvel::AdsManager::IsRewardedReady(game())) button->SetInteractable(true);
}

void RewardVideoManager::OnDestroy() {
    Quorvel::AdsManager::OnRewardedAdLoaded(game()).Remove(this, kMakeInteractable);
    // The button may be gone before this component, and listener_ is 0 when Start found no button;
    // in both cases there is nothing to remove.
    if (plat::Button* button = rewardedAdButton.get(); button && listener_) button->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void RewardVideoManager::OnRewardedButtonClicked() {
    Quorvel::AdsManager::ShowRewarded(*this, [this] { log().Info("Player receives reward"); });
}

// ---- InterstitialManager ----

const plat::MethodTable* InterstitialManager::Methods() const {
    static const plat::MethodTable t =
        plat::MethodTable().Add("OnStageComplete", &InterstitialManager::OnStageComplete);
    return &t;
}

// Makes no check of its own, so each call goes straight to AdsManager.
void InterstitialManager::OnStageComplete() { Quorvel::AdsManager::ShowInterstitial(game()); }
