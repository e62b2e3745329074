// The player's Movement on its own: the top speed through bought levels and exhaustion, and what
// exhaustion does to the running and the walk.
#include <gtest/gtest.h>

#include <string>

#include "tests/player_parts_fixture.h"

namespace testkit {
namespace {

class MovementPart : public PlayerPartsTest {};

struct SpeedCase {
    const char* name;
    const Animal& animal;
    int levelsBefore;   // bought before exhaustion
    int levelsTired;    // bought while exhausted
    float tiredSpeed;   // the top speed while exhausted, after those
    float restedSpeed;  // once running comes back
};

class TopSpeed : public MovementPart, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TopSpeed, IsHalvedWhileExhaustedAndEveryLevelBoughtMeanwhileComesBackWhole) {
    const SpeedCase& c = GetParam();
    Build(c.animal);
    Movement& movement = P().movement;
    for (int i = 0; i < c.levelsBefore; ++i) movement.RaiseTopSpeed();
    movement.Tire(true);
    EXPECT_FALSE(movement.HeCanRun);
    EXPECT_FLOAT_EQ(movement.slowFactor, 0.4f);
    for (int i = 0; i < c.levelsTired; ++i) movement.RaiseTopSpeed();
    EXPECT_NEAR(movement.maxSpeed, c.tiredSpeed, 1e-4f);
    movement.Tire(false);
    EXPECT_TRUE(movement.HeCanRun);
    EXPECT_FLOAT_EQ(movement.slowFactor, 1);
    EXPECT_NEAR(movement.maxSpeed, c.restedSpeed, 1e-4f);
    EXPECT_NEAR(movement.baseMaxSpeed, c.restedSpeed, 1e-4f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Animals, TopSpeed,
                         ::testing::Values(SpeedCase{"LionFresh", ::kLion, 0, 0, 5.3f / 2, 5.3f},
                                           SpeedCase{"LionBoughtTired", ::kLion, 0, 1, 5.55f / 2, 5.55f},
                                           SpeedCase{"BearBoughtBothWays", ::kBear, 2, 2, 8.1f / 2, 8.1f},
                                           SpeedCase{"CrocBoughtBefore", ::kCroc, 3, 0, 6.85f / 2, 6.85f}),
                         testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace testkit
