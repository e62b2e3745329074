// Paying power into the unlock places: unit by unit at each place's wait, the icons, the end of a
// payment and what it stores, and the opening on the last unit, played in the animal scenes.
#include <gtest/gtest.h>

#include "player/player_controller_core.h"
#include "progression/unlock_gate.h"
#include "tests/unlock_fixture.h"

namespace testkit {
namespace {

using plat::Vec3;

// Follows one payment across a break and checks the saved values as well as the running ones.
// Power and paid amount together stay at 100: 98 and 2 after leaving, 97 and 3 after coming back.
TEST_F(UnlockSceneTest, LeavingStopsThePaymentAndComingBackGoesOnFromWhatWasPaid) {
    Open(kLionScene, {{"PowerAmount", 100}, kLionGuideAtTheStone});
    Enter("UpgradeStonePlace");
    // The first unit was paid on entering, so these four frames add just one more.
    PowerDrops(4);  // two units
    Leave();
    EXPECT_FALSE(Sensor().givingPower);
    // Leaving has to write both values out, because Flushed() reads what has reached the store and
    // not what the game holds in memory.
    EXPECT_EQ(Flushed()->GetInt("unlockAmounts0Lion"), 2);
    EXPECT_EQ(Flushed()->GetInt("PowerAmount"), 98);
    EXPECT_TRUE(PowerDrops(10).empty());
    EXPECT_EQ(TextOf("StoneAmountText"), "2/50");

    Enter("UpgradeStonePlace");
    // Goes on from the stored 2, and the third unit is paid at the moment of entering.
    EXPECT_EQ(TextOf("StoneAmountText"), "3/50");
    EXPECT_EQ(Power(), 97);
}

TEST_F(UnlockSceneTest, TheLastUnitOpensThePlaceInTheSameStep) {
    // With 49 of 50 paid, the unit taken on entering is the last one. The opening is then checked
    // without stepping any further.
    Open(kLionScene, {{"PowerAmount", 10}, {"unlockAmounts0Lion", 49}, kLionGuideAtTheStone});
    Enter("UpgradeStonePlace");
    EXPECT_EQ(Power(), 9);
    EXPECT_EQ(TextOf("StoneAmountText"), "50/50");
    auto& stone = Place("UpgradeStonePlace");
    EXPECT_TRUE(stone.isUnlocked);
    // An opened place switches its own object off, which also has to end the payment although the
    // player never left.
    EXPECT_FALSE(stone.gameObject().activeSelf());
    EXPECT_EQ(Flushed()->GetInt("StoneUnlockedLion"), 1);
    EXPECT_EQ(Flushed()->GetInt("PowerAmount"), 9);
    EXPECT_EQ(Played("PlaceOpened"), 1);
    EXPECT_TRUE(IsOn("UpgradeZoneGlow"));
    EXPECT_TRUE(IsOn("StoneUnlockBurst"));
    EXPECT_EQ(Get<plat::Renderer>("UpgradeStone").materialName(), "StoneReal");
    EXPECT_FALSE(Sensor().givingPower);
    EXPECT_TRUE(PowerDrops(12).empty()) << "no unit after the last";
    // Walking away from a place that is already open must not open it, or play its sound, a second
    // time.
    Leave();
    EXPECT_EQ(Played("PlaceOpened"), 1);
}

TEST_F(UnlockSceneTest, NoPowerShowsTheMessageAndStartsNothing) {
    Open(kLionScene, {{"PowerAmount", 0}, kLionGuideAtTheStone});
    Enter("UpgradeStonePlace");
    EXPECT_TRUE(IsOn("NoPowerPanel"));
    EXPECT_FALSE(Sensor().givingPower);
    // Still nothing paid: with no power the payment is not even started, so the first unit on
    // entering is left out too.
    EXPECT_EQ(TextOf("StoneAmountText"), "0/50");
}

TEST_F(UnlockSceneTest, ACrocodileAreaTakesOneUnitEachFrame) {
    // More than the area's price of 700, so the power cannot run out during the frames counted.
    Open(kCrocScene, {{"PowerAmountCroc", 2000}});
    Enter("SafariGate");  // enough power: the gate opens the area's trigger
    Enter("SafariUnlocker");
    // The unit paid on entering. With one in each of the next eight frames it makes the 9 shown
    // below.
    EXPECT_EQ(Power(), 1999);
    EXPECT_EQ(PowerDrops(8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(TextOf("SafariAmountText"), "9/700");
}

TEST_F(UnlockSceneTest, ThePondTakesOneUnitEverySecondFrame) {
    Open(kLionScene, {{"PowerAmount", 100}});
    // Called directly with the place's name, so the first unit falls at the call and the frames
    // are counted from there.
    Sensor().GivePowerToUnlock(&Mouth(), "Pond");
    EXPECT_EQ(Power(), 99);
    // Four more units in eight frames, on the even ones: with the first that is 5 of 300.
    EXPECT_EQ(PowerDrops(8), (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(TextOf("PondAmountText"), "5/300");
    Sensor().StopGivingPower();
    // Stopping by hand stores the amount just as leaving a place does.
    EXPECT_EQ(Flushed()->GetInt("unlockAmounts3Lion"), 5);
}

// The pond's opening takes seconds and switches its own zone off first: it runs on the game manager.
class TestPond : public plat::Component {
public:
    // Set only after the wait, so it tells whether the routine lived on once the zone was off.
    bool finished = false;
    plat::Routine PlaceGetsUnlocked() {
        gameObject().SetActive(false);
        co_await plat::WaitSeconds(1);
        finished = true;
    }
    // Registers the routine under its name, so that the opening can be started by that name.
    const plat::MethodTable* Methods() const override {
        static const plat::MethodTable t =
            plat::MethodTable().AddRoutine("PlaceGetsUnlocked", &TestPond::PlaceGetsUnlocked);
        return &t;
    }
};

TEST_F(UnlockSceneTest, ThePondsOpeningGoesOnAfterItsZoneIsOff) {
    // Must be set before Open, because the scene's builder calls it. It puts the test's pond in as
    // the game manager's pond before any object comes to life.
    wire = [](plat::Scene& s) {
        auto& pond = s.CreateObject("TestPondZone").AddComponent<TestPond>();
        s.FindObjectOfType<GameManager>()->pondManager = &pond;
    };
    // 299 of 300 are paid, so the single unit taken at the call below opens the pond.
    Open(kLionScene, {{"PowerAmount", 100}, {"unlockAmounts3Lion", 299}});
    Sensor().GivePowerToUnlock(&Mouth(), "Pond");
    auto& pond = Get<TestPond>("TestPondZone");
    // No step has run since the call: the routine's part up to its first wait is carried out at
    // once.
    EXPECT_FALSE(pond.gameObject().activeSelf());
    // Just past the routine's wait of one second.
    StepSeconds(1.1);
    EXPECT_TRUE(pond.finished);
}

TEST_F(UnlockSceneTest, IconsFlyFromTheMouthToThePlaceAndTheIndexWraps) {
    Open(kLionScene, {{"PowerAmount", 500}, kLionGuideAtTheStone});
    auto& sensor = Sensor();
    const size_t pool = sensor.powerIcons3D.size();
    // The test starts two places before the end of the pool, so it needs at least two icons.
    ASSERT_GE(pool, 2u);
    // Makes the next icon the last of the pool and the one after it the first. With ten icons the
    // index goes 8, 9, 0.
    sensor.powerCollectingIndex = static_cast<int>(pool) - 2;
    Enter("UpgradeStonePlace");
    EXPECT_EQ(sensor.powerCollectingIndex, static_cast<int>(pool) - 1);
    // The icon just sent off, as the index now points at the last slot.
    plat::Transform& icon = *sensor.powerIcons3D.back();
    EXPECT_TRUE(icon.gameObject().activeSelf());
    const Vec3 mouth = Mouth().position();
    const Vec3 target = Get("UpgradeStonePlacePowerPlace").transform().position();
    // The icon may already have flown a little, so it only has to be within the first 30 percent
    // of the way.
    EXPECT_LT(plat::Distance(icon.position(), mouth), 0.3f * plat::Distance(mouth, target))
        << "the icon starts at the mouth";
    Step(6);  // 0.1 s: the next icon, after the last of the pool the first
    EXPECT_EQ(sensor.powerCollectingIndex, 0);
    // Time for the icon to land. It has to stay visible at the place until the payment ends.
    Step(20);
    EXPECT_LT(plat::Distance(icon.position(), target), 0.01f) << "icons stay where they landed";
    EXPECT_TRUE(icon.gameObject().activeSelf());
    EXPECT_GT(Played("PowerTick"), 0);
    Leave();
    // Leaving clears the whole pool, the landed icons as well as those still flying.
    for (plat::Transform* t : sensor.powerIcons3D) EXPECT_FALSE(t->gameObject().activeSelf());
}

// The crocodile's self-closing places tell the player when the power runs out; the others do not.
struct DryCase {
    const char* name;
    AnimalScene scene;
    const char* place;
    const char* gate;  // the gate to pass first, if any
    int extensions;    // map extensions bought: the allies stand in the second one's area
    // Whether the no-power panel is expected once the power has run out.
    bool message;
};

void PrintTo(const DryCase& c, std::ostream* os) { *os << c.name; }

class RunningDry : public UnlockSceneTest, public ::testing::WithParamInterface<DryCase> {};

TEST_P(RunningDry, EndsThePaymentWithOrWithoutAMessage) {
    const DryCase& c = GetParam();
    // Two units are enough to start a payment and too few to finish it, so it ends for want of
    // power and not by opening the place.
    Keys saved{{c.scene.powerKey, 2}, {c.scene.extensionKey, c.extensions}};
    AddLionGuideStep(saved, c.scene, c.place);
    Open(c.scene, saved);
    if (*c.gate) {
        // A top-up lets the player through whatever the power total.
        Get<FreeUnlocker>(std::string(c.gate) + "Panel").rewardedOnce = 1;
        Enter(c.gate);
    }
    Enter(c.place);
    // Ten frames are enough for the two units and for the try that finds no power left.
    PowerDrops(10);
    EXPECT_EQ(Power(), 0);
    EXPECT_FALSE(Sensor().givingPower);
    EXPECT_EQ(IsOn("NoPowerPanel"), c.message);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Places, RunningDry,
    ::testing::Values(DryCase{"LionStone", kLionScene, "UpgradeStonePlace", "", 0, false},
                      DryCase{"LionTribeHouse", kLionScene, "TribeHousePlace", "", 0, false},
                      DryCase{"BearAlly", kBearScene, "DangerFighterPlace", "", 2, false},
                      DryCase{"CrocAlly", kCrocScene, "DangerFighterPlace", "", 2, false},
                      DryCase{"CrocTribeHouse", kCrocScene, "TribeHousePlace", "TribeHouseGate", 0, true},
                      DryCase{"CrocDungeon", kCrocScene, "DungeonUnlocker", "DungeonGate", 0, true}),
    testkit::ParamName());
// clang-format on

// ---- A kill after any flush ----

// A payment that ends a place, watched at every flush: the state a kill at that moment would leave.
struct KillCase {
    const char* name;
    AnimalScene scene;
    const char* place;
    const char* gate;  // the gate to pass first, if any
    int extensions;
    const char* amountKey;
    // Has to match the price the game itself asks: the starting amount and every expected sum are
    // worked out from it.
    int cost;
    // The key that marks the place as open. For the bear's stone this is the crocodile's key,
    // which that place writes.
    const char* flagKey;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

// The three saved values as they stood together at one flush.
struct Committed {
    int power, amount, flag;
};

class KilledAfterAFlush : public UnlockSceneTest, public ::testing::WithParamInterface<KillCase> {
protected:
    std::vector<Committed> states;
    // Called after Open, so that flushes made while the scene starts are not recorded. The
    // callback reads the store's flushed copy, which is all that a killed game would leave behind.
    void Watch() {
        const KillCase& c = GetParam();
        store().OnFlushed([this, &c] {
            auto disk = Flushed();
            states.push_back({disk->GetInt(c.scene.powerKey), disk->GetInt(c.amountKey), disk->GetInt(c.flagKey)});
        });
    }
    // Once the flag is set the place counts as paid in full, whatever amount is stored beside it.
    int PaidIn(const Committed& s) const { return s.flag > 0 ? GetParam().cost : s.amount; }
};

// First plays a payment to its end and records every flush, then starts the game from each
// recorded state. A flush that stored the power, the amount and the flag out of step would fail in
// one part or the other.
TEST_P(KilledAfterAFlush, LeavesEveryPlacePaidInFullOpenAndNoPowerLost) {
    const KillCase& c = GetParam();
    // Three units are missing and ten are at hand. For a price of 50 that is 47 paid and a sum of
    // 57, which every flush must show, down to 7 left and 50 paid at the end.
    const int power = 10, paid = c.cost - 3;
    Keys saved{{c.scene.powerKey, power}, {c.scene.extensionKey, c.extensions}, {c.amountKey, paid}};
    if (c.scene.index == kCrocScene.index) saved.push_back({"ArrowTargetIndexCroc", 2});  // the guide brought the stone
    AddLionGuideStep(saved, c.scene, c.place);
    Open(c.scene, saved);
    Watch();
    if (*c.gate) {
        Get<FreeUnlocker>(std::string(c.gate) + "Panel").rewardedOnce = 1;
        Enter(c.gate);
    }
    Enter(c.place);
    // Long enough for the three missing units at the places' different waits.
    PowerDrops(12);
    Leave();
    // Takes the callback off before the scenes are reopened: their flushes would otherwise add to
    // the list while the loop below goes through it.
    store().OnFlushed({});
    // With no flush recorded, both loops would pass without checking anything.
    ASSERT_FALSE(states.empty());
    EXPECT_GT(states.back().flag, 0) << "the payment ran to its end";
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE("flush " + std::to_string(i + 1));
        const Committed& s = states[i];
        // A flush with the full amount but no flag would leave a place that is paid for and still
        // shut.
        EXPECT_TRUE(s.amount < c.cost || s.flag > 0) << "paid in full without its flag";
        // A unit taken from the power and not yet stored as paid would be lost in a kill; one
        // stored as paid but not yet taken would be a gift.
        EXPECT_EQ(s.power + PaidIn(s), power + paid) << "power and paid-in power move together";
    }
    // Each committed state, reopened as the next run finds it.
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE("reopened after flush " + std::to_string(i + 1));
        const Committed& s = states[i];
        Keys saved{{c.scene.powerKey, s.power}, {c.scene.extensionKey, c.extensions}, {c.amountKey, s.amount}};
        // The flag is put in only if it had been set, so an unfinished state is reopened without
        // the key, as the kill would have left it.
        if (s.flag > 0) saved.push_back({c.flagKey, s.flag});
        if (c.scene.index == kCrocScene.index) saved.push_back({"ArrowTargetIndexCroc", 2});
        AddLionGuideStep(saved, c.scene, c.place);
        OpenFresh(c.scene.index, saved);
        Step(2);
        // The place must be open exactly when it was paid in full, and shut in every state before
        // that.
        EXPECT_EQ(Place(c.place).isUnlocked, PaidIn(s) >= c.cost);
        EXPECT_EQ(Power(), s.power);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Places, KilledAfterAFlush,
    ::testing::Values(
        KillCase{"LionStone", kLionScene, "UpgradeStonePlace", "", 0, "unlockAmounts0Lion", 50, "StoneUnlockedLion"},
        KillCase{"LionShrine", kLionScene, "ShrinePlace", "", 0, "unlockAmounts2Lion", 100, "ShrineUnlockedLion"},
        KillCase{"CrocStone", kCrocScene, "UpgradeStonePlace", "", 0, "unlockAmounts0", 50, "StoneUnlockedCroc"},
        KillCase{"CrocDungeon", kCrocScene, "DungeonUnlocker", "DungeonGate", 0, "unlockAmounts7", 900, "DungeonUnlockedCroc"},
        KillCase{"BearStone", kBearScene, "UpgradeStonePlace", "", 0, "StoneAmountBear", 50, "StoneUnlockedCroc"},
        KillCase{"BearAlly", kBearScene, "DangerFighterPlace", "", 2, "DangerFighterAmountBear", 150,
                 "DangerFighterUnlockedBear"}),
    testkit::ParamName());
// clang-format on

// ---- The bear ----

TEST_F(UnlockSceneTest, TheBearsPlacesCountAgainstTheirOwnPrices) {
    // Two extensions, because the ally stands in the second one's area, and 148 of its 150 already
    // paid.
    Open(kBearScene, {{"PowerAmountBear", 500}, {"ExtendShrineLevelBear", 2}, {"DangerFighterAmountBear", 148}});
    Enter("DangerFighterPlace");
    EXPECT_EQ(TextOf("DangerFighterAmountText"), "149/150");
    // One unit was paid on entering; these three frames bring the last one.
    Step(3);
    EXPECT_EQ(TextOf("DangerFighterAmountText"), "150/150");
    EXPECT_EQ(Flushed()->GetInt("DangerFighterUnlockedBear"), 1);
    EXPECT_FALSE(Flushed()->HasKey("DangerFighterUnlockedCroc"));

    Enter("UpgradeStonePlace");
    EXPECT_EQ(TextOf("StoneAmountText"), "1/50");
    Leave();
    EXPECT_EQ(Flushed()->GetInt("StoneAmountBear"), 1);
    // 500 less the two units for the ally and the one for the stone.
    EXPECT_EQ(Power(), 497);
}

TEST_F(UnlockSceneTest, TheBearsStoneWritesTheCrocodilesFlag) {
    // The stone is one unit short, so entering it opens it.
    Open(kBearScene, {{"PowerAmountBear", 5}, {"StoneAmountBear", 49}});
    Enter("UpgradeStonePlace");
    EXPECT_FALSE(IsOn("UpgradeStonePlace"));
    EXPECT_EQ(Flushed()->GetInt("StoneUnlockedCroc"), 1);
    store().SetInt("ArrowTargetIndexCroc", 2);  // the crocodile's guide has brought its stone
    // Starts the game again without passing any saved values, so the crocodile scene finds only
    // what the bear scene and the line above have stored.
    Reopen(kCrocScene);
    // Both scenes share this one key, so the stone paid for in the bear scene is open here without
    // any payment.
    EXPECT_TRUE(Place("UpgradeStonePlace").isUnlocked);
    EXPECT_FALSE(IsOn("UpgradeStonePlace"));
}

}  // namespace
}  // namespace testkit
