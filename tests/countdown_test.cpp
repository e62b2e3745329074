// Paced interstitials, played in the game's own scenes: the countdown object decides whether a
// countdown runs, shows 0:03 to 0:00 and asks for one interstitial, unless a rewarded ad was asked
// for or the network is gone (then the game stands still until the retry finds it). Also the upgrade
// zone at the open stone, and the crocodile bought in the lion scene.
#include <string>
#include <vector>

#include "engine/services.h"
#include "platform/resources.h"
#include "player/player_controller_core.h"
#include "progression/inter_timer.h"
#include "publisher/ads_manager.h"
#include "publisher/ambrel.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

class Countdown : public AnimalSceneTest {
protected:
    // A scene with the ad layer started, past the guide's first steps.
    void OpenWithAds(int index, Keys saved = {}) {
        StartGame(scenes::GameScenes());
        game().Get<plat::Resources>().AddFolder(std::string(VANTARO_SOURCE_DIR) + "/app/resources");
        Quorvel::InstallLoadHooks(game());
        saved.push_back({"ArrowTargetIndex", 3});
        saved.push_back({"ArrowTargetIndexCroc", 7});
        Open(index, saved);
    }
    // Marks a paced moment; whether a countdown runs shows in the same call.
    bool Mark() {
        Get("InterTimer").SetActive(true);
        return IsActive("InterTimer");
    }
    int Interstitials() { return plat::JournalOf(game()).Count("mediation", "ShowInterstitial"); }
    // Steps until the running countdown ends; returns the texts it showed, in order.
    std::vector<std::string> RunOut() {
        std::vector<std::string> shown;
        StepUntil(
            [&] {
                const std::string& t = TextOf("InterTimer/TimerText");
                if (IsActive("InterTimer") && (shown.empty() || shown.back() != t)) shown.push_back(t);
                return !IsActive("InterTimer");
            },
            60 * 5);
        return shown;
    }
};

TEST_F(Countdown, ShowsThreeToZeroThenExactlyOneInterstitialAndWaitsItsCooldown) {
    OpenWithAds(kLionScene.index);
    StepSeconds(66);
    ASSERT_TRUE(Mark());
    const int before = Interstitials();
    EXPECT_EQ(RunOut(), (std::vector<std::string>{"0:03", "0:02", "0:01", "0:00"}));
    EXPECT_EQ(Interstitials() - before, 1);
    StepSeconds(3);
    EXPECT_EQ(Interstitials() - before, 1);
    // 30 s after the interstitial: dropped in the same call.
    StepSeconds(27);
    EXPECT_FALSE(Mark());
    StepSeconds(40);
    EXPECT_TRUE(Mark());
}

TEST_F(Countdown, ARewardedAdAskedForSkipsTheNextCountdownAndRestartsTheCooldown) {
    OpenWithAds(kLionScene.index);
    StepSeconds(30);
    EXPECT_FALSE(Mark());  // within the cooldown since the start; the controller is created now
    StepSeconds(40);
    store().SetInt("interTimer", 1);  // as a rewarded request leaves it
    EXPECT_FALSE(Mark());
    EXPECT_EQ(store().GetInt("interTimer"), 0);
    EXPECT_FALSE(Mark());  // the cooldown counts from the skip
    StepSeconds(66);
    EXPECT_TRUE(Mark());
}

TEST_F(Countdown, ARewardedRequestDuringTheCountEndsItWithoutAnInterstitial) {
    OpenWithAds(kLionScene.index);
    StepSeconds(66);
    ASSERT_TRUE(Mark());
    const int before = Interstitials();
    ASSERT_TRUE(StepUntil([&] { return TextOf("InterTimer/TimerText") == "0:02"; }, 120));
    Quorvel::AdsManager::ShowRewarded(game(), [] {});
    Step();
    EXPECT_FALSE(IsActive("InterTimer"));
    StepSeconds(3);
    EXPECT_EQ(Interstitials(), before);
    EXPECT_FALSE(Mark());  // the cooldown restarted
}

TEST_F(Countdown, WithoutNetworkThePanelStopsTheGameUntilTheRetryFindsIt) {
    OpenWithAds(kLionScene.index);
    StepSeconds(66);
    plat::LocalNetworkOf(game()).reachability = plat::NetworkReachability::NotReachable;
    ASSERT_TRUE(Mark());
    const int before = Interstitials();
    RunOut();
    EXPECT_EQ(Interstitials(), before);
    EXPECT_TRUE(IsActive("HUD/NoInternetPanel"));
    Step();
    const double frozen = game().time().time;
    StepSeconds(1);
    EXPECT_EQ(game().time().time, frozen);
    ASSERT_TRUE(ClickButton("HUD/NoInternetPanel/RetryButton"));  // still offline
    Step(5);
    EXPECT_EQ(game().time().time, frozen);
    EXPECT_TRUE(IsActive("HUD/NoInternetPanel"));
    plat::LocalNetworkOf(game()).reachability = plat::NetworkReachability::ReachableViaCarrierDataNetwork;
    ASSERT_TRUE(ClickButton("HUD/NoInternetPanel/RetryButton"));
    EXPECT_FALSE(IsActive("HUD/NoInternetPanel"));
    Step(2);
    EXPECT_GT(game().time().time, frozen);
    // No interstitial was shown, so the next moment runs a countdown at once.
    EXPECT_TRUE(Mark());
}

struct GateCase {
    const char* name;
    int index;
    Keys saved;
    bool runs;
};

class CountdownGate : public AnimalSceneTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(CountdownGate, TheGuideHoldsItBackInItsOwnSceneOnly) {
    Open(GetParam().index, GetParam().saved);
    StepSeconds(66);
    Get("InterTimer").SetActive(true);
    EXPECT_EQ(IsActive("InterTimer"), GetParam().runs);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scenes, CountdownGate,
    ::testing::Values(GateCase{"LionAtStep2", kLionScene.index, {{"ArrowTargetIndex", 2}}, false},
                      GateCase{"LionAtStep3", kLionScene.index, {{"ArrowTargetIndex", 3}}, true},
                      GateCase{"CrocAtStep6", kCrocScene.index, {{"ArrowTargetIndexCroc", 6}, {"ArrowTargetIndex", 9}}, false},
                      GateCase{"CrocAtStep7", kCrocScene.index, {{"ArrowTargetIndexCroc", 7}}, true},
                      GateCase{"BearWithoutGuide", kBearScene.index, {}, true},
                      GateCase{"CrocSubSceneWithoutGuide", scenes::kCrocSubSceneIndex, {}, true}),
    testkit::ParamName());
// clang-format on

// ---- The upgrade zone ----

TEST_F(AnimalSceneTest, TheOpenStonesZoneOpensTheShopOutsideASwingAndMarksAMomentOnLeaving) {
    Open(kLionScene.index, {{"StoneUnlockedLion", 1}, {"ArrowTargetIndex", 4}});  // the guide has brought the stone
    StepSeconds(66);  // past the cooldown since the start, so that a marked moment runs a countdown
    auto& player = Get("PlayerAndCamera/Player").transform();
    auto& pc = *scene().FindObjectOfType<PlayerControllerCore>();
    const plat::Vec3 away = player.position();
    const plat::Vec3 zone = Get("UpgradeZoneGlow/UpgradeZone").transform().position();

    pc.isAttacking = true;  // in mid-swing
    player.SetPosition(zone);
    StepSeconds(0.1);
    EXPECT_FALSE(IsActive("HUD/UpgradeShop"));
    player.SetPosition(away);
    StepSeconds(0.1);
    pc.isAttacking = false;
    player.SetPosition(zone);
    StepSeconds(0.1);
    EXPECT_TRUE(IsActive("HUD/UpgradeShop"));
    Get("InterTimer").SetActive(false);
    player.SetPosition(away);
    StepSeconds(0.1);
    EXPECT_FALSE(IsActive("HUD/UpgradeShop"));
    EXPECT_TRUE(IsActive("InterTimer"));
}

// ---- The crocodile bought in the lion scene ----

TEST_F(AnimalSceneTest, TheLionSceneKeepsACrocodileBoughtThere) {
    Open(kLionScene.index, {{"PowerAmount", 2500}});
    Step();
    Get("HUD/AnimalChooserPanel").SetActive(true);
    ASSERT_TRUE(ClickButton("HUD/AnimalChooserPanel/CrocPayButton"));
    Reopen(kLionScene.index);
    Step();
    EXPECT_FALSE(IsOn("HUD/AnimalChooserPanel/CrocPayButton"));
    EXPECT_FALSE(IsOn("HUD/AnimalChooserPanel/CrocAdButton"));
    EXPECT_TRUE(IsOn("HUD/AnimalChooserPanel/CrocPlayButton"));
    EXPECT_EQ(Gm().powerAmount, 500);
}

TEST_F(Countdown, TheLionSceneKeepsACrocodileGivenForAWatchedAd) {
    OpenWithAds(kLionScene.index);
    StepSeconds(6);
    Get("HUD/AnimalChooserPanel").SetActive(true);
    ASSERT_TRUE(ClickButton("HUD/AnimalChooserPanel/CrocAdButton"));
    ASSERT_TRUE(StepUntil([&] { return store().HasKey("CrocLevelIsUnlocked"); }, 600));
    EXPECT_EQ(Flushed()->GetInt("CrocLevelIsUnlocked"), 1);
    Reopen(kLionScene.index);
    Step();
    EXPECT_TRUE(IsOn("HUD/AnimalChooserPanel/CrocPlayButton"));
    EXPECT_FALSE(IsOn("HUD/AnimalChooserPanel/CrocAdButton"));
}

TEST_F(AnimalSceneTest, TheBearsFirstRunZeroIsNoCrocodileBoughtInTheLionScene) {
    Open(kLionScene.index, {{"CrocLevelIsUnlocked", 0}});
    Step();
    EXPECT_TRUE(IsOn("HUD/AnimalChooserPanel/CrocPayButton"));
    EXPECT_FALSE(IsOn("HUD/AnimalChooserPanel/CrocPlayButton"));
}

}  // namespace
}  // namespace testkit
