// The full-screen ads: loading with retries and the switch to the main unit id, showing, paying the
// pending reward, and the interstitial interval.
#include <algorithm>
#include <cmath>

#include "tests/publisher_fixture.h"

namespace {

using Quorvel::AdsManager;
using Quorvel::AdType;
using Quorvel::AdUnitLevel;
using Kind = plat::LocalAdMediation::Kind;

class FullscreenAds : public pubtest::PublisherTest {
protected:
    FullscreenAds() { withBanner = false; }

    // The staged creation makes the interstitial at once and the rewarded ad 2 s later.
    static constexpr double kRewardedCreated = 2;

    plat::Component& MakeOwner() {
        plat::GameObject& shop = scene().CreateObject("Shop");
        plat::Component& c = shop.AddComponent<plat::Component>();
        scene().Spawn(shop);
        return c;
    }
};

// ---- load failures ----

struct RetryCase {
    const char* name;
    const char* loads;  // F: the load fails, S: it works (and the ad is then shown and closed)
    std::vector<double> delays;
};

class LoadRetries : public FullscreenAds, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(LoadRetries, AtTheBackupLevelWaitLongerAfterEachFailureInARow) {
    lastLaunchDaysAgo = 5;
    Start(false);
    std::vector<bool> outcomes;
    for (const char* c = GetParam().loads; *c; ++c) outcomes.push_back(*c == 'S');
    mediation().QueueLoads(Kind::Rewarded, outcomes);
    ads().Initialize(game());
    AdsManager::OnRewardedAdLoaded(game()).Add(plat::Owner::RunningGame(),
                                               [this] { AdsManager::ShowRewarded(game(), [] {}); });
    AdsManager::Initialize(game());
    StepSeconds(500);

    auto failures = journal().Times("mediation", "event RewardedLoadFailed");
    auto loads = journal().Times("mediation", "LoadRewarded");
    std::vector<double> delays;
    for (double f : failures) {
        auto next = std::find_if(loads.begin(), loads.end(), [f](double t) { return t > f; });
        if (next != loads.end()) delays.push_back(std::round(*next - f));
    }
    delays.resize(GetParam().delays.size());
    EXPECT_EQ(delays, GetParam().delays);
    EXPECT_EQ(CountLines("Createing Rewarded Ad"), 1);  // never replaced at this level
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LoadRetries,
                         ::testing::Values(RetryCase{"FourFailures", "FFFF", {25, 50, 75, 75}},
                                           RetryCase{"SixFailures", "FFFFFF", {25, 50, 75, 75, 75, 75}},
                                           RetryCase{"ASuccessResetsTheCount", "FFSF", {25, 50, 25}},
                                           RetryCase{"ASuccessAfterTheFirst", "FSFF", {25, 25, 50}}),
                         testkit::ParamName());
// clang-format on

struct SwitchCase {
    const char* name;
    Kind kind;
    const char* created;
    const char* disposed;
    const char* firstId;
    const char* mainId;
};

class DefaultLevelFailure : public FullscreenAds, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(DefaultLevelFailure, SwitchesOnceToTheMainIdWithoutATimerAndDropsThePendingReward) {
    const SwitchCase& c = GetParam();
    Start(false);  // first launch: the default level, on the backup ids
    mediation().QueueLoads(c.kind, {false});
    ads().Initialize(game());
    AdsManager::Initialize(game());
    StepSeconds(kRewardedCreated + 0.5);
    bool rewarded = c.kind == Kind::Rewarded;
    int paid = 0;
    if (rewarded) {
        EXPECT_FALSE(AdsManager::ShowRewarded(game(), [&paid] { ++paid; }));  // not loaded yet: stays pending
        EXPECT_TRUE(AdsManager::RewardedAd(game())->HasPendingReward());
    }

    StepSeconds(10);  // the failing load answers inside its own handler's event, which replaces the object
    std::string call = rewarded ? "LoadRewarded" : "LoadInterstitial";
    auto ids = journal().Details("mediation", call);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), c.firstId);
    EXPECT_EQ(ids.back(), c.mainId);
    EXPECT_EQ(CountLines(c.created), 2);
    EXPECT_EQ(CountLines(c.disposed), 1);
    AdUnitLevel level = rewarded ? ads().rewardedAdUnitLevel : ads().interstitialAdUnitLevel;
    AdUnitLevel other = rewarded ? ads().interstitialAdUnitLevel : ads().rewardedAdUnitLevel;
    EXPECT_EQ(level, AdUnitLevel::Backup);
    EXPECT_EQ(other, AdUnitLevel::Default);
    EXPECT_TRUE(mediation().IsLoaded(c.kind, c.mainId));

    // No retry is pending: nothing loads again.
    size_t loadsSoFar = ids.size();
    StepSeconds(200);
    EXPECT_EQ(journal().Details("mediation", call).size(), loadsSoFar);

    // The replaced rewarded ad took its pending reward with it; each event has its handlers once.
    mediation().OnRewardedReceivedReward.Raise("rv-main", {}, {});
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(store().GetInt("interTimer"), rewarded ? 1 : 0);
    EXPECT_EQ(mediation().OnRewardedLoaded.Count(), 2u);  // the ad and the manager's loaded forwarder
    EXPECT_EQ(mediation().OnInterstitialHidden.Count(), 2u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultLevelFailure,
    ::testing::Values(SwitchCase{"Rewarded", Kind::Rewarded, "Createing Rewarded Ad", "Disposing Rewarded Ad", "rv-backup", "rv-main"},
                      SwitchCase{"Interstitial", Kind::Interstitial, "Createing Interstitial Ad", "Disposing Interstitial Ad",
                                 "is-backup", "is-main"}),
    testkit::ParamName());
// clang-format on

TEST_F(FullscreenAds, ARetryDoesNotRunAfterItsAdIsDisposed) {
    lastLaunchDaysAgo = 5;
    Start(false);
    mediation().QueueLoads(Kind::Rewarded, {false});
    ads().Initialize(game());
    AdsManager::Initialize(game(), AdType::Rewarded);
    StepSeconds(kRewardedCreated + 2);  // failed; a retry is due 25 s after the failure
    ASSERT_EQ(journal().Count("mediation", "event RewardedLoadFailed"), 1);
    AdsManager::DisableRewarded(game());
    StepSeconds(60);
    EXPECT_EQ(journal().Count("mediation", "LoadRewarded"), 1);
    EXPECT_EQ(AdsManager::RewardedAd(game()), nullptr);
}

// ---- rewards ----

struct RewardCase {
    const char* name;
    bool shown;       // the game asked for a rewarded ad (so a reward is pending)
    bool leaveScene;  // the owner's scene is unloaded before the ad pays
    int extraEvents;  // reward events the service sends after the ad closed
    int expectedRuns;
};

class RewardEvents : public FullscreenAds, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardEvents, PayThePendingRewardOnceAndOnlyWhileItsOwnerLives) {
    const RewardCase& c = GetParam();
    StartAdsManager();
    game().scenes().Register(kTestScene + 1, "elsewhere", [](plat::Scene&) {});
    StepSeconds(kRewardedCreated + 1.5);
    ASSERT_TRUE(AdsManager::IsRewardedReady(game()));
    int runs = 0;
    if (c.shown) {
        plat::Component& owner = MakeOwner();
        EXPECT_TRUE(AdsManager::ShowRewarded(owner, [&runs] { ++runs; }));
        EXPECT_EQ(store().GetInt("interTimer"), 1);
    }
    if (c.leaveScene) game().LoadScene(kTestScene + 1);
    StepSeconds(3);  // displayed, then the reward and the close a second later
    for (int i = 0; i < c.extraEvents; ++i) mediation().OnRewardedReceivedReward.Raise("rv-backup", {}, {});
    EXPECT_EQ(runs, c.expectedRuns);
    EXPECT_FALSE(AdsManager::RewardedAd(game())->HasPendingReward());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RewardEvents,
                         ::testing::Values(RewardCase{"OneEvent", true, false, 0, 1},
                                           RewardCase{"ASecondEventPaysNothing", true, false, 1, 1},
                                           RewardCase{"NoPendingReward", false, false, 2, 0},
                                           RewardCase{"OwnerSceneUnloaded", true, true, 0, 0}),
                         testkit::ParamName());
// clang-format on

TEST_F(FullscreenAds, ADisplayFailureKeepsThePendingReward) {
    StartAdsManager();
    int before = 0, after = 0, paid = 0;
    AdsManager::OnBeforeInterstitial(game()).Add(plat::Owner::RunningGame(),
                                                 [&before] { ++before; });  // one event for both kinds
    AdsManager::OnAfterInterstitial(game()).Add(plat::Owner::RunningGame(), [&after] { ++after; });
    mediation().QueueShows(Kind::Rewarded, {{.displayFails = true}});
    StepSeconds(kRewardedCreated + 1.5);
    EXPECT_TRUE(AdsManager::ShowRewarded(game(), [&paid] { ++paid; }));
    StepSeconds(0.1);
    EXPECT_EQ(journal().Count("mediation", "event RewardedDisplayFailed"), 1);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(AdsManager::RewardedAd(game())->HasPendingReward());
    EXPECT_EQ(journal().Count("mediation", "LoadRewarded"), 2);  // loading again at once

    StepSeconds(1.5);
    mediation().OnRewardedReceivedReward.Raise("rv-backup", {}, {});
    EXPECT_EQ(paid, 1);
}

TEST_F(FullscreenAds, ShowingWithoutALoadedAdLoadsAndReportsFalse) {
    StartAdsManager();
    EXPECT_FALSE(AdsManager::ShowInterstitial(game()));
    EXPECT_EQ(CountLines("Interstitial ad is not loaded yet"), 1);
    StepSeconds(1.5);
    EXPECT_TRUE(AdsManager::IsInterstitialReady(game()));
    EXPECT_TRUE(AdsManager::ShowInterstitial(game()));
    EXPECT_EQ(CountLines("Show Interstitial"), 1);
    StepSeconds(1.5);  // closed: loading the next one
    EXPECT_EQ(journal().Count("mediation", "event InterstitialHidden"), 1);
    // The first load, the one asked by the early show (while the first was under way), the next one.
    EXPECT_EQ(journal().Count("mediation", "LoadInterstitial"), 3);
}

// ---- the interstitial interval ----

struct IntervalCase {
    const char* name;
    bool resetTimerOnRewarded;
    int event;  // 0 an interstitial closed, 1 a rewarded ad closed, 2 a rewarded ad paid
    bool restarts;
};

class IntervalRestart : public FullscreenAds, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalRestart, FollowsClosedInterstitialsAndRewardedAdsWhenAsked) {
    settings["adSettings"]["resetTimerOnRewarded"] = GetParam().resetTimerOnRewarded;
    StartAdsManager();
    StepSeconds(10);
    EXPECT_NEAR(AdsManager::GetTimeUntilNextInterstitial(game()), 30 - now(), 1e-4);
    double at = now();
    switch (GetParam().event) {
        case 0: mediation().OnInterstitialHidden.Raise("is-backup", {}); break;
        case 1: mediation().OnRewardedHidden.Raise("rv-backup", {}); break;
        default: mediation().OnRewardedReceivedReward.Raise("rv-backup", {}, {}); break;
    }
    StepSeconds(5);
    double expected = (GetParam().restarts ? at : 0) + 30 - now();
    EXPECT_NEAR(AdsManager::GetTimeUntilNextInterstitial(game()), expected, 1e-4);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, IntervalRestart,
                         ::testing::Values(IntervalCase{"InterstitialClosed", true, 0, true},
                                           IntervalCase{"RewardedClosed", true, 1, true},
                                           IntervalCase{"RewardedPaid", true, 2, true},
                                           IntervalCase{"InterstitialClosedWithoutRewardedReset", false, 0, true},
                                           IntervalCase{"RewardedClosedWithoutReset", false, 1, false},
                                           IntervalCase{"RewardedPaidWithoutReset", false, 2, false}),
                         testkit::ParamName());
// clang-format on

// ---- header bidding ----

class HeaderBiddingLoad : public FullscreenAds, public ::testing::WithParamInterface<bool> {};

TEST_P(HeaderBiddingLoad, PassesTheBidOrItsErrorToTheFirstLoad) {
    settings["adSettings"]["AOS_APS_AppID"] = "aps-app";
    settings["adSettings"]["AOS_APS_IS_SlotID"] = "aps-is-slot";
    bool bid = GetParam();
    Start(false, [&] { plat::LocalHeaderBiddingOf(game()).bids = {bid}; });
    ads().Initialize(game());
    AdsManager::Initialize(game(), AdType::Interstitial);
    EXPECT_EQ(CountLines("Initializing APS"), 1);
    EXPECT_EQ(CountLines("Loading APS Interstitial"), 1);
    EXPECT_EQ(journal().Details("headerBidding", "RequestVideo"), std::vector<std::string>{"320x480 aps-is-slot"});
    EXPECT_EQ(journal().Count("mediation", "LoadInterstitial"), 0);  // waits for the bid
    Step();
    const char* key = bid ? plat::AdMediation::kBidResponseKey : plat::AdMediation::kBidErrorKey;
    EXPECT_EQ(mediation().localExtras.count(std::string("is-backup/") + key), 1u);
    EXPECT_EQ(journal().Count("mediation", "LoadInterstitial"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderBiddingLoad, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Bid" : "NoBid"); });

}  // namespace
