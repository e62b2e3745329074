// The player's Energy on its own: the drain of each animal, the low-energy panel at a quarter with or
// without the refill offer, and exhaustion at a twentieth, which stops the running and the drain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/player_parts_fixture.h"

namespace testkit {
namespace {

class EnergyPart : public PlayerPartsTest {};

struct DrainCase {
    const char* name;
    const Animal& animal;
    bool onLand;       // the crocodile's drain out of the water; otherwise the running drain
    bool offer;        // the refill offer goes with the panel (not in the lion's first-run tutorial)
    double lowAt;      // seconds until the low-energy panel
    double exhausted;  // seconds until running stops
};

class Drain : public EnergyPart, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(Drain, ShowsTheLowEnergyPanelAtAQuarterAndExhaustsTheAnimalAtOneTwentieth) {
    const DrainCase& c = GetParam();
    Build(c.animal);
    Energy& energy = P().energy;
    Movement& movement = P().movement;
    const float dt = 1.0f / 60;
    // The running drain goes on only while the animal can run; the crocodile's checks that itself.
    auto drain = [&] {
        if (c.onLand)
            energy.ConsumeEnergy(dt);
        else if (movement.HeCanRun)
            energy.DrainEnergy(dt, c.offer);
    };
    double t = 0, lowAt = -1, exhausted = -1;
    while (exhausted < 0 && t < c.exhausted + 2) {
        drain();
        t += dt;
        if (lowAt < 0 && IsActive("Hud/EnergyCanvas")) lowAt = t;
        if (!movement.HeCanRun) exhausted = t;
    }
    EXPECT_NEAR(lowAt, c.lowAt, 0.05);
    EXPECT_NEAR(exhausted, c.exhausted, 0.05);
    EXPECT_EQ(IsActive("Hud/FullEnergyCanvas"), c.offer);
    EXPECT_EQ(TextOf("Hud/EnergyNumberText"), std::to_string(static_cast<int>(std::ceil(energy.energyAmount * 120))));
    EXPECT_FLOAT_EQ(FillOf("Hud/EnergyCanvas/EnergyRing"), energy.energyAmount);
    EXPECT_TRUE(IsActive("Player/LowEnergyParticle"));
    EXPECT_FLOAT_EQ(movement.maxSpeed, c.animal.player.maxSpeed / 2);
    EXPECT_FLOAT_EQ(movement.slowFactor, 0.4f);

    // Exhausted: the drain stops just below 0.05.
    const float left = energy.energyAmount;
    EXPECT_LT(left, 0.05f);
    for (int i = 0; i < 120; ++i) drain();
    EXPECT_EQ(energy.energyAmount, left);
    EXPECT_GT(left, 0.049f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Animals, Drain,
                         ::testing::Values(DrainCase{"Lion", ::kLion, false, false, 60, 76},
                                           DrainCase{"Bear", ::kBear, false, true, 50, 63.33},
                                           DrainCase{"Croc", ::kCroc, true, true, 50, 63.33}),
                         testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace testkit
