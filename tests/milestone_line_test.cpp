// The bear's milestone line, played in the bear scene: upgrades move it a step or bank it, the first
// kills of three huge prey fill its circles and pour the bank onto it, and a reload shows the same
// line, panels and hands from the keys alone.
#include <cmath>
#include <string>
#include <vector>

#include "progression/taskbar_manager_bear.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

struct LineCase {
    const char* name;
    const char* steps;  // U: an upgrade counted; 1, 2, 3: that huge prey's first kill
    int count;
    // The first two upgrades add 0.11 each to the two-head line. Later ones are worth 0.13 on the
    // three-head line, which starts at 0.16, and are banked while it cannot take them: five
    // upgrades bank 3 * 0.13 = 0.39. The first kill then pours two steps, 0.16 + 0.26 = 0.42, and
    // leaves 0.13. The second kill adds 0.16 and pours the rest.
    float twoHead, threeHead, bank;
    bool threeHeadBar;
    int preyPanel;  // the one prey panel shown (1 to 3), 0: none
    // The hands need their own flag: after "UU1" the upgrade panel shows but the hands do not.
    bool upgradePanel, hands;
};

class MilestoneLine : public AnimalSceneTest, public ::testing::WithParamInterface<LineCase> {
protected:
    // Looked up on each call because Reopen brings up the scene anew, and a reference kept from
    // before would be stale.
    TaskbarManagerBear& Line() { return Get<TaskbarManagerBear>("HUD/TaskbarBear"); }
    void Play(const char* steps) {
        for (const char* s = steps; *s; ++s) {
            // Any character other than U, 1 and 2 falls through to the third prey, so a typo in a
            // row counts as a kill.
            const char* call = *s == 'U'   ? "IncreaseLine"
                               : *s == '1' ? "FirstHugePreyIsKilled"
                               : *s == '2' ? "SecondHugePreyIsKilled"
                                           : "ThirdHugePreyIsKilled";
            Line().CallByName(call);
            StepSeconds(1.5);  // the fill reaches its target
        }
    }
    // The same expectations serve the live and the reloaded line, so state that was held in memory
    // but not saved fails the second pass.
    void ExpectShows(const LineCase& c, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_NEAR(FillOf("HUD/TaskbarBear/TaskbarWithTwoHead/TaskbarLineWithTwoHead"), c.twoHead, 1e-4);
        EXPECT_NEAR(FillOf("HUD/TaskbarBear/TaskbarWithThreeHead/TaskbarLineWithThreeHead"), c.threeHead, 1e-4);
        EXPECT_EQ(IsOn("HUD/TaskbarBear/TaskbarWithThreeHead"), c.threeHeadBar);
        // The two bars exclude each other: exactly one is on.
        EXPECT_EQ(IsOn("HUD/TaskbarBear/TaskbarWithTwoHead"), !c.threeHeadBar);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(IsOn("HUD/HugePreyWarningPanel" + std::to_string(k)), c.preyPanel == k) << k;
        EXPECT_EQ(IsOn("HUD/UpgradeWarningPanel"), c.upgradePanel);
        EXPECT_EQ(IsOn("HUD/UpgradeShop/HandTut1"), c.hands);
        EXPECT_EQ(IsOn("HUD/UpgradeShop/HandTut2"), c.hands);
        EXPECT_EQ(Line().taskbarLevelBear, c.count);
        EXPECT_NEAR(Line().taskbarRemainBear, c.bank, 1e-4);
    }
};

TEST_P(MilestoneLine, ShowsTheSameLineLiveAndReloaded) {
    const LineCase& c = GetParam();
    OpenFresh(kBearScene.index);
    Step();
    Play(c.steps);
    ExpectShows(c, "live");
    // Read before Reopen, so the values must have been flushed during play and not by the restart.
    auto flushed = Flushed();
    EXPECT_EQ(flushed->GetInt("taskbarLevelBear"), c.count);
    EXPECT_NEAR(flushed->GetFloat("taskbarRemainBear"), c.bank, 1e-4);
    Reopen(kBearScene.index);
    // A single step follows the reload, where live play waits 1.5 seconds for a fill, so the lines
    // must be restored at their final length.
    Step();
    ExpectShows(c, "reloaded");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sequences, MilestoneLine,
    ::testing::Values(LineCase{"OneUpgrade", "U", 1, 0.11f, 0.16f, 0, false, 0, true, true},
                      LineCase{"TwoUpgrades", "UU", 2, 0.22f, 0.16f, 0, false, 1, false, false},
                      LineCase{"FiveUpgradesBankThree", "UUUUU", 5, 0.22f, 0.16f, 0.39f, false, 1, false, false},
                      LineCase{"FirstKillAfterFive", "UUUUU1", 5, 0.22f, 0.42f, 0.13f, true, 2, false, false},
                      LineCase{"FirstKillAfterSix", "UUUUUU1", 6, 0.22f, 0.42f, 0.26f, true, 2, false, false},
                      LineCase{"FirstKillAtTwo", "UU1", 2, 0.22f, 0.16f, 0, true, 0, true, false},
                      LineCase{"FirstKillAtTwoThenTwo", "UU1UU", 4, 0.22f, 0.42f, 0, true, 2, false, false},
                      // A first kill before the second upgrade: upgrades 1 and 2 never reach the
                      // three-head line, live or reloaded.
                      LineCase{"FirstKillAtOne", "U1", 1, 0.11f, 0.16f, 0, true, 0, true, false},
                      LineCase{"FirstKillAtOneThenOne", "U1U", 2, 0.22f, 0.16f, 0, true, 0, true, false},
                      LineCase{"HiveBeforeTheFirst", "UUU2", 3, 0.22f, 0.45f, 0, false, 1, false, false},
                      LineCase{"SecondPoursTheBank", "UUUUUU12", 6, 0.22f, 0.84f, 0, true, 3, false, false},
                      LineCase{"AfterTheSecondEveryStepCounts", "UU12UU", 4, 0.22f, 0.58f, 0, true, 0, true, false},
                      LineCase{"NothingCountsAfterTheThird", "UU12UUUU3UU", 6, 0.22f, 0.84f, 0, true, 0, false, false},
                      // Each milestone counts once.
                      LineCase{"RepeatedFirst", "UUUUU11", 5, 0.22f, 0.42f, 0.13f, true, 2, false, false},
                      LineCase{"RepeatedSecond", "UU1UU22", 4, 0.22f, 0.58f, 0, true, 0, true, false}),
    testkit::ParamName());
// clang-format on

TEST_F(AnimalSceneTest, TheBearsFirstRunStoresZerosAndLeavesTheLineAlone) {
    OpenFresh(kBearScene.index);
    Step();
    auto flushed = Flushed();
    for (const char* key :
         {"taskbarLevelBear", "firstHugePreyIsKilledBear", "secondHugePreyIsKilledBear", "thirdHugePreyIsKilledBear"}) {
        EXPECT_TRUE(flushed->HasKey(key)) << key;
        // The fallback of -1 differs from the wanted 0, so a key that was not stored cannot pass
        // as zero.
        EXPECT_EQ(flushed->GetInt(key, -1), 0) << key;
    }
    EXPECT_EQ(flushed->GetFloat("taskbarRemainBear", -1), 0.f);
    EXPECT_TRUE(IsOn("HUD/UpgradeWarningPanel"));
    EXPECT_TRUE(IsOn("HUD/UpgradeShop/HandTut1"));
}

TEST_F(AnimalSceneTest, AStrengthPurchaseInTheShopMovesTheBearsLine) {
    OpenFresh(kBearScene.index, {{"PowerAmountBear", 500}});
    Step();
    Get("HUD/UpgradeShop").SetActive(true);
    // The purchase goes through the button's own listeners, which covers the way from the shop to
    // the line; the sequences above call the line directly.
    Get<plat::Button>("HUD/UpgradeShop/StrengthButtons/StrengthPaySet1/StrengthPayButton1").InvokeListeners();
    StepSeconds(1);
    EXPECT_EQ(Get<TaskbarManagerBear>("HUD/TaskbarBear").taskbarLevelBear, 1);
    EXPECT_NEAR(FillOf("HUD/TaskbarBear/TaskbarWithTwoHead/TaskbarLineWithTwoHead"), 0.11f, 1e-4);
}

TEST_F(AnimalSceneTest, AStoredCountOrBankOutOfRangeReadsAsTheNearestValidValue) {
    struct Case {
        int count;
        float bank;
        int readCount;
        float readBank;
    };
    // Each row has one bad value. A count of 3 is one upgrade beyond the first two, so the bank
    // can hold at most 0.13, and 0.9 is cut to that.
    for (const Case& c : {Case{-2, 0, 0, 0}, Case{3, -0.5f, 3, 0}, Case{3, 0.9f, 3, 0.13f}}) {
        OpenFresh(kBearScene.index, {{"taskbarLevelBear", c.count}});
        EndGame();
        // The game is started again without a scene, so that the bank is in the store before the
        // line is loaded and reads it.
        StartGame(scenes::GameScenes());
        store().SetFloat("taskbarRemainBear", c.bank);
        store().Flush();
        Open(kBearScene.index);
        auto& line = Get<TaskbarManagerBear>("HUD/TaskbarBear");
        EXPECT_EQ(line.taskbarLevelBear, c.readCount) << c.count;
        EXPECT_NEAR(line.taskbarRemainBear, c.readBank, 1e-4) << c.bank;
        // Exactly one warning: the valid value of the pair must not cause a second.
        EXPECT_EQ(log().Count(plat::LogType::Warning), 1u) << c.count << " " << c.bank;
    }
}

}  // namespace
}  // namespace testkit
