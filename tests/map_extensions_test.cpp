// The shrine's map extensions, played in the game's own scenes: a purchase with power, an ad or a
// ticket saves the level at once, the camera flies to the shrine and over the new areas as they
// appear and back, the extension's mission advances, and a reload at any level shows what the
// sequences left.
#include <map>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "player/cam_cam.h"
#include "player/player_second_sensor_bear.h"
#include "progression/taskbar_manager.h"
#include "publisher/ambrel.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

// What differs between the animals' scenes, so that one set of tests can run on all of them.
struct ExtensionScene {
    const AnimalScene* scene;
    // The price of each step in power: element 0 takes the level from 0 to 1, element 2 from 2 to
    // 3.
    std::array<int, 3> prices;
    const char* shrineKey;             // opens the shrine at load (null: the bear's, paid by slot)
    // Names looked up in the scene. The reload test compares their states, so an object an
    // extension switches must be listed here to be covered.
    std::vector<std::string> watched;  // objects whose state the extensions change
};

const ExtensionScene kLionExt{&kLionScene,
                              {150, 500, 1100},
                              "ShrineUnlockedLion",
                              {"Pond",
                               "Huntermans",
                               "PreyDangers",
                               "Vultures",
                               "OstrichGrowManager",
                               "Ostriches",
                               "AnimalChooser",
                               "HUD/OstrichMeatUI",
                               "DangerFighter",
                               "BuffaloGrowManager",
                               "Buffalos",
                               "HUD/BuffaloMeatUI",
                               "HugePrey/HugePrey1",
                               "HugePrey/HugePrey2",
                               "HugePrey/HugePrey3",
                               "Shrine/ShrineZone",
                               "Shrine/ExtendShrineArc",
                               "HUD/PanelForLevel0",
                               "HUD/PanelForLevel1",
                               "HUD/PanelForLevel2"}};
const ExtensionScene kBearExt{
    &kBearScene,
    {150, 600, 1000},
    nullptr,
    {"Huntermans",           "PreyDangers",        "Vultures",           "SecondPreyGrowManager",
     "SecondPreyGroup",      "HUD/MeatType2UI",    "DangerFighter",      "Tribes",
     "ThirdPreyGrowManager", "ThirdPreyGroup",     "AnimalChooser",      "HUD/MeatType3UI",
     "HugePrey/HugePrey1",   "HugePrey/HugePrey2", "HugePrey/HugePrey3", "Shrine/ShrineZone",
     "HUD/ExtendMapButton",  "HUD/PanelForLevel0", "HUD/PanelForLevel1", "HUD/PanelForLevel2"}};
const ExtensionScene kCrocExt{&kCrocScene,
                              {50, 350, 750},
                              "ShrineUnlockedCroc",
                              {"Huntermans", "PreyDangers", "Vultures", "OstrichGrowManager", "Ostriches",
                               "HUD/OstrichMeatUI", "DangerFighter", "Tribes", "BuffaloGrowManager", "Buffalos",
                               "HUD/BuffaloMeatUI", "HugePrey/HugePrey1", "HugePrey/HugePrey2", "HugePrey/HugePrey3",
                               "Shrine/ShrineZone", "Shrine/ExtendShrineArc", "HUD/PanelForLevel0",
                               "HUD/PanelForLevel1", "HUD/PanelForLevel2"}};

class MapExtension : public AnimalSceneTest, public ::testing::WithParamInterface<ExtensionScene> {
protected:
    // Opens the scene from saved values as if the given extensions had been bought earlier; no
    // sequence is played. The extra keys go in last.
    void OpenAt(int level, int power, Keys more = {}) {
        const ExtensionScene& e = GetParam();
        Keys saved{{e.scene->extensionKey, level}, {e.scene->powerKey, power}};
        if (e.shrineKey) saved.push_back({e.shrineKey, 1});
        for (auto& k : more) saved.push_back(k);
        Open(e.scene->index, saved);
        Step();
    }
    // Looked up at each call because a reopened scene has its own camera object. It is
    // dereferenced at once, so the scene must have one.
    CamCam& Cam() { return *scene().FindObjectOfType<CamCam>(); }
    plat::Vec3 CameraAt() { return scene().MainCamera()->transform().position(); }
    // Steps through a running sequence until the player has the camera back.
    void PlayOut() {
        // Call it only after a purchase: the flag is already false when no sequence runs, and the
        // wait would end at once. The limit is forty seconds' worth of frames.
        ASSERT_TRUE(StepUntil([&] { return !Cam().notShowingPlayer; }, 60 * 40));
    }
    // A snapshot by name, so that two of them, taken before and after a reload, can be compared
    // with a single ==.
    std::map<std::string, bool> Watched() {
        std::map<std::string, bool> on;
        for (const std::string& name : GetParam().watched) on[name] = IsOn(name);
        return on;
    }
    // Reads what has been flushed to the save, not the level the running game holds in memory.
    int FlushedLevel() { return Flushed()->GetInt(GetParam().scene->extensionKey); }
};

TEST_P(MapExtension, BelowThePriceTheMessageShowsAndNothingChanges) {
    const int price = GetParam().prices[0];
    // One short of the price, the highest amount that must still be refused.
    OpenAt(0, price - 1);
    Gm().CallByName("ExtendMap");
    Step();
    EXPECT_TRUE(IsActive("HUD/NoPowerPanel"));
    EXPECT_EQ(Gm().extendShrineLevel, 0);
    EXPECT_EQ(Gm().powerAmount, price - 1);
    EXPECT_FALSE(Cam().notShowingPlayer);
}

TEST_P(MapExtension, APurchaseSavesAtOnceAndTheSequenceEndsWhereItBegan) {
    const int price = GetParam().prices[0];
    // Exactly the price, the lowest amount that buys, leaving 0.
    OpenAt(0, price);
    const plat::Vec3 bought = CameraAt();
    Gm().CallByName("ExtendMap");
    EXPECT_EQ(Gm().powerAmount, 0);
    // No frame has been stepped since the call, so the save cannot wait for the flight. Level and
    // power are both checked, because a restart must find the extension bought and the power spent
    // together.
    EXPECT_EQ(FlushedLevel(), 1);
    EXPECT_EQ(Flushed()->GetInt(GetParam().scene->powerKey), 0);
    EXPECT_TRUE(Cam().notShowingPlayer);
    EXPECT_FALSE(IsOn("HugePrey/HugePrey1"));
    // The areas come on as the camera reaches them.
    ASSERT_TRUE(StepUntil([&] { return IsOn("HugePrey/HugePrey1"); }, 60 * 20));
    EXPECT_TRUE(IsOn("Shrine/ExtendShrineArc"));
    // The first herd has another name in the bear's scene. The scene is recognised by its address,
    // so the parameter must point at kBearScene itself and not at a copy.
    const char* herd = GetParam().scene == &kBearScene ? "SecondPreyGroup" : "Ostriches";
    // Fixes the order of the flight: the huge prey appears first and the herd is still off at that
    // moment.
    EXPECT_FALSE(IsOn(herd));
    ASSERT_TRUE(StepUntil([&] { return IsOn(herd); }, 60 * 8));
    PlayOut();
    // The camera must come back to where it stood at the purchase, within a small distance.
    EXPECT_LT(plat::Distance(CameraAt(), bought), 0.6f);
    EXPECT_TRUE(IsOn("HUD/JoystickCanvas"));
}

TEST_P(MapExtension, TheLoadStateOfEachLevelIsWhatTheSequencesLeft) {
    const auto& prices = GetParam().prices;
    OpenFresh(GetParam().scene->index);
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        OpenFresh(GetParam().scene->index);
        // Enough for all three extensions, which cost 1750 together in the dearest scenes.
        Keys saved{{GetParam().scene->powerKey, 5000}};
        if (GetParam().shrineKey) saved.push_back({GetParam().shrineKey, 1});
        // No extension level is saved, so the scene starts at level 0 and every later level is
        // reached by playing its sequence.
        OpenFresh(GetParam().scene->index, saved);
        Step();
        for (int l = 0; l < level; ++l) {
            Gm().CallByName("ExtendMap");
            // Each sequence is played to its end before the next purchase, so the snapshot shows
            // finished states only.
            PlayOut();
        }
        // For the lion at level 2 this is 5000 - 150 - 500 = 4350.
        EXPECT_EQ(Gm().powerAmount,
                  5000 - (level > 0 ? prices[0] : 0) - (level > 1 ? prices[1] : 0) - (level > 2 ? prices[2] : 0));
        // Taken before the reload. The reopened scene plays no sequence and must reach the same
        // states from the saved level alone.
        const auto played = Watched();
        // Reopen() keeps the save, which the level check below relies on; OpenFresh() would start
        // again from given keys.
        Reopen(GetParam().scene->index);
        Step();
        EXPECT_EQ(Gm().extendShrineLevel, level);
        EXPECT_EQ(Watched(), played);
    }
}

TEST_P(MapExtension, ATicketAtStockZeroOrAtTheLastLevelSpendsAndGivesNothing) {
    // No ticket count is saved, so the stock is zero.
    OpenAt(0, 0);
    Gm().CallByName("ExtendWithTicket");
    Step();
    EXPECT_EQ(Gm().extendShrineLevel, 0);
    EXPECT_FALSE(Cam().notShowingPlayer);
    EndGame();
    OpenFresh(GetParam().scene->index,
              {{GetParam().scene->extensionKey, 3}, {GetParam().scene->powerKey, 10}, {"ticketsCount", 2}});
    Step();
    Gm().CallByName("ExtendWithTicket");
    Step();
    // At level 3 there is nothing left to buy, so both tickets must remain.
    EXPECT_EQ(Gm().ticketsCount, 2);
    EXPECT_EQ(Gm().extendShrineLevel, 3);
}

TEST_P(MapExtension, ATicketBuysTheNextExtensionAndKeepsThePower) {
    // 40 power is below the second price in every scene, the lowest being 350, so only the ticket
    // can pay for this extension.
    OpenAt(1, 40, {{"ticketsCount", 1}});
    Gm().CallByName("ExtendWithTicket");
    EXPECT_EQ(Gm().ticketsCount, 0);
    EXPECT_EQ(FlushedLevel(), 2);
    PlayOut();
    EXPECT_EQ(Gm().powerAmount, 40);
    EXPECT_TRUE(IsOn("HugePrey/HugePrey2"));
}

TEST_P(MapExtension, ASlowFrameCapsTheTreeAndTheLastFlightFollows) {
    OpenAt(2, 5000);
    Gm().CallByName("ExtendMap");
    // Stops just short of full growth, so that a single long frame carries the value past 1.
    ASSERT_TRUE(StepUntil([&] { return Gm().growingTreeValue >= 0.93f; }, 60 * 30));
    // Guards the setup: if growth had already gone further, the long frame would no longer be
    // tested at the intended point.
    ASSERT_LT(Gm().growingTreeValue, 0.95f);
    game().SetTimeScale(6);  // frames of 0.1 s from the next one
    Step(2);
    // An exact comparison, because the value must be capped at 1; a tolerance would hide a small
    // overshoot. The material is checked as well, since it holds its own copy of the value.
    EXPECT_EQ(Gm().growingTreeValue, 1.f);
    EXPECT_EQ(Gm().treeOnShrineMat->GetFloat(kTreeGrowthProperty), 1.f);
    // The zone is still off, which shows that the sequence has not ended with the tree and the
    // last flight is yet to come.
    EXPECT_FALSE(IsOn("Shrine/ShrineZone"));
    // Back to normal speed, so the rest of the sequence plays with ordinary frames.
    game().SetTimeScale(1);
    PlayOut();
    EXPECT_TRUE(IsOn("HugePrey/HugePrey3"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, MapExtension, ::testing::Values(kLionExt, kBearExt, kCrocExt), AnimalName());

// ---- Missions, the review offer and the bear's own offer ----

struct MissionCase {
    const char* name;
    int index;
    // The save key for the current mission's number, not for the extension level.
    const char* levelKey;
    const char* powerKey;
    const char* shrineKey;
    // The level before the purchase; the test then buys the next one.
    int extensionLevel;
    // The mission under way at the purchase. The flight must complete it, so the number afterwards
    // is one higher.
    int mission;
};

class ExtensionMission : public AnimalSceneTest, public ::testing::WithParamInterface<MissionCase> {
protected:
    void OpenCase() {
        const MissionCase& c = GetParam();
        // The extension's key is chosen by scene: the lion's has no suffix and any other index
        // gets the crocodile's, so a bear case would need a branch of its own.
        Open(c.index,
             {{c.levelKey, c.mission},
              {c.powerKey, 5000},
              {c.shrineKey, 1},
              {c.index == kLionScene.index ? "ExtendShrineLevel" : "ExtendShrineLevelCroc", c.extensionLevel}});
        Step();
    }
    // Looked up at each call, since the tests reopen the scene and the earlier taskbar goes with
    // it.
    TaskbarManagerCore& Bar() { return Get<TaskbarManagerCore>("HUD/Taskbar"); }
};

TEST_P(ExtensionMission, TheFlightAdvancesTheExtensionsMission) {
    OpenCase();
    Gm().CallByName("ExtendMap");
    ASSERT_TRUE(StepUntil([&] { return !scene().FindObjectOfType<CamCam>()->notShowingPlayer; }, 60 * 40));
    EXPECT_EQ(Bar().CurrentMission(), GetParam().mission + 1);
}

TEST_P(ExtensionMission, ARestartMidFlightStillAdvancesTheMissionOnce) {
    OpenCase();
    Gm().CallByName("ExtendMap");
    // Two seconds in, the flight is still under way, so the advance at its end has not been
    // reached.
    StepSeconds(2);
    Reopen(GetParam().index);
    Step();
    // The reload has to make up for the flight that was cut off: LionFirst goes from mission 4 to
    // 5.
    EXPECT_EQ(Bar().CurrentMission(), GetParam().mission + 1);
    // A second reload must leave the number at 5. Making up the advance on every load would give
    // 6.
    Reopen(GetParam().index);
    Step();
    EXPECT_EQ(Bar().CurrentMission(), GetParam().mission + 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Missions, ExtensionMission,
    ::testing::Values(MissionCase{"LionFirst", kLionScene.index, "taskLevelLion", "PowerAmount", "ShrineUnlockedLion", 0, 4},
                      MissionCase{"LionSecond", kLionScene.index, "taskLevelLion", "PowerAmount", "ShrineUnlockedLion", 1, 13},
                      MissionCase{"LionThird", kLionScene.index, "taskLevelLion", "PowerAmount", "ShrineUnlockedLion", 2, 18},
                      MissionCase{"CrocFirst", kCrocScene.index, "taskLevelCroc", "PowerAmountCroc", "ShrineUnlockedCroc", 0, 4},
                      MissionCase{"CrocSecond", kCrocScene.index, "taskLevelCroc", "PowerAmountCroc", "ShrineUnlockedCroc", 1, 16},
                      MissionCase{"CrocThird", kCrocScene.index, "taskLevelCroc", "PowerAmountCroc", "ShrineUnlockedCroc", 2, 23}),
    testkit::ParamName());
// clang-format on

TEST_F(AnimalSceneTest, TheCrocodilesFirstExtensionEndsWithTheReviewOffer) {
    // 50 is exactly the crocodile's first price.
    Open(kCrocScene.index, {{"PowerAmountCroc", 50}, {"ShrineUnlockedCroc", 1}});
    Step();
    // Checked before the purchase, so the panel seen later can only have come from the sequence.
    EXPECT_FALSE(IsOn("HUD/RateUsPanel"));
    Gm().CallByName("ExtendMap");
    ASSERT_TRUE(StepUntil([&] { return IsOn("HUD/RateUsPanel"); }, 60 * 40));
    EXPECT_TRUE(IsOn("HUD/OstrichMeatUI"));
}

TEST_F(AnimalSceneTest, TheBearsOfferWaitsNearTheDenAndAFightPutsItOff) {
    // 100 is below the bear's first price of 150, so the offer cannot be due at load.
    Open(kBearScene.index, {{"PowerAmountBear", 100}});
    Step();
    auto& sensor = *scene().FindObjectOfType<PlayerSecondSensorBear>();
    sensor.motherTutBear = true;
    // The den is moved rather than the player, who stays on the ground.
    auto& den = Get("Den").transform();
    // Copied once, so both den positions are measured from the same spot.
    const plat::Vec3 player = sensor.transform().position();
    den.SetPosition(player + plat::Vec3(20, 0, 0));
    Gm().PlayerRecivePower(60);  // 160: the first extension is affordable
    // With the power in hand and the den 20 away, eight seconds bring no offer, so it is the
    // distance that holds it back.
    StepSeconds(8);
    EXPECT_FALSE(IsOn("HUD/ExtendOffer"));
    den.SetPosition(player + plat::Vec3(10, 0, 0));
    Gm().CallByName("ResetShowExtensionPanelTime");  // an attack: 5 s from now
    StepSeconds(4);
    EXPECT_FALSE(IsOn("HUD/ExtendOffer"));
    // 4 + 1.5 = 5.5 s since the reset, just past the five-second wait; the check at 4 s was still
    // inside it.
    StepSeconds(1.5);
    EXPECT_TRUE(IsOn("HUD/ExtendOffer"));
    EXPECT_TRUE(IsOn("HUD/ShrineHandTut"));
}

}  // namespace
}  // namespace testkit
