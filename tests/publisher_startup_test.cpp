// The publisher layer's start-up from the load hooks: consent, the outside services in order, the ads
// once mediation is ready, revenue to attribution, and the count of closed interstitials.
#include "tests/publisher_fixture.h"

namespace {

using Quorvel::AdsManager;
using Quorvel::Ambrel;
using Kind = plat::LocalAdMediation::Kind;

// Runs the real load hooks and reads the result from one journal that holds both service calls and
// log lines, so that a position in it can order a log line against a service call.
class Startup : public pubtest::PublisherTest {
protected:
    // Starts with the hooks; log lines go into the service journal too, to show the order across both.
    void StartWithHooks(const std::function<void()>& script = {}) {
        Start(true, [&] {
            // Subscribed in the start script, ahead of the hooks, so that their first lines are
            // caught too.
            game().log().Subscribe(plat::Owner::RunningGame(),
                                   [this](const plat::LogLine& l) { journal().Note("log", l.text); });
            // The test's own script also runs before the hooks, so a service told to fail or to
            // hold back is set up by the time start-up reaches it.
            if (script) script();
        });
    }
    // Finds the first entry whose service matches exactly and whose call and detail contain the
    // given parts; an empty detail part matches any entry. The result is -1 when there is none,
    // which would pass as "earlier" in a plain less-than check, so callers must rule it out.
    int JournalIndex(const std::string& service, const std::string& call, const std::string& detailPart = {}) {
        auto& entries = journal().entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].service == service && entries[i].call.find(call) != std::string::npos &&
                entries[i].detail.find(detailPart) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
    // A log line is journaled with its text in the call field, so the fragment is looked for
    // there.
    int LogIndex(const std::string& fragment) { return JournalIndex("log", fragment); }
    void RaiseRevenue(char kind) {
        auto& m = mediation();
        if (kind == 'R') m.OnRewardedRevenuePaid.Raise("rv-backup", {"rv-backup", "REWARDED", "net-r", "shop", 0.02});
        if (kind == 'I') m.OnInterstitialRevenuePaid.Raise("is-backup", {"is-backup", "INTER", "net-i", "", 0.01});
        if (kind == 'B') m.OnBannerRevenuePaid.Raise("bn-backup", {"bn-backup", "BANNER", "net-b", "", 0.001});
    }
};

// The whole block is a single log entry, so it has to match to the character, line breaks
// included. The level comes from the fixture's record.
constexpr const char* kBanner =
    "\n================== Ambrel 3.0.24 ==================\n    Log Level: Info\n    Test Mode: False\n    Retention: "
    "0\n"
    "========================================================";

// Mediation is held back so that start-up can be watched in two halves: what happens before the
// ready signal, and what only that signal sets off.
TEST_F(Startup, RunsConsentThenSocialAttributionAndMediationAndMakesAdsOnlyWhenMediationIsReady) {
    // Leaves the interstitial first in the sequence of ads, so its creation falls in the frame in
    // which mediation becomes ready.
    withBanner = false;
    StartWithHooks([&] { mediation().readyOnInitialize = false; });
    int ranAtEnd = 0;
    // Added after the hooks have run but before initialization is complete, so it still has to be
    // called.
    Ambrel::onAmbrelInitialized(game()).push_back([&ranAtEnd] { ++ranAtEnd; });

    // The module hooks come first, then the first-scene hook.
    int tracker = LogIndex("[AMBREL][INFO] Initialize Event Tracker");
    int offsets = JournalIndex("androidRuntime", "CallStatic", "(5)");
    int fix = LogIndex("[FIX] Setting HyBid skip offset set to 5s");
    int banner = LogIndex(kBanner);
    int consent = LogIndex("[AMBREL][INFO] Consent status: True");
    int social = JournalIndex("social", "Init");
    int attribution = JournalIndex("attribution", "Start");
    int mediationStart = JournalIndex("mediation", "InitializeSdk");
    // Rules out -1 for the first index. The strict chain below then proves the others were found
    // too, since each must be larger than the one before.
    EXPECT_GE(tracker, 0);
    EXPECT_LT(tracker, offsets);
    EXPECT_LT(offsets, fix);
    EXPECT_LT(fix, banner);
    EXPECT_LT(banner, consent);
    EXPECT_LT(consent, social);
    EXPECT_LT(social, attribution);
    EXPECT_LT(attribution, mediationStart);
    EXPECT_EQ(journal().Count("androidRuntime", "CallStatic"), 3);  // two skip offsets, the data-processing options
    EXPECT_GE(JournalIndex("androidRuntime", "CallStatic", "[0 texts]"), 0);

    // Consent as the tracking answer gave it.
    EXPECT_TRUE(mediation().hasUserConsent);
    EXPECT_FALSE(mediation().doNotSell);
    EXPECT_EQ(AdsManager::US_PRIVACY_STRING(game()), "1---");
    EXPECT_TRUE(AdsManager::HAS_USER_CONSENT(game()));

    // The attribution component lives on a kept object of its own.
    plat::GameObject* host = scene().Find("Attribution");
    ASSERT_NE(host, nullptr);
    EXPECT_NE(host->GetComponent<plat::AttributionComponent>(), nullptr);
    EXPECT_TRUE(host->kept());

    // Waiting alone must not start the ads: there is no time limit after which they go ahead
    // without mediation.
    StepSeconds(10);
    EXPECT_FALSE(Ambrel::isInitialized(game()));
    EXPECT_EQ(AdsManager::InterstitialAd(game()), nullptr);
    // The spelling follows the logged text. Corrected here alone, the check would match nothing
    // and pass for the wrong reason.
    EXPECT_EQ(CountLines("Createing"), 0);
    EXPECT_EQ(ranAtEnd, 0);

    mediation().SignalSdkReady();
    Step();
    double ready = now();
    EXPECT_TRUE(Ambrel::isInitialized(game()));
    EXPECT_EQ(ranAtEnd, 1);
    // The list is emptied once its callbacks have run, so none of them can run twice.
    EXPECT_TRUE(Ambrel::onAmbrelInitialized(game()).empty());
    EXPECT_EQ(TimeOf("Createing Interstitial Ad"), ready);
    StepSeconds(3);
    // The rewarded ad follows the interstitial after a pause of 2 s. The time is a sum of frame
    // steps, hence the tolerance.
    EXPECT_NEAR(TimeOf("Createing Rewarded Ad"), ready + 2, 1e-9);
    EXPECT_NE(AdsManager::RewardedAd(game()), nullptr);
}

struct ConsentCase {
    const char* name;
    // The answers the tracking service gives, in order; two entries mean that the reply arrives
    // twice.
    std::vector<bool> answers;
    bool consent;
};

class StartupConsent : public Startup, public ::testing::WithParamInterface<ConsentCase> {};

// A repeated answer must not start the services again, so each count below is 1 even for
// AnsweredTwice. The do-not-sell flag is the opposite of the consent, while the US privacy string
// is the same for both answers.
TEST_P(StartupConsent, PassesTheTrackingAnswerOnAndStartsOnce) {
    StartWithHooks([&] { plat::LocalTrackingOf(game()).answers = GetParam().answers; });
    bool consent = GetParam().consent;
    EXPECT_EQ(mediation().hasUserConsent, consent);
    EXPECT_EQ(mediation().doNotSell, !consent);
    EXPECT_EQ(AdsManager::HAS_USER_CONSENT(game()), consent);
    EXPECT_EQ(AdsManager::US_PRIVACY_STRING(game()), "1---");
    EXPECT_EQ(CountLines(std::string("Consent status: ") + (consent ? "True" : "False")), 1);
    EXPECT_EQ(CountLines("Consent status"), 1);

    // Gives a second start, if there were one, time to show itself in the counts.
    StepSeconds(5);
    EXPECT_EQ(journal().Count("social", "Init"), 1);
    EXPECT_EQ(journal().Count("attribution", "Start"), 1);
    EXPECT_EQ(journal().Count("mediation", "InitializeSdk"), 1);
    // A start that ran twice would leave two handlers here and create the ads twice.
    EXPECT_EQ(mediation().OnSdkInitialized.Count(), 1u);
    EXPECT_EQ(CountLines("Createing Interstitial Ad"), 1);
    EXPECT_EQ(scene().FindObjectsOfType<plat::AttributionComponent>().size(), 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StartupConsent,
                         ::testing::Values(ConsentCase{"Allowed", {true}, true},
                                           ConsentCase{"Refused", {false}, false},
                                           ConsentCase{"AnsweredTwice", {true, true}, true}),
                         testkit::ParamName());
// clang-format on

// ---- revenue ----

struct RevenueCase {
    const char* name;
    const char* revenues;  // R rewarded, I interstitial, B banner
    // The expected events in the order sent, over all kinds together.
    std::vector<std::string> events;
};

class RevenueForwarding : public Startup, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(RevenueForwarding, ReportsEveryRevenueAndMarksTheFifthAndTenthOfAKind) {
    StartWithHooks();
    // Initialization completes in the frame after the hooks, not within them.
    Step();
    ASSERT_TRUE(Ambrel::isInitialized(game()));
    auto& attribution = plat::LocalAttributionOf(game());
    std::string revenues = GetParam().revenues;
    for (char k : revenues) RaiseRevenue(k);
    EXPECT_EQ(attribution.events, GetParam().events);
    // Every revenue is reported, banners included, whether or not it also caused an event.
    ASSERT_EQ(attribution.revenues.size(), revenues.size());
    const plat::AdRevenueReport& first = attribution.revenues.front();
    EXPECT_EQ(first.source, "local-mediation");
    EXPECT_EQ(first.currency, "USD");
    if (revenues[0] == 'R') {
        EXPECT_EQ(first.revenue, 0.02);
        EXPECT_EQ(first.adUnit, "rv-backup");
        EXPECT_EQ(first.network, "net-r");
        EXPECT_EQ(first.placement, "shop");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RevenueForwarding,
    ::testing::Values(RevenueCase{"ElevenRewarded", "RRRRRRRRRRR", {"RV_5", "RV_10"}},
                      RevenueCase{"TenInterstitials", "IIIIIIIIII", {"IS_5", "IS_10"}},
                      RevenueCase{"KindsCountApart", "RIRIRIRIRI", {"RV_5", "IS_5"}},
                      RevenueCase{"BannersSendNoEvent", "BBBBBBBBBBBB", {}},
                      RevenueCase{"BannersBetween", "RRRRBBBBBR", {"RV_5"}}),
    testkit::ParamName());
// clang-format on

TEST_F(Startup, EachRunCountsItsRevenuesAfresh) {
    // Four revenues here and one after the restart make five, so a counter that outlived the run
    // would send RV_5 in the second one.
    StartWithHooks();
    Step();
    for (int i = 0; i < 4; ++i) RaiseRevenue('R');
    Restart();
    lines.clear();
    // The new game has neither the record nor the hooks, so both are put in by hand, and before
    // Play, because the hooks run as the game starts.
    game().Get<plat::Resources>().AddJson("AmbrelSettings", settings.dump());
    Quorvel::InstallLoadHooks(game());
    Play([](plat::Scene&) {});
    EXPECT_FALSE(Ambrel::isInitialized(game()));
    Step();
    EXPECT_TRUE(Ambrel::isInitialized(game()));
    RaiseRevenue('R');
    EXPECT_TRUE(plat::LocalAttributionOf(game()).events.empty());
    EXPECT_EQ(plat::LocalAttributionOf(game()).revenues.size(), 1u);
}

// ---- closed interstitials ----

TEST_F(Startup, EverySecondClosedInterstitialAsksForTheAudioLogoAd) {
    // The stored adcount goes 1, 0, 1, 0, and the logo is asked for when it returns to 0, after
    // the second and fourth close. No audio-logo key is set, so each request ends in the warning
    // that is counted here.
    StartWithHooks();
    const std::vector<int> expectedCount{1, 0, 1, 0};
    const std::vector<int> expectedAsks{0, 1, 1, 2};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(StepUntil([this] { return AdsManager::IsInterstitialReady(game()); }, 600));
        ASSERT_TRUE(AdsManager::ShowInterstitial(game()));
        // Long enough for the shown ad to close, since it is the close that moves the count.
        StepSeconds(1.5);
        EXPECT_EQ(store().GetInt("adcount"), expectedCount[i]) << "after interstitial " << i + 1;
        EXPECT_EQ(CountLines("ShowPlayOn is called but PlayOn is not created or has been destroyed"), expectedAsks[i]);
    }
    // One revenue per shown interstitial; the refused logo requests add none.
    EXPECT_EQ(plat::LocalAttributionOf(game()).revenues.size(), 4u);
}

// ---- secrets and failures ----

TEST_F(Startup, ServiceKeysReachTheServicesButNeverTheLog) {
    StartWithHooks();
    StepSeconds(5);
    // These shows are made for the lines and service calls they leave behind, so their results are
    // not checked.
    AdsManager::ShowRewarded(game(), [] {});
    AdsManager::ShowInterstitial(game());
    StepSeconds(5);
    EXPECT_EQ(mediation().sdkKey, pubtest::kSdkKey);
    EXPECT_EQ(plat::LocalAttributionOf(game()).apiKey, pubtest::kAttributionKey);
    EXPECT_EQ(plat::LocalAttributionOf(game()).secret, pubtest::kAttributionSecret);
    // Makes sure there is something to search; with an empty log the loops below would pass
    // without checking anything.
    ASSERT_GT(lines.size(), 10u);
    for (const char* secret : {pubtest::kSdkKey, pubtest::kAttributionKey, pubtest::kAttributionSecret}) {
        for (auto& l : lines) EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
        for (auto& e : journal().entries()) EXPECT_EQ(e.detail.find(secret), std::string::npos) << e.call;
    }
}

// Initialization completes even though there is nothing to configure the ads with: mediation is
// started, no interstitial is created, and both show calls return false.
TEST_F(Startup, WithoutASettingsRecordItLogsTheLookupErrorAndGoesOn) {
    withSettings = false;
    StartWithHooks();
    EXPECT_TRUE(log().Contains(plat::LogType::Error, "Found 0 or multiple AmbrelSettingss in Resources folder."));
    EXPECT_TRUE(log().Contains("Log Level: Warning"));
    StepSeconds(5);
    EXPECT_TRUE(Ambrel::isInitialized(game()));
    EXPECT_EQ(mediation().sdkKey, "");
    EXPECT_EQ(AdsManager::InterstitialAd(game()), nullptr);
    EXPECT_FALSE(AdsManager::ShowInterstitial(game()));
    EXPECT_FALSE(AdsManager::ShowRewarded(game(), [] {}));
}

TEST_F(Startup, FailingNativeCallsAreLoggedAndStartUpGoesOn) {
    StartWithHooks([&] {
        plat::LocalAndroidRuntimeOf(game()).missingClasses = {"net.pubnative.lite.sdk.HyBid",
                                                              "com.audiencenetwork.ads.AdSettings"};
    });
    EXPECT_TRUE(log().Contains(plat::LogType::Exception, "ClassNotFoundException: net.pubnative.lite.sdk.HyBid"));
    // This line is logged after the offsets are set, so a failure in the first one must suppress
    // it.
    EXPECT_FALSE(log().Contains("[FIX]"));
    EXPECT_EQ(journal().Count("androidRuntime", "CallStatic"), 2);  // the first offset failed; the second was not tried
    EXPECT_TRUE(log().Contains(
        "SetDataProcessingOptions: java.lang.ClassNotFoundException: com.audiencenetwork.ads.AdSettings"));
    // Neither failure may keep mediation from starting, which comes after both calls.
    EXPECT_EQ(journal().Count("mediation", "InitializeSdk"), 1);
}

struct SocialCase {
    const char* name;
    bool throws;
    bool works;
    // Null means that the activation is expected instead of a warning.
    const char* warning;
};

class SocialStart : public Startup, public ::testing::WithParamInterface<SocialCase> {};

// In the Throws case the service is set to work, yet no activation follows, because the exception
// comes first. In all three cases attribution still starts and initialization completes.
TEST_P(SocialStart, ReportsTheAppActivationOrWarnsAndStartUpGoesOn) {
    StartWithHooks([&] {
        plat::LocalSocialOf(game()).throwOnInit = GetParam().throws;
        plat::LocalSocialOf(game()).startWorks = GetParam().works;
    });
    Step();
    EXPECT_EQ(journal().Count("social", "ActivateApp"), GetParam().warning ? 0 : 1);
    if (GetParam().warning) {
        EXPECT_TRUE(log().Contains(plat::LogType::Warning, GetParam().warning));
    }
    // Compares both ways: the exception is logged if the service throws, and is absent if it does
    // not.
    EXPECT_EQ(GetParam().throws, log().Contains(plat::LogType::Exception, "the social service is not available"));
    EXPECT_EQ(journal().Count("attribution", "Start"), 1);
    EXPECT_TRUE(Ambrel::isInitialized(game()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SocialStart,
                         ::testing::Values(SocialCase{"Works", false, true, nullptr},
                                           SocialCase{"Fails", false, false, "Failed to initialize the social service"},
                                           SocialCase{"Throws", true, true, "The social service failed to initialize"}),
                         testkit::ParamName());
// clang-format on

TEST_F(Startup, WithoutInitializeOnLoadTheAdsWaitForACaller) {
    // With no banner ahead of it the interstitial is created within Initialize itself, so the last
    // check needs no frame in between.
    withBanner = false;
    settings["adSettings"]["initializeOnLoad"] = false;
    StartWithHooks();
    StepSeconds(5);
    // The manager is prepared on load even so; only the creation of the ads waits for the call.
    EXPECT_EQ(CountLines("Preparing Ads Manager"), 1);
    EXPECT_EQ(AdsManager::InterstitialAd(game()), nullptr);
    AdsManager::Initialize(game());
    EXPECT_NE(AdsManager::InterstitialAd(game()), nullptr);
}

// ---- the shipped settings with the default stand-ins ----

TEST_F(Startup, TheShippedSettingsGiveWorkingRewardedAndInterstitialAds) {
    withSettings = false;
    StartWithHooks(
        [&] { game().Get<plat::Resources>().AddFolder(std::string(VANTARO_SOURCE_DIR) + "/app/resources"); });
    // Both ads are created and loaded one after the other, so the test waits for the two together.
    ASSERT_TRUE(
        StepUntil([this] { return AdsManager::IsRewardedReady(game()) && AdsManager::IsInterstitialReady(game()); },
                  600));
    // ShowRewarded also accepts a component as its owner, unlike the other calls here, which pass
    // the game.
    plat::GameObject& shop = scene().CreateObject("Shop");
    plat::Component& owner = shop.AddComponent<plat::Component>();
    scene().Spawn(shop);
    int paid = 0;
    EXPECT_TRUE(AdsManager::ShowRewarded(owner, [&paid] { ++paid; }));
    StepSeconds(2);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(AdsManager::ShowInterstitial(game()));
    StepSeconds(2);
    // The rewarded ad shown before did not move this count; only the closed interstitial did.
    EXPECT_EQ(store().GetInt("adcount"), 1);
    // Covers the whole run from the start. Warnings are allowed, errors are not.
    for (auto& l : lines) EXPECT_NE(l.type, plat::LogType::Error) << l.text;
}

}  // namespace
