// Breeding and the family roster, played in the animal scenes: the breeding panel's three ways to
// pay and their prices, the breeding place's zone, the breeding walk and the birth, the cubs' meals
// and growth, the crocodile's egg, the family re-created at load, and the crocodile's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "family/breed_manager.h"
#include "progression/taskbar_manager.h"
#include "player/player_controller_core.h"
#include "tests/family_fixture.h"

namespace testkit {
namespace {

// Held as a string so that == compares text and not pointers. Any name other than Lion and Bear
// ends up with the crocodile's key.
const char* LevelKey(const AnimalScene& s) {
    const std::string a = s.animal;
    return a == "Lion" ? "ChildLevelCost" : a == "Bear" ? "ChildLevelCostBear" : "ChildLevelCostCroc";
}
// A roster key with the scene's suffix ("ChildCount", "ChildCountBear", "ChildCountCroc").
std::string Suffixed(const AnimalScene& s, const std::string& key) {
    // The lion's keys are the bare names; the other scenes append the animal's name just as the
    // scene row spells it.
    return key + (std::string(s.animal) == "Lion" ? "" : s.animal);
}

// Puts the scene into the state breeding needs and gives the tests one way to look for its result:
// a cub, or for the crocodile first an egg.
class Breeding : public FamilySceneTest {
protected:
    // A later run with the mate asleep at the open breeding place, as the guide leaves it.
    void OpenWithMate(const AnimalScene& s, Keys more = {}, std::array<int, 3> counts = {0, 0, 0}) {
        // The list is taken by value so that the unlock key can be added to it. The bear's scene
        // gets the crocodile's key here, since the choice is between the lion and the rest.
        more.emplace_back(std::string(s.animal) == "Lion" ? "BreedUnlockedLion" : "BreedUnlockedCroc", 1);
        Open(s, LaterRun(s, counts, more));
        // The mate is switched on before she is placed, and the step lets the scene take up her
        // new position before a test starts the walk.
        Get("Mother").SetActive(true);
        Get<MotherController>("Mother").SetMotherNextToBreedPlace();
        Step();
    }
    PlayerControllerCore& Player() { return Get<PlayerControllerCore>("PlayerAndCamera/Player"); }
    int Cubs() { return static_cast<int>(scene().FindObjectsOfType<ChildControllerCore>().size()); }
    // Finds an active egg only, so the result is null again once the egg has sunk and been
    // switched off. A test that follows the egg to its end has to keep the pointer.
    plat::GameObject* Egg() { return scene().FindActive("CrocEgg"); }
};

// ---- Prices and the three ways to pay ----

struct PriceRow {
    const char* name;
    AnimalScene scene;
    std::array<int, 4> prices;  // the shown price after each of four breedings
};

void PrintTo(const PriceRow& c, std::ostream* os) { *os << c.name; }

class BreedingPayment : public Breeding, public ::testing::WithParamInterface<PriceRow> {};

// One run goes through power, ad, ticket, a refused ticket and power again, so each price is
// checked on top of the level left by the step before.
TEST_P(BreedingPayment, EachWayToPayRaisesTheLevelAndThePriceAlike) {
    const PriceRow& c = GetParam();
    WithAds();
    OpenWithMate(c.scene, {{"ticketsCount", 1}, {c.scene.powerKey, 5000}});
    // The ad path needs a loaded ad. The limit of 600 steps is 10 s at 60 steps a second.
    ASSERT_TRUE(StepUntil([this] { return Quorvel::AdsManager::IsRewardedReady(game()); }, 600));
    GameManagerCore& gm = Gm();
    const int power = gm.powerAmount;
    EXPECT_EQ(gm.childCost, 50);

    gm.StartBreedingProcess();  // power: 50 taken at the old level
    // The price is taken before the level rises. For the lion 50 is paid and the next price
    // becomes 250; charging after the rise would have cost 250.
    EXPECT_EQ(gm.powerAmount, power - 50);
    EXPECT_EQ(gm.childCost, c.prices[0]);
    EXPECT_EQ(TextOf("ChildCostText"), std::to_string(c.prices[0]));
    EXPECT_EQ(FlushedInt(LevelKey(c.scene)), 2);

    gm.BreedWithRewardIsClicked();  // an ad: nothing paid, the same rise once the reward comes
    // Asking for the ad must not raise the level by itself. The rise comes with the reward, within
    // the next 2.5 s.
    EXPECT_EQ(gm.childLevelCost, 2);
    StepSeconds(2.5);
    EXPECT_EQ(gm.childLevelCost, 3);
    EXPECT_EQ(gm.childCost, c.prices[1]);

    // Called by name because the method is named differently in the crocodile's manager.
    gm.CallByName(std::string(c.scene.animal) == "Croc" ? "BreedWithTicketIsClicked" : "BreedWithTicket");
    EXPECT_EQ(gm.ticketsCount, 0);
    EXPECT_EQ(gm.childLevelCost, 4);
    EXPECT_EQ(gm.childCost, c.prices[2]);
    EXPECT_EQ(FlushedInt("ticketsCount"), 0);

    // No ticket left: the ticket path starts nothing.
    gm.CallByName(std::string(c.scene.animal) == "Croc" ? "BreedWithTicketIsClicked" : "BreedWithTicket");
    EXPECT_EQ(gm.childLevelCost, 4);
    // The power is still short by the first 50 alone: neither the ad nor the ticket took any, and
    // the refused ticket gave nothing and cost nothing.
    EXPECT_EQ(gm.powerAmount, power - 50);

    gm.StartBreedingProcess();
    // For the lion 50 + 900 = 950 power is gone in all. The price after this breeding equals the
    // one before it, so it has stopped rising.
    EXPECT_EQ(gm.powerAmount, power - 50 - c.prices[2]);
    EXPECT_EQ(gm.childCost, c.prices[3]);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EachAnimal, BreedingPayment,
                         ::testing::Values(PriceRow{"Lion", kLionScene, {250, 600, 900, 900}},
                                           PriceRow{"Bear", kBearScene, {150, 400, 750, 750}},
                                           PriceRow{"Croc", kCrocScene, {250, 750, 1300, 1300}}),
                         testkit::ParamName());
// clang-format on

TEST_F(Breeding, FortyPowerShowsTheNoPowerMessageAndChangesNothing) {
    OpenWithMate(kLionScene, {{"PowerAmount", 40}});
    // Set on the running manager as well, so the call surely sees 40, which is 10 short of the
    // first price.
    Gm().powerAmount = 40;
    Gm().StartBreedingProcess();
    Step();
    EXPECT_TRUE(IsActive("NoPowerPanel"));
    EXPECT_EQ(Gm().powerAmount, 40);
    EXPECT_EQ(Gm().childLevelCost, 1);
    EXPECT_EQ(Gm().childCost, 50);
    EXPECT_FALSE(Player().autoRun) << "no walk";
}

// ---- The breeding walk ----

struct WalkRow {
    const char* name;
    AnimalScene scene;
    // The expected flag right after the start: the lion's manager raises it, the bear's and the
    // crocodile's do not.
    bool growingChild;
};

void PrintTo(const WalkRow& c, std::ostream* os) { *os << c.name; }

class BreedingWalk : public Breeding, public ::testing::WithParamInterface<WalkRow> {};

TEST_P(BreedingWalk, TheBirthComesThreeSecondsAfterTheLaterArrivalAndOnce) {
    const WalkRow& c = GetParam();
    OpenWithMate(c.scene);
    Gm().StartBreedingProcessWithReward();
    EXPECT_TRUE(Player().autoRun);
    EXPECT_EQ(Gm().growingChild, c.growingChild);
    // -1 marks an event not seen yet. Each time is written once, on the first frame that shows the
    // event, so a flag that stays up does not move it.
    double playerAt = -1, mateAt = -1, bornAt = -1;
    const bool egg = std::string(c.scene.animal) == "Croc";
    // Ends at the birth, or after 40 s of steps. The checks below then tell which of the three
    // events was missing.
    for (int f = 0; f < 60 * 40 && bornAt < 0; ++f) {
        Step();
        const double now = game().time().time;
        if (playerAt < 0 && Player().playerReached) playerAt = now;
        if (mateAt < 0 && Player().motherReached) mateAt = now;
        // The crocodile's birth is the laying of the egg; the cub hatches from it later and is
        // counted further down.
        if (egg ? Egg() != nullptr : Cubs() > 0) bornAt = now;
    }
    ASSERT_GE(playerAt, 0) << "the player never reached the hide place";
    ASSERT_GE(mateAt, 0) << "the mate never reached the hide place";
    ASSERT_GE(bornAt, 0);
    // Counted from whichever came last: with the player there at 4 s and the mate at 7 s, the
    // birth is due at 10 s. The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(bornAt - std::max(playerAt, mateAt), 3.0, 0.05);
    EXPECT_TRUE(IsActive("MakingLoveParticle"));
    // Long enough for a second birth to show, and for the crocodile's egg to hatch.
    StepSeconds(6);
    EXPECT_EQ(egg ? 1 : Cubs(), 1);
    if (egg) {
        EXPECT_EQ(Cubs(), 1) << "the egg hatched one cub";
    }
}

// The mate asleep at home while her family dangers still roam (a save that left them out): the last
// of them dying during the walk must not turn her back to follow the player, or the walk, and the
// camera held on it, would wait for her for ever.
TEST_P(BreedingWalk, TheLastFamilyDangerDyingDuringTheWalkLeavesItToEndInABirth) {
    const WalkRow& c = GetParam();
    OpenWithMate(c.scene);
    Gm().StartBreedingProcessWithReward();
    // Puts the player and the mate under way, so that the dangers die in the middle of the walk.
    StepSeconds(1);
    auto& mate = Get<MotherController>("Mother");
    // Each call reports one family danger gone, and the third reports the last. At another time
    // that would set the mate following the player, which here would keep her from the hide place.
    for (int i = 0; i < 3; ++i) mate.CheckFamilyDangers();
    EXPECT_FALSE(mate.motherSensor->following);
    const bool egg = std::string(c.scene.animal) == "Croc";
    // The flag alone would not prove that the walk goes on, so the birth itself is awaited.
    EXPECT_TRUE(StepUntil([&] { return egg ? Egg() != nullptr : Cubs() > 0; }, 60 * 40));
}

INSTANTIATE_TEST_SUITE_P(EachAnimal, BreedingWalk,
                         ::testing::Values(WalkRow{"Lion", kLionScene, true}, WalkRow{"Bear", kBearScene, false},
                                           WalkRow{"Croc", kCrocScene, false}),
                         testkit::ParamName());

// ---- Cubs ----

struct KindRow {
    const char* name;
    AnimalScene scene;
    int level;
    // The bands are wide because the roll is random. Their middles show the expected shares of 90:
    // 45 and 45 for one extension, 30 each for the lion with three, and about 22, 22 and 45 for
    // the bear and the crocodile with three.
    std::array<int, 3> least;  // at least this many of 90 cubs eat each kind
    std::array<int, 3> most;   // at most
};

void PrintTo(const KindRow& c, std::ostream* os) { *os << c.name; }

class CubKind : public Breeding, public ::testing::WithParamInterface<KindRow> {};

TEST_P(CubKind, TheRollFollowsTheMapExtensions) {
    const KindRow& c = GetParam();
    Open(c.scene, LaterRun(c.scene, {0, 0, 0}, {{c.scene.extensionKey, c.level}}));
    std::array<int, 3> kinds{};
    // Made straight from the manager's cub template, with no breeding, and 50 units down, away
    // from the ground the scene is played on.
    for (int i = 0; i < 90; ++i) scene().Instantiate(Gm().child, plat::Vec3(0, -50, 0), plat::Identity());
    // Lets the new cubs start up before their kind is read.
    Step();
    for (ChildControllerCore* cub : scene().FindObjectsOfType<ChildControllerCore>()) {
        // These two must stop the test, not just fail it: babyType - 1 is used as an index right
        // after, and a kind outside 1 to 3 would read and write past the arrays.
        ASSERT_GE(cub->babyType, 1);
        ASSERT_LE(cub->babyType, 3);
        kinds[static_cast<size_t>(cub->babyType - 1)] += 1;
        // The kind and the meat tag have to match in order. The bear's scene names its meats
        // MeatType1 to MeatType3 where the other two use the animals' names.
        EXPECT_EQ(cub->meatTag,
                  (std::string(c.scene.animal) == "Bear"
                       ? std::array<std::string, 3>{"MeatType1", "MeatType2", "MeatType3"}
                       : std::array<std::string, 3>{"ZebraMeat", "OstrichMeat",
                                                    "BuffaloMeat"})[static_cast<size_t>(cub->babyType - 1)]);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(kinds[static_cast<size_t>(k)], c.least[static_cast<size_t>(k)]) << "kind " << k + 1;
        EXPECT_LE(kinds[static_cast<size_t>(k)], c.most[static_cast<size_t>(k)]) << "kind " << k + 1;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ByLevel, CubKind,
    ::testing::Values(KindRow{"LionNoExtension", kLionScene, 0, {90, 0, 0}, {90, 0, 0}},
                      KindRow{"BearOneExtension", kBearScene, 1, {30, 30, 0}, {60, 60, 0}},
                      KindRow{"LionThreeExtensions", kLionScene, 3, {18, 18, 18}, {42, 42, 42}},
                      KindRow{"BearThreeExtensions", kBearScene, 3, {10, 10, 33}, {35, 35, 57}},
                      KindRow{"CrocThreeExtensions", kCrocScene, 3, {10, 10, 33}, {35, 35, 57}}),
    testkit::ParamName());
// clang-format on

// A lion save with cubs waiting, the den's zebra stock and count, and no map extension (zebra cubs).
class Cubs : public Breeding {
protected:
    // The stock is the number of pieces in the den that the cubs can eat now; the count is the
    // saved zebra total. Eating a piece lowers both, so a stock of 3 and a count of 5 end at 0 and
    // 2.
    void OpenWithCubs(int cubs, int stock, int count, int eaten = 0) {
        Open(kLionScene, LaterRun(kLionScene, {count, 0, 0},
                                  {{"ExtendShrineLevel", 0},
                                   {"ChildCount", cubs},
                                   {"ChildIndex", cubs},
                                   {"GrownChildCount", 0},
                                   {"FirstChildEatenCount", eaten},
                                   {"GrowMeatAmount", stock}}));
        Gm().SetChilds();  // as the guide does at load
        Step();
    }
    // The first entry is the eldest. The reference is best taken before a cub grows, because the
    // roster then drops that cub and index 0 means the next one. A bad index throws instead of
    // reading past the end.
    ChildControllerCore& CubAt(size_t i) { return *Gm().childControllers.at(i); }
    MeatCatcherCore& Zebra() { return Catcher("ZebraGrowManager"); }
    // Turns seconds into steps at 60 a second. It asks for at least the given number, so it also
    // passes if more cubs have grown.
    bool StepUntilGrown(int grown, double seconds = 40) {
        return StepUntil([&] { return Gm().grownChildCount >= grown; }, static_cast<int64_t>(seconds * 60));
    }
};

TEST_F(Cubs, ThreePiecesGrowTheEldestAndTheRosterMovesOn) {
    // Three pieces are just enough for one cub, so a bite by the younger would leave the eldest
    // short and the wait below would run out.
    OpenWithCubs(2, 3, 5);
    ASSERT_EQ(Gm().childControllers.size(), 2u);
    ChildControllerCore& eldest = CubAt(0);
    ChildControllerCore& younger = CubAt(1);
    ASSERT_TRUE(StepUntilGrown(1));
    EXPECT_EQ(eldest.numberOfEatenMeats, 3);
    // Three bites fill the bar to 0.99, a third of that for each.
    EXPECT_NEAR(eldest.eatingBar->fillAmount(), 0.99f, 1e-4f);
    EXPECT_FALSE(eldest.childContainer->gameObject().activeSelf());
    EXPECT_TRUE(eldest.grownChild->gameObject().activeInHierarchy());
    // The grown child has to leave the cub's object, or it would be tied to a cub that is done.
    EXPECT_EQ(eldest.grownChild->parent(), nullptr);
    EXPECT_EQ(younger.numberOfEatenMeats, 0) << "only the eldest eats";
    EXPECT_EQ(Zebra().amount, 0);
    EXPECT_EQ(Body().meatCounts[0], 2);
    auto saved = Flushed();
    EXPECT_EQ(saved->GetInt("ChildCount"), 1);
    EXPECT_EQ(saved->GetInt("ChildIndex"), 1);
    EXPECT_EQ(saved->GetInt("GrownChildCount"), 1);
    // Back to 0, since the key belongs to whichever cub is now the eldest. A value left at 3 would
    // be given to the younger at the next load.
    EXPECT_EQ(saved->GetInt("FirstChildEatenCount"), 0);
    EXPECT_EQ(saved->GetInt("GrowMeatAmount"), 0);
    EXPECT_EQ(saved->GetInt("MeatCountZebra"), 2);
    ASSERT_EQ(Gm().childControllers.size(), 1u);
    EXPECT_EQ(Gm().childControllers[0].get(), &younger);
    EXPECT_TRUE(younger._collider->enabled()) << "the next cub is woken";

    // The next cub eats what is laid next.
    StandIn("ZebraGrowManager");
    // The two pieces left in the count are laid in the den and eaten. That is one short of
    // growing, so the younger is still a cub here.
    ASSERT_TRUE(StepUntil([&] { return younger.numberOfEatenMeats >= 2; }, 60 * 40));
    EXPECT_EQ(Body().meatCounts[0], 0);
    EXPECT_EQ(Zebra().amount, 0);
}

TEST_F(Cubs, ADryStockSendsTheCubToWaitAndNewMeatStartsItAgain) {
    // One piece is in the den and the count is 3, so two more pieces can be laid later: just what
    // the cub needs after its first bite.
    OpenWithCubs(1, 1, 3);
    ChildControllerCore& cub = CubAt(0);
    ASSERT_TRUE(StepUntil([&] { return cub.numberOfEatenMeats == 1; }, 60 * 30));
    // Time enough for further bites, which must not come while the den is empty. The stock may not
    // fall below zero either.
    StepSeconds(4);
    EXPECT_EQ(cub.numberOfEatenMeats, 1) << "no piece is eaten from an empty stock";
    EXPECT_EQ(Zebra().amount, 0);
    EXPECT_EQ(Body().meatCounts[0], 2);
    EXPECT_TRUE(cub._collider->enabled()) << "waiting for meat";
    StandIn("ZebraGrowManager");
    // 1 eaten before and 2 laid now make 3, so the cub goes on from its earlier meal and does not
    // start over.
    ASSERT_TRUE(StepUntilGrown(1));
    EXPECT_EQ(Body().meatCounts[0], 0);
    EXPECT_GE(Zebra().amount, 0);
}

TEST_F(Cubs, AReloadedCubThatHadEatenTwoGrowsAfterOneMore) {
    // The last argument is the saved meal count. With 2 eaten, the single piece in the den is the
    // third, and both the den and the count end empty.
    OpenWithCubs(1, 1, 1, 2);
    EXPECT_EQ(CubAt(0).numberOfEatenMeats, 2);
    ASSERT_TRUE(StepUntilGrown(1));
    EXPECT_EQ(Body().meatCounts[0], 0);
}

// ---- The family at load ----

struct RosterRow {
    const char* name;
    AnimalScene scene;
    // Offsets and not scene positions, so that a waiting place moved in the scene does not break
    // the rows.
    std::vector<plat::Vec3> cubs;  // from the waiting place
    std::vector<plat::Vec3> grown;
};

void PrintTo(const RosterRow& c, std::ostream* os) { *os << c.name; }

class Roster : public Breeding, public ::testing::WithParamInterface<RosterRow> {};

TEST_P(Roster, SetChildsPlacesTheSavedFamily) {
    const RosterRow& c = GetParam();
    // Both saved counts are taken from the lengths of the expected lists, so a row cannot ask for
    // one family and check another.
    const int cubs = static_cast<int>(c.cubs.size());
    const int grown = static_cast<int>(c.grown.size());
    Open(c.scene, LaterRun(c.scene, {0, 0, 0},
                           {{Suffixed(c.scene, "ChildCount"), cubs},
                            {Suffixed(c.scene, "ChildIndex"), cubs},
                            {Suffixed(c.scene, "GrownChildCount"), grown},
                            {Suffixed(c.scene, "FirstChildEatenCount"), 1},
                            {"GrowManagerIsUnlockedCroc", 1}}));
    // The bear's own load re-creates its family; the guides do it in the other scenes.
    if (std::string(c.scene.animal) != "Bear") Gm().SetChilds();
    Step();
    const plat::Vec3 wait = Get("WaitForMeatPlace").transform().position();
    std::vector<plat::Vec3> cubAt, grownAt;
    for (const auto& o : scene().objects()) {
        // Only objects without a parent are family members standing in the scene. This passes over
        // the grown form that a waiting cub still carries under it.
        if (o->destroyed() || o->parent()) continue;
        if (o->name() == "Cub") cubAt.push_back(o->transform().position() - wait);
        if (o->name() == "GrownChild" && o->activeSelf()) grownAt.push_back(o->transform().position() - wait);
    }
    // The sizes have to match before the loops below index one list by the other's length. The
    // comparison also relies on the scene listing its objects in the order they were made.
    ASSERT_EQ(cubAt.size(), c.cubs.size());
    ASSERT_EQ(grownAt.size(), c.grown.size());
    for (size_t i = 0; i < c.cubs.size(); ++i) EXPECT_NEAR(plat::Distance(cubAt[i], c.cubs[i]), 0, 1e-3f) << i;
    // A grown child's agent stands it on the navigation mesh: its place is checked on the ground plane.
    for (size_t i = 0; i < c.grown.size(); ++i) {
        const plat::Vec3 off = grownAt[i] - c.grown[i];
        EXPECT_NEAR(std::hypot(off.x, off.z), 0, 1e-3f) << i;
        EXPECT_NEAR(off.y, 0, 0.5f) << i;
    }
    EXPECT_EQ(Gm().childCount, cubs);
    EXPECT_EQ(Gm().grownChildCount, grown);
    ASSERT_FALSE(Gm().childControllers.empty());
    // The saved meals go to the first cub of the roster, the one that eats next, and its eating
    // bar is shown.
    EXPECT_EQ(Gm().childControllers[0]->numberOfEatenMeats, 1);
    EXPECT_TRUE(Gm().childControllers[0]->eatingCanvas->activeSelf());
    EXPECT_TRUE(IsActive("GrowMeatManager"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EachAnimal, Roster,
    ::testing::Values(RosterRow{"Lion", kLionScene, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}},
                      RosterRow{"Bear", kBearScene, {{0, 0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
                      RosterRow{"Croc", kCrocScene, {{0, 0, 0}, {2, 0, 0}}, {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}}),
    testkit::ParamName());
// clang-format on

TEST_F(Breeding, ABreedingPaidButNotBornIsACubAtTheNextLoad) {
    OpenWithMate(kLionScene);
    Gm().StartBreedingProcess();
    StepSeconds(1);  // the walk is under way when the app ends
    // The flag is saved as soon as the breeding is paid for, so the cub is not lost if the app
    // ends during the walk.
    EXPECT_EQ(FlushedInt("ChildIsComingLion"), 1);
    EXPECT_EQ(Cubs(), 0);
    Reopen(kLionScene);
    // Turns the saved flag into a cub and clears it. If it stayed at 1, a further load would bring
    // another cub.
    Gm().SetChilds();
    Step();
    EXPECT_EQ(Gm().childCount, 1);
    EXPECT_EQ(Cubs(), 1);
    EXPECT_EQ(Flushed()->GetInt("ChildIsComingLion"), 0);
    // The level was raised by the payment, and the late birth must not raise it a second time.
    EXPECT_EQ(Flushed()->GetInt("ChildLevelCost"), 2);
}

// ---- The crocodile ----

TEST_F(Breeding, TheEggBreaksOnceHatchesOneCubSinksAndOpensTheMeatPlace) {
    OpenWithMate(kCrocScene);
    // The birth is tested as in normal play, without the guide, and the egg is laid directly
    // instead of after a walk.
    GmAs<GameManagerCroc>().tutorial = false;
    Gm().CreateCrocEgg();
    plat::GameObject* egg = Egg();
    ASSERT_NE(egg, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Cubs() == 1; }, 60 * 5));
    EXPECT_EQ(FlushedInt("GrowManagerIsUnlockedCroc"), 1);
    EXPECT_TRUE(IsActive("GrowMeatManager"));
    EXPECT_EQ(Gm().childCount, 1);
    // Uses the pointer kept from above, because a search for an active egg finds nothing once this
    // one is switched off.
    ASSERT_TRUE(StepUntil([&] { return !egg->activeSelf(); }, 60 * 40));
    EXPECT_LT(egg->transform().position().y, -0.4f);
    EXPECT_EQ(Cubs(), 1) << "one cub, however many contacts the shell had";
}

TEST_F(Breeding, TheFirstGrownCrocodileStartsTheDangersOnce) {
    OpenWithMate(kCrocScene);
    auto& gm = GmAs<GameManagerCroc>();
    // The manager must be off to begin with, or finding it on after the first grown child would
    // show nothing.
    ASSERT_FALSE(IsActive("DangerManager"));
    gm.CrocChildGrows();
    EXPECT_TRUE(IsActive("DangerManager"));
    EXPECT_EQ(FlushedInt("DangerManagerIsEnabled"), 1);
    EXPECT_EQ(FlushedInt("GrownChildCountCroc"), 1);
    // The second one must still be counted, to 2, while the dangers simply stay on.
    gm.CrocChildGrows();
    EXPECT_TRUE(gm.dangerManagerIsEnabled);
    EXPECT_EQ(FlushedInt("GrownChildCountCroc"), 2);
}

TEST_F(Breeding, ElevenSplashesUseTheTenEffectsInTurn) {
    Open(kCrocScene, LaterRun(kCrocScene, {0, 0, 0}));
    auto& gm = GmAs<GameManagerCroc>();
    auto& point = scene().CreateObject("SplashPoint");
    // One more splash than there are effects. Splash i is placed at x = i, so an effect's x tells
    // which splash used it last: effect 0 moved from 0 to 10, while effects 1 and 9 still stand at
    // 1 and 9.
    for (int i = 0; i < 11; ++i) {
        point.transform().SetPosition(plat::Vec3(static_cast<float>(i), 5, 1));
        gm.ExplodeWaterMain(&point);
    }
    EXPECT_EQ(gm.waterIndex, 1);
    EXPECT_FLOAT_EQ(gm.waterExplosions[0]->transform().position().x, 10);
    EXPECT_FLOAT_EQ(gm.waterExplosions[1]->transform().position().x, 1);
    EXPECT_FLOAT_EQ(gm.waterExplosions[9]->transform().position().x, 9);
    // The splash point was at height 5, so just its ground position was taken over.
    EXPECT_FLOAT_EQ(gm.waterExplosions[0]->transform().position().y, 0.2f) << "the effect keeps its height";
}

TEST_F(Breeding, CardsAreKeptAndABadIndexIsOnlyAWarning) {
    Open(kCrocScene, LaterRun(kCrocScene, {0, 0, 0}));
    auto& gm = GmAs<GameManagerCroc>();
    // A valid index and one past the end. The bad one must also leave no key behind, or a card
    // that does not exist would be saved as owned.
    gm.EnableSpecialCard(1);
    gm.EnableSpecialCard(7);
    gm.EnableAchievement(2);
    gm.EnableAchievement(-1);
    EXPECT_TRUE(IsActive("SpecialCard1"));
    EXPECT_TRUE(IsActive("Achivement2"));
    EXPECT_EQ(FlushedInt("specialcard1"), 1);
    EXPECT_FALSE(store().HasKey("specialcard7"));
    // The card comes back from its saved key, and the second check shows that the load brings back
    // that one and not its neighbour.
    Reopen(kCrocScene);
    EXPECT_TRUE(IsActive("SpecialCard1"));
    EXPECT_FALSE(IsActive("SpecialCard0"));
    EXPECT_FALSE(IsActive("Achivement2")) << "trophies last for the run";
}

// ---- A lion run past the shrine ----

TEST_F(Breeding, ALionRunPastTheShrineBreedsFeedsAndGrowsACub) {
    Open(kLionScene, LaterRun(kLionScene, {3, 0, 0},
                              {{"ExtendShrineLevel", 0}, {"ShrineUnlockedLion", 1}, {"BreedUnlockedLion", 1}}));
    // The guide puts the mate to sleep at the breeding place on a later run.
    Get("Mother").SetActive(true);
    Get<MotherController>("Mother").SetMotherNextToBreedPlace();
    ClickButton("StartButton");
    // Opening the shrine shows the zone, but the offer waits until the player stands in it.
    ASSERT_TRUE(IsActive("BreedSensor")) << "the shrine's opening shows the breeding panel's zone";
    EXPECT_FALSE(IsActive("BreedOffer"));
    PutPlayerAt(Get("BreedSensor").transform().position());
    // The zone notices the player during a step, not at the moment the player is moved.
    Step();
    ASSERT_TRUE(IsActive("BreedOffer"));
    const int power = Gm().powerAmount;
    ASSERT_TRUE(ClickButton("BreedPowerButton"));
    EXPECT_EQ(Gm().powerAmount, power - 50);
    EXPECT_FALSE(IsActive("BreedOffer"));
    EXPECT_EQ(TextOf("ChildCostText"), "250");

    ASSERT_TRUE(StepUntil([&] { return Cubs() == 1; }, 60 * 30)) << "born at the hide place";
    // The player is released later than the birth, when the new cub has reached the meat place.
    // Standing in the den before that would be overridden by the walk.
    ASSERT_TRUE(StepUntil([&] { return !Player().autoRun; }, 60 * 40)) << "the cub reached the meat place";
    EXPECT_TRUE(IsActive("GrowMeatManager"));
    EXPECT_FALSE(Gm().growingChild);
    EXPECT_EQ(Flushed()->GetInt("ChildCount"), 1);

    // The save held 3 zebra pieces, just enough to lay and to grow the one cub, so the count and
    // the den must both end at 0.
    StandIn("ZebraGrowManager");
    ASSERT_TRUE(StepUntil([&] { return Gm().grownChildCount == 1; }, 60 * 40)) << "three pieces grow the cub";
    EXPECT_EQ(Body().meatCounts[0], 0);
    EXPECT_EQ(Catcher("ZebraGrowManager").amount, 0);
    auto saved = Flushed();
    EXPECT_EQ(saved->GetInt("GrownChildCount"), 1);
    // A grown child leaves the cub count and enters the grown count; it is not in both.
    EXPECT_EQ(saved->GetInt("ChildCount"), 0);
    EXPECT_EQ(saved->GetInt("MeatCountZebra"), 0);
    EXPECT_EQ(saved->GetInt("ChildLevelCost"), 2);
}

TEST_F(Breeding, TheShrinesBreedingZoneWaitsForTheBuiltBreedingPlace) {
    // The shrine open before the mate ever slept at the breeding place: its opening switches the
    // breeding zone on, but there is nothing to breed with yet.
    Open(kLionScene, LaterRun(kLionScene, {0, 0, 0}, {{"ExtendShrineLevel", 0}, {"ShrineUnlockedLion", 1}}));
    ClickButton("StartButton");
    ASSERT_TRUE(Get("BreedSensor").activeSelf()) << "the shrine's opening switches the zone on";
    PutPlayerAt(Get("BreedSensor").transform().position());
    Step();
    EXPECT_FALSE(IsActive("BreedOffer")) << "no breeding offer while the breeding place is not built";
    // Nothing was taken, so the zone did not start a breeding unseen either.
    EXPECT_EQ(Gm().powerAmount, 1000);

    // Built (the mate asleep there, the place paid): the same zone offers breeding.
    Get<BreedManager>("BreedPlace").PlaceGetsUnlocked();
    // The player is moved off the zone and back, so that the zone sees a fresh entry after the
    // place was built.
    PutPlayerAt(Gm().transform().position());
    PutPlayerAt(Get("BreedSensor").transform().position());
    Step();
    EXPECT_TRUE(IsActive("BreedOffer"));
}

// The first-run guide's breeding (its step at the breeding place, before the shrine): the breeding
// zone waits for the built place, then offers the first breeding.
struct GuideBreedRow {
    const char* name;
    AnimalScene scene;
    const char* stepKey;
    // The saved step at which the guide stands at the breeding place: 7 for the lion, 5 for the
    // crocodile. The two scenes keep it under different keys.
    int step;
};

void PrintTo(const GuideBreedRow& c, std::ostream* os) { *os << c.name; }

class GuideBreeding : public Breeding, public ::testing::WithParamInterface<GuideBreedRow> {};

TEST_P(GuideBreeding, TheZoneOffersTheFirstBreedingOnceTheBreedingPlaceIsBuilt) {
    const GuideBreedRow& c = GetParam();
    Open(c.scene, LaterRun(c.scene, {0, 0, 0}, {{c.stepKey, c.step}}));
    ClickButton("StartButton");
    // Find also returns inactive objects, so this shows that the zone exists and that the next
    // check fails for being off, not for being absent.
    ASSERT_NE(Find("BreedSensor"), nullptr);
    EXPECT_FALSE(IsActive("BreedSensor")) << "not before the breeding place is built";
    // With the guide at this step, building the place is what switches the zone on. The player
    // still has to enter it before the offer comes.
    Get<BreedManagerCore>("BreedPlace").PlaceGetsUnlocked();
    Step();
    ASSERT_TRUE(IsActive("BreedSensor"));
    PutPlayerAt(Get("BreedSensor").transform().position());
    Step();
    EXPECT_TRUE(IsActive("BreedOffer"));
}

INSTANTIATE_TEST_SUITE_P(EachAnimal, GuideBreeding,
                         ::testing::Values(GuideBreedRow{"Lion", kLionScene, "ArrowTargetIndex", 7},
                                           GuideBreedRow{"Croc", kCrocScene, "ArrowTargetIndexCroc", 5}),
                         testkit::ParamName());

// ---- Missions ----

struct MissionRow {
    const char* name;
    AnimalScene scene;
    int mission;
    bool tutorial;
    // Whether the birth should add one to its mission. That takes a bar not yet past the mission
    // and no tutorial: the lion counts at 11 but not at 12, the crocodile at 13 but not at 14.
    bool advanced;
};

void PrintTo(const MissionRow& c, std::ostream* os) { *os << c.name; }

class BirthMission : public Breeding, public ::testing::WithParamInterface<MissionRow> {};

TEST_P(BirthMission, ANewbornAdvancesItsMissionOnlyOutsideTheTutorialAndNotPastIt) {
    const MissionRow& c = GetParam();
    OpenWithMate(c.scene);
    auto* bar = scene().FindObjectOfType<TaskbarManagerCore>();
    ASSERT_NE(bar, nullptr);
    bar->taskLevel = c.mission;
    // Gm() gives the common base, which lacks the tutorial flag. The cast fails for a manager
    // without a guide, and the check turns that into a clear failure instead of a null access.
    auto* withGuide = dynamic_cast<GameManagerWithProfile*>(&Gm());
    ASSERT_NE(withGuide, nullptr);
    withGuide->tutorial = c.tutorial;
    const bool egg = std::string(c.scene.animal) == "Croc";
    // The rows count from 0, so mission 13 is row 12 and mission 11 is row 10.
    const size_t row = egg ? 12 : 10;  // missions 13 and 11
    // The check is on the change, so progress already in the save does not matter.
    const float before = bar->taskAmounts[row];
    if (egg)
        Gm().CreateCrocEgg();
    else
        Gm().CreateChild();
    // The birth alone is too early. The newest cub's eating bar comes up once it has taken its
    // place among the eaters, and the crocodile's egg has to hatch first. The roster is tested for
    // being empty before back() is used.
    ASSERT_TRUE(StepUntil(
        [&] { return !Gm().childControllers.empty() && Gm().childControllers.back()->eatingCanvas->activeSelf(); },
        60 * 40));
    Step();
    EXPECT_EQ(bar->taskAmounts[row] - before, c.advanced ? 1.f : 0.f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Gates, BirthMission,
    ::testing::Values(MissionRow{"LionAtEleven", kLionScene, 11, false, true},
                      MissionRow{"LionAtTwelve", kLionScene, 12, false, false},
                      MissionRow{"LionInTheTutorial", kLionScene, 5, true, false},
                      MissionRow{"CrocAtThirteen", kCrocScene, 13, false, true},
                      MissionRow{"CrocAtFourteen", kCrocScene, 14, false, false},
                      MissionRow{"CrocInTheTutorial", kCrocScene, 3, true, false}),
    testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace testkit
