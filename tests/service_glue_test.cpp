// The game's service glue: revenue to analytics, the game banner, the analytics check, the reminders,
// the in-world starters, the rate-us button and the rewarded sample button, in the scenes that hold them.
#include "platform/ui.h"
#include "progression/game_manager_croc.h"
#include "publisher/ad_surfaces.h"
#include "publisher/service_glue.h"
#include "scenes/registry.h"
#include "scenes/service_glue_rig.h"
#include "tests/publisher_fixture.h"

namespace {

using Quorvel::AdsManager;

class ServiceGlue : public pubtest::PublisherTest {
protected:
    plat::LocalAnalytics& analytics() { return plat::LocalAnalyticsOf(game()); }
    plat::LocalNotifications& notifications() { return plat::LocalNotificationsOf(game()); }
    plat::LocalInWorldAds& inWorld() { return plat::LocalInWorldAdsOf(game()); }

    // A first scene holding what the builder adds, beside a main camera.
    void StartWith(const std::function<void(plat::Scene&)>& add, bool hooks = false,
                   const std::function<void()>& beforeLoad = {}) {
        sceneBuilder = [add](plat::Scene& s) {
            s.CreateObject("Main Camera").SetTag("MainCamera");
            add(s);
        };
        registry.Register(kTestScene + 1, "again", sceneBuilder);
        Start(hooks, beforeLoad);
    }
};

// ---- revenue to analytics ----

struct RevenueCase {
    const char* name;
    char kind;  // I, R, B or M (medium rectangle)
    double revenue;
    int events;
};

class RevenueToAnalytics : public ServiceGlue, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(RevenueToAnalytics, SendsPurchaseWithFiveParametersInOrderUnlessTheRevenueIsUnknown) {
    const RevenueCase& c = GetParam();
    StartWith([](plat::Scene& s) { scenes::AddServiceGlue(s); });
    Step();
    plat::AdMediation& m = mediation();
    plat::AdMediation::AdEvent& e = c.kind == 'I'   ? m.OnInterstitialRevenuePaid
                                    : c.kind == 'R' ? m.OnRewardedRevenuePaid
                                    : c.kind == 'B' ? m.OnBannerRevenuePaid
                                                    : m.OnMRecRevenuePaid;
    e.Raise("unit-7", {"unit-7", "ANY", "net-3", "", c.revenue});
    ASSERT_EQ(analytics().Count(Rev::kPurchaseEvent), c.events);
    if (!c.events) return;
    auto& p = analytics().events.back().parameters;
    ASSERT_EQ(p.size(), 5u);
    std::vector<std::string> names;
    for (auto& one : p) names.push_back(one.name);
    EXPECT_EQ(names, (std::vector<std::string>{"adUnitIdentifier", "currency", "networkName", "value", "location"}));
    EXPECT_EQ(std::get<std::string>(p[0].value), "unit-7");
    EXPECT_EQ(std::get<std::string>(p[1].value), "USD");
    EXPECT_EQ(std::get<std::string>(p[2].value), "net-3");
    EXPECT_DOUBLE_EQ(std::get<double>(p[3].value), c.revenue);
    EXPECT_EQ(std::get<std::string>(p[4].value), "US");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RevenueToAnalytics,
                         ::testing::Values(RevenueCase{"Interstitial", 'I', 0.0123, 1}, RevenueCase{"Rewarded", 'R', 0.02, 1},
                                           RevenueCase{"Banner", 'B', 0.001, 1}, RevenueCase{"MediumRectangle", 'M', 0.5, 1},
                                           RevenueCase{"Unknown", 'I', -1, 0}),
                         testkit::ParamName());
// clang-format on

TEST_F(ServiceGlue, AReloadedLoaderAddsNoSecondReport) {
    StartWith([](plat::Scene& s) { scenes::AddServiceGlue(s); });
    Step();
    game().LoadScene(kTestScene + 1);
    Step(2);
    int kept = 0;
    for (auto& o : scene().objects()) kept += o->name() == "Services" && !o->destroyed();
    EXPECT_EQ(kept, 2);  // each Rev keeps its object
    mediation().OnRewardedRevenuePaid.Raise("rv", {"rv", "REWARDED", "net", "", 0.02});
    EXPECT_EQ(analytics().Count(Rev::kPurchaseEvent), 1);
    EXPECT_EQ(mediation().OnRewardedRevenuePaid.Count(), 1u);
}

// ---- the game banner ----

TEST_F(ServiceGlue, TheGameBannerIsMadeBlackAtTheBottomAndHiddenUntilShown) {
    settings["adSettings"]["gameBannerAdUnitID"] = "0123456789abcdef";
    StartWith([](plat::Scene& s) { s.CreateObject("BannerManager").AddComponent<BannerManager>(); });
    EXPECT_EQ(game().time().targetFrameRate, 60);
    Step();
    auto* manager = BannerManager::Instance(game());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(journal().Details("mediation", "CreateBanner"), (std::vector<std::string>{"0123456789abcdef 7"}));
    EXPECT_EQ(journal().Details("mediation", "SetBannerExtraParameter"),
              (std::vector<std::string>{"0123456789abcdef ad_refresh_seconds=30"}));
    EXPECT_EQ(journal().Details("mediation", "SetBannerBackgroundColor"),
              (std::vector<std::string>{"0123456789abcdef 0.000000,0.000000,0.000000,1.000000"}));
    EXPECT_EQ(journal().Count("mediation", "ShowBanner"), 0);
    manager->ShowBannerAd();
    manager->HideBannerAd();
    EXPECT_EQ(journal().Details("mediation", "ShowBanner"), (std::vector<std::string>{"0123456789abcdef"}));
    EXPECT_EQ(journal().Details("mediation", "HideBanner"), (std::vector<std::string>{"0123456789abcdef"}));

    // When its scene goes, so do its handlers and the class-level instance.
    size_t handlers = mediation().OnBannerClicked.Count();
    game().LoadScene(kTestScene + 1);
    Step(2);
    EXPECT_EQ(mediation().OnBannerClicked.Count(), handlers);  // the new scene's manager replaced it
    game().scenes().Register(kTestScene + 2, "empty", [](plat::Scene& s) { s.CreateObject("Main Camera"); });
    game().LoadScene(kTestScene + 2);
    Step();
    EXPECT_EQ(BannerManager::Instance(game()), nullptr);
    EXPECT_EQ(mediation().OnBannerClicked.Count(), handlers - 1);
}

TEST_F(ServiceGlue, WithoutTheGameBannersIdThereIsOneWarningAndNoBanner) {
    StartWith([](plat::Scene& s) { s.CreateObject("BannerManager").AddComponent<BannerManager>(); });
    Step();
    BannerManager::Instance(game())->ShowBannerAd();
    EXPECT_EQ(log().Count(plat::LogType::Warning), 1u);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "no game banner"));
    EXPECT_EQ(journal().Count("mediation", "CreateBanner"), 0);
    EXPECT_EQ(journal().Count("mediation", "ShowBanner"), 0);
}

// ---- the analytics check ----

struct DependencyCase {
    const char* name;
    plat::DependencyStatus status;
    bool app;
    const char* error;
};

class AnalyticsCheck : public ServiceGlue, public ::testing::WithParamInterface<DependencyCase> {};

TEST_P(AnalyticsCheck, TheAnswerReachesTheComponentAtTheNextFrame) {
    const DependencyCase& c = GetParam();
    StartWith([](plat::Scene& s) { s.CreateObject("Services").AddComponent<firebase>(); }, false,
              [&] { analytics().dependencyStatus = c.status; });
    auto& f = Get<firebase>("Services");
    EXPECT_EQ(f.app, nullptr);  // the worker's answer waits for the main thread
    Step();
    EXPECT_EQ(f.app != nullptr, c.app);
    EXPECT_EQ(log().Count(plat::LogType::Error), c.error ? 1u : 0u);
    if (c.error) {
        EXPECT_TRUE(log().Contains(plat::LogType::Error, c.error));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsCheck,
    ::testing::Values(DependencyCase{"Available", plat::DependencyStatus::Available, true, nullptr},
                      DependencyCase{"Missing", plat::DependencyStatus::UnavailableMissing, false,
                                     "Could not resolve all Firebase dependencies: UnavailableMissing"}),
    testkit::ParamName());
// clang-format on

// ---- the reminders ----

struct PermissionCase {
    const char* name;
    plat::RuntimePlatform platform;
    bool held;
    int requests;
    int reminders;
};

class Reminders : public ServiceGlue, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(Reminders, AskForThePermissionOnlyWhenMissingAndOnlyOnAndroid) {
    const PermissionCase& c = GetParam();
    setup.platform = c.platform;
    StartWith([](plat::Scene& s) { s.CreateObject("Services").AddComponent<notifManager>(); }, false,
              [&] {
                  if (c.held) notifications().granted.insert(notifManager::kPermission);
              });
    Step();
    EXPECT_EQ(static_cast<int>(notifications().requests.size()), c.requests);
    EXPECT_EQ(static_cast<int>(notifications().pending.size()), c.reminders);
    if (c.reminders) {
        ASSERT_EQ(notifications().channels.size(), 1u);
        const plat::NotificationChannel& channel = notifications().channels[0];
        EXPECT_EQ(channel.id, "channel_id");
        EXPECT_EQ(channel.name, "Notification Channel");
        EXPECT_EQ(channel.importance, 3);
        EXPECT_EQ(channel.description, "Reminder notifications");
        EXPECT_FALSE(channel.canBypassDnd || channel.canShowBadge || channel.enableLights || channel.enableVibration);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Reminders,
    ::testing::Values(PermissionCase{"PermissionHeld", plat::RuntimePlatform::Android, true, 0, 2},
                      PermissionCase{"PermissionMissing", plat::RuntimePlatform::Android, false, 1, 2},
                      PermissionCase{"IPhone", plat::RuntimePlatform::IPhone, false, 0, 0}),
    testkit::ParamName());
// clang-format on

TEST_F(ServiceGlue, ASecondStartHalfAnHourLaterLeavesExactlyItsTwoReminders) {
    auto glue = [](plat::Scene& s) { scenes::AddServiceGlue(s); };
    StartWith(glue);
    Step();
    std::vector<plat::ScheduledNotification> left = notifications().pending;  // the phone keeps them
    ASSERT_EQ(left.size(), 2u);

    setup.start = setup.start.AddSeconds(30 * 60);
    StartWith(glue, false, [&] {
        notifications().pending = left;
        notifications().displayed = 1;
    });
    Step();
    plat::DateTime second = clock().NowLocal();  // the frame the reminders were made in
    auto& pending = notifications().pending;
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].fireTime, second.AddSeconds(6 * 3600));
    EXPECT_EQ(pending[1].fireTime, second.AddSeconds(24 * 3600));
    EXPECT_LT(second, setup.start.AddSeconds(1));
    for (auto& n : pending) {
        EXPECT_EQ(n.channelId, "channel_id");
        EXPECT_EQ(n.title, "Vantaro is waiting");
    }
    EXPECT_EQ(pending[0].text, "come dominate your habitat");
    EXPECT_EQ(pending[1].text, "Come dominate your habitat!");
    EXPECT_EQ(notifications().displayed, 0);
}

// ---- the in-world starters ----

struct StarterCase {
    const char* name;
    bool sdkStarter;  // InitializeAdvertySDK, else advertyInit
    bool consent;
};

class InWorldStarters : public ServiceGlue, public ::testing::WithParamInterface<StarterCase> {};

TEST_P(InWorldStarters, StartWithTheConfiguredKeyRestrictedWithoutConsentAndTheMainCamera) {
    const StarterCase& c = GetParam();
    StartWith(
        [&c](plat::Scene& s) {
            auto& host = s.CreateObject("Starter");
            if (c.sdkStarter)
                host.AddComponent<InitializeAdvertySDK>();
            else
                host.AddComponent<advertyInit>();
        },
        false, [&] { AdsManager::HAS_USER_CONSENT(game()) = c.consent; });
    Step();
    ASSERT_EQ(inWorld().StartCount(), 1);
    const auto& start = inWorld().startsMade[0];
    EXPECT_FALSE(start.keyGiven);
    EXPECT_EQ(start.restricted, !c.consent);
    EXPECT_EQ(start.mode, plat::InWorldMode::Mobile);
    EXPECT_EQ(start.userData.ageSegment, plat::AgeSegment::Undisclosed);
    EXPECT_EQ(start.userData.gender, plat::Gender::Undisclosed);
    EXPECT_EQ(inWorld().camera.get(), scene().MainCamera());
    if (c.sdkStarter) {
        EXPECT_EQ(Get<InitializeAdvertySDK>("Starter").GameCamera.get(), scene().MainCamera());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InWorldStarters,
                         ::testing::Values(StarterCase{"InitConsent", false, true},
                                           StarterCase{"InitNoConsent", false, false},
                                           StarterCase{"SdkConsent", true, true},
                                           StarterCase{"SdkNoConsent", true, false}),
                         testkit::ParamName());

TEST_F(ServiceGlue, ASecondInWorldStartIsRefusedAndAGoneCameraIsIgnored) {
    StartWith([](plat::Scene& s) {
        s.CreateObject("First").AddComponent<advertyInit>();
        auto& gone = s.CreateObject("OldCamera");
        auto& second = s.CreateObject("Second");
        second.AddComponent<InitializeAdvertySDK>().GameCamera = &gone;
        second.SetActive(false);
    });
    scene().Destroy(Get("OldCamera"));
    Step();
    Get("Second").SetActive(true);
    Step();
    EXPECT_EQ(inWorld().StartCount(), 1);
    EXPECT_EQ(log().Count(plat::LogType::Warning), 2u);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "already started"));
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "the camera is gone"));
    EXPECT_EQ(inWorld().camera.get(), scene().MainCamera());
}

// ---- the rate-us button ----

struct RateCase {
    const char* name;
    plat::RuntimePlatform platform;
    plat::ReviewErrorCode requestError;
    int requests, launches;
};

class RateUs : public ServiceGlue, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateUs, ThePanelsButtonAsksTheStoreForItsReview) {
    const RateCase& c = GetParam();
    setup.platform = c.platform;
    registry = scenes::GameScenes();
    registry.Register(kTestScene, "croc", scenes::BuildCrocScene);
    sceneBuilder = scenes::BuildCrocScene;
    Start(false, [&] {
        plat::LocalStoreReviewOf(game()).requestError = c.requestError;
        plat::LocalStoreReviewOf(game()).requestDoneAtPoll = 3;
    });
    Step();
    auto* gm = scene().FindObjectOfType<GameManagerCroc>();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->rateUsPanel, Find("HUD/RateUsPanel"));
    EXPECT_FALSE(IsActive("HUD/RateUsPanel"));
    gm->rateUsPanel->SetActive(true);
    ASSERT_TRUE(ClickButton("HUD/RateUsPanel/RateUsButton"));
    Step(5);
    EXPECT_EQ(journal().Count("storeReview", "RequestReviewFlow"), c.requests);
    EXPECT_EQ(journal().Count("storeReview", "LaunchReviewFlow"), c.launches);
    auto& manager = Get<RateUsManager>("HUD/RateUsPanel");
    EXPECT_FALSE(manager._playReviewInfo.has_value());
    EXPECT_EQ(log().Count(plat::LogType::Error), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RateUs,
    ::testing::Values(RateCase{"Succeeds", plat::RuntimePlatform::Android, plat::ReviewErrorCode::NoError, 1, 1},
                      RateCase{"RequestFails", plat::RuntimePlatform::Android, plat::ReviewErrorCode::ErrorNoInternet, 1, 0},
                      RateCase{"NotAndroid", plat::RuntimePlatform::IPhone, plat::ReviewErrorCode::NoError, 0, 0}),
    testkit::ParamName());
// clang-format on

// ---- the audio logo's anchor in an animal scene ----

TEST_F(ServiceGlue, EachAnimalScenePinsTheAudioLogoToItsHud) {
    settings["adSettings"]["AOS_PlayOnApiKey"] = "audio-logo-key";
    registry = scenes::GameScenes();
    for (auto build : {scenes::BuildLionScene, scenes::BuildBearScene, scenes::BuildCrocScene}) {
        sceneBuilder = build;
        lines.clear();
        Start(true);
        StepSeconds(10);
        auto& units = plat::LocalAudioLogoAdsOf(game()).units;
        ASSERT_EQ(units.size(), 1u);
        ASSERT_EQ(units[0]->links.size(), 1u);
        EXPECT_EQ(&units[0]->links[0].rect->gameObject(), Find("HUD/PlayOnAnchor"));
        EXPECT_TRUE(units[0]->links[0].canvas);
        EXPECT_EQ(Find("HUD/PlayOnAnchor")->GetComponent<Quorvel::PlayOnAnchor>(), nullptr);
    }
}

// ---- the rewarded sample button ----

class RewardedSample : public ServiceGlue {
protected:
    void StartSample() {
        StartWith(
            [](plat::Scene& s) {
                auto& host = s.CreateObject("RewardVideoManager");
                auto& button = s.CreateObject("RewardedAdButton").AddComponent<plat::Button>();
                host.AddComponent<RewardVideoManager>().rewardedAdButton = &button;
            },
            true);
    }
};

TEST_F(RewardedSample, BecomesPressableOnceLoadedAndPays) {
    StartSample();
    Step();
    auto& button = Get<plat::Button>("RewardedAdButton");
    EXPECT_FALSE(button.interactable());
    StepUntil([&] { return AdsManager::IsRewardedReady(game()); });
    Step();
    EXPECT_TRUE(button.interactable());
    ASSERT_TRUE(ClickButton("RewardedAdButton"));
    StepSeconds(3);
    EXPECT_EQ(CountLines("Player receives reward"), 1);
}

TEST_F(RewardedSample, ItsSceneUnloadedALaterLoadTouchesNothing) {
    StartSample();
    Step();
    size_t handlers = AdsManager::OnRewardedAdLoaded(game()).Count();
    game().scenes().Register(kTestScene + 2, "empty", [](plat::Scene& s) { s.CreateObject("Main Camera"); });
    game().LoadScene(kTestScene + 2);
    Step();
    EXPECT_EQ(AdsManager::OnRewardedAdLoaded(game()).Count(), handlers - 1);
    StepSeconds(8);  // the rewarded ad is made and loads with no button left
    EXPECT_EQ(log().Count(plat::LogType::Exception), 0u);
}

}  // namespace
