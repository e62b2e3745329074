// The player's energy in the animal scenes: the drain while running (the crocodile's on land), the
// low-energy panel and its rewarded refill, exhaustion.
#include <gtest/gtest.h>

#include <string>

#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "player/cam_cam.h"
#include "player/player_controller_croc.h"
#include "progression/game_manager.h"
#include "progression/game_manager_croc.h"
#include "tests/vitals_fixture.h"

namespace testkit {
namespace {

class Energy : public VitalsSceneTest {};

// ---- Drain ----

struct DrainCase {
    AnimalCase scene;
    bool runs;         // spends energy only while running; otherwise all the time on land
    double lowAt;      // seconds until the low-energy panel
    double exhausted;  // seconds until running stops
    bool offer;        // the refill offer shows with the panel (first run: the lion's tutorial)
};

class Drain : public Energy, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(Drain, ShowsTheLowEnergyPanelAtAQuarterAndExhaustsTheAnimalAtOneTwentieth) {
    const DrainCase& c = GetParam();
    OpenScene(c.scene);
    PlayerControllerCore& pc = Pc();
    const double start = game().time().time;
    double lowAt = -1, exhausted = -1;
    while (exhausted < 0 && game().time().time - start < c.exhausted + 2) {
        if (c.runs)
            RunFor(1.0 / 60);
        else
            Step(1);
        const double t = game().time().time - start;
        if (lowAt < 0 && IsActive("EnergyCanvas")) lowAt = t;
        if (!pc.HeCanRun) exhausted = t;
    }
    // The thumb lands and the run builds up in the first frames.
    EXPECT_NEAR(lowAt, c.lowAt, 0.1);
    EXPECT_NEAR(exhausted, c.exhausted, 0.1);
    EXPECT_EQ(IsActive("FullEnergyCanvas"), c.offer);
    EXPECT_EQ(TextOf("EnergyNumberText"), std::to_string(static_cast<int>(std::ceil(pc.energyAmount * 120))));
    EXPECT_FLOAT_EQ(FillOf("EnergyRing"), pc.energyAmount);

    // Exhausted: the drain stops (running stops) just below 0.05.
    const float left = pc.energyAmount;
    EXPECT_LT(left, 0.05f);
    if (c.runs) RunFor(2);
    else StepSeconds(2);
    EXPECT_EQ(pc.energyAmount, left);
    EXPECT_GT(left, 0.049f);
}

INSTANTIATE_TEST_SUITE_P(Animals, Drain,
                         ::testing::Values(DrainCase{kLionScene, true, 60, 76, false},
                                           DrainCase{kBearScene, true, 50, 63.33, true},
                                           DrainCase{kCrocScene, false, 50, 63.33, true}),
                         [](const auto& info) { return std::string(info.param.scene.animal); });

TEST_F(Energy, WalkingSpendsNothing) {
    OpenScene(kLionScene);
    Press(kThumb);
    Step(1);
    for (int i = 0; i < 300; ++i) {
        DragTo(kThumb + plat::Vec2(0, 60));  // a deflection of 0.6
        Step(1);
    }
    EXPECT_EQ(Pc().energyAmount, 1);
}

TEST_F(Energy, TheCrocodileInTheWaterSpendsNothingAndRefills) {
    OpenScene(kCrocScene);
    auto& croc = static_cast<PlayerControllerCroc&>(Pc());
    croc.energyAmount = 0.5f;
    croc.Swimming();  // as the swim sensor calls it in each physics step in a "Swim" trigger
    StepSeconds(1);
    EXPECT_NEAR(croc.energyAmount, 0.5f + 0.2f, 0.01f);  // no pond factor in the water
    croc.NotSwimming();
    const float left = croc.energyAmount;
    StepSeconds(1);
    EXPECT_NEAR(croc.energyAmount, left - 1.8f / 120, 1e-4f);
}

TEST_F(Energy, TheCrocodilesOfferShowsInTheTutorialTooButTheLionsDoesNot) {
    for (const AnimalCase& c : {kLionScene, kCrocScene}) {
        OpenScene(c);
        if (auto* croc = scene().FindObjectOfType<GameManagerCroc>()) croc->tutorial = true;
        ASSERT_TRUE(static_cast<GameManagerWithProfile&>(Gm()).tutorial);
        Pc().energyAmount = 0.2502f;
        if (c.index == kCrocScene.index)
            StepSeconds(0.5);
        else
            RunFor(0.5);
        EXPECT_TRUE(IsActive("EnergyCanvas")) << c.animal;
        EXPECT_EQ(IsActive("FullEnergyCanvas"), c.index == kCrocScene.index) << c.animal;
    }
}

// ---- Exhaustion and the refill offer ----

TEST_F(Energy, ExhaustionHalvesTheTopSpeedAndTurnsRunningIntoAWalk) {
    OpenScene(kLionScene);
    PlayerControllerCore& pc = Pc();
    Exhaust();
    EXPECT_FLOAT_EQ(pc.maxSpeed, 5.3f / 2);
    EXPECT_FLOAT_EQ(pc.slowFactor, 0.4f);
    EXPECT_TRUE(IsActive("LowEnergyParticle"));
    EXPECT_TRUE(Get<plat::Animator>("EnergyBar").GetBool("LowEnergy"));
    RunFor(2);
    EXPECT_NEAR(pc.currentSpeed, 5.3f / 2, 0.05f);
    EXPECT_FALSE(pc.camCam->animalIsRunning);
    EXPECT_FALSE(Get<plat::TrailRenderer>("FootTrail1").emitting);
}

TEST_F(Energy, ASpeedBoughtWhileExhaustedIsKeptWholeWhenRunningComesBack) {
    OpenScene(kLionScene, /*ads=*/true);
    GmAs<GameManager>().tutorial = false;  // the offer shows outside the tutorial
    PlayerControllerCore& pc = Pc();
    Exhaust();
    pc.UpgradeSpeed();
    EXPECT_FLOAT_EQ(pc.maxSpeed, (5.3f + 0.25f) / 2);
    ASSERT_TRUE(ClickButton("FullEnergyButton"));
    ASSERT_TRUE(StepUntil([&] { return pc.HeCanRun; }, 300));
    EXPECT_FLOAT_EQ(pc.maxSpeed, 5.3f + 0.25f);
    EXPECT_EQ(pc.energyAmount, 1);
    EXPECT_FALSE(IsActive("EnergyCanvas"));
    EXPECT_FALSE(IsActive("FullEnergyCanvas"));
    EXPECT_FALSE(IsActive("LowEnergyParticle"));
    EXPECT_EQ(TextOf("EnergyNumberText"), "120");
}

}  // namespace
}  // namespace testkit
