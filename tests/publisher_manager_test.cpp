// AdsManager: the staged creation of the ad types, the rewarded and interstitial facade the game calls,
// and disabling and re-creating types.
#include "tests/publisher_fixture.h"

namespace {

using Quorvel::AdsManager;
using Quorvel::AdType;
using Quorvel::AdUnitLevel;

class AdsManagerTest : public pubtest::PublisherTest {
protected:
    // The fixture makes the real ad objects; without the banner's maker no banner is made.
    void WithoutBanner() { AdsManager::SurfaceMakers(game()).banner = nullptr; }
    // Gives the seconds from start to the first line holding the text, or -1 when no such line was
    // written. Frame times add up with floating-point error, so the result is rounded to
    // milliseconds; a value like 2.0000001 becomes 2 and can be compared exactly with the table.
    double Since(double start, const std::string& line) const {
        double t = TimeOf(line);
        return t < 0 ? -1 : std::round((t - start) * 1000) / 1000;
    }
};

// ---- the staged creation ----

struct StagedCase {
    const char* name;
    int order;
    bool banner;                                                 // the banner's maker is installed
    // Holds the short kind code used inside the settings keys, such as RV or IS, not the id
    // itself.
    const char* emptyId;                                         // a unit id left empty, or nullptr
    double bannerAt, interstitialAt, rewardedAt, initializedAt;  // -1: never
};

class StagedCreation : public AdsManagerTest, public ::testing::WithParamInterface<StagedCase> {};

// Each type that is really made costs a two-second pause, and a skipped one costs nothing. With
// order 84 and all three types the creations fall at 0, 2 and 4 and the event at 6; with the
// rewarded id empty the banner falls at 0, the interstitial at 2 and the event already at 4.
TEST_P(StagedCreation, CreatesTheTypesInOrderWithAPauseAfterEachMadeOne) {
    const StagedCase& c = GetParam();
    settings["adSettings"]["adInitializationOrder"] = c.order;
    // Both the main and the backup id are cleared, so the type has no id to use whichever unit
    // level is active. For RV these are AOS_RV_AdUnitID and AOS_RV_Backup_AdUnitID.
    if (c.emptyId) {
        settings["adSettings"][std::string("AOS_") + c.emptyId + "_AdUnitID"] = "";
        settings["adSettings"][std::string("AOS_") + c.emptyId + "_Backup_AdUnitID"] = "";
    }
    Start(false);
    // Must come after the start, which installs the makers and would put the banner's maker back.
    if (!c.banner) WithoutBanner();
    double initializedAt = -1;
    int raised = 0;
    // Subscribed before the creation starts, so the handler is in place whenever the event is
    // raised. The counter shows a repeated event that the time alone would hide.
    AdsManager::OnInitialized(game()).Add(plat::Owner::RunningGame(), [&] {
        initializedAt = now();
        ++raised;
    });
    double start = now();
    ads().Initialize(game());
    AdsManager::Initialize(game());
    // Well past the longest row, which ends at 6 seconds, so a late or second event would still be
    // counted.
    StepSeconds(20);

    EXPECT_EQ(Since(start, "Createing Banner Ad"), c.bannerAt);
    EXPECT_EQ(Since(start, "Createing Interstitial Ad"), c.interstitialAt);
    EXPECT_EQ(Since(start, "Createing Rewarded Ad"), c.rewardedAt);
    EXPECT_EQ(std::round((initializedAt - start) * 1000) / 1000, c.initializedAt);
    EXPECT_EQ(raised, 1);

    // A second run goes through the creators again: each warns, none waits, and the event stays cleared.
    AdsManager::PrepareManager(game());
    // One second is shorter than a single pause, so the interstitial's warning can be seen in time
    // for every order only if the existing types do not wait.
    StepSeconds(1);
    EXPECT_EQ(raised, 1);
    // A type skipped for its empty id has no object to warn about, so its row expects no warning
    // even on the second run.
    EXPECT_EQ(CountLines("Interstitial is already initialized!!"), c.interstitialAt >= 0 ? 1 : 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, StagedCreation,
    ::testing::Values(StagedCase{"DefaultOrderWithoutBanner", 84, false, nullptr, -1, 0, 2, 4},
                      StagedCase{"Banner_Inter_Reward", 84, true, nullptr, 0, 2, 4, 6},
                      StagedCase{"Banner_Reward_Inter", 98, true, nullptr, 0, 4, 2, 6},
                      StagedCase{"Inter_Banner_Reward", 140, true, nullptr, 2, 0, 4, 6},
                      StagedCase{"Inter_Reward_Banner", 161, true, nullptr, 4, 0, 2, 6},
                      StagedCase{"Reward_Banner_Inter", 266, true, nullptr, 2, 4, 0, 6},
                      StagedCase{"Reward_Inter_Banner", 273, true, nullptr, 4, 2, 0, 6},
                      StagedCase{"RewardedIdEmpty", 84, true, "RV", 0, 2, -1, 4},
                      StagedCase{"InterstitialIdEmpty", 273, true, "IS", 2, -1, 0, 4}),
    testkit::ParamName());
// clang-format on

TEST_F(AdsManagerTest, AStagedCreationWithoutSettingsCompletesThroughPrepareManager) {
    // The record is held back at first, so the creation runs without ids and makes no
    // interstitial.
    withSettings = false;
    Start(false);
    AdsManager::Initialize(game());
    StepSeconds(5);
    EXPECT_EQ(AdsManager::InterstitialAd(game()), nullptr);
    EXPECT_TRUE(log().Contains(plat::LogType::Error, "Found 0 or multiple AmbrelSettingss"));

    game().Get<plat::Resources>().AddJson("AmbrelSettings", settings.dump());
    ads().Initialize(game());
    // The creation is run again through PrepareManager because a second Initialize call is
    // refused. Three types start at 0, 2 and 4 seconds at the latest, so the five seconds that
    // follow are enough for the last one.
    AdsManager::PrepareManager(game());
    StepSeconds(5);
    EXPECT_NE(AdsManager::InterstitialAd(game()), nullptr);
    EXPECT_NE(AdsManager::RewardedAd(game()), nullptr);
}

// The second call asks for more types than the first. The single skip line and the missing
// rewarded ad show that the wider request neither widened the active types nor started another
// creation.
TEST_F(AdsManagerTest, ASecondInitializeIsRefusedAndTheFirstTypesStay) {
    Start(false);
    ads().Initialize(game());
    AdsManager::Initialize(game(), AdType::Interstitial);
    AdsManager::Initialize(game(), AdType::All);
    StepSeconds(10);
    EXPECT_TRUE(
        log().Contains(plat::LogType::Warning, "[AMBREL][WARN] AdsManager is already initializing or initialized!"));
    EXPECT_EQ(CountLines("Initializing AdsManager.."), 1);
    EXPECT_NE(AdsManager::InterstitialAd(game()), nullptr);
    EXPECT_EQ(AdsManager::RewardedAd(game()), nullptr);
    EXPECT_EQ(CountLines("Skipping rewarded initialization"), 1);
    EXPECT_EQ(AdsManager::ActiveAdTypes(game()), AdType::Interstitial);
}

// ---- ShowRewarded ----

struct ShowCase {
    const char* name;
    AdType types;
    // Without a banner the interstitial is made at 0 and the rewarded ad at 2. At 2.5 its load is
    // still running and at 3.5 it has finished, which is what separates the NotLoaded and Loaded
    // rows.
    double at;  // seconds after the staged creation began
    bool reward;
    bool result;
    bool interTimer;
    bool pending;
    int newLoads;
};

class ShowRewardedCases : public AdsManagerTest, public ::testing::WithParamInterface<ShowCase> {};

// A call with a reward on an existing ad stores the reward and sets interTimer to 1 even when
// nothing is loaded and the result is false; that case also asks for one more load. A missing ad
// or a missing reward leaves the store and the pending reward untouched.
TEST_P(ShowRewardedCases, ShowsStoresTheRewardAndSkipsTheNextCountdown) {
    const ShowCase& c = GetParam();
    withBanner = false;
    StartAdsManager(c.types);
    StepSeconds(c.at);
    // Creating the ad may already have asked for a load, so the count is taken here and only the
    // difference made by the show call is compared.
    int loadsBefore = journal().Count("mediation", "LoadRewarded");
    // Stays an empty function in the NoReward row, which is how a caller passes no reward.
    std::function<void()> reward;
    if (c.reward) reward = [] {};
    EXPECT_EQ(AdsManager::ShowRewarded(game(), reward), c.result);
    EXPECT_EQ(store().HasKey("interTimer"), c.interTimer);
    if (c.interTimer) {
        EXPECT_EQ(store().GetInt("interTimer"), 1);
    }
    Quorvel::Rewarded* rewarded = AdsManager::RewardedAd(game());
    // The pointer is null when the rewarded type was not requested, and the check then counts as
    // no pending reward.
    EXPECT_EQ(rewarded && rewarded->HasPendingReward(), c.pending);
    EXPECT_EQ(journal().Count("mediation", "LoadRewarded") - loadsBefore, c.newLoads);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ShowRewardedCases,
                         ::testing::Values(ShowCase{"NoRewardedAd", AdType::Interstitial, 5, true, false, false, false, 0},
                                           ShowCase{"NoReward", AdType::All, 5, false, false, false, false, 0},
                                           ShowCase{"NotLoaded", AdType::All, 2.5, true, false, true, true, 1},
                                           ShowCase{"Loaded", AdType::All, 3.5, true, true, true, true, 0}),
                         testkit::ParamName());
// clang-format on

TEST_F(AdsManagerTest, MissingObjectsAnswerWithTheirInfoLine) {
    StartAdsManager(AdType::Interstitial);
    StepSeconds(5);
    EXPECT_FALSE(AdsManager::ShowRewarded(game(), [] {}));
    // With no ad and no callback, the missing ad is reported and the callback complaint stays out
    // of the log, as checked below.
    EXPECT_FALSE(AdsManager::ShowRewarded(game(), {}));
    EXPECT_FALSE(AdsManager::IsRewardedReady(game()));
    EXPECT_FALSE(AdsManager::IsBannerReady(game()));
    EXPECT_FALSE(AdsManager::ShowPlayOn(game()));
    EXPECT_TRUE(
        log().Contains("[AMBREL][INFO] ShowRewarded is called but rewarded ad is not created or has been destroyed! - "
                       "AD UNIT ID: rv-backup"));
    EXPECT_FALSE(log().Contains("Rewarding callback is not set properly!"));
    EXPECT_TRUE(log().Contains(
        "IsRewardedReady is called but rewarded ad is not created or has been destroyed - AD UNIT ID: rv-backup"));
    EXPECT_TRUE(log().Contains(
        "IsBannerReady is called but banner ad is not created or has been destroyed - AD UNIT ID: bn-backup"));
    EXPECT_TRUE(log().Contains("ShowPlayOn is called but PlayOn is not created or has been destroyed"));
}

// Only the interstitial is requested, so no banner can appear during the test. Hiding and showing
// then write the start-up flag, and the last call decides its value.
TEST_F(AdsManagerTest, BannerCallsBeforeTheBannerExistsDecideHowItStarts) {
    StartAdsManager(AdType::Interstitial);
    AdsManager::HideBanner(game());
    EXPECT_FALSE(ads().showBannerOnLoad);
    AdsManager::ShowBanner(game());
    EXPECT_TRUE(ads().showBannerOnLoad);
    EXPECT_EQ(CountLines(
                  "ShowBanner is called but banner ad is not created or has been destroyed - AD UNIT ID: bn-backup"),
              1);
}

TEST_F(AdsManagerTest, EachLoadedRewardedAdIsAnnounced) {
    withBanner = false;
    StartAdsManager();
    int announced = 0;
    // Added before time moves, since the first load finishes while stepping to 3.5 seconds.
    AdsManager::OnRewardedAdLoaded(game()).Add(plat::Owner::RunningGame(), [&announced] { ++announced; });
    StepSeconds(3.5);
    EXPECT_EQ(announced, 1);
    AdsManager::ShowRewarded(game(), [] {});
    StepSeconds(3);  // shown, closed, loaded again
    EXPECT_EQ(announced, 2);
}

// ---- disabling and unit levels ----

TEST_F(AdsManagerTest, DisablingAllGoesBannerRewardedInterstitialAndOnlyALevelChangeRecreates) {
    Start(false);
    ads().Initialize(game());
    AdsManager::Initialize(game());
    StepSeconds(10);
    ASSERT_NE(AdsManager::RewardedAd(game()), nullptr);

    AdsManager::DisableAdType(game(), AdType::All);
    // All disposals happen in one call and may share a timestamp, so their order is read from line
    // positions. A missing line gives -1; the check that the banner's index is at least 0,
    // followed by the two comparisons, therefore proves that all three lines exist.
    int banner = IndexOf("Disposing Banner Ad"), rewarded = IndexOf("Disposing Rewarded Ad"),
        interstitial = IndexOf("Disposing Interstitial Ad");
    EXPECT_GE(banner, 0);
    EXPECT_LT(banner, rewarded);
    EXPECT_LT(rewarded, interstitial);
    EXPECT_EQ(AdsManager::InterstitialAd(game()), nullptr);
    EXPECT_EQ(AdsManager::RewardedAd(game()), nullptr);
    EXPECT_EQ(AdsManager::ActiveAdTypes(game()), static_cast<AdType>(0));
    // Disposed ads must leave no handlers on the mediation events, or a later callback would reach
    // a freed object.
    EXPECT_EQ(mediation().OnRewardedLoaded.Count(), 0u);
    EXPECT_EQ(mediation().OnInterstitialHidden.Count(), 0u);
    Step();  // the disposed objects are freed

    AdsManager::Initialize(game());
    EXPECT_EQ(CountLines("AdsManager is already initializing or initialized!"), 1);
    AdsManager::ChangeAdUnitLevel(game(), AdType::Interstitial, AdUnitLevel::Backup);
    ASSERT_NE(AdsManager::InterstitialAd(game()), nullptr);
    // In this setup, with no stored launch date, the Backup level selects the id is-main, while
    // the Default level selects the ids ending in -backup that other tests here expect.
    EXPECT_EQ(ads().interstitialAdUnitId(), "is-main");
    EXPECT_EQ(journal().Details("mediation", "LoadInterstitial").back(), "is-main");
    EXPECT_EQ(AdsManager::ActiveAdTypes(game()), AdType::Interstitial);
}

// The level can be changed for one type at a time. A combined value is turned down before anything
// is disposed, so the same object stays and both levels keep their value.
TEST_F(AdsManagerTest, ChangingTheLevelOfSeveralTypesIsRefused) {
    StartAdsManager();
    StepSeconds(5);
    Quorvel::Interstitial* before = AdsManager::InterstitialAd(game());
    AdsManager::ChangeAdUnitLevel(game(), AdType::All, AdUnitLevel::Backup);
    EXPECT_TRUE(log().Contains(plat::LogType::Error, "[AMBREL][ERROR] AdType is not supported!"));
    EXPECT_EQ(AdsManager::InterstitialAd(game()), before);
    EXPECT_EQ(ads().interstitialAdUnitLevel, AdUnitLevel::Default);
    EXPECT_EQ(ads().rewardedAdUnitLevel, AdUnitLevel::Default);
    EXPECT_EQ(CountLines("Disposing"), 0);
}

// ---- in-world ads ----

struct AdvertyCase {
    const char* name;
    bool onAwake;
    bool key;
    bool maker;
    bool result;
    // Text expected exactly once, or nullptr when nothing about the in-world ads may be logged.
    const char* line;
};

class InitializeAdverty : public AdsManagerTest, public ::testing::WithParamInterface<AdvertyCase> {};

// A failed attempt must leave the service without a camera and unstarted, whether the cause is the
// on-awake setting, an empty key or a missing maker.
TEST_P(InitializeAdverty, ReportsSuccessOnlyWhenAnObjectWasMade) {
    const AdvertyCase& c = GetParam();
    settings["adSettings"]["initializeAdvertyOnAwake"] = c.onAwake;
    settings["adSettings"]["AOS_AdvertyApiKey"] = c.key ? "in-world-key" : "";
    Start(false);
    if (!c.maker) AdsManager::SurfaceMakers(game()).adverty = nullptr;
    plat::LocalInWorldAds& inWorld = plat::LocalInWorldAdsOf(game());
    plat::GameObject* camera = scene().MainCamera();
    EXPECT_EQ(AdsManager::InitializeAdverty(game(), camera), c.result);
    EXPECT_EQ(inWorld.camera.get(), c.result ? camera : nullptr);
    if (c.result) {
        // The second call finds the existing object and fails. It also writes the
        // already-initialized line that the Made row expects, and the start count below stays at
        // 1.
        EXPECT_FALSE(AdsManager::InitializeAdverty(game(), camera));
    }
    EXPECT_EQ(inWorld.StartCount(), c.result ? 1 : 0);
    // The null check also matters because CountLines takes a std::string, which cannot be built
    // from a null pointer.
    if (c.line) {
        EXPECT_EQ(CountLines(c.line), 1);
    } else {
        EXPECT_EQ(CountLines("Adverty"), 0);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, InitializeAdverty,
    ::testing::Values(AdvertyCase{"StartedWithTheAds", true, true, true, false, "Use ChangeAdvertyCamera"},
                      AdvertyCase{"NoKey", false, false, true, false, "Adverty Api Key is empty! Skipping Adverty initialization"},
                      AdvertyCase{"NothingMakesIt", false, true, false, false, nullptr},
                      AdvertyCase{"Made", false, true, true, true, "Adverty was already initialized!"}),
    testkit::ParamName());
// clang-format on

TEST_F(AdsManagerTest, TheStagedCreationLogsCreatingAdvertyOnlyWhenItMadeOne) {
    settings["adSettings"]["AOS_AdvertyApiKey"] = "in-world-key";
    StartAdsManager();
    // Cleared after Initialize but before any time passes, which is early enough because the
    // in-world ads are not made until the creation has moved on.
    AdsManager::SurfaceMakers(game()).adverty = nullptr;  // nothing makes the in-world object
    StepSeconds(10);
    EXPECT_EQ(CountLines("Creating Adverty"), 0);
    EXPECT_EQ(CountLines("Adverty"), 0);
}

TEST_F(AdsManagerTest, TheStagedCreationMakesTheInWorldAdsWithTheMainCamera) {
    settings["adSettings"]["AOS_AdvertyApiKey"] = "in-world-key";
    Start(false);
    ads().Initialize(game());
    AdsManager::Initialize(game());
    StepSeconds(10);
    EXPECT_EQ(CountLines("Creating Adverty"), 1);
    // The creation is given no camera by the test, so it has to find the scene's main camera
    // itself.
    EXPECT_EQ(plat::LocalInWorldAdsOf(game()).camera.get(), scene().MainCamera());
    EXPECT_EQ(plat::LocalInWorldAdsOf(game()).StartCount(), 1);
}

}  // namespace
