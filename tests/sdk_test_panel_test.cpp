// The SDK test panel played in its own scene: labels that follow the ads, the loading canvas during
// full-screen ads, and handlers that are there once.
#include "platform/ui.h"
#include "publisher/ads_manager.h"
#include "publisher/test_panel.h"
#include "scenes/service_glue_rig.h"
#include "tests/publisher_fixture.h"

namespace {

using Quorvel::AdsManager;

class SdkTestPanel : public pubtest::PublisherTest {
protected:
    void StartPanel(const std::function<void(plat::Scene&)>& after = {}) {
        sceneBuilder = [after](plat::Scene& s) {
            scenes::BuildSdkTestScene(s);
            if (after) after(s);
        };
        registry.Register(kTestScene + 1, "panel again", sceneBuilder);
        Start(true);
    }
    std::string Label(const std::string& button) { return TextOf("SdkTestPanel/" + button + "/" + button + "Text"); }
    bool Pressable(const std::string& button) { return Get<plat::Button>("SdkTestPanel/" + button).interactable(); }
};

TEST_F(SdkTestPanel, TheInterstitialButtonCountsDownToTheNextAllowedAd) {
    StartPanel();
    Step();
    EXPECT_EQ(Label("ShowInterstitialButton"), "Loading Interstitial..");
    EXPECT_FALSE(Pressable("ShowInterstitialButton"));
    ads().interstitialInterval = 17.345f;
    StepUntil([&] { return game().time().frameCount == 300; });  // 5 s: 12.345 s to wait
    EXPECT_EQ(Label("ShowInterstitialButton"), "Waiting for 12.35 seconds..");
    EXPECT_FALSE(Pressable("ShowInterstitialButton"));
    StepSeconds(12.4);
    EXPECT_EQ(Label("ShowInterstitialButton"), "Show Interstitial");
    EXPECT_TRUE(Pressable("ShowInterstitialButton"));
}

TEST_F(SdkTestPanel, TheRewardedAndBannerButtonsFollowTheAds) {
    StartPanel();
    Step();
    EXPECT_EQ(Label("ShowRewardedButton"), "Loading Rewarded..");
    EXPECT_FALSE(Pressable("ShowRewardedButton"));
    StepSeconds(6);
    EXPECT_EQ(Label("ShowRewardedButton"), "Show Rewarded");
    EXPECT_TRUE(Pressable("ShowRewardedButton"));
    EXPECT_EQ(Label("InitializeAdsManagerButton"), "Ads Manager Initialized");
    EXPECT_FALSE(Pressable("InitializeAdsManagerButton"));

    // The banner shows on load: only hiding it can be pressed, then only showing it.
    EXPECT_FALSE(Pressable("ShowBannerButton"));
    EXPECT_TRUE(Pressable("HideBannerButton"));
    ASSERT_TRUE(ClickButton("SdkTestPanel/HideBannerButton"));
    Step();
    EXPECT_TRUE(Pressable("ShowBannerButton"));
    EXPECT_FALSE(Pressable("HideBannerButton"));
    ASSERT_TRUE(ClickButton("SdkTestPanel/DisableBNButton"));
    Step();
    EXPECT_FALSE(Pressable("ShowBannerButton"));
    EXPECT_FALSE(Pressable("HideBannerButton"));
}

TEST_F(SdkTestPanel, TheLoadingCanvasIsUpDuringARewardedAdAndTheHandlersAreThereOnceAfterAReload) {
    StartPanel();
    game().LoadScene(kTestScene + 1);
    StepSeconds(6);
    EXPECT_EQ(AdsManager::OnBeforeRewarded(game()).Count(), 1u);
    EXPECT_EQ(AdsManager::OnAfterRewarded(game()).Count(), 1u);
    ASSERT_TRUE(ClickButton("SdkTestPanel/ShowRewardedButton"));
    EXPECT_TRUE(IsActive("SdkTestPanel/BigBadCanvas"));
    EXPECT_EQ(CountLines("SHOW LOADING CANVAS"), 1);
    StepSeconds(2);
    EXPECT_FALSE(IsActive("SdkTestPanel/BigBadCanvas"));
    EXPECT_EQ(CountLines("HIDE LOADING CANVAS"), 1);
    EXPECT_EQ(CountLines("-- Your Reward --"), 1);
    StepSeconds(1.5);
    EXPECT_EQ(CountLines("REWARED IS READY"), 2);  // loaded at the start and again after the show
}

TEST_F(SdkTestPanel, TheStageButtonsReachTheEventTracker) {
    StartPanel();
    Step();
    ASSERT_TRUE(ClickButton("SdkTestPanel/TryStageButton"));
    ASSERT_TRUE(ClickButton("SdkTestPanel/ClearStageButton"));
    EXPECT_EQ(CountLines("Default Event Tracker: Trying Stage 10"), 1);
    EXPECT_EQ(CountLines("Default Event Tracker: Cleared Stage 10"), 1);
    EXPECT_EQ(plat::LocalAttributionOf(game()).events, (std::vector<std::string>{"Stage10"}));
}

TEST_F(SdkTestPanel, AnEmptyButtonIsNamedOnceAndTheOtherLabelsStillFollow) {
    StartPanel([](plat::Scene& s) {
        s.Find("SdkTestPanel")->GetComponent<Quorvel::QuorvelTestScript>()->_showRewardedButton = nullptr;
    });
    StepSeconds(6);
    EXPECT_EQ(CountLines("SDK test panel: _showRewardedButton is not set"), 1);
    EXPECT_EQ(Label("ShowRewardedButton"), "ShowRewardedButton");  // left as it was made
    EXPECT_EQ(Label("ShowInterstitialButton").rfind("Waiting for", 0), 0u);
}

}  // namespace
