// The meat wallet: meals at corpses, delivery at the den hole with its power count, the seven-fold
// offer, den raids and the den stock, the grown children's meat, gem packs and gift slots, the
// not-enough-meat message, and the delivered pieces going back to their pool.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/hunt_fixture.h"

namespace hunttest {
namespace {

// Table cases print as their names.
template <class Case>
requires requires(const Case& c) { c.name; }
// GoogleTest finds this overload through the namespace of the case type, so it has to stay in the
// same namespace as the case structs. The requires clause limits it to types with a name member,
// leaving other values to the default printing.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Shared ground for the wallet tests. The usual order is to write the saved state, Build the
// animal's scene, then switch off what only the built scene has, such as the tutorial. Checks
// compare the sensor's live counts with the flushed save, since a count that is right in memory
// may not have been saved.
class Wallet : public HuntTest {
protected:
    // A saved wallet: counts of the three kinds and the capacity level.
    void SaveWallet(const Animal& a, std::array<int, 3> counts, int capacity = 1) {
        // The store keys come from the animal's own traits, so the same helper serves lion, bear
        // and crocodile. It writes only to the store, so it belongs before Build, as the tests
        // here call it.
        const SecondSensorTraits& t = a.sensor;
        for (int k = 0; k < 3; ++k) store().SetInt(t.kinds[k].countKey, counts[k]);
        store().SetInt(t.capacityKey, capacity);
        store().SetInt(t.strengthKey, 1);
    }
    // The tutorial of the lion's first run is over.
    void EndTutorial() {
        // The cast gives null for a manager of another type, and then nothing happens, so tests
        // can call this for any animal. The call needs this-> because the new variable gm already
        // hides the method of that name inside its own initializer.
        if (auto* gm = dynamic_cast<GameManagerWithProfile*>(&this->gm())) gm->tutorial = false;
    }
    int FlushedInt(const std::string& key) {
        // Opens a view of the save file apart from the running store, so a value that was set but
        // not flushed does not show. The result is -1 both for a missing key and for a save that
        // cannot be opened.
        auto flushed = plat::KeyValueStore::OpenFlushedView(savePath(), log());
        return flushed ? flushed->GetInt(key, -1) : -1;
    }
    int Power() { return gm().powerAmount; }
    StandInMissions& Missions() { return Get<StandInMissions>("Missions"); }
    Extra WithMissions(int mission) {
        // The mission is captured by value because the lambda runs later, inside Build, when this
        // call's parameter is gone.
        return [mission](plat::Scene& s) {
            auto& bar = s.CreateObject("Missions").AddComponent<StandInMissions>();
            bar.mission = mission;
            s.Find("PlayerAndCamera/Player/PlayerSecondSensor")->GetComponent<PlayerSecondSensorCore>()->taskbar = &bar;
        };
    }
};

// ---- Meals ----

TEST_F(Wallet, AMealFillsTheCircleInAboutASecondAndCutsOneBiteIntoTheMouth) {
    StartGame();
    SaveWallet(kLion, {0, 0, 0}, 3);
    Build(kLion);
    auto& corpse = SpawnCorpse("Corpse", "ZebraCorpse");
    // One physics step is enough for the sensor to notice the corpse and begin the meal.
    PhysicsSteps(1);
    ASSERT_TRUE(sensor().isEating);
    EXPECT_TRUE(IsActive("InterTimer"));
    EXPECT_TRUE(pc().stopMoving);  // the eating pose holds the animal
    EXPECT_TRUE(rig_.player->GetComponent<plat::Animator>()->GetBool("IsEating"));
    const double start = game().time().time;
    // The limit of 120 frames is two seconds, twice what the meal should take, so a slow meal
    // fails at the time check below rather than here.
    ASSERT_TRUE(StepUntil([&] { return sensor().hasMeat; }, 120));
    EXPECT_NEAR(game().time().time - start, 1.0, 0.05);
    EXPECT_FALSE(sensor().isEating);
    EXPECT_FALSE(pc().stopMoving);
    EXPECT_FALSE(IsActive("PlayerAndCamera/Player/FillingCanvas"));
    EXPECT_FLOAT_EQ(sensor().fillingAmount, 0);
    // The corpse starts with three bites and a meal takes one.
    EXPECT_EQ(corpse.GetComponent<PreySensor>()->numberOfRemainMeat, 2);

    plat::GameObject* piece = sensor().meatIns.get();
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->name(), "ZebraMeat");
    // The piece hangs on the mouth, so it moves with the animal until it is delivered.
    EXPECT_EQ(piece->transform().parent(), &Get("PlayerAndCamera/Player/Mouth"));
    // At this capacity the expected scale is 0.5 * 1.4 = 0.7, so the piece itself shows the level.
    EXPECT_NEAR(piece->transform().localScale().x, 0.5f * 1.4f, 1e-5);  // capacity 3
    // Standing on in the corpse, the animal eats no more while it carries.
    StepSeconds(2);
    EXPECT_EQ(corpse.GetComponent<PreySensor>()->numberOfRemainMeat, 2);
}

TEST_F(Wallet, LeavingTheCorpseEmptiesTheCircleAndTheMealStartsAgainFromNothing) {
    Build(kLion, [&](plat::Scene& s) { Corpse(s, "Corpse", "ZebraCorpse"); });
    MoveTo("Corpse", Ahead(0.5f));
    // A whole meal takes about a second, so half a second fills about half the circle; the check
    // asks for more than 0.4 to allow for the first frames.
    StepSeconds(0.5);
    const float half = sensor().fillingAmount;
    EXPECT_GT(half, 0.4f);
    MoveAway("Corpse");
    PhysicsSteps(1);
    EXPECT_LT(sensor().fillingAmount, half);
    StepSeconds(0.5);
    EXPECT_FALSE(sensor().hasMeat);
    EXPECT_TRUE(StepUntil([&] { return sensor().hasMeat; }, 40));
}

TEST_F(Wallet, TwoCorpsesFillTheCircleTwiceAsFastAndYieldOnePiece) {
    Build(kLion, [&](plat::Scene& s) {
        Corpse(s, "CorpseA", "ZebraCorpse");
        Corpse(s, "CorpseB", "ZebraCorpse");
    });
    // The sideways offsets of -0.3 and 0.3 keep the two corpses apart while both are within the
    // sensor's reach.
    MoveTo("CorpseA", Ahead(0.5f, -0.3f));
    MoveTo("CorpseB", Ahead(0.5f, 0.3f));
    PhysicsSteps(1);
    const double start = game().time().time;
    ASSERT_TRUE(StepUntil([&] { return sensor().hasMeat; }, 120));
    // Each corpse fills the circle at its own rate, so two together need half a second instead of
    // one.
    EXPECT_NEAR(game().time().time - start, 0.5, 0.05);
    // A further second gives a second bite time to show, if one were taken.
    StepSeconds(1);
    const int bites = Get<PreySensor>("CorpseA").numberOfRemainMeat + Get<PreySensor>("CorpseB").numberOfRemainMeat;
    // Three bites each make six, and one piece costs one of them. The sum is checked because
    // either corpse may give the bite.
    EXPECT_EQ(bites, 5);
}

TEST_F(Wallet, ACorpseWithNoBiteLeftEndsTheMealEmptyHanded) {
    Build(kLion);
    // The last argument leaves a single bite, which is gone before the circle is full.
    auto& corpse = SpawnCorpse("Corpse", "ZebraCorpse", 1);
    StepSeconds(0.5);
    // A rival takes the last bite meanwhile.
    corpse.GetComponent<PreySensor>()->numberOfRemainMeat = 0;
    // With the half second before, this goes past the one second of a meal, so the circle has had
    // time to fill.
    StepSeconds(0.6);
    EXPECT_FALSE(sensor().hasMeat);
    EXPECT_FALSE(sensor().isEating);
    EXPECT_FALSE(pc().stopMoving);
    EXPECT_FALSE(IsActive("PlayerAndCamera/Player/FillingCanvas"));
    // Still 0: a meal that ends empty-handed must not push the count below zero.
    EXPECT_EQ(corpse.GetComponent<PreySensor>()->numberOfRemainMeat, 0);
    // The animal still stands at the corpse; two more seconds show that an empty one starts no new
    // meal.
    StepSeconds(2);
    EXPECT_FALSE(sensor().isEating);
    EXPECT_FLOAT_EQ(sensor().fillingAmount, 0);
}

// ---- Delivery ----

struct DeliveryCase {
    const char* name;
    // A reference to one of the animal constants, so the case holds no copy of its traits.
    const Animal& animal;
    const char* corpseTag;
    // Index into meatCounts, their texts and the kinds of the animal's traits, which share one
    // order.
    int kind;
    int capacity;
    // Follows the kind of meat and not the capacity: a zebra pays 25 both at capacity 3 and at 1.
    int power;
    int mission;           // the mission bar's current mission
    const char* advanced;  // the advance it gets; "" none
    const char* offer;     // the offer panel shown after the delivery
};

// Runs the whole way from corpse to saved power once per row, for all three animals.
class Delivery : public Wallet, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(Delivery, RaisesTheCountByTheCapacityAndCountsThePowerTickByTick) {
    const DeliveryCase& c = GetParam();
    StartGame();
    // Counts start at zero, so after one delivery the count must equal the capacity.
    SaveWallet(c.animal, {0, 0, 0}, c.capacity);
    Build(c.animal, WithMissions(c.mission));
    // Has to come after Build, since the flag belongs to the manager of the built scene. With the
    // tutorial on, the delivery would show no offer and advance no mission.
    EndTutorial();
    Eat(c.corpseTag);
    ASSERT_TRUE(sensor().hasMeat);
    const int before = Power();

    EnterHole();
    EXPECT_FALSE(sensor().hasMeat);
    EXPECT_EQ(sensor().meatCounts[c.kind], c.capacity);
    EXPECT_EQ(sensor().meatCountTexts[c.kind]->text(), std::to_string(c.capacity));
    EXPECT_EQ(FlushedInt(c.animal.sensor.kinds[c.kind].countKey), c.capacity);
    EXPECT_TRUE(gm().ledger.collectingPower);
    EXPECT_TRUE(IsActive("HUD/PowerIcons/PowerIcon1"));  // the icons fly from the den
    EXPECT_TRUE(IsActive(std::string("HUD/") + c.offer));
    // An empty string in the case turns into an empty list, so a row without an advance demands
    // that the mission bar got no call.
    const std::vector<std::string> advanced = *c.advanced ? std::vector<std::string>{c.advanced}
                                                          : std::vector<std::string>{};
    EXPECT_EQ(Missions().calls, advanced);
    // The power rises by one a frame for these prizes, so the largest, 45, needs 45 of these 90
    // frames.
    StepSeconds(1.5);
    EXPECT_EQ(Power() - before, c.power);
    // The sum is saved under the animal's own power key, and it is read here only after the count
    // has ended.
    EXPECT_EQ(FlushedInt(c.animal.manager.powerKey), before + c.power);
    EXPECT_FALSE(gm().ledger.collectingPower);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Delivery,
    ::testing::Values(
        DeliveryCase{"LionZebraAtCapacity3", kLion, "ZebraCorpse", 0, 3, 25, 1, "ProgressInTask1", "MultipleMeatConZebra"},
        DeliveryCase{"LionOstrich", kLion, "OstrichCorpse", 1, 1, 35, 8, "ProgressInTask8", "MultipleMeatConOstrich"},
        DeliveryCase{"LionBuffaloNotTheCurrentMission", kLion, "BuffaloCorpse", 2, 5, 45, 3, "", "MultipleMeatConBuffalo"},
        DeliveryCase{"BearFish", kBear, "Meat1Corpse", 0, 2, 25, 1, "", "MultipleMeatConType1"},
        DeliveryCase{"BearZebra", kBear, "Meat2Corpse", 1, 1, 35, 1, "", "MultipleMeatConType2"},
        DeliveryCase{"CrocZebraFromADeer", kCroc, "DeerCorpse", 0, 1, 25, 1, "ProgressInTask1", "MultipleMeatConZebra"},
        DeliveryCase{"CrocBuffalo", kCroc, "BuffaloCorpse", 2, 2, 45, 17, "ProgressInTask17", "MultipleMeatConBuffalo"}),
    testkit::ParamName());
// clang-format on

TEST_F(Wallet, ADeliveryDuringTheTutorialShowsNoOfferAndAdvancesNoMission) {
    Build(kLion, WithMissions(1));
    // A guard for the test itself: without the tutorial running, the checks for no offer and no
    // advance would test something else.
    ASSERT_TRUE(static_cast<GameManager&>(gm()).tutorial);  // the lion's first run
    Eat("ZebraCorpse");
    EnterHole();
    StepSeconds(1);
    // The meat counts all the same; the tutorial holds back only the offer and the mission.
    EXPECT_EQ(sensor().meatCounts[0], 1);
    EXPECT_FALSE(IsActive("HUD/MultipleMeatConZebra"));
    EXPECT_TRUE(Missions().calls.empty());
}

struct GuideCase {
    const char* name;
    int zebras;  // the zebra count before the meal
    bool lakeIsSeen;
    bool zebrasTutsIsDone;
    // The order matters, since the whole list is compared: the first entry comes from the meal and
    // a second, where there is one, from the delivery.
    std::vector<std::string> calls;  // the guide's steps, the meal's then the delivery's
};

class TutorialGuide : public Wallet, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(TutorialGuide, TheLionsMealsAndDeliveriesPointTheGuideOn) {
    const GuideCase& c = GetParam();
    StartGame();
    SaveWallet(kLion, {c.zebras, 0, 0});
    // The guide is wired in while the scene is being set up, so it is in place before the first
    // meal.
    Build(kLion, [&](plat::Scene& s) {
        auto& guide = s.CreateObject("Guide").AddComponent<StandInGuide>();
        guide.zebrasTutsIsDone = c.zebrasTutsIsDone;
        auto* lion = s.Find("PlayerAndCamera/Player/PlayerSecondSensor")->GetComponent<PlayerSecondSensor>();
        lion->playerArrowController = &guide;
        lion->lakeIsSeen = c.lakeIsSeen;
    });
    // Set explicitly, so the case does not depend on what the load made of the saved counts.
    static_cast<GameManager&>(gm()).tutorial = true;
    Eat("ZebraCorpse");
    EnterHole();
    // With no zebra yet, the meal points to TargetIsHaven1 and the delivery to the prey. With one,
    // the delivery chooses between lake and upgrade stone by lakeIsSeen. With two it adds a step
    // only when zebrasTutsIsDone is set.
    EXPECT_EQ(Get<StandInGuide>("Guide").calls, c.calls);
    EXPECT_EQ(Get<StandInGuide>("Guide").lastMeatTut, c.zebrasTutsIsDone);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialGuide,
    ::testing::Values(GuideCase{"FirstZebra", 0, false, false, {"TargetIsHaven1", "TargetIsPrey"}},
                      GuideCase{"SecondZebraBeforeTheLake", 1, false, false, {"TargetIsHaven3", "TargetIsLake"}},
                      GuideCase{"SecondZebraAfterTheLake", 1, true, false, {"TargetIsHaven3", "TargetIsUpgradeStone"}},
                      GuideCase{"ThirdZebra", 2, false, false, {"TargetIsHaven3"}},
                      GuideCase{"AfterTheCubsMeals", 2, false, true, {"TargetIsHaven3", "TargetIsMeatPlaceAgain"}}),
    testkit::ParamName());
// clang-format on

TEST_F(Wallet, APieceNamedForNoKindSinksButCountsAndPaysNothing) {
    Build(kLion);
    EndTutorial();
    auto& stone = scene().CreateObject("Stone");
    scene().Spawn(stone);
    // Put into the mouth directly, without a meal, because no corpse gives a piece of this name.
    sensor().PickUpTheMeat(&stone);
    const int before = Power();
    EnterHole();
    EXPECT_FALSE(sensor().hasMeat);
    // As long as the wait in the delivery test, so a power count would have shown by now.
    StepSeconds(1.5);
    EXPECT_EQ(Power(), before);
    EXPECT_EQ(sensor().meatCounts, (std::array<int, 3>{0, 0, 0}));
    EXPECT_FALSE(stone.activeSelf());  // it sank into the hole
}

TEST_F(Wallet, DeliveredPiecesGoBackToTheirPoolAndLeavingTheDenMarksTheInterstitialMoment) {
    Build(kLion);
    EndTutorial();
    // Leaving before any piece was carried is nothing.
    EnterHole();
    LeaveHole();
    EXPECT_FALSE(IsActive("InterTimer"));

    // The pointer is kept to compare with the piece of the second meal.
    plat::GameObject* piece = Eat("ZebraCorpse", "MealA");
    ASSERT_TRUE(piece);
    EnterHole();
    StepSeconds(1.2);
    EXPECT_FALSE(piece->activeSelf());  // down in the hole and back in the pool
    // A piece ends its way five units below the hole before the pool switches it off.
    EXPECT_NEAR(piece->transform().position().y, Hole().y - 5, 1e-3);
    EXPECT_TRUE(IsActive("HUD/MultipleMeatConZebra"));
    LeaveHole();
    // The offer belongs to the stay in the den, so walking out takes it down unanswered.
    EXPECT_FALSE(IsActive("HUD/MultipleMeatConZebra"));
    EXPECT_TRUE(IsActive("InterTimer"));

    // The next meal of that kind takes the same piece out again.
    EXPECT_EQ(Eat("ZebraCorpse", "MealB"), piece);
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_EQ(piece->transform().parent(), &Get("PlayerAndCamera/Player/Mouth"));
    int pieces = 0;
    // Destroyed objects may still be listed, so they are skipped; what remains has to be the
    // single pooled piece.
    for (auto& o : scene().objects()) pieces += o->name() == "ZebraMeat" && !o->destroyed();
    EXPECT_EQ(pieces, 1);
}

TEST_F(Wallet, TheBearsLeavingTheDenAlwaysMarksTheInterstitialMoment) {
    Build(kBear);
    // Nothing was carried, yet the bear's exit turns the timer on, where the lion's in the test
    // above does not.
    EnterHole();
    LeaveHole();
    EXPECT_TRUE(IsActive("InterTimer"));
}

// ---- The power count ----

struct CountCase {
    const char* name;
    int prize;
    int ticks;
    // May be more than the prize, because the count goes up in whole steps.
    int paid;
};

class PowerCount : public Wallet, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PowerCount, TicksOncePerFrameAndSavesAtTheEnd) {
    const CountCase& c = GetParam();
    Build(kLion);
    // Puts the starting power into the save file, so the halfway check compares with a known value
    // and not with a missing key.
    store().Flush();
    const int before = Power();
    sensor().CollectPower(c.prize, sensor().haven);
    // The first tick may fall inside the call itself, before any frame has run, so it is counted
    // here.
    int ticks = Power() != before ? 1 : 0;
    int last = Power();
    // Ten frames more than needed, so a count that runs on past its end is caught.
    for (int frame = 0; frame < c.ticks + 10; ++frame) {
        Step(1);
        if (Power() != last) ++ticks;
        // No frame may add more than two, the larger of the two step sizes.
        EXPECT_LE(Power() - last, 2);
        if (frame == c.ticks / 2) {
            // Halfway through, the file must still hold the old power: the save comes once, at the
            // end.
            EXPECT_EQ(FlushedInt("PowerAmount"), before) << "saved before the end";
        }
        last = Power();
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(Power() - before, c.paid);
    EXPECT_EQ(FlushedInt("PowerAmount"), before + c.paid);
    EXPECT_EQ(gm().powerAmountText->text(), std::to_string(before + c.paid));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PowerCount,
                         ::testing::Values(CountCase{"Zebra", 25, 25, 25}, CountCase{"Fifty", 50, 50, 50},
                                           CountCase{"OddAboveFiftyPaysOneMore", 51, 26, 52},
                                           CountCase{"Bonus300", 300, 150, 300}),
                         testkit::ParamName());
// clang-format on

// ---- The seven-fold offer ----

TEST_F(Wallet, TheRewardedOfferAddsSixTimesTheCapacity) {
    WithRewardedAds();
    SaveWallet(kLion, {0, 0, 0}, 3);
    // Rewarded ads are prepared before the scene is built and started after it.
    Build(kLion);
    StartAds();
    EndTutorial();
    Eat("ZebraCorpse");
    EnterHole();
    ASSERT_TRUE(IsActive("HUD/MultipleMeatConZebra"));
    ASSERT_TRUE(ClickButton("HUD/MultipleMeatConZebra/MultipleMeatRewardButtonZebra"));
    WatchRewardedAd();
    // The delivery gives the capacity of 3 and the reward six times that, 18, which makes 21,
    // seven times one delivery.
    EXPECT_EQ(sensor().meatCounts[0], 21);
    EXPECT_EQ(FlushedInt("MeatCountZebra"), 21);
    EXPECT_FALSE(IsActive("HUD/MultipleMeatConZebra"));
}

TEST_F(Wallet, TheTicketOfferNeedsATicket) {
    StartGame();
    SaveWallet(kLion, {0, 0, 0}, 2);
    Build(kLion);
    EndTutorial();
    auto& offer = Get("HUD/MultipleMeatConZebra");
    // Opened by hand, without a delivery, so the count holds only what the ticket brings.
    offer.SetActive(true);
    // A ticket button left up after the last ticket went.
    Get("HUD/MultipleMeatConZebra/MultipleMeatTicketButtonZebra").SetActive(true);
    ASSERT_TRUE(ClickButton("HUD/MultipleMeatConZebra/MultipleMeatTicketButtonZebra"));
    EXPECT_EQ(sensor().meatCounts[0], 0);
    EXPECT_EQ(gm().ticketsCount, 0);
    // A click without a ticket takes nothing, gives nothing and leaves the offer standing.
    EXPECT_TRUE(offer.activeSelf());

    gm().PlayerRecivesTickets(1);
    ASSERT_TRUE(ClickButton("HUD/MultipleMeatConZebra/MultipleMeatTicketButtonZebra"));
    // Six times the capacity of 2.
    EXPECT_EQ(sensor().meatCounts[0], 12);
    EXPECT_EQ(gm().ticketsCount, 0);
    EXPECT_EQ(FlushedInt("ticketsCount"), 0);
    EXPECT_FALSE(offer.activeSelf());
}

// ---- The grown children ----

TEST_F(Wallet, AGrownChildBringsOneMeatAndItsPowerWithoutIconsOrCapacity) {
    StartGame();
    SaveWallet(kLion, {0, 0, 0}, 3);
    Build(kLion);
    const int before = Power();
    // The child reaches the sensor by method name, so these strings must match the names the
    // sensor answers to.
    const char* calls[3] = {"PlayerReciveMeatAndPowerFromZebra", "PlayerReciveMeatAndPowerFromOstrich",
                            "PlayerReciveMeatAndPowerFromBuffalo"};
    const int powers[3] = {25, 30, 35};
    int paid = 0;
    for (int k = 0; k < 3; ++k) {
        sensor().CallByName(calls[k]);
        paid += powers[k];
        // One meat each, though the saved capacity is 3.
        EXPECT_EQ(sensor().meatCounts[k], 1);
        // No frame is stepped between the call and this check, so the power arrives at once
        // instead of ticking up.
        EXPECT_EQ(Power() - before, paid);
        EXPECT_EQ(FlushedInt("PowerAmount"), before + paid);
    }
    EXPECT_FALSE(IsActive("HUD/PowerIcons/PowerIcon1"));
}

// ---- Gem packs and gift slots ----

TEST_F(Wallet, GemPacksFillEveryCountAndTheOtherScenesGiftSlot) {
    StartGame();
    store().SetInt("gemAmount", 10);
    Build(kLion);
    ASSERT_TRUE(ClickButton("HUD/GemShop/BuyMeatTypeAButton"));
    ASSERT_TRUE(ClickButton("HUD/GemShop/BuyMeatTypeAButton"));
    EXPECT_EQ(sensor().meatCounts, (std::array<int, 3>{30, 30, 30}));
    // Each of the two packs adds 15, so the other scene's slot adds up to 30 instead of keeping
    // only the last gift.
    EXPECT_EQ(store().GetInt("addingMeatAcroc"), 30);
    EXPECT_EQ(store().GetInt("MeatCountOstrich"), 30);
    // Two packs at three gems each, taken from ten.
    EXPECT_EQ(gm().gemAmount, 4);
}

struct GemPackCase {
    const char* name;
    const char* button;
    int gems;
    int gemsAfter;
    // Zero marks a refused pack, which has to bring up the panel for missing gems.
    int each;           // meat added to every count
    const char* stash;  // the other scene's gift slot that grows by as much
};

class GemPack : public Wallet, public ::testing::WithParamInterface<GemPackCase> {};

TEST_P(GemPack, CostsItsGemsAndFillsEveryCountOrShowsTheMessage) {
    const GemPackCase& c = GetParam();
    StartGame();
    store().SetInt("gemAmount", c.gems);
    // This slot already holds a gift, so pack B has to add to it: 4 + 30 = 34.
    store().SetInt("addingMeatBcroc", 4);
    Build(kLion);
    ASSERT_TRUE(ClickButton(std::string("HUD/GemShop/") + c.button));
    EXPECT_EQ(sensor().meatCounts, (std::array<int, 3>{c.each, c.each, c.each}));
    EXPECT_EQ(store().GetInt(c.stash), c.each + (std::string(c.stash) == "addingMeatBcroc" ? 4 : 0));
    EXPECT_EQ(gm().gemAmount, c.gemsAfter);
    EXPECT_EQ(FlushedInt("gemAmount"), c.gemsAfter);
    // No wallet is saved before this test, so after a refusal the key is missing and FlushedInt
    // gives its -1.
    EXPECT_EQ(FlushedInt("MeatCountBuffalo"), c.each > 0 ? c.each : -1) << "a refused pack writes nothing";
    EXPECT_EQ(IsActive("HUD/NoGemPanel"), c.each == 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Packs, GemPack,
    ::testing::Values(GemPackCase{"B", "BuyMeatTypeBButton", 6, 0, 30, "addingMeatBcroc"},
                      GemPackCase{"BShortOfGems", "BuyMeatTypeBButton", 5, 5, 0, "addingMeatAcroc"},
                      GemPackCase{"A", "BuyMeatTypeAButton", 3, 0, 15, "addingMeatAcroc"}),
    testkit::ParamName());
// clang-format on

TEST_F(Wallet, TheGuideSetsTheFirstKindAndThePowerAndKeepsTheDenStockBelow) {
    StartGame();
    SaveWallet(kLion, {6, 2, 0});
    Build(kLion, [&](plat::Scene& s) {
        auto& stock = s.CreateObject("ZebraMeatCatcher").AddComponent<StandInStock>();
        // Above the new count of 3, so the guide's call has to lower the stock too.
        stock.stock = 5;
        s.Find("PlayerAndCamera/Player/PlayerSecondSensor")->GetComponent<PlayerSecondSensor>()->zebraMeatCatcher =
            &stock;
    });
    sensor().SetMeatAndPowerForArrow(3, 80);
    // Only the first kind is set, from 6 down to 3; the other two keep their saved counts.
    EXPECT_EQ(sensor().meatCounts, (std::array<int, 3>{3, 2, 0}));
    EXPECT_EQ(TextOf("MeatCountTextZebra"), "3");
    EXPECT_EQ(Get<StandInStock>("ZebraMeatCatcher").stock, 3);
    // The power is set to 80, not raised by it.
    EXPECT_EQ(Power(), 80);
    EXPECT_EQ(TextOf("PowerAmountText"), "80");
    EXPECT_EQ(FlushedInt("MeatCountZebra"), 3);
    EXPECT_EQ(FlushedInt("PowerAmount"), 80);
}

TEST_F(Wallet, AGiftSlotIsClaimedIntoEveryCountOnce) {
    StartGame();
    store().SetInt("addingMeatAlion", 12);
    // An empty slot shows no button, although its key exists.
    store().SetInt("addingMeatBlion", 0);
    Build(kLion);
    EXPECT_TRUE(IsActive("HUD/ClaimMeatAButton"));
    EXPECT_EQ(TextOf("HUD/ClaimMeatAButton/AddingMeatAText"), "+12");
    EXPECT_FALSE(IsActive("HUD/ClaimMeatBButton"));
    ASSERT_TRUE(ClickButton("HUD/ClaimMeatAButton"));
    EXPECT_EQ(sensor().meatCounts, (std::array<int, 3>{12, 12, 12}));
    // The slot is emptied in the save as well, so the gift cannot be claimed again after a
    // restart.
    EXPECT_EQ(FlushedInt("addingMeatAlion"), 0);
    EXPECT_EQ(FlushedInt("MeatCountBuffalo"), 12);
    EXPECT_FALSE(IsActive("HUD/ClaimMeatAButton"));

    Restart();
    Build(kLion);
    EXPECT_FALSE(IsActive("HUD/ClaimMeatAButton"));
    // Still 12 after the reload; a second claim would have made it 24.
    EXPECT_EQ(sensor().meatCounts[1], 12);
}

// ---- The not-enough-meat message ----

TEST_F(Wallet, OneNotEnoughMeatMessageAtATimeAndNoneLeftBlocked) {
    Build(kLion);
    sensor().NoMeatPanelAppear();
    StepSeconds(1);
    // Asked for while the first message is up; it must neither restart the two seconds nor queue
    // another message.
    sensor().NoMeatPanelAppear();
    EXPECT_TRUE(IsActive("HUD/NotEnoughMeatPanel"));
    StepSeconds(1.05);
    EXPECT_FALSE(IsActive("HUD/NotEnoughMeatPanel"));  // 2 s after the first request
    // Past three seconds, the time at which a message started by the second request would have
    // ended.
    StepSeconds(1);
    EXPECT_FALSE(IsActive("HUD/NotEnoughMeatPanel"));

    // A death while the message shows does not leave it up, nor every later one blocked.
    sensor().NoMeatPanelAppear();
    // A death switches the sensor's object off, which is imitated here without killing the animal.
    Get("PlayerAndCamera/Player/PlayerSecondSensor").SetActive(false);
    StepSeconds(2.1);
    EXPECT_FALSE(IsActive("HUD/NotEnoughMeatPanel"));
    // A flag left set would turn away every later request, which the last call then tries out.
    EXPECT_FALSE(sensor().panelIsShowing);
    sensor().NoMeatPanelAppear();
    EXPECT_TRUE(IsActive("HUD/NotEnoughMeatPanel"));
}

}  // namespace
}  // namespace hunttest
