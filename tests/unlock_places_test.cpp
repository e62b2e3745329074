// The unlock place components: what each shows once open, at load from its flag or from a paid slot,
// what opening does (the shrine's end of the tutorial, missions, camera shots), and the crocodile's
// area gates with their top-up offer, played in the animal scenes.
#include <gtest/gtest.h>

#include "platform/resources.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "progression/unlock_areas.h"
#include "progression/unlock_gate.h"
#include "progression/unlock_shrine.h"
#include "progression/unlock_stone.h"
#include "progression/unlock_tribe.h"
#include "publisher/ads_manager.h"
#include "tests/publisher_fixture.h"
#include "tests/unlock_fixture.h"

namespace testkit {
namespace {

// ---- Loading open ----

struct Probe {
    // Name of the scene object that carries the unlock component. Place() looks the component up
    // by it, and the same object is expected to be switched off once the place is open.
    const char* place;
    const char* shown;  // an object of the open look, on once the place is open
    const char* burst;  // an effect of the opening only, which a load must not show
};

// One saved game and the places that must be open after loading it. The saved keys hold either
// unlock flags or paid amounts, so both ways of arriving at an open place run through the same
// checks.
struct LoadCase {
    const char* name;
    AnimalScene scene;
    Keys saved;
    std::vector<Probe> places;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in a
// failure, instead of the raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadingOpen : public UnlockSceneTest, public ::testing::WithParamInterface<LoadCase> {};

// Loads the saved game, lets two frames pass without moving the player, then checks each listed
// place. Nothing is entered or paid here, so whatever is open got there from storage alone.
TEST_P(LoadingOpen, EveryPlaceOpensSilentlyFromWhatIsStored) {
    const LoadCase& c = GetParam();
    Open(c.scene, c.saved);
    // A place with its flag set and a place with a fully paid slot need not open at the same
    // moment. The paid one opens in the first frame, so the checks wait until that frame has
    // passed.
    Step(2);
    for (const Probe& p : c.places) {
        SCOPED_TRACE(p.place);
        EXPECT_TRUE(Place(p.place).isUnlocked);
        EXPECT_FALSE(IsOn(p.place));
        EXPECT_TRUE(IsOn(p.shown));
        // The burst is optional: a probe that names no effect skips the check, as looking up an
        // object without a name would tell nothing.
        if (*p.burst) {
            EXPECT_FALSE(IsOn(p.burst));
        }
    }
    // The sound and the camera shot belong to an opening made by the player. Several places open
    // at once in these cases, so a single one that took the opening path would be noticed here.
    EXPECT_EQ(Played("PlaceOpened"), 0);
    EXPECT_FALSE(scene().FindObjectOfType<CamCam>()->showingTarget) << "no camera shot at load";
}

// Adds the entries each load case shares to its own keys. The list is taken by value, so a braced
// list can be passed directly and the extended copy is returned.
Keys WithPower(const AnimalScene& s, Keys k) {
    k.push_back({s.powerKey, 10});
    k.push_back({s.extensionKey, 2});  // the ally's area is open
    return k;
}

// The object names are the same in the three scenes, so one probe serves the lion, the crocodile
// and the bear. Each case lists just the places its saved keys open.
const Probe kStone{"UpgradeStonePlace", "UpgradeZoneGlow", "StoneUnlockBurst"};
const Probe kShrine{"ShrinePlace", "ShrineRealModel", "ShrineUnlockBurst"};
const Probe kAlly{"DangerFighterPlace", "AlliedFighter", "DangerFighterUnlockBurst"};
const Probe kTribe{"TribeHousePlace", "TribeHouseRealModel", ""};
// The paid slot case picks these by index 0 to 4, while CrocPlaces() takes the whole vector.
// Changing the order is harmless there, but a new area would be expected open in the flag case at
// once and needs a saved flag too.
const std::vector<Probe> kAreas{{"SnakeIslandUnlocker", "SnakeIslandEnv", ""},
                                {"SafariUnlocker", "SafariEnv", ""},
                                {"DungeonUnlocker", "DungeonEnv", ""},
                                {"VillageUnlocker", "VillageEnv", ""},
                                {"MonkeyLandUnlocker", "MonkeyLandEnv", ""}};

// The four common places followed by the five areas: nine probes, matching the nine flags saved in
// the CrocFlags case.
std::vector<Probe> CrocPlaces() {
    std::vector<Probe> p{kStone, kShrine, kAlly, kTribe};
    p.insert(p.end(), kAreas.begin(), kAreas.end());
    return p;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scenes, LoadingOpen,
    ::testing::Values(
        LoadCase{"LionFlags", kLionScene,
                 WithPower(kLionScene, {{"StoneUnlockedLion", 1}, {"ShrineUnlockedLion", 1}, {"DangerFighterUnlockedLion", 1},
                                   {"TribeHouseUnlockedLion", 1}}),
                 {kStone, kShrine, kAlly, kTribe}},
        LoadCase{"CrocFlags", kCrocScene,
                 WithPower(kCrocScene, {{"StoneUnlockedCroc", 1}, {"ShrineUnlockedCroc", 1}, {"DangerFighterUnlockedCroc", 1},
                                   {"TribeHouseUnlockedCroc", 1}, {"SnakeIslandUnlockedCroc", 1}, {"SafariUnlockedCroc", 1},
                                   {"DungeonUnlockedCroc", 1}, {"VillageUnlockedCroc", 1}, {"MonkeyLandUnlockedCroc", 1}}),
                 CrocPlaces()},
        // The bear's stone and shrine read the crocodile's flags; its ally has a flag of its own.
        LoadCase{"BearFlags", kBearScene,
                 WithPower(kBearScene, {{"StoneUnlockedCroc", 1}, {"ShrineUnlockedCroc", 1}, {"DangerFighterUnlockedBear", 1}}),
                 {kStone, kShrine, kAlly}},
        // Paid slots without their flags (a payment cut short by an older game) open in the first frame,
        // every kind of place alike.
        LoadCase{"LionPaidSlots", kLionScene, WithPower(kLionScene, {{"unlockAmounts4Lion", 150}, {"unlockAmounts5Lion", 400}}),
                 {kAlly, kTribe}},
        LoadCase{"LionPaidStoneAndShrine", kLionScene,
                 WithPower(kLionScene, {{"unlockAmounts0Lion", 50}, {"unlockAmounts2Lion", 100}, kLionGuideAtTheShrine}),
                 {kStone, kShrine}},
        // The crocodile's guide has brought its stone and shrine.
        LoadCase{"CrocPaidStoneAndShrine", kCrocScene,
                 WithPower(kCrocScene, {{"unlockAmounts0", 50}, {"unlockAmounts2", 100}, {"ArrowTargetIndexCroc", 9}}),
                 {kStone, kShrine}},
        LoadCase{"BearPaidStoneShrineAndAlly", kBearScene,
                 WithPower(kBearScene, {{"StoneAmountBear", 50}, {"ShrineAmountBear", 50}, {"DangerFighterAmountBear", 150}}),
                 {kStone, kShrine, kAlly}},
        LoadCase{"CrocPaidSlots", kCrocScene,
                 WithPower(kCrocScene, {{"unlockAmounts3", 150}, {"unlockAmounts4", 300}, {"unlockAmounts5", 500},
                                   {"unlockAmounts6", 700}, {"unlockAmounts7", 900}, {"unlockAmounts8", 1200},
                                   {"unlockAmounts9", 1500}}),
                 {kAlly, kTribe, kAreas[0], kAreas[1], kAreas[2], kAreas[3], kAreas[4]}}),
    testkit::ParamName());
// clang-format on

TEST_F(UnlockSceneTest, APaidSlotStoresItsFlagInTheFirstFrameWithoutAMission) {
    // The hook has to be set before Open, because it puts the recording mission bar into the scene
    // that Open loads. Both places that report to it here share one bar, so one empty call list
    // covers them.
    wire = [](plat::Scene& s) {
        auto& bar = s.CreateObject("TestMissionBar").AddComponent<TestMissionBar>();
        bar.mission = 5;
        s.Find("DungeonUnlocker")->GetComponent<DungeonUnlockerCroc>()->taskbarManagerCroc = &bar;
        s.Find("TribeHousePlace")->GetComponent<TribeUnlockerCroc>()->taskbarManagerCroc = &bar;
    };
    // The amounts are chosen around the prices: the dungeon has 900 of 900, the tribe house 299 of
    // 300 and the stone 50 of 50. Two must open and one must stay shut, all from the same load.
    Open(kCrocScene, {{"PowerAmountCroc", 10},
                      {"unlockAmounts7", 900},
                      {"unlockAmounts4", 299},
                      {"unlockAmounts0", 50},
                      {"ArrowTargetIndexCroc", 2}});  // the guide has brought the stone
    EXPECT_TRUE(IsOn("DungeonUnlocker")) << "not before the first frame";
    Step();
    EXPECT_FALSE(IsOn("DungeonUnlocker"));
    EXPECT_TRUE(IsOn("DungeonEnv"));
    // The stored value is read back, not the component's state. The flag was absent from the saved
    // keys, so a 1 here can only have been written during this run.
    EXPECT_EQ(Flushed()->GetInt("DungeonUnlockedCroc"), 1);
    EXPECT_TRUE(Get<TestMissionBar>("TestMissionBar").calls.empty());
    EXPECT_FALSE(scene().FindObjectOfType<CamCam>()->showingTarget);
    EXPECT_EQ(Played("PlaceOpened"), 0);
    // One unit short stays locked; the stone, paid in full, opens as silently and stores its flag.
    EXPECT_FALSE(Place("TribeHousePlace").isUnlocked);
    // HasKey is stricter than reading the number: a flag written as 0 would also fail, so the
    // unpaid place must not have touched its flag.
    EXPECT_FALSE(Flushed()->HasKey("TribeHouseUnlockedCroc"));
    EXPECT_TRUE(Place("UpgradeStonePlace").isUnlocked);
    EXPECT_EQ(Flushed()->GetInt("StoneUnlockedCroc"), 1);
}

TEST_F(UnlockSceneTest, TheBearsFirstRunStoresItsShrineLocked) {
    Open(kBearScene);
    // The default of -1 separates a missing key from a stored zero. With a default of 0 the check
    // would pass even if the first run had stored nothing.
    EXPECT_EQ(Flushed()->GetInt("ShrineUnlockedCroc", -1), 0);
    EXPECT_FALSE(Place("ShrinePlace").isUnlocked);
}

// ---- The shrine ----

struct ShrineCase {
    // One way for a shrine to become open, with the scene state expected afterwards. The opening
    // field decides whether the last unit is paid in the test or the flag is already saved.
    const char* name;
    AnimalScene scene;
    bool opening;  // paid now; otherwise loaded open from its flag
    int level;     // map extensions bought
    // Value given to the game manager before the shrine acts, in scenes whose manager has a
    // tutorial. It must be false afterwards whichever way the shrine opened.
    bool tutorial;
    // Scene objects and whether each must be on at the end. An object left out of the list is not
    // checked, so the lists can differ in length between cases.
    std::vector<std::pair<const char*, bool>> after;
};

void PrintTo(const ShrineCase& c, std::ostream* os) { *os << c.name; }

class ShrineOpens : public UnlockSceneTest, public ::testing::WithParamInterface<ShrineCase> {};

TEST_P(ShrineOpens, SwitchesWhatTheTutorialHeldBack) {
    const ShrineCase& c = GetParam();
    const bool tutorial = c.tutorial;
    // The flag is captured by value through a local copy, so the hook does not depend on the case
    // reference when it is run by Open.
    wire = [tutorial](plat::Scene& s) {
        // The lion's guide is a component of its own, the crocodile's an arrow; the bear has none.
        auto* shrine = s.Find("ShrinePlace")->GetComponent<ExtendShrineCore>();
        // Both helpers are created in each scene, but connected only where the shrine's class uses
        // them. An unconnected one stays on, which is why the lion's opening expects TestTutArrow
        // on and the crocodile's expects TestGuide on.
        auto& guide = s.CreateObject("TestGuide").AddComponent<TestGuide>();
        auto& arrow = s.CreateObject("TestTutArrow");
        if (dynamic_cast<ExtendShrineManager*>(shrine)) shrine->arrowController = &guide;
        if (dynamic_cast<ExtendShrineManagerCroc*>(shrine)) shrine->tutArrow = &arrow;
        shrine->stepTexts = {&s.CreateObject("TestStepText0"), &s.CreateObject("TestStepText1")};
        // The search gives null in a scene without this type of manager. The tutorial value then
        // has nowhere to go and the case runs without it.
        if (auto* gm = s.FindObjectOfType<GameManagerWithProfile>()) gm->tutorial = tutorial;
    };
    // The bear keeps its paid amount under a key of its own, with a price of 50, while the lion
    // and the crocodile pay 100.
    const char* shrineKey = c.scene.index == kBearScene.index   ? "ShrineAmountBear"
                            : c.scene.index == kLionScene.index ? "unlockAmounts2Lion"
                                                                : "unlockAmounts2";
    const int price = c.scene.index == kBearScene.index ? 50 : 100;
    // The bear has no branch here because it shares the crocodile's shrine flag, although its paid
    // amount is separate.
    const char* flag = c.scene.index == kLionScene.index ? "ShrineUnlockedLion" : "ShrineUnlockedCroc";
    Keys saved{{c.scene.powerKey, 10}, {c.scene.extensionKey, c.level}};
    // An opening case starts one unit short, 99 of 100 or 49 of 50 for the bear, so the saved
    // amount alone does not open the shrine. A loaded case saves the flag and no amount.
    saved.push_back(c.opening ? std::pair<std::string, int>{shrineKey, price - 1}
                              : std::pair<std::string, int>{flag, 1});
    if (c.scene.index == kCrocScene.index)
        saved.push_back({"ArrowTargetIndexCroc", 9});  // the guide brought the shrine
    if (c.opening) AddLionGuideStep(saved, c.scene, "ShrinePlace");
    Open(c.scene, saved);
    // Walking in pays the missing unit out of the 10 power saved above. Loaded cases skip this, so
    // they show what the scene does without any visit.
    if (c.opening) Enter("ShrinePlace");
    EXPECT_TRUE(Place("ShrinePlace").isUnlocked);
    EXPECT_FALSE(IsOn("ShrinePlace"));
    for (const auto& [object, on] : c.after) EXPECT_EQ(IsOn(object), on) << object;
    // This holds even when the case began with the tutorial on, as in LionLoaded: a shrine loaded
    // open ends it just as a paid one does. Scenes with another kind of manager skip the check.
    if (auto* gm = dynamic_cast<GameManagerWithProfile*>(&Gm())) {
        EXPECT_FALSE(gm->tutorial);
    }
    // The count is exact: one sound for a paid opening, so a second trigger would fail, and none
    // for a load.
    EXPECT_EQ(Played("PlaceOpened"), c.opening ? 1 : 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EachAnimal, ShrineOpens,
    ::testing::Values(
        ShrineCase{"LionOpening", kLionScene, true, 0, true,
                   {{"ShrineUnlockBurst", true}, {"ShrineZoneGlow", true}, {"ShrineRealModel", true},
                    {"ShrineTransModel", false}, {"XpContainer", true}, {"NoXpContainer", false}, {"TestGuide", false},
                    {"RoamingDangers", true}, {"RageManager", true}, {"BreedSensor", true}, {"ShopButton", true},
                    {"TaskbarContainer", true}, {"TestStepText0", false}, {"TestStepText1", false}, {"TestTutArrow", true}}},
        ShrineCase{"LionLoaded", kLionScene, false, 2, true,
                   {{"ShrineUnlockBurst", false}, {"ShrineZoneGlow", true}, {"ShrineRealModel", true},
                    {"ShrineTransModel", false}, {"XpContainer", true}, {"NoXpContainer", false}, {"TestGuide", true},
                    {"RoamingDangers", true}, {"RageManager", true}, {"BreedSensor", true}, {"ShopButton", true},
                    {"TaskbarContainer", true}, {"TestStepText0", false}}},
        ShrineCase{"CrocOpening", kCrocScene, true, 1, true,
                   {{"ShrineUnlockBurst", true}, {"ShrineZoneGlow", true}, {"ShrineRealModel", true},
                    {"ShrineTransModel", false}, {"XpContainer", true}, {"NoXpContainer", false}, {"TestGuide", true},
                    {"DangerManager", true}, {"BreedSensor", true}, {"ShopButton", true}, {"TaskbarContainer", true},
                    {"TestStepText0", false}, {"TestTutArrow", false}}},
        // After the tutorial the crocodile's guide is left as it is; the guide's finished state switches
        // the breeding trigger on.
        ShrineCase{"CrocLoadedAfterTheTutorial", kCrocScene, false, 0, false,
                   {{"ShrineZoneGlow", true}, {"ShrineRealModel", true}, {"XpContainer", true}, {"DangerManager", true},
                    {"BreedSensor", true}, {"ShopButton", true}, {"TaskbarContainer", true}, {"TestStepText0", true},
                    {"TestTutArrow", true}}},
        ShrineCase{"CrocLoadedInTheTutorial", kCrocScene, false, 0, true,
                   {{"ShrineRealModel", true}, {"TestStepText0", false}, {"TestTutArrow", false}}},
        ShrineCase{"BearOpening", kBearScene, true, 0, false,
                   {{"ShrineUnlockBurst", true}, {"ShrineZoneGlow", true}, {"ShrineRealModel", true},
                    {"ShrineTransModel", false}, {"ExtendMapButton", true}, {"RoamingDangers", true},
                    {"RageManager", true}, {"ShopButton", true}, {"UpgradeButton", true}, {"TestGuide", true}}},
        // With every extension bought no zone glows, and the extension button stays as the game
        // manager left it.
        ShrineCase{"BearLoadedWithEveryExtension", kBearScene, false, 3, false,
                   {{"ShrineZoneGlow", false}, {"ShrineRealModel", true}, {"ExtendMapButton", false},
                    {"RoamingDangers", true}, {"UpgradeButton", true}}},
        ShrineCase{"LionLoadedWithEveryExtension", kLionScene, false, 3, false,
                   {{"ShrineZoneGlow", false}, {"ShrineRealModel", true}}}),
    testkit::ParamName());
// clang-format on

// Once the shrine is open its HUD buttons open their panels: the shop button the gem shop in every
// scene, the bear's upgrade button the upgrade shop.
struct PanelButtonCase {
    const char* name;
    AnimalScene scene;
    const char* button;
    const char* panel;
};

// The cases differ in scene, button and panel only. The shrine is loaded open from its flag,
// because the buttons are what is under test and not the payment.
class ShrineButtons : public UnlockSceneTest, public ::testing::WithParamInterface<PanelButtonCase> {};

TEST_P(ShrineButtons, OpenTheirPanels) {
    const PanelButtonCase& c = GetParam();
    Open(c.scene, {{c.scene.powerKey, 10}, {c.scene.shrineKey, 1}});
    Step();
    // An assertion rather than an expectation: if the button were still hidden, the click and the
    // panel check below would say nothing useful.
    ASSERT_TRUE(IsActive(c.button));
    Get(c.panel).SetActive(false);  // the gem shop is shown from the start: put away first
    ASSERT_TRUE(ClickButton(c.button));
    EXPECT_TRUE(IsActive(c.panel));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EachAnimal, ShrineButtons,
    ::testing::Values(PanelButtonCase{"LionShop", kLionScene, "HUD/ShopButton", "HUD/GemShop"},
                      PanelButtonCase{"CrocShop", kCrocScene, "HUD/ShopButton", "HUD/GemShop"},
                      PanelButtonCase{"BearShop", kBearScene, "HUD/ShopButton", "HUD/GemShop"},
                      PanelButtonCase{"BearUpgrade", kBearScene, "HUD/UpgradeButton", "HUD/UpgradeShop"}),
    testkit::ParamName());
// clang-format on

TEST_F(UnlockSceneTest, TheOpenStonePointsTheGuideAtTheUpgradeZone) {
    // The guide double counts the calls it receives. It must be connected before the stone opens,
    // since the message is sent as part of the opening.
    wire = [](plat::Scene& s) {
        s.Find("UpgradeStonePlace")->GetComponent<UpgradeStoneManager>()->arrowController =
            &s.CreateObject("TestGuide").AddComponent<TestGuide>();
    };
    // The stone is saved at 49 of 50, so entering it pays one unit and opens it during the test.
    // The saved guide step puts the lion's guide at the stone.
    Open(kLionScene, {{"PowerAmount", 10}, {"unlockAmounts0Lion", 49}, kLionGuideAtTheStone});
    Enter("UpgradeStonePlace");
    EXPECT_EQ(Get<TestGuide>("TestGuide").Count("TargetIsUpgradeZone"), 1);
}

// ---- Missions and camera shots of the openings ----

struct OpeningCase {
    const char* name;
    const char* place;
    // The gate is entered before the place itself, since an area's own trigger stays off until its
    // gate has let the player in.
    const char* gate;
    // Key of the amount already paid. The test saves the price minus one there, for example 499 of
    // 500 for the snake island, so the first unit opens the place.
    const char* slotKey;
    int price;
    // Mission the bar is on when the place opens. The tribe house advances at 9 but not at 10, and
    // the dungeon at 21 but not at 25, whereas the monkey land asks for its step even at 3.
    int missionLevel;
    // When false, the camera place is removed from the areas. The safari then shows no shot, while
    // the dungeon still does, so a missing camera place does not mean the same for each area.
    bool cameraPlace;
    const char* mission;  // the advance asked of the mission bar, or ""
    bool shot;
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

class AreaOpens : public UnlockSceneTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(AreaOpens, AdvancesItsMissionAndShowsItself) {
    const OpeningCase& c = GetParam();
    wire = [&c](plat::Scene& s) {
        auto& bar = s.CreateObject("TestMissionBar").AddComponent<TestMissionBar>();
        bar.mission = c.missionLevel;
        // All areas get the same recording bar, not just the one being opened. A step asked for by
        // the wrong area would therefore appear in the list as well.
        for (auto* area : s.FindObjectsOfType<AreaUnlockerCore>()) {
            area->taskbarManagerCroc = &bar;
            if (!c.cameraPlace) area->cameraPlace = nullptr;
        }
        s.FindObjectOfType<TribeUnlockerCroc>()->taskbarManagerCroc = &bar;
    };
    Open(kCrocScene, {{"PowerAmountCroc", 10}, {c.slotKey, c.price - 1}});
    Enter(c.gate);
    Enter(c.place);
    EXPECT_TRUE(Place(c.place).isUnlocked);
    auto& bar = Get<TestMissionBar>("TestMissionBar");
    // The whole list is compared, so the step must be asked for exactly once and nothing else may
    // be called. A case without a mission expects an empty list.
    EXPECT_EQ(bar.calls, *c.mission ? std::vector<std::string>{c.mission} : std::vector<std::string>{});
    EXPECT_EQ(scene().FindObjectOfType<CamCam>()->showingTarget, c.shot);
    EXPECT_EQ(Played("PlaceOpened"), 1);
    // The snake island's shot starts before its mission step, the others' after it.
    if (*c.mission) {
        // The bar notes at each advance whether the camera was already showing a target. One
        // advance gives one entry, so the expected list has a single value: true for the snake
        // island and false for the others.
        EXPECT_EQ(bar.cameraBusyAtAdvance, std::vector<bool>{std::string(c.name) == "SnakeIsland"});
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Croc, AreaOpens,
    ::testing::Values(
        OpeningCase{"SnakeIsland", "SnakeIslandUnlocker", "SnakeIslandGate", "unlockAmounts5", 500, 11, true,
                    "ProgressInTask11", true},
        OpeningCase{"SafariWithoutCameraPlace", "SafariUnlocker", "SafariGate", "unlockAmounts6", 700, 14, false,
                    "ProgressInTask14", false},
        OpeningCase{"DungeonAfterItsMission", "DungeonUnlocker", "DungeonGate", "unlockAmounts7", 900, 25, true, "", true},
        OpeningCase{"DungeonWithoutCameraPlace", "DungeonUnlocker", "DungeonGate", "unlockAmounts7", 900, 21, false,
                    "ProgressInTask21", true},
        OpeningCase{"MonkeyLand", "MonkeyLandUnlocker", "MonkeyLandGate", "unlockAmounts9", 1500, 3, true,
                    "ProgressInTask27", true},
        OpeningCase{"TribeHouse", "TribeHousePlace", "TribeHouseGate", "unlockAmounts4", 300, 9, true, "ProgressInTask9",
                    false},
        OpeningCase{"TribeHouseAfterItsMission", "TribeHousePlace", "TribeHouseGate", "unlockAmounts4", 300, 10, true, "",
                    false}),
    testkit::ParamName());
// clang-format on

TEST_F(UnlockSceneTest, TheSafarisStonesJoinItsOpenBorder) {
    // The safari is open from its flag, so the stones must be moved at load and not just by a paid
    // opening. The monkey land has no flag here, and its stone keeps no parent.
    Open(kCrocScene, {{"PowerAmountCroc", 10}, {"SafariUnlockedCroc", 1}});
    EXPECT_EQ(Get("SafariStone1").parent(), &Get("SafariBound"));
    EXPECT_EQ(Get("SafariStone2").parent(), &Get("SafariBound"));
    EXPECT_EQ(Get("MonkeyLandStone1").parent(), nullptr);
}

// ---- The area gate and its top-up ----

class AreaGate : public UnlockSceneTest {
protected:
    // The snake island with 401 power still to pay.
    void OpenSnakeIsland(int power, int tickets = 0) {
        // 99 of the price of 500 is already paid, which leaves 401. The tests below set the power
        // on either side of that number: 400 is one too few and 401 is just enough.
        Open(kCrocScene, {{"PowerAmountCroc", power}, {"unlockAmounts5", 99}, {"ticketsCount", tickets}});
    }
    // The collider of the place itself. Whether it is enabled is how these tests tell that the
    // gate has let the player in.
    plat::Collider& AreaTrigger() { return Get<plat::Collider>("SnakeIslandUnlocker"); }
    FreeUnlocker& Offer() { return Get<FreeUnlocker>("SnakeIslandGatePanel"); }
    // Call this after the scene is open, as it works on the running game. The settings resource
    // has to be added before the settings are initialized, and those before the ads manager that
    // relies on them.
    void StartAds() {
        game().Get<plat::Resources>().AddJson("AmbrelSettings", pubtest::DefaultSettings().dump());
        Quorvel::AdSettingsOf(game())->Initialize(game());
        Quorvel::AdsManager::Initialize(game());
        StepSeconds(3.5);  // the rewarded ad is loaded
    }
};

TEST_F(AreaGate, TooLittlePowerShowsTheShortfallAndKeepsThePlaceShut) {
    OpenSnakeIsland(400);
    // Checked before any visit: the place starts shut, so the same check after the gate proves
    // that the gate left it alone.
    EXPECT_FALSE(AreaTrigger().enabled());
    Enter("SnakeIslandGate");
    EXPECT_TRUE(IsOn("SnakeIslandGatePanel"));
    EXPECT_FALSE(AreaTrigger().enabled());
    // The player now stands at the place itself, yet no payment starts and the 400 power stays
    // whole, because the trigger is off.
    Enter("SnakeIslandUnlocker");
    EXPECT_FALSE(Sensor().givingPower);
    EXPECT_EQ(Power(), 400);
    Leave();
    EXPECT_FALSE(IsOn("SnakeIslandGatePanel"));
}

TEST_F(AreaGate, ACrocodileInTheMiddleOfAnAttackIsNotLetIn) {
    // 2000 power is far above the missing 401, so a closed place cannot be blamed on the price.
    // The attack is the one thing that keeps the player out.
    OpenSnakeIsland(2000);
    scene().FindObjectOfType<PlayerControllerCore>()->isAttacking = true;
    Enter("SnakeIslandGate");
    EXPECT_FALSE(AreaTrigger().enabled());
    EXPECT_FALSE(IsOn("SnakeIslandGatePanel"));
}

TEST_F(AreaGate, EnoughPowerOpensThePlaceAndAnUnpaidVisitClosesItAgain) {
    // Exactly the missing amount. The gate must accept equality, not just a surplus.
    OpenSnakeIsland(401);
    Enter("SnakeIslandGate");
    EXPECT_FALSE(IsOn("SnakeIslandGatePanel"));
    EXPECT_TRUE(AreaTrigger().enabled());
    Enter("SnakeIslandUnlocker");
    EXPECT_TRUE(Sensor().givingPower);
    // Three frames pay a part of the price and leave the place unfinished, which is the state that
    // must close again on leaving.
    Step(3);
    Leave();
    EXPECT_FALSE(AreaTrigger().enabled());
    // What left the player must have arrived in the stored slot. If 398 power were left, 3 units
    // were paid and the slot would have to hold 102, so the check does not depend on the payment
    // speed.
    EXPECT_EQ(Flushed()->GetInt("unlockAmounts5"), 99 + (401 - Power()));
}

TEST_F(AreaGate, TheRewardedTopUpPaysFiveHundredOnceAndOpensThePlace) {
    OpenSnakeIsland(400);
    StartAds();
    Enter("SnakeIslandGate");
    ASSERT_TRUE(ClickButton("SnakeIslandTopUpRewardButton"));
    // The reward arrives some time after the click, so the test waits for the first change in
    // power, up to a limit, and then looks at the counter while its animation is still in the
    // received state.
    ASSERT_TRUE(StepUntil([this] { return Power() != 400; }, 300));
    EXPECT_TRUE(Get<plat::Animator>("PowerCounter").IsInState("Received"));
    StepSeconds(3);
    // 400 plus the reward of 500. The total is checked after three more seconds, so a reward paid
    // twice would show up as 1400.
    EXPECT_EQ(Power(), 900);
    EXPECT_EQ(Flushed()->GetInt("PowerAmountCroc"), 900);
    EXPECT_EQ(Offer().rewardedOnce, 1);
    EXPECT_TRUE(AreaTrigger().enabled());
    EXPECT_FALSE(IsOn("SnakeIslandGatePanel"));

    Enter("SnakeIslandUnlocker");
    EXPECT_TRUE(Sensor().givingPower);
    // Entering pays the first unit at once, which brings 900 down to 899.
    EXPECT_EQ(Power(), 899);
    // From now on the gate lets the player in whatever the power total, and offers nothing more.
    Leave();
    // Takes away whatever is left, so the next visit happens with no power at all. Without the
    // remembered top-up, that visit would bring up the offer again.
    Gm().PlayerGivesPower(Power(), false);
    Enter("SnakeIslandGate");
    EXPECT_FALSE(IsOn("SnakeIslandGatePanel"));
    EXPECT_TRUE(AreaTrigger().enabled());
    StepSeconds(3);
    // Three seconds later the total is still zero, so the second visit brought no further reward.
    EXPECT_EQ(Power(), 0);
}

TEST_F(AreaGate, TheTicketTopUpNeedsATicket) {
    OpenSnakeIsland(400, 0);
    // Called directly and not through the button, so the refusal has to come from the method
    // itself. It must change neither the power nor the ticket count, and must not use up the
    // one-time offer.
    Offer().AddPowerWithTicket();
    EXPECT_EQ(Power(), 400);
    EXPECT_EQ(Offer().rewardedOnce, 0);
    EXPECT_FALSE(AreaTrigger().enabled());
    EXPECT_EQ(Gm().ticketsCount, 0);

    OpenFresh(kCrocScene.index);
    EndGame();
    OpenSnakeIsland(400, 2);
    Enter("SnakeIslandGate");
    ASSERT_TRUE(IsOn("SnakeIslandTopUpTicketButton"));
    ClickButton("SnakeIslandTopUpTicketButton");
    // Unlike the rewarded ad, the ticket pays within the click: 400 becomes 900 with no frame
    // stepped in between. One of the two tickets is gone, both in the running game and in storage.
    EXPECT_EQ(Power(), 900);
    EXPECT_EQ(Gm().ticketsCount, 1);
    EXPECT_EQ(Flushed()->GetInt("ticketsCount"), 1);
    EXPECT_TRUE(AreaTrigger().enabled());
}

TEST_F(AreaGate, FreeUnlockOpensTheAreaWithoutItsPrice) {
    wire = [](plat::Scene& s) {
        auto& bar = s.CreateObject("TestMissionBar").AddComponent<TestMissionBar>();
        bar.mission = 14;
        // The bar is connected to the panel's component and not to the area, because here the
        // mission call comes from the free unlock. It also has another name, InvokeMission14, than
        // the step a paid opening asks for.
        s.Find("SafariGatePanel")->GetComponent<FreeUnlocker>()->taskbarManagerCroc = &bar;
    };
    Open(kCrocScene, {{"PowerAmountCroc", 10}});
    // Called without a visit to the gate or the place. The 10 power held is far below the price of
    // 700, so a payment could not have opened the area.
    Get<FreeUnlocker>("SafariGatePanel").FreeUnlock();
    EXPECT_TRUE(IsOn("SafariEnv"));
    EXPECT_TRUE(IsOn("SafariBound"));
    EXPECT_FALSE(IsOn("SafariBoundNoAnim"));
    EXPECT_EQ(Get("SafariStone1").parent(), &Get("SafariBound"));
    EXPECT_FALSE(IsOn("SafariUnlocker"));
    EXPECT_TRUE(scene().FindObjectOfType<CamCam>()->showingTarget);
    EXPECT_EQ(Played("PlaceOpened"), 1);
    EXPECT_EQ(Flushed()->GetInt("SafariUnlockedCroc"), 1);
    EXPECT_EQ(Get<TestMissionBar>("TestMissionBar").calls, std::vector<std::string>{"InvokeMission14"});
    EXPECT_EQ(Power(), 10);
    // The slot still reads zero paid. The stored flag is therefore the one thing that can keep the
    // area open in the next session.
    EXPECT_EQ(TextOf("SafariAmountText"), "0/700");

    // The hook is cleared so that the second load runs without the mission bar. The area must come
    // back open from its flag, as its slot was never filled.
    wire = nullptr;
    Reopen(kCrocScene);
    EXPECT_TRUE(Place("SafariUnlocker").isUnlocked);
    EXPECT_TRUE(IsOn("SafariEnv"));
}

}  // namespace
}  // namespace testkit
