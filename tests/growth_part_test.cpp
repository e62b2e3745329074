// The player's stat Growth on its own: strength level by level for each animal, with the damage, the
// body scale, the damage-number window, what is stored and flushed, and the steps it tells the
// mission bar and the crocodile's hit receiver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store.h"
#include "tests/player_parts_fixture.h"
#include "tests/vitals_fixture.h"

namespace testkit {
namespace {

class GrowthPart : public PlayerPartsTest {};

struct StrengthCase {
    const char* name;
    const Animal& animal;
    int levels;
    int damageStep;
    float scaleStep;
    float firstScale;
    std::vector<std::string> steps;  // what every strength upgrade calls
};

class StrengthLevels : public GrowthPart, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(StrengthLevels, RaiseDamageScaleAndTheDamageNumberWindowAndStoreThemFlushed) {
    const StrengthCase& c = GetParam();
    Build(c.animal);
    Growth& growth = P().growth;
    growth.playerScale = c.firstScale;  // as the first run writes it
    growth.KeepBoughtStats();
    NameRecorder& bar = Spawned<UpgradeStepRecorder>("TaskBar");
    NameRecorder& receiver = Spawned<NameRecorder>("Receiver", kUpgradeSteps);
    growth.taskbarManager = &bar;
    growth.hitReceiver = &receiver;
    const std::string suffix = c.animal.keySuffix;
    float scale = c.firstScale;
    for (int level = 2; level <= c.levels; ++level) {
        growth.UpgradeStrength();
        scale += c.scaleStep;  // the scales are sums of float additions
        const int first = 4 * (level - 1);
        EXPECT_EQ(growth.playerDamage, 50 + c.damageStep * (level - 1));
        EXPECT_EQ(growth.playerScale, scale);
        EXPECT_EQ(Host().transform().localScale(), plat::Vec3(scale));
        EXPECT_EQ(growth.damageParticleMinIdex, first);
        EXPECT_EQ(growth.damageParticleMaxIndex, first + 3);
        EXPECT_EQ(growth.damageParticleIndex, first);
        auto saved = Flushed();
        EXPECT_EQ(saved->GetInt("PlayerDamage" + suffix), growth.playerDamage);
        EXPECT_EQ(saved->GetInt("DamageParticleMinIdex" + suffix), first);
        EXPECT_EQ(saved->GetFloat("PlayerScale" + suffix), scale);
    }
    std::vector<std::string> calls;
    for (int i = 1; i < c.levels; ++i) calls.insert(calls.end(), c.steps.begin(), c.steps.end());
    std::vector<std::string> made = bar.calls;
    made.insert(made.end(), receiver.calls.begin(), receiver.calls.end());
    EXPECT_EQ(made, calls);
    for (const std::string& step : bar.calls) EXPECT_EQ(step, "IncreaseLine");
    for (const std::string& step : receiver.calls) EXPECT_EQ(step, "SetMinHeight");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Animals, StrengthLevels,
                         ::testing::Values(StrengthCase{"Lion", ::kLion, 10, 25, 0.035f, 1.0f, {}},
                                           StrengthCase{"Bear", ::kBear, 5, 50, 0.075f, 1.45f, {"IncreaseLine"}},
                                           StrengthCase{"Croc", ::kCroc, 10, 25, 0.045f, 1.45f, {"SetMinHeight"}}),
                         testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace testkit
