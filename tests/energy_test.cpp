// The player's energy in the animal scenes: the drain while running (the crocodile's on land), the
// low-energy panel and its rewarded refill, exhaustion, and drinking at water.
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

class Energy : public VitalsSceneTest {
protected:
    // A water trigger laid where the player stands: its body sensor enters it at the next physics step.
    plat::GameObject& Water(const std::string& name, float size = 6) {
        plat::GameObject& water = scene().CreateObject(name);
        water.SetTag("Water");
        water.transform().SetPosition(Pc().transform().position());
        auto& box = water.AddComponent<plat::BoxCollider>();
        box.SetSize(plat::Vec3(size, 3, size));
        box.SetTrigger(true);
        scene().Spawn(water);
        return water;
    }
    bool Armed(plat::GameObject& water) { return water.GetComponent<plat::Collider>()->enabled(); }
    bool Drinking() { return Get<plat::Animator>("Player").GetBool("Drink"); }
    // Steps until the body sensor has entered the water and switched it off.
    void Enter(plat::GameObject& water) {
        ASSERT_TRUE(StepUntil([&] { return !Armed(water); }, 10));
    }
};

// ---- Drain ----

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

// The crocodile refills by swimming only: its scene's water is a volume to swim in.
TEST_F(Energy, TheCrocodileSwimsInItsScenesWaterAndRefills) {
    OpenScene(kCrocScene);
    auto& croc = static_cast<PlayerControllerCroc&>(Pc());
    croc.energyAmount = 0.5f;
    croc.transform().SetPosition(Get("Water").transform().position());
    StepSeconds(1);
    EXPECT_TRUE(croc.swimming);
    EXPECT_GT(croc.energyAmount, 0.6f);
}

TEST_F(Energy, TheCrocodilesOfferShowsInTheTutorialTooButTheLionsDoesNot) {
    for (const AnimalScene& c : {kLionScene, kCrocScene}) {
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

// ---- Drinking ----

struct DrinkCase {
    const char* water;
    double toFull;  // from exhaustion, after the first second
};

class DrinkTimes : public Energy, public ::testing::WithParamInterface<DrinkCase> {};

TEST_P(DrinkTimes, AnExhaustedLionRunsAgainAtOnceAndIsFullAfterTheRefill) {
    OpenScene(kLionScene);
    PlayerControllerCore& pc = Pc();
    Exhaust();
    plat::GameObject& water = Water(GetParam().water);
    Enter(water);
    EXPECT_TRUE(Drinking());
    EXPECT_TRUE(IsActive("EnergyCanvas"));
    const double sip = SecondsUntil([&] { return pc.HeCanRun; }, 2);  // the first sip passes 0.05
    EXPECT_NEAR(sip, 1, 1.5 / 60);
    const double toFull = SecondsUntil([&] { return pc.energyAmount == 1; }, 6);
    EXPECT_NEAR(toFull, GetParam().toFull, 3.0 / 60);
    Step(1);
    EXPECT_FALSE(Drinking());
    EXPECT_FALSE(IsActive("EnergyCanvas"));
    EXPECT_FALSE(pc.energyCanvasIsShowing);
    EXPECT_EQ(TextOf("EnergyNumberText"), "120");
    // Full now: every new entry just switches the water on again.
    StepSeconds(0.5);
    EXPECT_TRUE(Armed(water));
    EXPECT_FALSE(Drinking());
}

INSTANTIATE_TEST_SUITE_P(Waters, DrinkTimes, ::testing::Values(DrinkCase{"Pond", 2.3}, DrinkCase{"LakeWater", 4.6}),
                         [](const auto& info) { return std::string(info.param.water); });

TEST_F(Energy, MovingEndsADrinkWithTheEnergyReachedSoFar) {
    OpenScene(kLionScene);
    PlayerControllerCore& pc = Pc();
    pc.energyAmount = 0.3f;
    plat::GameObject& water = Water("Lake", 3);
    Enter(water);
    StepSeconds(2);
    EXPECT_NEAR(pc.energyAmount, 0.3f + 0.2f, 0.01f);
    RunFor(0.1);
    const float reached = pc.energyAmount;
    EXPECT_FALSE(Drinking());
    RunFor(1.5);  // out of the water
    EXPECT_LE(pc.energyAmount, reached);
    EXPECT_TRUE(Armed(water));
}

TEST_F(Energy, WaterIsArmedAgainAtOnceWhenFullAndAfterHalfASecondWhenWalkedThrough) {
    OpenScene(kLionScene);
    PlayerControllerCore& pc = Pc();
    pc.energyAmount = 0.95f;
    plat::GameObject& full = Water("Lake");
    PhysicsSteps(2);
    EXPECT_TRUE(Armed(full));
    EXPECT_FALSE(Drinking());
    scene().Destroy(full);

    pc.energyAmount = 0.5f;
    RunFor(0.5);
    plat::GameObject& crossed = Water("Lake2", 20);
    Enter(crossed);
    const double rearmed = SecondsUntil([&] { return Armed(crossed); }, 1);  // the finger stays down
    EXPECT_NEAR(rearmed, 0.5, 1.5 / 60);
    EXPECT_FALSE(Drinking());
    EXPECT_LT(pc.energyAmount, 0.5f);  // still running, spending
}

TEST_F(Energy, ADeathInTheMiddleOfADrinkLeavesTheWaterUsable) {
    OpenScene(kLionScene);
    PlayerControllerCore& pc = Pc();
    Gm().powerAmount = 0;
    pc.energyAmount = 0.3f;
    plat::GameObject& water = Water("Pond");
    Enter(water);
    StepSeconds(1.5);
    pc.PlayerLoseHealth(200);
    EXPECT_TRUE(Armed(water));
    StepSeconds(3);
    ASSERT_TRUE(ClickButton("LoseDeathCostButton"));
    ASSERT_TRUE(ClickButton("ResetButton"));  // back at the start, which is in the water
    pc.energyAmount = 0.5f;
    PhysicsSteps(3);
    EXPECT_FALSE(Armed(water));  // the sensor is drinking from it again
    EXPECT_TRUE(Drinking());
}

}  // namespace
}  // namespace testkit
