// The player's stat growth in the animal scenes: speed, strength, health and energy level by level,
// their labels and caps, what is stored, the mission and milestone steps, and the next load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store.h"
#include "player/player_controller_croc.h"
#include "tests/vitals_fixture.h"

namespace testkit {
namespace {

class Growth : public VitalsSceneTest {};

// ---- Speed ----

struct SpeedCase {
    AnimalScene scene;
    std::vector<float> perLevel;  // level 1 first; the last is the top
};

class SpeedLevels : public Growth, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedLevels, RaiseTheTopSpeedUpToTheCapAndTheNextLoadRebuildsIt) {
    const SpeedCase& c = GetParam();
    OpenScene(c.scene);
    PlayerControllerCore& pc = Pc();
    const int top = static_cast<int>(c.perLevel.size());
    EXPECT_FLOAT_EQ(pc.maxSpeed, c.perLevel[0]);
    for (int level = 2; level <= top; ++level) {
        pc.UpgradeSpeed();
        EXPECT_NEAR(pc.maxSpeed, c.perLevel[level - 1], 1e-4f) << "level " << level;
        EXPECT_EQ(TextOf("SpeedLevelText"), level == top ? "Lvl. Max" : "Lvl. " + std::to_string(level));
        EXPECT_EQ(IsOn("SpeedPayButtons"), level < top);
        EXPECT_EQ(store().GetInt(Key("SpeedLevel")), level);
    }
    // The speed level waits for its caller's flush.
    EXPECT_EQ(Flushed()->GetInt(Key("SpeedLevel")), 1);
    store().Flush();
    Reopen(c.scene.index);
    EXPECT_NEAR(Pc().maxSpeed, c.perLevel.back(), 1e-4f);
    EXPECT_EQ(TextOf("SpeedLevelText"), "Lvl. Max");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Animals, SpeedLevels,
    ::testing::Values(SpeedCase{kLionScene, {5.3f, 5.55f, 5.8f, 6.05f, 6.3f, 6.55f, 6.8f, 7.05f, 7.3f, 7.55f}},
                      SpeedCase{kBearScene, {6.5f, 6.9f, 7.3f, 7.7f, 8.1f}},
                      SpeedCase{kCrocScene, {6.1f, 6.35f, 6.6f, 6.85f, 7.1f, 7.35f, 7.6f, 7.85f, 8.1f, 8.35f}}),
    AnimalName());
// clang-format on

// ---- Health and energy maxima ----

struct MaximumCase {
    AnimalScene scene;
    std::vector<int> perLevel;             // level 1 first
    std::vector<std::string> healthSteps;  // what the health upgrades call, in order
};

class Maxima : public Growth, public ::testing::WithParamInterface<MaximumCase> {};

TEST_P(Maxima, FollowTheTableToTheTopKeepTheFractionAndStoreTheBoughtMaximum) {
    const MaximumCase& c = GetParam();
    OpenScene(c.scene);
    PlayerControllerCore& pc = Pc();
    NameRecorder& bar = Recorder("TaskBar");
    pc.taskbarManager = &bar;
    pc.PlayerLoseHealth(60);  // half the bar
    pc.energyAmount = 0.25f;
    const int top = static_cast<int>(c.perLevel.size());
    for (int level = 2; level <= top; ++level) {
        pc.UpgradeHealth();
        pc.UpgradeEnergy();
        const int maximum = c.perLevel[level - 1];
        EXPECT_EQ(pc.maxHealth, maximum);
        EXPECT_EQ(pc.maxEnergy, maximum);
        EXPECT_EQ(pc.healthAmount, 0.5f);
        EXPECT_EQ(TextOf("HealthNumberText"), std::to_string((maximum + 1) / 2));
        EXPECT_EQ(TextOf("EnergyNumberText"), std::to_string((maximum + 3) / 4));
        const std::string label = level == top ? "Lvl. Max" : "Lvl. " + std::to_string(level);
        EXPECT_EQ(TextOf("HealthLevelText"), label);
        EXPECT_EQ(TextOf("EnergyLevelText"), label);
        auto saved = Flushed();
        EXPECT_EQ(saved->GetFloat(Key("MaxHealth")), maximum);
        EXPECT_EQ(saved->GetInt(Key("HealthLevel")), level);
        EXPECT_EQ(saved->GetFloat(Key("MaxEnergy")), maximum);
        EXPECT_EQ(saved->GetInt(Key("EnergyLevel")), level);
    }
    EXPECT_FALSE(IsOn("HealthPayButtons"));
    EXPECT_FALSE(IsOn("EnergyPayButtons"));
    EXPECT_EQ(bar.calls, c.healthSteps);

    // At the top a further upgrade changes nothing.
    pc.UpgradeHealth();
    pc.UpgradeEnergy();
    EXPECT_EQ(pc.maxHealth, c.perLevel.back());
    EXPECT_EQ(pc.healthLevel, top);
    EXPECT_EQ(bar.calls.size(), c.healthSteps.size());

    Reopen(c.scene.index);
    EXPECT_EQ(Pc().maxHealth, c.perLevel.back());
    EXPECT_EQ(TextOf("HealthNumberText"), std::to_string((c.perLevel.back() + 1) / 2));
}

std::vector<std::string> Repeat(const std::string& step, int n) { return std::vector<std::string>(n, step); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Animals, Maxima,
    ::testing::Values(
        MaximumCase{kLionScene, {120, 140, 160, 185, 210, 240, 280, 320, 370, 420}, {"ProgressInTask7", "ProgressInTask15"}},
        MaximumCase{kBearScene, {120, 240, 360, 480, 600}, Repeat("IncreaseLine", 4)},
        MaximumCase{kCrocScene, {120, 140, 160, 185, 210, 240, 280, 320, 370, 420}, {"ProgressInTask7", "ProgressInTask18"}}),
    AnimalName());
// clang-format on

// ---- Strength ----

TEST_F(Growth, ATopDamageAndWindowAreWhatTheNextLoadStartsWith) {
    OpenScene(kCrocScene);
    for (int i = 0; i < 9; ++i) Pc().UpgradeStrength();
    EXPECT_EQ(Pc().playerDamage, 275);
    Reopen(kCrocScene.index);
    EXPECT_EQ(Pc().playerDamage, 275);
    EXPECT_EQ(Pc().damageParticleMinIdex, 36);
    EXPECT_EQ(Pc().damageParticleMaxIndex, 39);
    EXPECT_NEAR(Pc().playerScale, 1.855f, 1e-5f);
}

// ---- Upgrades bought during rage ----

struct RageCase {
    AnimalScene scene;
    int strengthUpgrades;  // before the rage
    int liveDamage;        // raging, after one more strength upgrade
    int liveWindow;
    int boughtDamage;
    int boughtWindow;
    float liveHealth;  // raging, after one health upgrade
    float boughtHealth;
};

class RageAndUpgrades : public Growth, public ::testing::WithParamInterface<RageCase> {};

TEST_P(RageAndUpgrades, StoreTheBoughtValuesAndTheEndOfRageReturnsToThem) {
    const RageCase& c = GetParam();
    OpenScene(c.scene);
    PlayerControllerCore& pc = Pc();
    for (int i = 0; i < c.strengthUpgrades; ++i) pc.UpgradeStrength();
    const float scale = pc.playerScale;
    pc.CallByName("PlayerIsInRage");  // the reward of the rage button's ad
    pc.UpgradeStrength();
    pc.UpgradeHealth();

    EXPECT_EQ(pc.playerDamage, c.liveDamage);
    EXPECT_EQ(pc.damageParticleMinIdex, c.liveWindow);
    EXPECT_EQ(pc.maxHealth, c.liveHealth);
    auto saved = Flushed();
    EXPECT_EQ(saved->GetInt(Key("PlayerDamage")), c.boughtDamage);
    EXPECT_EQ(saved->GetInt(Key("DamageParticleMinIdex")), c.boughtWindow);
    EXPECT_EQ(saved->GetFloat(Key("PlayerScale")), scale + pc.vitals.strengthScaleStep);
    EXPECT_EQ(saved->GetFloat(Key("MaxHealth")), c.boughtHealth);

    StepSeconds(25.1);
    EXPECT_EQ(pc.playerDamage, c.boughtDamage);
    EXPECT_EQ(pc.damageParticleMinIdex, c.boughtWindow);
    EXPECT_EQ(pc.damageParticleMaxIndex, c.boughtWindow + 3);
    EXPECT_EQ(pc.damageParticleIndex, c.boughtWindow);
    EXPECT_EQ(pc.playerScale, scale + pc.vitals.strengthScaleStep);
    EXPECT_EQ(pc.maxHealth, c.boughtHealth);
    EXPECT_EQ(TextOf("HealthNumberText"), std::to_string(static_cast<int>(c.boughtHealth)));

    Reopen(c.scene.index);
    EXPECT_EQ(Pc().playerDamage, c.boughtDamage);
    EXPECT_EQ(Pc().damageParticleMinIdex, c.boughtWindow);
    EXPECT_EQ(Pc().maxHealth, c.boughtHealth);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Animals, RageAndUpgrades,
    ::testing::Values(
        // Lion at strength 9: rage takes 250 to 325 and the window to the top (36); strength 10 under it.
        RageCase{kLionScene, 8, 350, 36, 275, 36, 140 + 180, 140},
        // Lion at strength 2: 75 + 75 raging moves the window one on; one more level moves both on.
        RageCase{kLionScene, 1, 175, 12, 100, 8, 320, 140},
        // Bear: the boosted maximum health is not stored (240, not 360).
        RageCase{kBearScene, 0, 150, 8, 100, 4, 360, 240}),
    [](const auto& info) { return std::string(info.param.scene.animal) + std::to_string(info.param.strengthUpgrades); });
// clang-format on

}  // namespace
}  // namespace testkit
