// The player's health in the animal scenes: hits and healing, the trailing red bar, death and its
// timeline of panels, the revive paid by a rewarded ad and the reset that costs power.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/player_second_sensor_core.h"
#include "tests/vitals_fixture.h"

namespace testkit {
namespace {

// Plays the death, revive and reset of an animal in whole game scenes, stepping simulated time and
// pressing the buttons a player would. Each test opens a scene, deals damage through the player
// controller, steps past the two seconds before the revive offer, then follows one way out: the
// rewarded ad, the refusal, the full ring or the paid reset. Results are read from the controller,
// the game manager, panel visibility and the saved store. The tests of this class run once per
// animal scene; those on the plain fixture open the lion's scene themselves.
class Health : public VitalsSceneTest, public ::testing::WithParamInterface<AnimalScene> {};

// A test of this suite must hold for all three animals, so it takes the scene from GetParam() and
// goes through Key() for the saved health instead of a fixed key name.
INSTANTIATE_TEST_SUITE_P(Animals, Health, ::testing::Values(kLionScene, kBearScene, kCrocScene), AnimalName());

// ---- Hits and healing ----

struct HitCase {
    const char* name;
    float points;  // of 120
    bool dies;
};

// Runs in the lion's scene only; the parameter is the size of the hit, not the animal.
class HitsOfMaximum : public VitalsSceneTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitsOfMaximum, LeaveTheAnimalAliveOrKillItAtATenth) {
    const HitCase& c = GetParam();
    OpenScene(kLionScene);
    Pc().PlayerLoseHealth(c.points);
    // The checks look at the scene one frame after the hit, not at the moment the damage is dealt.
    Step(1);
    EXPECT_EQ(Gm().gameIsRunning, !c.dies);
    if (c.dies) {
        EXPECT_EQ(TextOf("HealthNumberText"), "0");
    }
    // The default of -1 tells a stored zero from a key that was never written. A survivor's value
    // is compared with the live field, so rounding of 12/120 cannot fail the test.
    EXPECT_EQ(Flushed()->GetFloat("Health", -1), c.dies ? 0.0f : Pc().healthAmount);
    EXPECT_EQ(IsActive("JoystickCanvas"), !c.dies);
    // Both sides are bools, so the survivor's case also demands that the animator is not in the
    // death state.
    EXPECT_EQ(Get<plat::Animator>("Player").currentState() == "Dead", c.dies);
    EXPECT_EQ(Get("Player").GetComponent<plat::Collider>()->enabled(), !c.dies);
    // The body sensor's object goes off with the death, ending its meals, drinks and counts.
    EXPECT_EQ(IsActive("PlayerSecondSensor"), !c.dies);
    EXPECT_TRUE(Get<plat::Animator>("Heart").IsInState("Shake"));
}

// The line lies at a tenth of 120. 108 points leave 12, exactly a tenth, and the animal lives; 109
// leave 11, about 0.092, and the rest is taken too, so the health shown and stored is 0.
INSTANTIATE_TEST_SUITE_P(Points, HitsOfMaximum,
                         ::testing::Values(HitCase{"Leaves12", 108, false}, HitCase{"Leaves11", 109, true}),
                         testkit::ParamName());

TEST_P(Health, DamageAndHealingWhileDeadAreIgnoredAndTheNextLoadStartsWhole) {
    OpenScene(GetParam());
    // 115 of 120 points leave 5, below a tenth, so this hit already kills.
    Pc().PlayerLoseHealth(115);
    ASSERT_FALSE(Gm().gameIsRunning);
    Pc().PlayerLoseHealth(30);
    // Were healing to work on a dead animal, the health would rise above 0 and both checks below
    // would fail.
    Pc().IncreaseHealth();
    EXPECT_EQ(Pc().healthAmount, 0);
    EXPECT_EQ(store().GetFloat(Key("Health"), -1), 0);

    // The store still holds 0 at this point, so the load itself has to turn a saved death into
    // full health.
    Reopen(GetParam().index);
    EXPECT_EQ(Pc().healthAmount, 1);
    EXPECT_EQ(TextOf("HealthNumberText"), "120");
}

// ---- Death, revive offer and reset panel ----

TEST_P(Health, DeathShowsTheReviveOfferAfterTwoSecondsAndTheResetPanelWhenItsRingIsFull) {
    OpenScene(GetParam());
    Pc().PlayerLoseHealth(200);
    EXPECT_FALSE(IsActive("JoystickCanvas"));
    // At 60 frames a second 119 steps end one frame short of the two seconds; the next single step
    // completes them.
    Step(119);
    EXPECT_FALSE(IsActive("RevivePanel"));
    Step(1);
    EXPECT_TRUE(IsActive("RevivePanel"));
    // The ring fills by 0.15 per second: about 6.7 s.
    const double ring = SecondsUntil([this] { return IsActive("ResetPanel"); }, 8);
    // 1 / 0.15 is about 6.67 s, measured from the frame the offer appeared, with two frames of
    // tolerance. The limit of 8 s above leaves room for it.
    EXPECT_NEAR(ring, 1 / 0.15, 2.0 / 60);
    EXPECT_FALSE(IsActive("RevivePanel"));
    EXPECT_GE(FillOf("ReviveRing"), 1.0f);
}

TEST_F(VitalsSceneTest, RefusingTheReviveStopsTheRingAndGoesStraightToTheResetPanel) {
    OpenScene(kLionScene);
    Pc().PlayerLoseHealth(200);
    // Three seconds after the death the offer has been up for one, so the ring is only about 0.15
    // full when it is refused.
    StepSeconds(3);
    ASSERT_TRUE(ClickButton("LoseDeathCostButton"));
    EXPECT_FALSE(IsActive("RevivePanel"));
    EXPECT_TRUE(IsActive("ResetPanel"));
    const float ring = FillOf("ReviveRing");
    // Eight seconds are longer than the ring's whole 6.67 s, so a ring still running would have
    // moved or filled by now.
    StepSeconds(8);
    EXPECT_EQ(FillOf("ReviveRing"), ring);
    EXPECT_FALSE(IsActive("RevivePanel"));  // not offered again in this death
}

// ---- Revive ----

TEST_P(Health, ARewardedReviveGivesFullHealthAndEnergyWhereTheAnimalDied) {
    OpenScene(GetParam(), /*ads=*/true);
    PlayerControllerCore& pc = Pc();
    // Away from the start, so that coming back where it died can be told from being put back at
    // the start.
    pc.transform().SetPosition(plat::Vec3(6, pc.transform().position().y, 4));
    Step(2);
    const plat::Vec3 diedAt = pc.transform().position();
    // It died carrying a piece, in the middle of a meal, which had frozen it.
    auto& sensor = Get<PlayerSecondSensorCore>("PlayerSecondSensor");
    plat::GameObject& piece = scene().CreateObject("Piece");
    scene().Spawn(piece);
    sensor.PickUpTheMeat(&piece);
    // Stands in for the freeze a meal puts on the animal; the stopMoving check below shows that
    // the revive lifts it.
    pc.StopMovement();
    pc.PlayerLoseHealth(200);
    // Half a second past the two seconds, so the offer and its button are up.
    StepSeconds(2.5);
    ASSERT_TRUE(ClickButton("ReviveButton"));
    // The revive comes only once the ad has paid its reward; 300 frames give it five seconds.
    ASSERT_TRUE(StepUntil([&] { return Gm().gameIsRunning; }, 300));

    EXPECT_TRUE(IsActive("JoystickCanvas"));
    EXPECT_TRUE(IsActive("ReviveParticle"));
    EXPECT_FALSE(IsActive("RevivePanel"));
    EXPECT_FALSE(IsActive("ResetPanel"));
    EXPECT_EQ(pc.healthAmount, 1);
    EXPECT_EQ(pc.currentHealthAmount, 1);
    EXPECT_EQ(Flushed()->GetFloat(Key("Health")), 1.0f);
    EXPECT_NEAR(pc.energyAmount, 1, 0.001f);  // the crocodile on land spends it again at once
    EXPECT_EQ(TextOf("EnergyNumberText"), "120");
    EXPECT_FALSE(pc.stopMoving);  // every animal moves again, the crocodile too
    EXPECT_TRUE(Get("Player").GetComponent<plat::Collider>()->enabled());
    EXPECT_TRUE(IsActive("PlayerSecondSensor"));
    EXPECT_TRUE(Get("PlayerSecondSensor").GetComponent<plat::Collider>()->enabled());
    EXPECT_FALSE(sensor.hasMeat);  // the piece it carried is gone
    EXPECT_EQ(Get<plat::Animator>("Player").currentState(), "Move");
    EXPECT_NEAR(plat::Distance(pc.transform().position(), diedAt), 0, 0.3f);
}

TEST_P(Health, AReviveUndoesExhaustionAndHidesTheLowEnergyPanel) {
    OpenScene(GetParam(), /*ads=*/true);
    PlayerControllerCore& pc = Pc();
    // Taken before the exhaustion, since the revive must bring back exactly this speed.
    const float speed = pc.maxSpeed;
    Exhaust();
    ASSERT_FALSE(pc.HeCanRun);
    ASSERT_TRUE(IsActive("EnergyCanvas"));
    pc.PlayerLoseHealth(200);
    StepSeconds(2.5);
    ASSERT_TRUE(ClickButton("ReviveButton"));
    ASSERT_TRUE(StepUntil([&] { return Gm().gameIsRunning; }, 300));
    EXPECT_TRUE(pc.HeCanRun);
    EXPECT_EQ(pc.maxSpeed, speed);
    EXPECT_EQ(pc.slowFactor, 1);
    EXPECT_FALSE(IsActive("LowEnergyParticle"));
    EXPECT_FALSE(IsActive("EnergyCanvas"));
    EXPECT_FALSE(pc.energyCanvasIsShowing);
    // The panel comes again the next time the energy falls below a quarter.
    pc.energyAmount = 0.2502f;
    // The crocodile spends energy on land without moving, so waiting is enough; the other two have
    // to run.
    if (GetParam().index == kCrocScene.index)
        StepSeconds(0.5);
    else
        RunFor(0.5);
    EXPECT_TRUE(IsActive("EnergyCanvas"));
}

TEST_F(VitalsSceneTest, TheRingFillingUpWhileTheAdPlaysDoesNotChargeARevivedAnimal) {
    OpenScene(kLionScene, /*ads=*/true);
    // Enough to pay the reset's price of 100, so a wrong charge would show in the power.
    Gm().PlayerRecivePower(150);
    const int power = Gm().powerAmount;
    Pc().PlayerLoseHealth(200);
    // The ring is full about 6.67 s after the offer, so 6.5 s leave less than a fifth of a second,
    // and it fills while the ad is still playing.
    StepSeconds(2 + 6.5);  // the ring is nearly full
    ASSERT_TRUE(ClickButton("ReviveButton"));
    ASSERT_TRUE(StepUntil([this] { return IsActive("ResetPanel"); }, 60));  // during the ad
    ASSERT_TRUE(StepUntil([this] { return Gm().gameIsRunning; }, 300));
    EXPECT_FALSE(IsActive("ResetPanel"));
    // Passes when the button cannot be clicked, and also when a click goes through but takes no
    // power; only a click that changes the power fails.
    EXPECT_FALSE(ClickButton("ResetButton") && Gm().powerAmount != power);
    EXPECT_EQ(Gm().powerAmount, power);
}

TEST_F(VitalsSceneTest, ALionRevivedBelowTheWaterlineIsLiftedToHeightOne) {
    OpenScene(kLionScene, /*ads=*/true);
    PlayerControllerCore& pc = Pc();
    pc.PlayerLoseHealth(200);
    // Moved after the death, so it is the body's place that the revive finds below the waterline.
    pc.transform().SetPosition(plat::Vec3(3, -2, 5));
    StepSeconds(2.5);
    ASSERT_TRUE(ClickButton("ReviveButton"));
    ASSERT_TRUE(StepUntil([&] { return Gm().gameIsRunning; }, 300));
    const plat::Vec3 p = pc.transform().position();
    EXPECT_NEAR(p.x, 3, 0.2f);
    EXPECT_NEAR(p.z, 5, 0.2f);
    // Frames run on after the revive, so only the side of the waterline is checked here; the next
    // test checks the exact height.
    EXPECT_GE(p.y, 0);
}

TEST_F(VitalsSceneTest, TheReviveItselfPutsASunkenLionAtHeightOneAndLeavesOthersWhereTheyLie) {
    OpenScene(kLionScene);
    PlayerControllerCore& pc = Pc();
    // Two heights below zero, one of them only just, and one above it, which must stay at 0.3.
    for (float y : {-2.0f, -0.01f, 0.3f}) {
        SCOPED_TRACE(y);
        pc.PlayerLoseHealth(200);
        pc.transform().SetPosition(plat::Vec3(3, y, 5));
        // Called directly, without ad or waiting. It also makes the next round possible, since a
        // dead animal ignores damage.
        pc.Revive();
        EXPECT_FLOAT_EQ(pc.transform().position().y, y < 0 ? 1.0f : y);
        EXPECT_FLOAT_EQ(pc.transform().position().x, 3);
    }
}

TEST_F(VitalsSceneTest, NoRewardNoRevive) {
    OpenScene(kLionScene);  // no ad can be shown
    Pc().PlayerLoseHealth(200);
    StepSeconds(2.5);
    ASSERT_TRUE(ClickButton("ReviveButton"));
    // By now the ring has run for about 2.5 s and is some 0.38 full, so the offer is still up and
    // the button has changed nothing.
    StepSeconds(2);
    EXPECT_FALSE(Gm().gameIsRunning);
    EXPECT_TRUE(IsActive("RevivePanel"));
}

// ---- Reset ----

struct ResetCase {
    const char* name;
    int power;
    int left;
    // Whether the power counter plays its loss animation, which goes with a charge only.
    bool lossShown;
};

class ResetAfterDeath : public VitalsSceneTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetAfterDeath, PutsTheAnimalBackAtItsStartWholeAndChargesTheDeathCostWhenItCan) {
    const ResetCase& c = GetParam();
    OpenScene(kLionScene);
    // PlayerRecivePower adds to what is there, so the count is cleared first to make the case's
    // number exact.
    Gm().powerAmount = 0;
    Gm().PlayerRecivePower(c.power);
    PlayerControllerCore& pc = Pc();
    // Remembered before the camera is moved away, since the reset has to bring it back to this
    // place.
    const plat::Vec3 camera = pc.camCam->transform().position();
    pc.transform().SetPosition(plat::Vec3(10, pc.transform().position().y, 12));
    pc.camCam->transform().SetPosition(plat::Vec3(10, 20, 0));
    // Low on purpose, so the check for full energy proves that the reset refills it.
    pc.energyAmount = 0.3f;
    pc.PlayerLoseHealth(200);
    StepSeconds(2.5);
    ASSERT_TRUE(ClickButton("LoseDeathCostButton"));
    ASSERT_TRUE(ClickButton("ResetButton"));

    EXPECT_TRUE(Gm().gameIsRunning);
    EXPECT_TRUE(IsActive("JoystickCanvas"));
    EXPECT_FALSE(IsActive("ResetPanel"));
    EXPECT_EQ(Gm().powerAmount, c.left);
    EXPECT_EQ(Flushed()->GetInt("PowerAmount"), c.left);
    EXPECT_EQ(Get<plat::Animator>("PowerCounter").currentState() == "Lost", c.lossShown);
    EXPECT_EQ(pc.healthAmount, 1);
    EXPECT_EQ(pc.energyAmount, 1);
    // The start is the origin of the parent, so the local position is checked; the height is left
    // out.
    const plat::Vec3 local = pc.transform().localPosition();
    EXPECT_NEAR(local.x, 0, 1e-4f);
    EXPECT_NEAR(local.z, 0, 1e-4f);
    EXPECT_NEAR(plat::Distance(pc.camCam->transform().position(), camera), 0, 1e-3f);
    EXPECT_EQ(Get<plat::Animator>("Player").currentState(), "Move");
}

// The price is 100: 150 leaves 50, exactly 100 leaves 0, and 99 is too little, so nothing is
// taken, no loss is shown and the animal is still put back whole.
INSTANTIATE_TEST_SUITE_P(Power, ResetAfterDeath,
                         ::testing::Values(ResetCase{"Rich", 150, 50, true}, ResetCase{"Exact", 100, 0, true},
                                           ResetCase{"Poor", 99, 99, false}),
                         testkit::ParamName());

}  // namespace
}  // namespace testkit
