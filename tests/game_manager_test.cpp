// The scene's game manager: the first run, loading a save, breeding prices, the state of the map
// extensions, ticket buttons, the bought animals and damaged saves, played in the animal scenes.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

#include "progression/amounts.h"
#include "progression/unlock_place.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

// ---- First run ----

struct FirstRunCase {
    // Supplies the scene index to open and the animal's name for the test output.
    AnimalScene scene;
    int power;
    // Keys that must be in the save file itself, with their values, right after the load.
    Keys written;
    // Keys the first run must leave alone, such as those of another animal or shared stocks that
    // this scene does not start.
    std::vector<std::string> notWritten;
    // Pairs of a text object's name and what it must show.
    std::vector<std::pair<std::string, std::string>> texts;
};

// Builds the zero entries of numbered unlock slots: two slots with the suffix Lion give
// unlockAmounts0Lion and unlockAmounts1Lion. The crocodile's keys have no suffix, so it passes an
// empty one.
Keys Slots(int n, const std::string& suffix) {
    Keys k;
    for (int i = 0; i < n; ++i) k.push_back({"unlockAmounts" + std::to_string(i) + suffix, 0});
    return k;
}

// The first list is taken by value and extended, so the caller's own list stays as it was.
Keys Join(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The three animals store their progress differently, so the lists are written out and not derived
// from one pattern. The lion has six numbered slots and the crocodile ten, while the bear names
// its amounts one by one. Of the three, the crocodile alone writes the ticket count, which the
// other two must leave absent.
std::vector<FirstRunCase> FirstRunCases() {
    return {
        {kLionScene,
         125,
         Join({{"PowerAmount", 125},
               {"ChildCount", 0},
               {"ChildIndex", 0},
               {"FirstChildEatenCount", 0},
               {"ChildLevelCost", 1},
               {"GrownChildCount", 0},
               {"ExtendShrineLevel", 0},
               {"GiraffeBigBonus", 0},
               {"RhinoBigBonus", 0},
               {"CrocodileBigBonus", 0},
               {"ElephantBigBonus", 0},
               {"profileLevelLion", 1},
               {"xpAmountLion", 0}},
              Slots(6, "Lion")),
         {"ticketsCount", "gemAmount", "DangerManagerIsEnabled", "unlockAmounts0", "CrocLevelIsUnlocked"},
         {{"PowerAmountText", "125"},
          {"StoneAmountText", "0/50"},
          {"PondAmountText", "0/300"},
          {"TribeHouseAmountText", "0/400"},
          {"GemAmountText", "0"},
          {"ChildCostText", "50"}}},
        {kBearScene,
         0,
         {{"PowerAmountBear", 0},
          {"ChildCountBear", 0},
          {"ChildIndexBear", 0},
          {"FirstChildEatenCountBear", 0},
          {"ChildLevelCostBear", 1},
          {"GrownChildCountBear", 0},
          {"StoneAmountBear", 0},
          {"BreedAmountBear", 0},
          {"ShrineAmountBear", 0},
          {"ExtendShrineLevelBear", 0},
          {"DangerFighterAmountBear", 0},
          {"GiraffeBigBonusBear", 0},
          {"RhinoBigBonusBear", 0},
          {"CrocodileBigBonusBear", 0},
          {"ElephantBigBonusBear", 0},
          {"CrocLevelIsUnlocked", 0}},
         {"ticketsCount", "gemAmount", "profileLevelLion", "profileLevelCroc", "PowerAmount"},
         {{"PowerAmountText", "0"},
          {"StoneAmountText", "0/50"},
          {"BreedAmountText", "0/50"},
          {"ShrineAmountText", "0/50"},
          {"DangerFighterAmountText", "0/150"},
          {"GemAmountText", "0"}}},
        {kCrocScene,
         150,
         Join({{"PowerAmountCroc", 150},
               {"ChildCountCroc", 0},
               {"ChildIndexCroc", 0},
               {"FirstChildEatenCountCroc", 0},
               {"GrowManagerIsUnlockedCroc", 0},
               {"ChildLevelCostCroc", 1},
               {"GrownChildCountCroc", 0},
               {"ExtendShrineLevelCroc", 0},
               {"GiraffeBigBonusCroc", 0},
               {"RhinoBigBonusCroc", 0},
               {"ElephantBigBonusCroc", 0},
               {"DangerManagerIsEnabled", 0},
               {"ticketsCount", 0},
               {"profileLevelCroc", 1},
               {"xpAmountCroc", 0}},
              Slots(10, "")),
         {"CrocodileBigBonusCroc", "gemAmount", "unlockAmounts0Lion", "PowerAmount"},
         {{"PowerAmountText", "150"},
          {"StoneAmountText", "0/50"},
          {"MonkeyLandAmountText", "0/1500"},
          {"GemAmountText", "0"}}},
    };
}

// GoogleTest finds this through the type's namespace and prints the animal's name in place of the
// raw bytes of the case.
void PrintTo(const FirstRunCase& c, std::ostream* os) { *os << c.scene.animal; }

class FirstRun : public AnimalSceneTest, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRun, WritesTheFirstRunValuesAndFlushesThemItself) {
    const FirstRunCase& c = GetParam();
    // Opened without seeded keys: the missing power key is what makes this a first run.
    Open(c.scene.index);

    EXPECT_EQ(Gm().powerAmount, c.power);
    EXPECT_TRUE(Gm().gameIsRunning);
    // Everything the manager wrote reached the file in its own flush, during the load (the body
    // sensor's first-run values wait for the next flush).
    auto file = Flushed();
    for (const auto& [key, value] : c.written) {
        EXPECT_TRUE(file->HasKey(key)) << key;
        // The fallback of -99 is no expected value, so a value that cannot be read fails here
        // instead of passing for a stored 0.
        EXPECT_EQ(file->GetInt(key, -99), value) << key;
    }
    // Asks the live store and not the file, so a key that was written but not yet flushed is
    // caught as well.
    for (const auto& key : c.notWritten) EXPECT_FALSE(store().HasKey(key)) << key;
    for (const auto& [name, shown] : c.texts) EXPECT_EQ(TextOf(name), shown) << name;

    // The offer of the first extension, nothing of the later ones, and the tree not grown.
    EXPECT_FLOAT_EQ(Get<plat::Renderer>("ShrineTree").sharedMaterial()->GetFloat(kTreeGrowthProperty), 0.f);
    // One panel shows at a time, the one for the next extension to buy.
    EXPECT_TRUE(IsOn("PanelForLevel0"));
    EXPECT_FALSE(IsOn("PanelForLevel1"));
    EXPECT_FALSE(IsOn("PanelForLevel2"));
    EXPECT_FALSE(IsOn("HugePrey1"));
    // No tickets: the reward buttons stay.
    EXPECT_TRUE(IsOn("BreedRewardButton"));
    EXPECT_FALSE(IsOn("BreedTicketButton"));
}

INSTANTIATE_TEST_SUITE_P(EachAnimal, FirstRun, ::testing::ValuesIn(FirstRunCases()), AnimalName());

TEST_F(AnimalSceneTest, FirstRunStartsTheTutorialAndTheProfile) {
    Open(kLionScene.index);
    auto& gm = GmAs<GameManager>();
    EXPECT_TRUE(gm.tutorial);
    EXPECT_EQ(gm.profileLevelLion, 1);
    // Level 1 needs 100 points, which is also the total shown in the profile's text after a
    // reload.
    EXPECT_EQ(gm.currentMaxXP, 100);
    EXPECT_TRUE(IsOn("ProfileIcon1"));
    EXPECT_FALSE(IsOn("ProfileIcon2"));
}

TEST_F(AnimalSceneTest, CreationTakesTheMainCameraAndTheFrameRate) {
    StartGame(scenes::GameScenes());
    // A rate other than the expected 60 is set first, so that 60 can only come from opening the
    // scene. The game is started by hand for this, and Open then keeps it instead of starting
    // another.
    game().SetTargetFrameRate(30);
    Open(kLionScene.index);
    EXPECT_EQ(Gm().cameraT, &Get("Main Camera").transform());
    EXPECT_EQ(game().time().targetFrameRate, 60);
}

TEST_F(AnimalSceneTest, FirstFrameTakesTheSceneIndex) {
    Open(kBearScene.index);
    // Loading alone leaves the index at 0; it is filled in during the first frame, so code that
    // runs before that cannot rely on it.
    EXPECT_EQ(Gm().currentLevel, 0);
    Step();
    EXPECT_EQ(Gm().currentLevel, kBearScene.index);
}

// A fresh install plays the crocodile first; the lion's first visit then shares its tickets and gems.
TEST_F(AnimalSceneTest, FirstVisitOfAnotherAnimalSharesTicketsAndGems) {
    // The order is the point: tickets, gems and power are earned as the crocodile, and the same
    // save is then opened as the lion, whose own power key is still absent.
    Open(kCrocScene.index);
    Gm().PlayerRecivesTickets(2);
    Gm().ChangeGemAmount(4);
    Gm().PlayerRecivePower(10);
    Reopen(kLionScene.index);

    auto& lion = GmAs<GameManager>();
    EXPECT_EQ(lion.powerAmount, 125);
    EXPECT_TRUE(lion.tutorial);
    EXPECT_EQ(lion.ticketsCount, 2);
    EXPECT_EQ(TextOf("GemAmountText"), "4");
    EXPECT_TRUE(IsOn("BreedTicketButton"));
    EXPECT_EQ(TextOf("BreedTicketCount"), "x2");
    // The 150 of the first run plus the 10 earned: the lion's first run must not reset another
    // animal's progress.
    EXPECT_EQ(store().GetInt("PowerAmountCroc"), 160);
}

// ---- Loading a save ----

TEST_F(AnimalSceneTest, ReloadRestoresWhatChanged) {
    struct Case {
        AnimalScene scene;
        int power;
        // The slot's key in the save, the text object that shows it, and the text expected for a
        // stored 30.
        std::string slotKey, slotLabel, slotShown;
        bool profile;
    };
    for (const Case& c : std::vector<Case>{{kLionScene, 125, "unlockAmounts1Lion", "BreedAmountText", "30/50", true},
                                           {kBearScene, 0, "BreedAmountBear", "BreedAmountText", "30/50", false},
                                           {kCrocScene, 150, "unlockAmounts1", "BreedAmountText", "30/50", true}}) {
        SCOPED_TRACE(c.scene.animal);
        // Each animal starts on a new save, as tickets and gems are shared and would otherwise add
        // up from one case to the next.
        OpenFresh(c.scene.index);
        Gm().PlayerRecivePower(40);
        Gm().PlayerRecivesTickets(3);
        Gm().ChangeGemAmount(7);
        // Written straight into the store, so the label can show 30 only by reading it at the next
        // load.
        store().SetInt(c.slotKey, 30);
        // The cast is to a reference and throws if the manager has no profile, so the flag has to
        // keep the bear out.
        if (c.profile) dynamic_cast<GameManagerWithProfile&>(Gm()).AddFiveToXP();
        Reopen(c.scene.index);

        EXPECT_EQ(Gm().powerAmount, c.power + 40);
        EXPECT_EQ(TextOf("PowerAmountText"), std::to_string(c.power + 40));
        EXPECT_EQ(TextOf(c.slotLabel), c.slotShown);
        EXPECT_TRUE(IsOn("BreedTicketButton"));
        EXPECT_EQ(TextOf("BreedTicketCount"), "x3");
        EXPECT_EQ(TextOf("GemAmountText"), "7");
        if (c.profile) {
            EXPECT_EQ(TextOf("XpAmountText"), "5/100");
            EXPECT_EQ(TextOf("ProfileLevelText"), "level 1");
            // 5 of 100 points fill a twentieth of the line.
            EXPECT_FLOAT_EQ(Get<plat::Image>("XpLine").fillAmount(), 0.05f);
            EXPECT_TRUE(IsOn("ProfileIcon1"));
        }
        // A later load before the shrine keeps the lion's tutorial on, as the crocodile's.
        if (c.scene.index == kLionScene.index) {
            EXPECT_TRUE(GmAs<GameManager>().tutorial);
        }
    }
}

// The key's presence decides, not its value: a player who spent everything down to 0 must not be
// taken for a new one.
TEST_F(AnimalSceneTest, PowerKeyAloneMarksASceneThatRanBefore) {
    // A stored 0 is a save like any other: nothing of the first run is written.
    Open(kLionScene.index, {{"PowerAmount", 0}});
    EXPECT_EQ(Gm().powerAmount, 0);
    // The first run writes this key, so its absence shows that the first run was skipped.
    EXPECT_FALSE(store().HasKey("ChildLevelCost"));
    EXPECT_TRUE(GmAs<GameManager>().tutorial);
    EXPECT_EQ(TextOf("StoneAmountText"), "0/50");
}

// ---- A stored value that cannot be read ----

// What another program (or a damaged write) left in the save's row of the lion's power.
struct UnreadableCase {
    const char* name;
    const char* sql;  // run on the save with the game closed
    // A part of the warning the load must log for this kind of damage.
    const char* warning;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadablePower : public AnimalSceneTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadablePower, NeverStartsTheSceneAfreshOverTheRestOfItsSave) {
    const UnreadableCase& c = GetParam();
    // Besides the power, the save holds a part-paid slot, a finished place and gems. These are
    // what a mistaken first run would reset, so they are checked again at the end.
    OpenFresh(kLionScene.index, {{"PowerAmount", 40},
                                 {"unlockAmounts1Lion", 20},
                                 {"unlockAmounts0Lion", 50},
                                 {"StoneUnlockedLion", 1},
                                 {"gemAmount", 3},
                                 {"ArrowTargetIndex", 4}});  // the guide brought the stone
    // The game has to be closed before the file is edited, or its own open store could overwrite
    // the change or hold the file.
    EndGame();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(savePath().c_str(), &db), SQLITE_OK);
    // EXPECT and not ASSERT, so that the database is closed even when the statement fails; an
    // ASSERT would return with it still open.
    EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    Open(kLionScene.index);
    Step(2);
    EXPECT_EQ(Gm().powerAmount, 0) << "the value alone reads as its default";
    EXPECT_EQ(TextOf("PowerAmountText"), "0");
    EXPECT_FALSE(store().HasKey("ChildLevelCost")) << "no first run";
    EXPECT_EQ(TextOf("BreedAmountText"), "20/50");
    // The stored 50 and the unlock key must survive together, so the place stays bought.
    EXPECT_TRUE(Get<UnlockPlaceCore>("UpgradeStonePlace").isUnlocked);
    EXPECT_EQ(Gm().gemAmount, 3);
    // Counts the warnings that name the key. The load may ask for the value more than once, but
    // should complain a single time.
    size_t told = 0;
    for (const plat::LogLine& line : log().Lines())
        told += line.type == plat::LogType::Warning && line.text.find("\"PowerAmount\"") != std::string::npos;
    EXPECT_EQ(told, 1u);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, c.warning));
    // Nothing of a first run reaches the save.
    auto disk = Flushed();
    EXPECT_EQ(disk->GetInt("unlockAmounts1Lion"), 20);
    EXPECT_EQ(disk->GetInt("unlockAmounts0Lion"), 50);
    EXPECT_FALSE(disk->HasKey("ChildLevelCost"));
    EXPECT_FALSE(disk->HasKey("GiraffeBigBonus"));
}

// Used where the row exists but holds no usable whole number. One case stores 4294967336, which is
// 2^32 + 40: cut down to 32 bits it would pass for the original 40, so it has to be rejected and
// not shortened.
constexpr const char* kCannotBeRead = "cannot be read";
// Used where the row is gone altogether. Even then the rest of the lion's save must keep the scene
// from starting afresh.
constexpr const char* kHoldsNone = "holds no \"PowerAmount\"";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lion, UnreadablePower,
    ::testing::Values(
        UnreadableCase{"Text", "UPDATE kv SET value = 'forty' WHERE key = 'PowerAmount'", kCannotBeRead},
        UnreadableCase{"Null", "UPDATE kv SET value = NULL WHERE key = 'PowerAmount'", kCannotBeRead},
        UnreadableCase{"Blob", "UPDATE kv SET value = x'00ff' WHERE key = 'PowerAmount'", kCannotBeRead},
        UnreadableCase{"Real", "UPDATE kv SET value = 40.5 WHERE key = 'PowerAmount'", kCannotBeRead},
        UnreadableCase{"PastThirtyTwoBits", "UPDATE kv SET value = 4294967336 WHERE key = 'PowerAmount'",
                       kCannotBeRead},
        UnreadableCase{"UnknownType", "UPDATE kv SET type = 9 WHERE key = 'PowerAmount'", kCannotBeRead},
        UnreadableCase{"Missing", "DELETE FROM kv WHERE key = 'PowerAmount'", kHoldsNone}),
    testkit::ParamName());
// clang-format on

struct PriceCase {
    AnimalScene scene;
    const char* levelKey;
    // The level as stored, which may lie outside the real range: below 1 it reads as 1, and past
    // the last price step it keeps the last price.
    int level;
    int price;
};

void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.scene.animal << " level " << c.level; }

class BreedingPrice : public AnimalSceneTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(BreedingPrice, FollowsTheStoredBreedingLevel) {
    const PriceCase& c = GetParam();
    // The power key is seeded along with the level, because without it the load would count as a
    // first run and start at level 1.
    Open(c.scene.index, {{c.scene.powerKey, 0}, {c.levelKey, c.level}});
    // A damaged level below the first reads as the first.
    EXPECT_EQ(Gm().childLevelCost, std::clamp(c.level, 1, kMaxAmount));
    // The price stops rising after the fourth step, so the crocodile pays 1300 at level 4 and at
    // level 2000000000 alike.
    EXPECT_EQ(Gm().childCost, c.price);
    EXPECT_EQ(TextOf("ChildCostText"), std::to_string(c.price));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EachAnimal, BreedingPrice,
    ::testing::Values(PriceCase{kLionScene, "ChildLevelCost", 0, 50}, PriceCase{kLionScene, "ChildLevelCost", 1, 50},
                      PriceCase{kLionScene, "ChildLevelCost", 2, 250}, PriceCase{kLionScene, "ChildLevelCost", 3, 600},
                      PriceCase{kLionScene, "ChildLevelCost", 4, 900}, PriceCase{kLionScene, "ChildLevelCost", 7, 900},
                      PriceCase{kBearScene, "ChildLevelCostBear", 1, 50}, PriceCase{kBearScene, "ChildLevelCostBear", 2, 150},
                      PriceCase{kBearScene, "ChildLevelCostBear", 3, 400}, PriceCase{kBearScene, "ChildLevelCostBear", 4, 750},
                      PriceCase{kBearScene, "ChildLevelCostBear", 9, 750}, PriceCase{kCrocScene, "ChildLevelCostCroc", 1, 50},
                      PriceCase{kCrocScene, "ChildLevelCostCroc", 2, 250}, PriceCase{kCrocScene, "ChildLevelCostCroc", 3, 750},
                      PriceCase{kCrocScene, "ChildLevelCostCroc", 4, 1300},
                      PriceCase{kCrocScene, "ChildLevelCostCroc", 2000000000, 1300},
                      PriceCase{kCrocScene, "ChildLevelCostCroc", -5, 50}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in such names, so -5 is spelled
        // Minus5.
        std::string level = info.param.level < 0 ? "Minus" + std::to_string(-info.param.level)
                                                 : std::to_string(info.param.level);
        return std::string(info.param.scene.animal) + "Level" + level;
    });
// clang-format on

// ---- The state of the map extensions ----

struct ExtensionCase {
    AnimalScene scene;
    // The raw value put into the save; it differs from the level below when the save is damaged.
    int stored;
    int level;  // the level the save stands for
};

struct AreasOf {
    // Objects switched on by the first and by the second extension. An area once opened stays open
    // at the later levels.
    std::vector<std::string> first, second;
};

// The lists differ by animal: the chooser comes with the lion's first extension but with the
// bear's second. Any index that is neither lion nor bear gets the crocodile's list, which leaves
// the chooser out because the test checks it separately.
AreasOf Areas(const AnimalScene& s) {
    if (s.index == kLionScene.index)
        return {{"Ostriches", "OstrichMeatUI", "Pond", "Huntermans", "PreyDangers", "Vultures", "OstrichGrowManager",
                 "AnimalChooser"},
                {"Buffalos", "BuffaloMeatUI", "DangerFighter", "BuffaloGrowManager"}};
    if (s.index == kBearScene.index)
        return {{"SecondPreyGroup", "MeatType2UI", "Huntermans", "PreyDangers", "Vultures", "SecondPreyGrowManager"},
                {"ThirdPreyGroup", "MeatType3UI", "DangerFighter", "AnimalChooser", "Tribes", "ThirdPreyGrowManager"}};
    return {{"Ostriches", "OstrichMeatUI", "Huntermans", "PreyDangers", "Vultures", "OstrichGrowManager"},
            {"Buffalos", "BuffaloMeatUI", "DangerFighter", "Tribes", "BuffaloGrowManager"}};
}

void PrintTo(const ExtensionCase& c, std::ostream* os) { *os << c.scene.animal << " stored " << c.stored; }

class ExtensionState : public AnimalSceneTest, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(ExtensionState, SwitchesTheAreasOfEachBoughtExtension) {
    const ExtensionCase& c = GetParam();
    // Any stored power will do here; it makes the scene load the stored level instead of writing a
    // first run.
    Open(c.scene.index, {{c.scene.powerKey, 10}, {c.scene.extensionKey, c.stored}});
    const int L = c.level;
    EXPECT_EQ(Gm().extendShrineLevel, L);

    // The panel shown is that of the next extension, so level 1 shows panel 1 and level 3, with
    // nothing left to buy, shows none.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(IsOn("PanelForLevel" + std::to_string(k)), k == L) << k;
    // Unlike the panels these add up: at level 2 the first two are on and the third is off.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(IsOn("HugePrey" + std::to_string(i)), L >= i) << i;
    EXPECT_EQ(IsOn("ExtendShrineArc"), L >= 1);
    // The tree does not grow step by step with the levels; it is bare up to level 2 and full at 3.
    EXPECT_FLOAT_EQ(Gm().treeOnShrineMat->GetFloat(kTreeGrowthProperty), L == 3 ? 1.f : 0.f);
    // The raised arc rises into place within a tenth of a second.
    Step(6);
    // Without an extension the arc stays 4 units below its place, so the frames above must leave
    // it there.
    EXPECT_FLOAT_EQ(Get("ExtendShrineArc").transform().localPosition().y, L >= 1 ? 0.f : -4.f);
    EXPECT_EQ(IsOn("ShrineWithOldMat"), L < 2);
    EXPECT_EQ(IsOn("ShrineWithNewMat"), L >= 2);
    EXPECT_EQ(IsOn("ShrineZone"), L < 3);
    AreasOf areas = Areas(c.scene);
    for (const auto& name : areas.first) EXPECT_EQ(IsOn(name), L >= 1) << name;
    for (const auto& name : areas.second) EXPECT_EQ(IsOn(name), L >= 2) << name;
    if (c.scene.index == kBearScene.index) {
        EXPECT_EQ(IsOn("ExtendMapButton"), L < 3);
    }
    // The crocodile main scene holds its guide, so the first extension brings the chooser.
    if (c.scene.index == kCrocScene.index) {
        EXPECT_EQ(IsOn("AnimalChooser"), L >= 1);
    }
}

// Gives six cases for each animal, the four real levels and two damaged values, one on either side
// of the range.
std::vector<ExtensionCase> ExtensionCases() {
    std::vector<ExtensionCase> cases;
    for (const AnimalScene& s : {kLionScene, kBearScene, kCrocScene}) {
        for (int level = 0; level <= 3; ++level) cases.push_back({s, level, level});
        // A damaged save reads as the nearest real level.
        cases.push_back({s, -1, 0});
        cases.push_back({s, 7, 3});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachAnimal, ExtensionState, ::testing::ValuesIn(ExtensionCases()), [](const auto& info) {
    int stored = info.param.stored;
    // The minus sign is not allowed in a test name, so it becomes a word and the digits come from
    // the absolute value.
    return std::string(info.param.scene.animal) + "Stored" + (stored < 0 ? "Minus" : "") +
           std::to_string(std::abs(stored));
});

// ---- The crocodile sub-scene ----

TEST_F(AnimalSceneTest, CrocSubSceneStopsAfterTheSpecialCards) {
    // Each seeded value differs from what a fresh scene shows, so it can be told afterwards which
    // ones were read and which were passed over.
    Open(scenes::kCrocSubSceneIndex, {{"PowerAmountCroc", 300},
                                      {"profileLevelCroc", 2},
                                      {"xpAmountCroc", 20},
                                      {"ExtendShrineLevelCroc", 1},
                                      {"ChildLevelCostCroc", 3},
                                      {"DangerManagerIsEnabled", 1},
                                      {"ticketsCount", 2}});
    auto& gm = GmAs<GameManagerCroc>();
    EXPECT_TRUE(gm.notInMainScene);
    // Profile and power are the crocodile's...
    EXPECT_EQ(gm.powerAmountCroc, 300);
    EXPECT_EQ(TextOf("PowerAmountText"), "300");
    EXPECT_EQ(TextOf("ProfileLevelText"), "level 2");
    // Level 2 asks for 150 points, so both the level and the points were taken from the save.
    EXPECT_EQ(TextOf("XpAmountText"), "20/150");
    // ...while the rest keeps the sub-scene's own look.
    EXPECT_EQ(gm.extendShrineLevelCroc, 0);
    // The save says 3, yet the price stays at the 50 of level 1: the load ends before it reaches
    // the breeding level.
    EXPECT_EQ(gm.childLevelCostCroc, 1);
    EXPECT_EQ(gm.childCost, 50);
    EXPECT_FALSE(gm.dangerManagerIsEnabled);
    // Tickets and gems come after the load and are the shared stocks.
    EXPECT_TRUE(IsOn("BonusTicketButton"));
    EXPECT_EQ(TextOf("BonusTicketCount"), "x2");
}

TEST_F(AnimalSceneTest, CrocMainSceneRestoresItsDangersAndBoughtAnimals) {
    // The lion is bought and the bear is not, so one load covers both states of the pay and play
    // buttons.
    Open(kCrocScene.index, {{"PowerAmountCroc", 10}, {"DangerManagerIsEnabled", 1}, {"LionLevelIsUnlocked", 1}});
    EXPECT_TRUE(GmAs<GameManagerCroc>().dangerManagerIsEnabled);
    EXPECT_TRUE(IsOn("DangerManager"));
    EXPECT_FALSE(IsOn("LionPayButton"));
    EXPECT_TRUE(IsOn("LionPlayButton"));
    EXPECT_TRUE(IsOn("BearPayButton"));
    EXPECT_FALSE(IsOn("BearPlayButton"));
}

// ---- Ticket buttons ----

TEST_F(AnimalSceneTest, HeldTicketsSwapEveryRewardButton) {
    for (const AnimalScene& s : {kLionScene, kBearScene, kCrocScene}) {
        // No tickets and some tickets; the two buttons of an offer must never show together.
        for (int stock : {0, 2}) {
            SCOPED_TRACE(std::string(s.animal) + " with " + std::to_string(stock));
            OpenFresh(s.index, {{s.powerKey, 10}, {"ticketsCount", stock}});
            // The names of the buttons and of the count are put together from the offer, as in
            // BreedRewardButton and BreedTicketCount.
            for (const std::string offer : {"Breed", "Extend"}) {
                EXPECT_EQ(IsOn(offer + "RewardButton"), stock == 0);
                EXPECT_EQ(IsOn(offer + "TicketButton"), stock > 0);
                // The count is written even at 0, when the ticket button that goes with it is
                // hidden.
                EXPECT_EQ(TextOf(offer + "TicketCount"), stock > 0 ? "x2" : "x0");
            }
        }
    }
}

// ---- The other animals ----

TEST_F(AnimalSceneTest, StoredBearKeyCountsAsBoughtWhateverItsValue) {
    struct Case {
        AnimalScene scene;
        // Whether the key is put into the save at all; the value below matters only then.
        bool stored;
        int value;
    };
    for (const Case& c : std::vector<Case>{{kLionScene, true, 0},
                                           {kLionScene, true, 1},
                                           {kLionScene, false, 0},
                                           {kCrocScene, true, 0},
                                           {kCrocScene, false, 0}}) {
        SCOPED_TRACE(std::string(c.scene.animal) + (c.stored ? " stored " + std::to_string(c.value) : " absent"));
        Keys saved{{c.scene.powerKey, 10}};
        // Left out altogether when absent, since a stored 0 would already count as bought.
        if (c.stored) saved.push_back({"BearLevelIsUnlocked", c.value});
        OpenFresh(c.scene.index, saved);
        EXPECT_EQ(IsOn("BearPayButton"), !c.stored);
        EXPECT_EQ(IsOn("BearPlayButton"), c.stored);
    }
}

TEST_F(AnimalSceneTest, LionFirstRunAlsoShowsABearBoughtElsewhere) {
    // The creation call looks at the bear after the first run as after a load.
    Open(kLionScene.index, {{"BearLevelIsUnlocked", 0}});
    EXPECT_FALSE(IsOn("BearPayButton"));
    EXPECT_TRUE(IsOn("BearPlayButton"));
}

TEST_F(AnimalSceneTest, GameIsStartedByTheStartControl) {
    Open(kLionScene.index);
    // Opening the scene leaves the game running, so it is stopped first; otherwise the check after
    // the click would prove nothing.
    Gm().gameIsRunning = false;
    ASSERT_FALSE(IsOn("JoystickCanvas"));
    // The click waits in a queue and is handled in the next frame, hence the step before the
    // checks.
    scene().System<plat::EventSystem>().QueueClick("StartButton");
    Step();
    EXPECT_TRUE(Gm().gameIsRunning);
    EXPECT_TRUE(IsOn("JoystickCanvas"));
}

// ---- Damaged saves ----

TEST_F(AnimalSceneTest, OutOfRangeSaveLoadsWithoutACrash) {
    struct Case {
        AnimalScene scene;
        Keys saved;
        int level;         // the extension level it stands for
        int profileLevel;  // 0: no profile in this scene
    };
    // Fits a 32-bit int, whose limit is 2147483647, but doubling it or adding much to it would
    // overflow. Its negative fits as well.
    const int huge = 2000000000;
    // The stored values lie below and above their ranges, and the expected levels are the nearest
    // real ones. Extension -1 reads as 0 and 7 as 3; profile levels 0 and -3 read as 1 and 99 as
    // 10. A crocodile save without a profile level gives level 1.
    std::vector<Case> cases{
        {kLionScene,
         {{"PowerAmount", -40},
          {"ChildLevelCost", huge},
          {"ExtendShrineLevel", -1},
          {"profileLevelLion", 0},
          {"xpAmountLion", -7},
          {"unlockAmounts2Lion", -3},
          {"ticketsCount", -2},
          {"gemAmount", -1}},
         0,
         1},
        {kLionScene, {{"PowerAmount", 5}, {"ExtendShrineLevel", 7}, {"profileLevelLion", 99}}, 3, 10},
        {kLionScene, {{"PowerAmount", 5}, {"profileLevelLion", -3}}, 0, 1},
        {kBearScene, {{"PowerAmountBear", -1}, {"ChildLevelCostBear", huge}, {"ExtendShrineLevelBear", 7}}, 3, 0},
        {kCrocScene, {{"PowerAmountCroc", -5}, {"ChildLevelCostCroc", -huge}, {"ExtendShrineLevelCroc", -1}}, 0, 1},
        {kCrocScene, {{"PowerAmountCroc", 5}, {"ExtendShrineLevelCroc", huge}, {"profileLevelCroc", huge}}, 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene.animal);
        OpenFresh(c.scene.index, c.saved);
        // A few frames are played as well, since a bad value may do its harm in an update and not
        // in the load.
        Step(3);
        EXPECT_EQ(Gm().extendShrineLevel, c.level);
        EXPECT_EQ(IsOn("ShrineZone"), c.level < 3);
        // A stored total below 0 reads as 0.
        EXPECT_EQ(TextOf("PowerAmountText"), std::to_string(std::max(store().GetInt(c.scene.powerKey), 0)));
        if (c.profileLevel > 0) {
            auto& gm = dynamic_cast<GameManagerWithProfile&>(Gm());
            EXPECT_EQ(gm.profileLevel, c.profileLevel);
            EXPECT_EQ(TextOf("ProfileLevelText"), "level " + std::to_string(c.profileLevel));
            // The table starts at 0 and the levels at 1, so level 10 reads entry 9. An unlimited
            // level of 99 would read far past the end.
            EXPECT_EQ(gm.currentMaxXP, gm.allMaxXP[c.profileLevel - 1]);
            EXPECT_TRUE(IsOn("ProfileIcon" + std::to_string(c.profileLevel)));
            // Also run at level 10, where there is no further level to rise to.
            gm.AddFiveToXP();
        }
        // Spending and the panel are tried on the damaged totals too, as sums and comparisons with
        // them could fail after a clean load.
        Gm().PlayerGivesPower(1, true);
        Gm().NoPowerPanelAppear();
        // A little over 2 s, by which time the panel must have gone away by itself.
        Step(130);
        EXPECT_FALSE(IsOn("NoPowerPanel"));
    }
}

}  // namespace
}  // namespace testkit
