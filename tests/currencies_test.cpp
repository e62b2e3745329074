// The currencies of the game managers: power, tickets, gems with the gem shop, and experience.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "platform/animator.h"
#include "player/player_second_sensor_core.h"
#include "progression/amounts.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

// ---- Power ----

struct PowerCase {
    // Each row's name also ends up in the name of its generated test, so names must be unique
    // within the table.
    const char* name;
    // Supplies both the index of the scene to open and the key its power is stored under, so one
    // table can mix lion, bear and crocodile rows.
    AnimalScene scene;
    int start;
    // Takes the common base type. A row that needs a method of one animal's manager casts inside
    // its own lambda, and its scene must then be that animal's.
    std::function<void(GameManagerCore&)> op;
    int after;
    // True when the operation itself must write the save file. False means the file must still
    // hold the start amount, even where the amount on screen has moved on.
    bool saved;
    // Whether the power counter plays its loss state one frame after the operation. In the table
    // only a payment that succeeds with the warning switched on expects it.
    bool lossShown;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// PowerCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const PowerCase& c, std::ostream* os) { *os << c.name; }

class PowerOperation : public AnimalSceneTest, public ::testing::WithParamInterface<PowerCase> {};

// Runs one row: the scene opens on a stored amount, the operation runs once, then the field, the
// text and the save file are compared before any further frame, so all three must be up to date
// when the call returns.
TEST_P(PowerOperation, ChangesShowsAndSavesThePower) {
    const PowerCase& c = GetParam();
    Open(c.scene.index, {{c.scene.powerKey, c.start}});
    c.op(Gm());
    EXPECT_EQ(Gm().powerAmount, c.after);
    EXPECT_EQ(TextOf("PowerAmountText"), std::to_string(c.after));
    // Separates counting from saving. AddOne takes 10 to 11 in the field and the text while the
    // file stays at 10; Receive takes 10 to 35 and the file follows.
    EXPECT_EQ(Flushed()->GetInt(c.scene.powerKey), c.saved ? c.after : c.start);
    // The animator needs a frame to enter the state that the operation triggered, so this check
    // comes last.
    Step();
    EXPECT_EQ(Get<plat::Animator>("PowerCounter").IsInState("Lost"), c.lossShown);
}

// The payment rows sit on both sides of the limit: 99 held against a price of 100 changes nothing,
// 100 held pays down to 0. A payment is all or nothing, never a part of the price.
std::vector<PowerCase> PowerCases() {
    // Both lambdas hold n and warn by value. The inner one runs long after this call has ended, so
    // a capture by reference would dangle.
    auto give = [](int n, bool warn) { return [=](GameManagerCore& gm) { gm.PlayerGivesPower(n, warn); }; };
    return {
        {"Receive", kLionScene, 10, [](GameManagerCore& gm) { gm.PlayerRecivePower(25); }, 35, true, false},
        {"GiveWithWarningWhenShort", kLionScene, 99, give(100, true), 99, false, false},
        {"GiveWithWarningExactly", kLionScene, 100, give(100, true), 0, true, true},
        {"GiveWithoutWarning", kBearScene, 100, give(50, false), 50, true, false},
        {"GiveWithoutWarningWhenShort", kCrocScene, 49, give(50, false), 49, false, false},
        {"AddOne", kLionScene, 10, [](GameManagerCore& gm) { gm.AddOneToPowerAmount(); }, 11, false, false},
        {"LionStepOfTwo", kLionScene, 10,
         [](GameManagerCore& gm) { dynamic_cast<GameManager&>(gm).AddFiveToPowerAmount(); }, 12, false, false},
        {"CrocStepOfTwo", kCrocScene, 10,
         [](GameManagerCore& gm) { dynamic_cast<GameManagerCroc&>(gm).AddFiveToPowerAmount(); }, 12, false, false},
        {"BearStepOfTwo", kBearScene, 10,
         [](GameManagerCore& gm) { dynamic_cast<GameManagerBear&>(gm).AddTwoToPowerAmount(); }, 12, false, false},
        {"CountUpThenSave", kBearScene, 10,
         [](GameManagerCore& gm) {
             // Single steps are not saved, as the AddOne row shows, so the 13 in the file can only
             // come from the SavePower call after the loop.
             for (int i = 0; i < 3; ++i) gm.AddOneToPowerAmount();
             gm.SavePower();
         },
         13, true, false},
        {"SetForArrowIsAbsolute", kLionScene, 40, [](GameManagerCore& gm) { gm.SetPowerForArrow(175); }, 175, true,
         false},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, PowerOperation, ::testing::ValuesIn(PowerCases()), testkit::ParamName());

TEST_F(AnimalSceneTest, EachSceneKeepsItsOwnPower) {
    // Two amounts lie in one save under different keys. Paying 100 in the lion scene must leave
    // 200 under its key and the crocodile's 20 alone.
    Open(kLionScene.index, {{"PowerAmount", 300}, {"PowerAmountCroc", 20}});
    Gm().PlayerGivesPower(100, false);
    Reopen(kCrocScene.index);
    EXPECT_EQ(Gm().powerAmount, 20);
    EXPECT_EQ(store().GetInt("PowerAmount"), 200);
}

// ---- Tickets ----

struct TicketCase {
    const char* name;
    // May be negative, to stand for a damaged save.
    int stock;
    std::function<bool(GameManagerCore&)> op;  // what the operation answered
    // Also decides what the save file is compared with: after a refusal it must still hold the
    // stock exactly as stored, even a value below 0.
    bool answer;
    int after;
    // True expects the ticket buttons on and the reward buttons off, false the reverse, so an
    // offer never shows both ways of paying or neither.
    bool ticketButtons;
    const char* count;  // what the count texts read afterwards
};

void PrintTo(const TicketCase& c, std::ostream* os) { *os << c.name; }

class TicketOperation : public AnimalSceneTest, public ::testing::WithParamInterface<TicketCase> {};

// Runs one spend or grant on a stored stock and checks that the answer, the count, the file and
// the buttons agree. Refusing a stored -2, for example, answers false and shows x0, but leaves -2
// in the file.
TEST_P(TicketOperation, SpendsAndGrantsOnlyWhatIsHeld) {
    const TicketCase& c = GetParam();
    Open(kLionScene.index, {{"PowerAmount", 10}, {"ticketsCount", c.stock}});
    EXPECT_EQ(c.op(Gm()), c.answer);
    EXPECT_EQ(Gm().ticketsCount, c.after);
    // What is neither spent nor granted is not written again.
    EXPECT_EQ(Flushed()->GetInt("ticketsCount"), c.answer ? c.after : c.stock);
    // Breeding and extending draw on the same stock, so one change must reach the widgets of both
    // offers.
    for (const std::string offer : {"Breed", "Extend"}) {
        EXPECT_EQ(IsOn(offer + "TicketButton"), c.ticketButtons) << offer;
        EXPECT_EQ(IsOn(offer + "RewardButton"), !c.ticketButtons) << offer;
        EXPECT_EQ(TextOf(offer + "TicketCount"), c.count) << offer;
    }
}

std::vector<TicketCase> TicketCases() {
    auto consume = [](GameManagerCore& gm) { return gm.ConsumeTicket(); };
    // Granting has no refusal to report, so the wrapper answers true. That also makes the shared
    // test expect the new count in the file.
    auto grant = [](int n) {
        return [=](GameManagerCore& gm) {
            gm.PlayerRecivesTickets(n);
            return true;
        };
    };
    return {
        {"SpendTheLast", 1, consume, true, 0, false, "x0"},
        {"SpendOneOfThree", 3, consume, true, 2, true, "x2"},
        // Nothing held: nothing is spent, and the caller is told so and gives nothing.
        {"SpendNoneHeld", 0, consume, false, 0, false, "x0"},
        // A stored stock below 0 reads as none.
        {"SpendFromADamagedStock", -2, consume, false, 0, false, "x0"},
        {"GrantOnNone", 0, grant(5), true, 5, true, "x5"},
        {"GrantOnSome", 2, grant(3), true, 5, true, "x5"},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, TicketOperation, ::testing::ValuesIn(TicketCases()), testkit::ParamName());

TEST_F(AnimalSceneTest, TicketsGrantedAndSpentPersistAcrossScenes) {
    // The stock goes 3, then 2 after one spend, is carried into the bear scene, and runs out
    // there. It has a single key for the three animals, unlike power.
    Open(kCrocScene.index);
    Gm().PlayerRecivesTickets(3);
    ASSERT_TRUE(Gm().ConsumeTicket());
    Reopen(kBearScene.index);
    EXPECT_EQ(Gm().ticketsCount, 2);
    EXPECT_TRUE(IsOn("BreedTicketButton"));
    EXPECT_EQ(TextOf("ExtendTicketCount"), "x2");
    ASSERT_TRUE(Gm().ConsumeTicket());
    ASSERT_TRUE(Gm().ConsumeTicket());
    // The third spend in this scene finds nothing left. The refusal must not push the count to -1,
    // which the lion scene would then load.
    EXPECT_FALSE(Gm().ConsumeTicket());
    Reopen(kLionScene.index);
    EXPECT_EQ(Gm().ticketsCount, 0);
    EXPECT_TRUE(IsOn("BreedRewardButton"));
}

// ---- Gems ----

TEST_F(AnimalSceneTest, GemsReachTheSaveFileWhenTheyChange) {
    // Gems are shared between the animals: 2 stored plus 4 make 6 in the bear scene, and the lion
    // scene shows the same 6.
    Open(kBearScene.index, {{"PowerAmountBear", 0}, {"gemAmount", 2}});
    Gm().ChangeGemAmount(4);
    EXPECT_EQ(TextOf("GemAmountText"), "6");
    EXPECT_EQ(Flushed()->GetInt("gemAmount"), 6);
    Reopen(kLionScene.index);
    EXPECT_EQ(TextOf("GemAmountText"), "6");
}

TEST_F(AnimalSceneTest, CreateGemShowsTheGemIcon) {
    Open(kCrocScene.index);
    // Without this the last check would also pass for an icon that was visible from the start.
    ASSERT_FALSE(IsOn("GemIcon"));
    Gm().CreateGem();
    EXPECT_TRUE(IsOn("GemIcon"));
}

struct ShopCase {
    const char* name;
    AnimalScene scene;
    // The object name of the button, which is clicked through the event system, so the wiring from
    // button to shop is tested as well.
    const char* button;
    int gems;
    int after;
    // True for a purchase that is refused for want of gems; the count must then be unchanged.
    bool noGemMessage;
};

void PrintTo(const ShopCase& c, std::ostream* os) { *os << c.name; }

class GemShop : public AnimalSceneTest, public ::testing::WithParamInterface<ShopCase> {};

// The rows fix the prices at 3 gems for pack A and 6 for pack B, each tried at the exact price and
// one short. PackAWithMore goes from 10 to 7, so only the price is taken, not the whole stock.
TEST_P(GemShop, SellsAtExactlyThePrice) {
    const ShopCase& c = GetParam();
    Open(c.scene.index, {{c.scene.powerKey, 10}, {"gemAmount", c.gems}});
    // A click is only queued here and takes effect in the next frame, so the Step must come before
    // the checks.
    scene().System<plat::EventSystem>().QueueClick(c.button);
    Step();
    EXPECT_EQ(Gm().gemAmount, c.after);
    EXPECT_EQ(TextOf("GemAmountText"), std::to_string(c.after));
    EXPECT_EQ(Flushed()->GetInt("gemAmount"), c.after);
    EXPECT_EQ(IsOn("NoGemPanel"), c.noGemMessage);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, GemShop,
                         ::testing::Values(ShopCase{"PackAExactly", kLionScene, "BuyMeatTypeAButton", 3, 0, false},
                                           ShopCase{"PackAOneShort", kLionScene, "BuyMeatTypeAButton", 2, 2, true},
                                           ShopCase{"PackAWithMore", kCrocScene, "BuyMeatTypeAButton", 10, 7, false},
                                           ShopCase{"PackBExactly", kBearScene, "BuyMeatTypeBButton", 6, 0, false},
                                           ShopCase{"PackBOneShort", kBearScene, "BuyMeatTypeBButton", 5, 5, true},
                                           ShopCase{"PackBOneShortCroc", kCrocScene, "BuyMeatTypeBButton", 5, 5, true}),
                         testkit::ParamName());
// clang-format on

// ---- Experience ----

struct XpCase {
    const char* name;
    AnimalScene scene;
    // Levels count from 1, and xp is the progress inside the level, not a lifetime total.
    int level, xp;  // stored before
    int levelAfter, xpAfter;
    // The experience text, written as points held over points needed for the level reached, such
    // as 3/150.
    const char* shown;
};

void PrintTo(const XpCase& c, std::ostream* os) { *os << c.name; }

class Experience : public AnimalSceneTest, public ::testing::WithParamInterface<XpCase> {};

// Adds five points once. From level 1 with 98 of 100 the sum is 103, so the level becomes 2 and 3
// points are carried. At level 10 there is no next level, so 1198 plus 5 stops at 1200.
TEST_P(Experience, FiveMorePointsLevelUpAndCarryTheRest) {
    const XpCase& c = GetParam();
    // Experience is stored per animal, with the animal's name at the end of the key, as in
    // profileLevelLion.
    const std::string levelKey = std::string("profileLevel") + c.scene.animal;
    const std::string xpKey = std::string("xpAmount") + c.scene.animal;
    Open(c.scene.index, {{c.scene.powerKey, 10}, {levelKey, c.level}, {xpKey, c.xp}});
    // A cast to a reference throws if the scene's manager keeps no profile, so a row with such a
    // scene fails here rather than reading a wrong object.
    auto& gm = dynamic_cast<GameManagerWithProfile&>(Gm());
    gm.AddFiveToXP();

    EXPECT_EQ(gm.profileLevel, c.levelAfter);
    EXPECT_EQ(gm.xpAmount, c.xpAfter);
    EXPECT_EQ(TextOf("XpAmountText"), c.shown);
    EXPECT_EQ(TextOf("ProfileLevelText"), "level " + std::to_string(c.levelAfter));
    // The level counts from 1 and the table from 0, hence the minus one. Level 2 with 3 points
    // fills 3 / 150 = 0.02 of the line.
    EXPECT_FLOAT_EQ(Get<plat::Image>("XpLine").fillAmount(),
                    static_cast<float>(c.xpAfter) / static_cast<float>(gm.allMaxXP[c.levelAfter - 1]));
    // Goes through the badge of every level, so one left on from the level before is caught too.
    for (int badge = 1; badge <= static_cast<int>(gm.allMaxXP.size()); ++badge)
        EXPECT_EQ(IsOn("ProfileIcon" + std::to_string(badge)), badge == c.levelAfter) << badge;
    // Level and points are read from one view of the file. If only one of them were saved, a
    // reload after a level-up would give or take a whole level's progress.
    auto file = Flushed();
    EXPECT_EQ(file->GetInt(levelKey), c.levelAfter);
    EXPECT_EQ(file->GetInt(xpKey), c.xpAfter);
}

// The scenes' table: 100, 150, 200, 300, 400, 500, 650, 800, 1000, 1200 (ten levels).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Experience,
                         ::testing::Values(XpCase{"WithinTheLevel", kLionScene, 1, 90, 1, 95, "95/100"},
                                           XpCase{"LevelUpCarries", kLionScene, 1, 98, 2, 3, "3/150"},
                                           XpCase{"LevelUpExactly", kCrocScene, 1, 95, 2, 0, "0/150"},
                                           XpCase{"UpToTheLastLevel", kCrocScene, 9, 998, 10, 3, "3/1200"},
                                           XpCase{"LastLevelStaysFull", kLionScene, 10, 1198, 10, 1200, "1200/1200"},
                                           XpCase{"LastLevelAlreadyFull", kCrocScene, 10, 1200, 10, 1200, "1200/1200"}),
                         testkit::ParamName());
// clang-format on

TEST_F(AnimalSceneTest, ExperienceIconsShowTheFirstNWithALightImpact) {
    Open(kCrocScene.index);
    // The argument is a count and the icons are numbered from 0, so 3 switches on icons 0, 1 and
    // 2. The haptic impact comes once per call, not once per icon.
    Gm().CallByName("EnableXPicons", 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(IsOn("XpIcon" + std::to_string(i)), i < 3) << i;
    EXPECT_EQ(game().Get<plat::Haptics>().Count(plat::HapticImpact::Light), 1);
}

// ---- Sounds ----

TEST_F(AnimalSceneTest, PowerTickSoundsAboutEveryTenthOfASecond) {
    // No power is stored, so the scene starts with its own 125, the base of the sum checked
    // further down.
    Open(kLionScene.index);
    auto& audio = Get<plat::AudioSource>("GameManager");
    Step();
    // With no pause asked for, every call ticks.
    for (int i = 0; i < 5; ++i) Gm().MakePowerSound(0);
    EXPECT_EQ(audio.PlayCount("PowerTick"), 5);

    // A pause of 0.1 s, one call a frame: a tick every sixth or seventh frame. Only the calls
    // count the pause down.
    Step(30);
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        // Counting power up makes the tick sound itself, which is why no sound call appears in
        // this loop.
        Gm().AddOneToPowerAmount();
    }
    EXPECT_EQ(Gm().powerAmount, 125 + 60);
    // The bounds follow from the spacing over 60 calls: ticks on calls 1, 8, 15 up to 57 make
    // nine, and on calls 1, 7, 13 up to 55 make ten. The five are the ticks counted before.
    EXPECT_GE(audio.PlayCount("PowerTick"), 5 + 9);
    EXPECT_LE(audio.PlayCount("PowerTick"), 5 + 10);
}

TEST_F(AnimalSceneTest, MovingSoundHoldsOffTheTickForTheScenesTime) {
    Open(kBearScene.index);
    auto& audio = Get<plat::AudioSource>("GameManagerBear");
    Step(10);
    Gm().CallByName("MakeMovingSound", 9.f);  // re-armed by the scene's 0.5 s, not the argument
    EXPECT_EQ(audio.PlayCount("Moving"), 1);
    // At 60 frames a second, 28 frames are about 0.47 s, just short of the 0.5 s hold. The four
    // that follow reach about 0.53 s and so cross its end.
    for (int frame = 0; frame < 28; ++frame) {
        Step();
        Gm().AddOneToPowerAmount();
    }
    EXPECT_EQ(audio.PlayCount("PowerTick"), 0);
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        Gm().AddOneToPowerAmount();
    }
    // Exactly one, because the tick that ends the hold starts a pause of its own, which is longer
    // than the few frames left.
    EXPECT_EQ(audio.PlayCount("PowerTick"), 1);
}

}  // namespace
}  // namespace testkit

namespace testkit {
namespace {

// ---- Amounts at the edges of an int ----

class AmountsHeld;

// A currency or count of the lion scene, stored at an edge of an int, then one addition.
struct AmountCase {
    const char* name;
    const char* key;
    // Takes the fixture and not the manager, because meat counts are kept by the player's sensor
    // and the other amounts by the game manager.
    std::function<int(AmountsHeld&)> add;  // adds, and returns the amount held now
    int added;
};

void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }

// The public accessors let the lambdas of the table, which are not members of the fixture, reach
// the objects they act on.
class AmountsHeld : public AnimalSceneTest, public ::testing::WithParamInterface<AmountCase> {
public:
    GameManagerCore& Manager() { return Gm(); }
    PlayerSecondSensorCore& Sensor() { return *scene().FindObjectOfType<PlayerSecondSensorCore>(); }
};

// For each amount, stores five edge values in turn, loads the scene, adds once and compares the
// result in memory and in the file.
TEST_P(AmountsHeld, StayWithinZeroAndTheMaximumThroughReadsAndAdditions) {
    const AmountCase& c = GetParam();
    struct Edge {
        int stored;
        int held;  // what it reads as
    };
    for (Edge e :
         {Edge{0, 0}, Edge{-1, 0}, Edge{kMaxAmount, kMaxAmount}, Edge{INT_MAX, kMaxAmount}, Edge{INT_MIN, 0}}) {
        SCOPED_TRACE(e.stored);
        // Each edge gets its own fresh game, so the warning looked for below belongs to this
        // stored value and not to an earlier one.
        OpenFresh(scenes::kLionSceneIndex,
                  {{"PowerAmount", 50}, {"profileLevelLion", 1}, {"MeatCountZebra", 0}, {c.key, e.stored}});
        Step();
        // A warning is due only if loading changed the value. 0 and kMaxAmount lie on the limits,
        // are kept as they are and must load silently.
        EXPECT_EQ(log().Contains(plat::LogType::Warning, "\"" + std::string(c.key) + "\" was"), e.stored != e.held);
        const int after = c.add(*this);
        // The sum starts from the held value, since INT_MAX + 25 would overflow. A stored INT_MIN
        // reads as 0 and ends at 25 for power; a stored INT_MAX reads as kMaxAmount and stays
        // there.
        EXPECT_EQ(after, std::min(e.held + c.added, kMaxAmount));
        EXPECT_EQ(Flushed()->GetInt(c.key), after) << "nothing out of range is stored";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lion, AmountsHeld,
    ::testing::Values(
        AmountCase{"Power", "PowerAmount",
                   [](AmountsHeld& t) {
                       t.Manager().PlayerRecivePower(25);
                       return t.Manager().powerAmount;
                   },
                   25},
        AmountCase{"Gems", "gemAmount",
                   [](AmountsHeld& t) {
                       t.Manager().ChangeGemAmount(3);
                       return t.Manager().gemAmount;
                   },
                   3},
        AmountCase{"Tickets", "ticketsCount",
                   [](AmountsHeld& t) {
                       t.Manager().PlayerRecivesTickets(2);
                       return t.Manager().ticketsCount;
                   },
                   2},
        AmountCase{"ZebraMeat", "MeatCountZebra",
                   [](AmountsHeld& t) {
                       t.Sensor().PlayerReciveMeatAndPowerFromZebra();
                       return t.Sensor().meatCounts[0];
                   },
                   1},
        AmountCase{"BuffaloMeatByTheGemShop", "MeatCountBuffalo",
                   [](AmountsHeld& t) {
                       // Index 2 is the buffalo's place in the meat counts and must match both the
                       // index read back and the key of this row.
                       t.Sensor().ChangeMeatAmount(2, 30);
                       return t.Sensor().meatCounts[2];
                   },
                   30}),
    testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace testkit
