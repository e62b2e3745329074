// The player's health (Vitals) on its own: a hit and its kill line, healing, the trailing red bar
// and the white blink.
#include <gtest/gtest.h>

#include <string>

#include "platform/effects.h"
#include "platform/store.h"
#include "tests/player_parts_fixture.h"

namespace testkit {
namespace {

class VitalsPart : public PlayerPartsTest {
protected:
    Vitals& H() { return P().health; }
    // A hit as the controller deals it; true when it kills.
    bool Hit(float points) {
        const bool killed = H().TakeHit(points);
        H().AfterHit();
        return killed;
    }
    double SecondsUntil(const std::function<bool()>& condition, double limit) {
        const double start = game().time().time;
        if (!StepUntil(condition, static_cast<int64_t>(std::ceil(limit * 60)) + 1)) return -1;
        return game().time().time - start;
    }
};

struct HitCase {
    const char* name;
    float points;  // of 120
    bool kills;
};

class HitKillLine : public VitalsPart, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitKillLine, LeaveTheAnimalAliveOrKillItAtATenthAndStoreWhatIsLeft) {
    const HitCase& c = GetParam();
    Build(::kLion);
    EXPECT_EQ(Hit(c.points), c.kills);
    EXPECT_EQ(H().healthAmount, c.kills ? 0.0f : 1 - c.points / 120);
    EXPECT_EQ(TextOf("Hud/HealthNumberText"), std::to_string(static_cast<int>(std::ceil(120 * H().healthAmount))));
    EXPECT_EQ(Flushed()->GetFloat("Health", -1), H().healthAmount);
}

INSTANTIATE_TEST_SUITE_P(Points, HitKillLine,
                         ::testing::Values(HitCase{"Leaves13", 107, false}, HitCase{"Leaves11", 109, true},
                                           HitCase{"Leaves12", 108, false}, HitCase{"AllOfIt", 500, true}),
                         testkit::ParamName());

TEST_F(VitalsPart, HealingAddsTenPointsUpToTheMaximum) {
    Build(::kBear);
    Hit(30);  // 90 of 120
    H().Heal();
    EXPECT_EQ(TextOf("Hud/HealthNumberText"), "100");
    EXPECT_FLOAT_EQ(FillOf("Hud/RedLine"), H().healthAmount);  // healing cuts the trailing bar short
    Hit(-15);                                                  // 115 of 120
    H().Heal();
    EXPECT_EQ(H().healthAmount, 1.0f);
    EXPECT_EQ(TextOf("Hud/HealthNumberText"), "120");
    EXPECT_EQ(Flushed()->GetFloat("HealthBear"), 1.0f);
    EXPECT_EQ(Get<plat::ParticleSystem>("Player/HealParticle").playCount(), 2);
}

// ---- The trailing red bar ----

TEST_F(VitalsPart, TheRedBarWaitsOneAndAHalfSecondsThenFallsAtPointEightPerSecond) {
    Build(::kLion);
    Hit(60);  // to 0.5
    EXPECT_FLOAT_EQ(FillOf("Hud/HealthLine"), 0.5f);
    Step(89);
    EXPECT_EQ(FillOf("Hud/RedLine"), 1.0f);
    Step(1);  // 1.5 s
    EXPECT_NEAR(FillOf("Hud/RedLine"), 1 - 0.8f / 60, 1e-5f);
    Step(15);  // a quarter of a second more
    EXPECT_NEAR(FillOf("Hud/RedLine"), 1 - 0.8f * 16 / 60, 1e-4f);
    EXPECT_NEAR(SecondsUntil([this] { return !H().isUpdating; }, 2), 0.625 - 16.0 / 60, 1.0 / 60 + 1e-6);
    EXPECT_EQ(FillOf("Hud/RedLine"), 0.5f);
}

TEST_F(VitalsPart, HitsDuringTheWaitJoinTheRunningAnimation) {
    Build(::kLion);
    Hit(30);  // 0.75
    Step(60);
    Hit(30);  // 0.5, one second into the wait
    // One animation: it starts 1.5 s after the first hit and falls to the health after the second.
    const double took = SecondsUntil([this] { return !H().isUpdating; }, 5) + 1;
    EXPECT_NEAR(took, 1.5 + 0.5 / 0.8, 2.0 / 60);
    EXPECT_EQ(FillOf("Hud/RedLine"), 0.5f);
}

TEST_F(VitalsPart, AHitFlashesTheMeshWhiteForAMoment) {
    Build(::kLion);
    Hit(10);
    EXPECT_EQ(Get<plat::Renderer>("Player/Model").materialName(), "Shine");
    Step(9);  // 0.15 s
    EXPECT_EQ(Get<plat::Renderer>("Player/Model").materialName(), "Normal");
}

}  // namespace
}  // namespace testkit
