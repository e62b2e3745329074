// Scene flow: the loader, switching and buying animals, the portal, and the reset after a death,
// played in the game's own scenes.
#include <limits>

#include "platform/animator.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "publisher/ambrel.h"
#include "player/player_controller_core.h"
#include "progression/game_manager_core.h"
#include "scenes/registry.h"
#include "tests/harness.h"

namespace testkit {
namespace {

class SceneFlow : public GameTest {
protected:
    void SetUp() override { StartGame(scenes::GameScenes()); }
    // Opens a second view of the save file, so it sees what was flushed and not what the running
    // game's store holds in memory. A key that was not flushed reads as -99, a value no case
    // expects, so a forgotten flush fails the comparison.
    int Flushed(const std::string& key) {
        return plat::KeyValueStore::OpenFlushedView(savePath(), log())->GetInt(key, -99);
    }
    // Searches the current scene at every call and dereferences the result, so a scene with a
    // manager has to be loaded first.
    GameManagerCore& Manager() { return *scene().FindObjectOfType<GameManagerCore>(); }
    // Switches the panel on directly, which spares the tests the walk to the chooser's zone; the
    // last test of this fixture makes that walk.
    void OpenChooser() { Get("HUD/AnimalChooserPanel").SetActive(true); }
};

// The lowest int stands for "no key", which leaves 0 and -5 free to be stored values in the table.
constexpr int kNoKey = std::numeric_limits<int>::min();

struct LoaderCase {
    const char* name;
    int stored;  // kNoKey: no key
    int opens;
    int storedAfter;
};

class Loader : public SceneFlow, public ::testing::WithParamInterface<LoaderCase> {};

// The loader scene runs first and moves on by itself within one step. A stored index it accepts is
// opened and kept; 0, 7 and -5 open scene 1, and 1 is written back in their place.
TEST_P(Loader, OpensTheStoredSceneAndResetsTheAdCount) {
    const auto& c = GetParam();
    if (c.stored != kNoKey) store().SetInt("LevelNumber", c.stored);
    store().SetInt("adcount", 3);
    // The 3 reaches the save file before the loader runs, so the 0 read at the end proves that the
    // loader both reset the count and flushed it.
    store().Flush();
    ASSERT_TRUE(game().LoadFirstScene(scenes::kLoaderSceneIndex));
    Step();
    EXPECT_EQ(game().sceneIndex(), c.opens);
    EXPECT_EQ(Flushed("LevelNumber"), c.storedAfter);
    EXPECT_EQ(Flushed("adcount"), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, Loader,
                         ::testing::Values(LoaderCase{"FirstRun", kNoKey, 1, 1}, LoaderCase{"Lion", 2, 2, 2},
                                           LoaderCase{"Bear", 3, 3, 3}, LoaderCase{"SubScene", 4, 4, 4},
                                           LoaderCase{"LoaderItself", 0, 1, 1}, LoaderCase{"Unknown", 7, 1, 1},
                                           LoaderCase{"Negative", -5, 1, 1}),
                         testkit::ParamName());
// clang-format on

TEST_F(SceneFlow, ChooseLevelToTheRunningSceneDoesNothingAndToAnotherStoresAndLoads) {
    ASSERT_TRUE(game().LoadFirstScene(scenes::kLionSceneIndex));
    Step();
    store().SetInt("LevelNumber", 2);
    store().Flush();
    // Counted after the first load, so that a later difference can come from ChooseLevel alone.
    // The scene index could not show a reload, as it would be 2 either way.
    const int loads = game().loadCount();
    Manager().ChooseLevel(2);
    Step(2);
    EXPECT_EQ(game().sceneIndex(), 2);
    EXPECT_EQ(game().loadCount(), loads) << "the running scene is not loaded again";
    OpenChooser();
    Get("HUD/AnimalChooserPanel/CrocPlayButton").SetActive(true);  // the crocodile has been bought
    ASSERT_TRUE(ClickButton("HUD/AnimalChooserPanel/CrocPlayButton"));
    Step();
    EXPECT_EQ(game().sceneIndex(), 1);
    EXPECT_EQ(Flushed("LevelNumber"), 1);
}

struct PurchaseCase {
    const char* name;
    int scene;
    // The store key for power depends on the scene in play: PowerAmountCroc in scene 1,
    // PowerAmount in scene 2.
    const char* powerKey;
    const char* button;
    int power;
    // The unlock key of the animal being bought. It has to be absent after a refusal and flushed
    // as 1 after a purchase.
    const char* key;
    bool bought;
    const char* play;  // the animal's play button, shown once it is bought
};

class Purchase : public SceneFlow, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchase, AnAnimalCostsExactlyItsPrice) {
    const auto& c = GetParam();
    ASSERT_TRUE(game().LoadFirstScene(c.scene));
    Step();
    auto& gm = Manager();
    // Set on the manager after the load, so the amount at the click is exactly the case's,
    // whatever the scene started with.
    gm.powerAmount = c.power;
    OpenChooser();
    ASSERT_TRUE(ClickButton(std::string("HUD/AnimalChooserPanel/") + c.button));
    Step();
    EXPECT_EQ(store().HasKey(c.key), c.bought);
    // The price is 2000 and an exact amount is enough: 2000 leaves 0 and 2500 leaves 500, while
    // 1999 is refused and stays 1999.
    EXPECT_EQ(gm.powerAmount, c.bought ? c.power - 2000 : c.power);
    if (c.bought) {
        EXPECT_EQ(Flushed(c.key), 1);
        EXPECT_EQ(Flushed(c.powerKey), c.power - 2000);
    }
    // The two outcomes exclude each other: a refusal shows the no-power panel and keeps the pay
    // button, a purchase replaces the pay button with the play button.
    EXPECT_EQ(IsActive("HUD/NoPowerPanel"), !c.bought);
    EXPECT_EQ(IsActive(std::string("HUD/AnimalChooserPanel/") + c.button), !c.bought);
    EXPECT_EQ(IsActive(std::string("HUD/AnimalChooserPanel/") + c.play), c.bought);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Prices, Purchase,
    ::testing::Values(PurchaseCase{"CrocBuysLion", 1, "PowerAmountCroc", "LionPayButton", 2000, "LionLevelIsUnlocked", true, "LionPlayButton"},
                      PurchaseCase{"CrocShortOfBear", 1, "PowerAmountCroc", "BearPayButton", 1999, "BearLevelIsUnlocked", false, "BearPlayButton"},
                      PurchaseCase{"LionBuysCroc", 2, "PowerAmount", "CrocPayButton", 2500, "CrocLevelIsUnlocked", true, "CrocPlayButton"},
                      PurchaseCase{"LionShortOfBear", 2, "PowerAmount", "BearPayButton", 1999, "BearLevelIsUnlocked", false, "BearPlayButton"}),
    testkit::ParamName());
// clang-format on

TEST_F(SceneFlow, TheCrocodileBuysTheBearWithARewardedAd) {
    game().Get<plat::Resources>().AddFolder(std::string(VANTARO_SOURCE_DIR) + "/app/resources");
    // The hooks act on scene loads, so they are installed before the first one.
    Quorvel::InstallLoadHooks(game());
    ASSERT_TRUE(game().LoadFirstScene(scenes::kCrocSceneIndex));
    StepSeconds(6);  // the ad layer starts up
    Step();
    // Read after the waiting time and right before the click, so the later comparison covers just
    // the purchase.
    const int power = Manager().powerAmount;
    OpenChooser();
    ASSERT_TRUE(ClickButton("HUD/AnimalChooserPanel/BearAdButton"));
    // The unlock does not come with the click but once the ad has run its course, so the test
    // polls the key for at most 600 steps.
    ASSERT_TRUE(StepUntil([&] { return store().HasKey("BearLevelIsUnlocked"); }, 600));
    EXPECT_EQ(Manager().powerAmount, power);  // no power is taken
    EXPECT_EQ(Flushed("BearLevelIsUnlocked"), 1);
    EXPECT_FALSE(IsActive("HUD/AnimalChooserPanel/BearAdButton"));
}

TEST_F(SceneFlow, ThePortalStoresTheReturnAndTheCooldownAndTheSubSceneResetGoesBack) {
    ASSERT_TRUE(game().LoadFirstScene(scenes::kCrocSceneIndex));
    Step();
    Get("HUD/PortalPanel").SetActive(true);
    ASSERT_TRUE(ClickButton("HUD/PortalPanel/TravelButton"));
    Step();
    EXPECT_EQ(game().sceneIndex(), scenes::kCrocSubSceneIndex);
    EXPECT_EQ(store().GetInt("dungeonTimerIsOn"), 1);
    EXPECT_EQ(store().GetInt("playerPositionIndexCroc"), 0);
    EXPECT_FALSE(store().HasKey("LevelNumber"));  // the portal never changes the scene to open at start

    // A death in the sub-scene: the reset sends the animal back to the main scene.
    Step(5);
    // The panel is shown by hand, without a real death, because what matters here is where its
    // button leads: in the sub-scene it loads the main scene, whereas in the lion's scene play
    // simply goes on.
    Get("HUD/ResetPanel").SetActive(true);
    ASSERT_TRUE(ClickButton("HUD/ResetPanel/ResetButton"));
    Step();
    EXPECT_EQ(game().sceneIndex(), scenes::kCrocSceneIndex);
}

struct ResetCase {
    int power;
    int after;
};

class DeathReset : public SceneFlow, public ::testing::WithParamInterface<ResetCase> {};

// Goes through a real death: the damage, the wait for the panel, then the button. The power is set
// after the long wait, so nothing gained meanwhile can shift the expected amounts.
TEST_P(DeathReset, CostsTheDeathPowerWhenThereIsThatMuchAndStartsTheCountdown) {
    // Past the guide's first steps and the interstitial cooldown since the start, so that the
    // countdown runs.
    store().SetInt("ArrowTargetIndex", 3);
    ASSERT_TRUE(game().LoadFirstScene(scenes::kLionSceneIndex));
    ASSERT_TRUE(ClickButton("HUD/StartButton"));
    StepSeconds(66);
    auto& gm = Manager();
    gm.powerAmount = GetParam().power;
    scene().FindObjectOfType<PlayerControllerCore>()->PlayerLoseHealth(1000);
    // The panel appears some time after the fatal hit, so up to 720 steps are allowed, 12 seconds
    // at 60 steps a second.
    ASSERT_TRUE(StepUntil([&] { return IsActive("HUD/ResetPanel"); }, 60 * 12));
    ASSERT_TRUE(ClickButton("HUD/ResetPanel/ResetButton"));
    EXPECT_EQ(gm.powerAmount, GetParam().after);
    // A paid reset stores the power at once; a free one changes nothing to store.
    if (GetParam().power >= 100) {
        EXPECT_EQ(Flushed("PowerAmount"), GetParam().after);
    }
    // The counter plays its loss animation just when power was really taken, so a free reset must
    // leave it in another state.
    EXPECT_EQ(Get<plat::Animator>("HUD/PowerCounter").IsInState("Lost"), GetParam().power >= 100);
    EXPECT_TRUE(gm.gameIsRunning);
    EXPECT_TRUE(IsActive("InterTimer"));
}

// The cost is 100: 150 leaves 50, while 99 falls one short and stays 99.
INSTANTIATE_TEST_SUITE_P(Power, DeathReset, ::testing::Values(ResetCase{150, 50}, ResetCase{99, 99}),
                         [](const auto& info) { return "Power" + std::to_string(info.param.power); });

TEST_F(SceneFlow, TheChooserShowsWhileTheAnimalStandsInItsZone) {
    // The first map extension brought the chooser's zone.
    store().SetInt("PowerAmount", 125);
    store().SetInt("ExtendShrineLevel", 1);
    ASSERT_TRUE(game().LoadFirstScene(scenes::kLionSceneIndex));
    ASSERT_TRUE(ClickButton("HUD/StartButton"));
    EXPECT_FALSE(IsActive("HUD/AnimalChooserPanel"));
    // A reference, so the position read from it in the loop below is current, while the zone's
    // position is copied once.
    auto& player = Get("PlayerAndCamera/Player").transform();
    const plat::Vec3 zone = Get("AnimalChoser").transform().position();
    ASSERT_TRUE(StepUntil(
        [&] {
            // Aimed anew at each check, because the direction to the zone changes as the animal
            // moves.
            HoldJoystickToward(player.position(), zone);
            return IsActive("HUD/AnimalChooserPanel");
        },
        60 * 20));
    Release();
}

}  // namespace
}  // namespace testkit
