// The game manager's power ledger, played through the operations others call: the body sensor's
// collections (CollectPower) and the player walking into and out of the lion's upgrade stone (price
// 50, one unit every 0.05 s). Each case ends with what the total and the stone hold, and what the
// save holds, flushed and as written.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "player/player_second_sensor_core.h"
#include "tests/unlock_fixture.h"

namespace testkit {
namespace {

constexpr const char* kStone = "UpgradeStonePlace";
constexpr const char* kPowerKey = "PowerAmount";
constexpr const char* kPaidKey = "unlockAmounts0Lion";
constexpr const char* kFlagKey = "StoneUnlockedLion";

class LedgerTest : public UnlockSceneTest {
public:
    PlayerSecondSensorCore& Body() { return Get<PlayerSecondSensorCore>("PlayerAndCamera/Player/PlayerSecondSensor"); }
    PowerLedger& Ledger() { return Gm().ledger; }
    void Collect(int amount) { Body().CollectPower(amount, Body().haven); }
    // A death switches the body sensor's object off.
    void Die() { Body().gameObject().SetActive(false); }
    int Stored(const char* key) { return store().GetInt(key, -1); }
    int FlushedInt(const char* key) { return Flushed()->GetInt(key, -1); }
    using UnlockSceneTest::Enter;
    using UnlockSceneTest::IsOn;
    using UnlockSceneTest::Leave;
    using UnlockSceneTest::Place;
    using UnlockSceneTest::Power;
    using UnlockSceneTest::PowerDrops;
    using UnlockSceneTest::Step;
    using UnlockSceneTest::StepSeconds;
    using UnlockSceneTest::TextOf;
};

struct LedgerCase {
    const char* name;
    int power, paid;  // the save the scene opens with
    void (*play)(LedgerTest&);
    // Afterwards: the total, what the stone holds and whether a payment runs.
    int power_, paid_;
    bool paying;
    // The save, flushed (as written, nothing is left unflushed of these keys).
    int savedPower, savedPaid, savedFlag;  // -1: no such key
};

void PrintTo(const LedgerCase& c, std::ostream* os) { *os << c.name; }

class PowerLedgerCases : public LedgerTest, public ::testing::WithParamInterface<LedgerCase> {};

TEST_P(PowerLedgerCases, EndsWithTheTotalThePlaceAndTheSaveInStep) {
    const LedgerCase& c = GetParam();
    Open(kLionScene, {{kPowerKey, c.power}, {kPaidKey, c.paid}, kLionGuideAtTheStone});
    c.play(*this);
    EXPECT_EQ(Power(), c.power_);
    EXPECT_EQ(Ledger().paid[0], c.paid_);
    EXPECT_EQ(Ledger().Paying(), c.paying);
    EXPECT_EQ(Sensor().givingPower, c.paying);
    EXPECT_FALSE(Ledger().collectingPower);
    EXPECT_EQ(FlushedInt(kPowerKey), c.savedPower);
    EXPECT_EQ(FlushedInt(kPaidKey), c.savedPaid);
    EXPECT_EQ(FlushedInt(kFlagKey), c.savedFlag);
    for (const char* key : {kPowerKey, kPaidKey, kFlagKey}) EXPECT_EQ(Stored(key), FlushedInt(key)) << key;
    // What the save holds is what the next run finds.
    Leave();
    Reopen(kLionScene);
    EXPECT_EQ(Power(), c.savedPower);
    EXPECT_EQ(Ledger().paid[0], c.savedPaid);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerLedgerCases,
    ::testing::Values(
        LedgerCase{"OneCollection", 100, 0,
                   [](LedgerTest& t) {
                       t.Collect(25);
                       EXPECT_EQ(t.Power(), 101) << "the first tick at once";
                       t.Step(10);
                       EXPECT_EQ(t.Power(), 111) << "one tick a frame";
                       EXPECT_TRUE(t.Ledger().collectingPower);
                       EXPECT_EQ(t.Stored(kPowerKey), 100) << "nothing is written per tick";
                       t.StepSeconds(1);
                   },
                   125, 0, false, 125, 0, -1},
        LedgerCase{"TwoOverlappingCollections", 100, 0,
                   [](LedgerTest& t) {
                       t.Collect(25);
                       t.Step(10);
                       t.Collect(300);  // a kill's reward arrives mid-count
                       t.Step(20);
                       EXPECT_GE(t.FlushedInt(kPowerKey), 125) << "the first count saved the total at its end";
                       EXPECT_TRUE(t.Ledger().collectingPower) << "the second still counts";
                       t.StepSeconds(4);
                   },
                   425, 0, false, 425, 0, -1},
        LedgerCase{"ADeathMidCollection", 100, 0,
                   [](LedgerTest& t) {
                       t.Collect(300);
                       t.Step(30);
                       t.Die();  // the body sensor's object goes off
                       t.StepSeconds(4);
                       EXPECT_EQ(t.FlushedInt(kPowerKey), 400);
                       t.Collect(25);  // a reward that arrives while the animal lies dead
                       t.StepSeconds(1);
                   },
                   425, 0, false, 425, 0, -1},
        LedgerCase{"APaymentThatRunsOutOfPower", 3, 10,
                   [](LedgerTest& t) {
                       t.Enter(kStone);
                       EXPECT_EQ(t.PowerDrops(12), (std::vector<int>{3, 6})) << "one unit every 0.05 s";
                       EXPECT_EQ(t.TextOf("PowerAmountText"), "0");
                       EXPECT_EQ(t.TextOf("StoneAmountText"), "13/50");
                       EXPECT_FALSE(t.IsOn("NoPowerPanel")) << "the stone runs dry without a message";
                       EXPECT_TRUE(t.IsOn(kStone)) << "and stays";
                   },
                   0, 13, false, 0, 13, -1},
        LedgerCase{"TheSensorSwitchedOffInsideThePlace", 10, 0,
                   [](LedgerTest& t) {
                       t.Enter(kStone);
                       t.PowerDrops(4);
                       t.Die();  // no leaving contact comes
                       EXPECT_TRUE(t.PowerDrops(12).empty());
                       EXPECT_EQ(t.TextOf("StoneAmountText"), "2/50");
                   },
                   8, 2, false, 8, 2, -1},
        LedgerCase{"LeavingAndComingBackWithinOneUnitWait", 100, 0,
                   [](LedgerTest& t) {
                       t.Enter(kStone);
                       t.Leave();
                       t.Enter(kStone);
                       EXPECT_EQ(t.PowerDrops(9), (std::vector<int>{3, 6, 9})) << "one payment, at its own pace";
                       t.Leave();
                   },
                   95, 5, false, 95, 5, -1},
        LedgerCase{"TheLastUnitOpensThePlace", 10, 49,
                   [](LedgerTest& t) {
                       t.Enter(kStone);
                       EXPECT_TRUE(t.Place(kStone).isUnlocked);
                       EXPECT_FALSE(t.Place(kStone).gameObject().activeSelf());
                       EXPECT_TRUE(t.PowerDrops(12).empty()) << "no unit after the last";
                   },
                   9, 50, false, 9, 50, 1}),
    testkit::ParamName());
// clang-format on

// Leaving writes the place's progress and the power once each, in one flush.
TEST_F(LedgerTest, LeavingStoresEachKeyOnceInOneFlush) {
    Open(kLionScene, {{kPowerKey, 100}, kLionGuideAtTheStone});
    Enter(kStone);
    PowerDrops(4);
    int flushes = 0;
    store().OnFlushed([&flushes] { ++flushes; });
    Leave();
    store().OnFlushed({});
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(FlushedInt(kPaidKey), 2);
    EXPECT_EQ(FlushedInt(kPowerKey), 98);
}

}  // namespace
}  // namespace testkit
