// Stored stats of the player that a damaged save holds: floats that are no usable number and levels
// and indices at the limits of an int, each read into its range before any arithmetic, played in the
// lion scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "player/player_second_sensor_core.h"
#include "progression/amounts.h"
#include "tests/vitals_fixture.h"

namespace testkit {
namespace {

// Gives both parameterized suites below the same healthy save, so a single damaged value is the
// only difference from a normal start.
class DamagedStats : public VitalsSceneTest {
protected:
    // A lion that has saved its vitals before, with one stored value replaced.
    void OpenWith(const std::function<void(plat::KeyValueStore&)>& damage) {
        // OpenWith runs several times within one test. Deleting the save first keeps the damage of
        // one round out of the next.
        DeleteSave();
        StartGame(scenes::GameScenes());
        plat::KeyValueStore& s = store();
        s.SetInt("PowerAmount", 10);
        s.SetInt("MeatCountZebra", 0);
        s.SetFloat("Health", 1);
        s.SetFloat("MaxHealth", 120);
        s.SetFloat("MaxEnergy", 120);
        s.SetFloat("PlayerScale", 1);
        for (const char* key : {"HealthLevel", "EnergyLevel", "SpeedLevel", "CapacityLevel", "StrengthLevel"})
            s.SetInt(key, 1);
        s.SetInt("PlayerDamage", 50);
        s.SetInt("DamageParticleMinIdex", 0);
        // Must come after the sound values, which would otherwise overwrite the damaged one.
        damage(s);
        // The save is complete before the scene opens, because the player reads its stats while
        // the scene loads.
        s.Flush();
        Open(kLionScene.index);
        Step(2);
    }
    PlayerSecondSensorCore& Sensor() { return *scene().FindObjectOfType<PlayerSecondSensorCore>(); }
    // The quotes around the key matter: they keep a warning about "MaxHealth" or "HealthLevel"
    // from passing as one about "Health".
    bool Told(const std::string& key) { return log().Contains(plat::LogType::Warning, "\"" + key + "\""); }
};

// ---- Floats ----

struct FloatStat {
    const char* key;
    // The value the stat must fall back to: full health as the fraction 1, or a maximum of 120
    // points.
    float def;
    std::function<float(PlayerControllerCore&)> read;
};

void PrintTo(const FloatStat& c, std::ostream* os) { *os << c.key; }

class StoredFloat : public DamagedStats, public ::testing::WithParamInterface<FloatStat> {};

// Tries not-a-number, infinity, a negative, the largest float, zero and the smallest denormal. The
// last two are finite but still useless as a maximum or a scale, so a check for finite values
// alone would not be enough.
TEST_P(StoredFloat, ThatIsNoUsableNumberReadsAsItsDefaultAndShowsFinitePoints) {
    const FloatStat& c = GetParam();
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f,
                      std::numeric_limits<float>::max(), 0.0f, std::numeric_limits<float>::denorm_min()}) {
        SCOPED_TRACE(bad);
        OpenWith([&](plat::KeyValueStore& s) { s.SetFloat(c.key, bad); });
        PlayerControllerCore& pc = Pc();
        EXPECT_FLOAT_EQ(c.read(pc), c.def);
        // These whole numbers are computed from the floats. Converting a not-a-number or a huge
        // float to int has no defined result in C++, so a wild number here means that a bad value
        // got through.
        for (int shown : {pc.healthNumberInBar, pc.energyNumberInBar}) {
            EXPECT_GE(shown, 0);
            EXPECT_LE(shown, 100000);
        }
        EXPECT_EQ(TextOf("HealthNumberText"), std::to_string(pc.healthNumberInBar));
        // The bars go on from the default: a hit and a run do not divide by a broken maximum.
        pc.PlayerLoseHealth(10);
        Step(10);
        // isfinite rejects both infinity and not-a-number. A plain comparison would be a poor
        // test, since any ordering against not-a-number is false.
        EXPECT_TRUE(std::isfinite(pc.healthAmount));
        EXPECT_TRUE(std::isfinite(pc.energyAmount));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lion, StoredFloat,
    ::testing::Values(FloatStat{"Health", 1, [](PlayerControllerCore& pc) { return pc.healthAmount; }},
                      FloatStat{"MaxHealth", 120, [](PlayerControllerCore& pc) { return pc.maxHealth; }},
                      FloatStat{"MaxEnergy", 120, [](PlayerControllerCore& pc) { return pc.maxEnergy; }},
                      FloatStat{"PlayerScale", 1, [](PlayerControllerCore& pc) { return pc.playerScale; }}),
    [](const auto& info) { return std::string(info.param.key); });
// clang-format on

// ---- Levels and indices ----

class StoredLevel;

struct LevelCase {
    const char* key;
    // The smallest value kept as it is. Levels start at 1, while the particle index may be
    // negative, so a stored -1 is valid there and raises no warning.
    int lowest;
    // A function, because most caps belong to objects that exist only after the scene has loaded,
    // long after the table was built.
    std::function<int(StoredLevel&)> highest;
    std::function<int(StoredLevel&)> read;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.key; }

class StoredLevel : public DamagedStats, public ::testing::WithParamInterface<LevelCase> {
public:
    PlayerControllerCore& Player() { return Pc(); }
    PlayerSecondSensorCore& Body() { return Sensor(); }
    GameManagerCore& Manager() { return Gm(); }
};

// Stores four values at or beyond the limits and an ordinary 3, and expects the nearest allowed
// value with a warning only where something changed.
TEST_P(StoredLevel, IsHeldInItsTableBeforeAnyArithmetic) {
    const LevelCase& c = GetParam();
    for (int stored : {0, -1, INT_MAX, INT_MIN, 3}) {
        SCOPED_TRACE(stored);
        OpenWith([&](plat::KeyValueStore& s) { s.SetInt(c.key, stored); });
        const int highest = c.highest(*this);
        // For HealthLevel, 0 and INT_MIN become 1 and INT_MAX becomes the cap. The cap is taken
        // from the running game, so the test holds if the tables grow.
        const int held = std::clamp(stored, c.lowest, highest);
        EXPECT_EQ(c.read(*this), held);
        EXPECT_EQ(Told(c.key), held != stored);
        // One upgrade of each kind from there stays in range.
        PlayerControllerCore& pc = Pc();
        // After a stored INT_MAX the level already stands at its cap, so this upgrade must not
        // step past it. Adding one to an unclamped INT_MAX would overflow.
        pc.UpgradeHealth();
        pc.UpgradeEnergy();
        pc.UpgradeStrength();
        EXPECT_LE(pc.healthLevel, pc.HealthLevelCap());
        EXPECT_LE(pc.energyLevel, pc.EnergyLevelCap());
        Step(2);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lion, StoredLevel,
    ::testing::Values(
        LevelCase{"HealthLevel", 1, [](StoredLevel& t) { return t.Player().HealthLevelCap(); },
                  [](StoredLevel& t) { return t.Player().healthLevel; }},
        LevelCase{"EnergyLevel", 1, [](StoredLevel& t) { return t.Player().EnergyLevelCap(); },
                  [](StoredLevel& t) { return t.Player().energyLevel; }},
        LevelCase{"SpeedLevel", 1, [](StoredLevel& t) { return t.Player().maxSpeedLevel; },
                  [](StoredLevel& t) { return t.Player().speedLevel; }},
        LevelCase{"CapacityLevel", 1, [](StoredLevel& t) { return t.Body().capacityMaxLevel; },
                  [](StoredLevel& t) { return t.Body().capacityLevel; }},
        LevelCase{"StrengthLevel", 1, [](StoredLevel& t) { return t.Body().strengthMaxLevel; },
                  [](StoredLevel& t) { return t.Body().strengthLevel; }},
        LevelCase{"DamageParticleMinIdex", -kMaxAmount, [](StoredLevel&) { return kMaxAmount; },
                  [](StoredLevel& t) { return t.Player().damageParticleMinIdex; }},
        LevelCase{"PlayerDamage", 0, [](StoredLevel&) { return kMaxAmount; },
                  [](StoredLevel& t) { return t.Player().playerDamage; }},
        LevelCase{"ChildLevelCost", 1, [](StoredLevel&) { return kMaxAmount; },
                  [](StoredLevel& t) { return t.Manager().childLevelCost; }}),
    [](const auto& info) { return std::string(info.param.key); });
// clang-format on

}  // namespace
}  // namespace testkit
