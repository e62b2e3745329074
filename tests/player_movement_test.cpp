// The player animal over the ground: fitting to floors, ramps, ledges and floors it must not stand
// on, falling and landing, turning along the shorter arc, walking and running with their effects,
// freezing, and the vitals and levels written on a first run or loaded from a save.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/effects.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "player/player_controller.h"
#include "player/player_controller_bear.h"
#include "player/cam_cam.h"
#include "player/player_controller_croc.h"
#include "progression/game_manager_core.h"
#include "scenes/player_rig.h"
#include "scenes/registry.h"
#include "tests/harness.h"

namespace testkit {
namespace {

using plat::Vec2;
using plat::Vec3;

// A solid box whose top face passes through `top` (before the box is tilted about that point).
plat::GameObject& Slab(plat::Scene& s, const std::string& name, const Vec3& top, const Vec3& size,
                       const plat::Quat& tilt = plat::Identity(), int layer = 0, bool trigger = false) {
    auto& o = s.CreateObject(name);
    o.SetLayer(layer);
    // The centre sits half the height below the top face, measured along the tilted up axis. An
    // untilted slab of height 1 with its top at the origin is centred at y = -0.5.
    o.transform().SetPositionAndRotation(top - tilt * Vec3(0, size.y / 2, 0), tilt);
    auto& box = o.AddComponent<plat::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
}

using GroundBuilder = std::function<void(plat::Scene&)>;

void Plane(plat::Scene& s) { Slab(s, "Plane", Vec3(0, 0, 0), Vec3(400, 1, 400)); }

class PlayerMovementTest : public GameTest {
protected:
    // Builds the ground, then the player rig, then runs `extra`, which can therefore set
    // controller fields before the test's first physics step. A test that needs saved values must
    // call StartGame and write the store before this. The pointers in rig_ belong to the scene
    // just built, so a test that loops calls EndGame and builds again rather than keeping them.
    PlayerControllerCore& Build(const GroundBuilder& ground, const Animal& animal = kLion, const Vec3& at = Vec3(0),
                                float yaw = 0, const std::function<void(plat::Scene&, scenes::PlayerRig&)>& extra = {},
                                bool itsMainScene = true) {
        Play([&](plat::Scene& s) {
            ground(s);
            rig_ = scenes::AddPlayerRig(s, animal, at, nullptr, itsMainScene);
            rig_.player->transform().SetRotation(plat::Euler(0, yaw, 0));
            if (extra) extra(s, rig_);
        });
        return *rig_.controller;
    }
    PlayerControllerCore& pc() { return *rig_.controller; }
    Vec3 Position() { return rig_.player->transform().position(); }

    // Holds the joystick deflected by `pixels` along a screen direction given in degrees clockwise
    // from screen up.
    void Hold(float pixels, float degrees = 0) {
        const Vec2 anchor(540, 500);
        // Presses only when no finger is down, so a second call continues the same drag. The frame
        // after the press lets it register at the anchor before the pointer moves.
        if (!input().SourcePointerDown()) {
            Press(anchor);
            Step(1);
        }
        const float r = degrees * plat::kDegToRad;
        // Sine goes to x and cosine to y, which makes 0 degrees screen up and 90 degrees right:
        // 300 pixels at 90 degrees ends at (840, 500).
        DragTo(anchor + Vec2(std::sin(r), std::cos(r)) * pixels);
        // The joystick publishes the drag in this frame's per-frame call, after its physics step.
        Step(1);
    }

    scenes::PlayerRig rig_;
};

// ---- Ground fitting ----

struct GroundCase {
    const char* name;
    GroundBuilder ground;
    float groundHeight;  // the height the player stands at
    // The final angle, not that of the first step: the tilt closes in on it over many steps.
    float slopeDegrees;  // the tilt it settles at
    float lookAhead = 0;
};

std::vector<GroundCase> GroundCases() {
    // A negative angle about x raises the +z side, so the ramp climbs ahead of a player facing +z.
    const plat::Quat ramp = plat::Euler(-30, 0, 0);
    return {
        {"Plane", Plane, 0, 0},
        {"Ramp30", [ramp](plat::Scene& s) { Slab(s, "Ramp", Vec3(0), Vec3(60, 1, 60), ramp); }, 0, 30},
        {"ExcludedLayerFloor",
         [](plat::Scene& s) {
             // This slab lies above the real floor. Standing at -3 rather than 0 proves that
             // ground fitting passes over layer 3.
             Slab(s, "OtherLayer", Vec3(0), Vec3(60, 0.2f, 60), plat::Identity(), 3);
             Slab(s, "Floor", Vec3(0, -3, 0), Vec3(60, 1, 60));
         },
         -3, 0},
        {"TriggerFloor",
         [](plat::Scene& s) {
             // Same layout as the case above, but on the default layer, so being a trigger is the
             // only reason to ignore the upper slab.
             Slab(s, "Trigger", Vec3(0), Vec3(60, 0.2f, 60), plat::Identity(), 0, true);
             Slab(s, "Floor", Vec3(0, -3, 0), Vec3(60, 1, 60));
         },
         -3, 0},
        {"FloorJustInReach", [](plat::Scene& s) { Slab(s, "Floor", Vec3(0, -4.4f, 0), Vec3(60, 1, 60)); }, -4.4f, 0},
        // A ramp starting just ahead: half of its slope is blended into the tilt.
        {"RampAhead",
         [ramp](plat::Scene& s) {
             Plane(s);
             // The ramp surface crosses the plane at z = 1.2, short of the look-ahead of 1.5. The
             // player itself still stands on flat ground, so half of 30 degrees gives the expected
             // 15.
             Slab(s, "Ramp", Vec3(0, 0, 1.2f), Vec3(60, 1, 60), ramp);
         },
         0, 15, 1.5f},
    };
}

class GroundFitting : public PlayerMovementTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundFitting, StandsAtTheHitPlusOffsetAndTiltsAtTheFittingRate) {
    const GroundCase& c = GetParam();
    // Set while the scene is being built, so that the very first physics step already uses the
    // look-ahead of this case.
    Build(c.ground, kLion, Vec3(0), 0,
          [&](plat::Scene&, scenes::PlayerRig& rig) { rig.controller->LookAheadRaycast = c.lookAhead; });
    // The tilt closes dt × FittingSpeed = 0.12 of what remains in each physics step.
    int done = 0;
    // The counts are totals since the start. Subtracting `done` runs 1, then 9, then 50 further
    // steps.
    for (int n : {1, 10, 60}) {
        PhysicsSteps(n - done);
        done = n;
        // After n steps 0.88^n of the tilt is still missing. For 30 degrees this gives 3.6 after
        // one step, about 21.6 after ten and almost 30 after sixty.
        const float expected = c.slopeDegrees * (1 - std::pow(0.88f, static_cast<float>(n)));
        EXPECT_NEAR(plat::QuatAngle(pc().helperRotation, plat::Identity()), expected, 0.05f) << "after " << n;
    }
    ASSERT_TRUE(pc().LastRaycast.hit());
    // Height follows the ray's hit point directly and is not eased like the tilt, so the tolerance
    // can be tight.
    EXPECT_NEAR(Position().y, pc().LastRaycast.point.y + pc().YOffset, 1e-4f);
    EXPECT_NEAR(pc().LastRaycast.point.y, c.groundHeight, 0.02f);
    EXPECT_TRUE(pc().fittingEnabled);
    EXPECT_FALSE(pc().inAir);
}

INSTANTIATE_TEST_SUITE_P(Floors, GroundFitting, ::testing::ValuesIn(GroundCases()), testkit::ParamName());

TEST_F(PlayerMovementTest, GroundBeyondTheRayFallsAndLandsWhereItIsFound) {
    // 4.6 below is past the ray's reach of 4.5 (0.5 above, 5 long): the player falls onto it.
    Build([](plat::Scene& s) { Slab(s, "Deep", Vec3(0, -4.6f, 0), Vec3(60, 1, 60)); });
    // One step is enough to find no ground. The fall begins with a downward speed of 1 rather than
    // from rest.
    PhysicsSteps(1);
    EXPECT_TRUE(pc().inAir);
    EXPECT_FALSE(pc().fittingEnabled);
    EXPECT_FLOAT_EQ(pc().YVelocity, -1);
    ASSERT_TRUE(StepUntil([&] { return !pc().inAir; }, 600));
    // Landing may leave the body slightly off its resting height. These steps let YOffset return
    // to its initial value before the height is compared.
    PhysicsSteps(10);
    EXPECT_NEAR(Position().y, -4.6f, 1e-4f);
    EXPECT_FLOAT_EQ(pc().YOffset, pc().initialYOffset);
}

TEST_F(PlayerMovementTest, RunningOffALedgeFallsUnderGravityAndLandsOnTheFloorBelow) {
    Build(
        [](plat::Scene& s) {
            // The slab is centred at z = -45 and is 100 long, so it covers -95 to 5 and the player
            // starts 2 short of the edge.
            Slab(s, "Ledge", Vec3(0, 0, -45), Vec3(40, 1, 100));  // its edge at z = 5
            Slab(s, "Below", Vec3(0, -10, 0), Vec3(200, 1, 200));
        },
        kLion, Vec3(0, 0, 3));
    Hold(300);  // screen up: the camera looks along +z

    ASSERT_TRUE(StepUntil([&] { return pc().inAir; }, 600));
    // The fall starts where the ray from 0.5 above the body first misses the ledge.
    EXPECT_GT(Position().z + 0.0f, 5.0f);
    // The upper bound catches a fall that starts late, with the player walking on air beyond the
    // edge.
    EXPECT_LT(Position().z, 5.2f);
    EXPECT_NEAR(Position().y, 0, 1e-4f);
    // The step that starts the fall sets this speed without adding gravity, so the loop below
    // counts its steps from -1.
    EXPECT_FLOAT_EQ(pc().YVelocity, -1);
    for (int k = 1; k <= 5; ++k) {
        PhysicsSteps(1);
        if (!pc().inAir) break;
        // Gravity of 15 over a 0.02 s step adds 0.3 per step: -1.3 after the first and -2.5 after
        // the fifth.
        EXPECT_NEAR(pc().YVelocity, -1 - 15 * 0.02f * k, 1e-4f) << "step " << k;
    }
    const float fallStartZ = Position().z;

    ASSERT_TRUE(StepUntil([&] { return !pc().inAir; }, 600));
    // Both are read at the moment of landing, because the steps further down move the body to its
    // resting height.
    const float landedAt = Position().y, velocityAtLanding = pc().YVelocity;
    EXPECT_TRUE(pc().fittingEnabled);
    // It lands in the step whose next height would be at most 0.05 above the floor, within one
    // step's fall of it.
    const float oneStep = std::fabs(velocityAtLanding) * 0.02f;
    // Falling 10 from a speed of 1 under gravity 15 ends near 17.3 per second, or about 0.35 in
    // one step. The landing height may therefore lie roughly between -10.35 and -9.6.
    EXPECT_GE(landedAt, -10 - oneStep);
    EXPECT_LE(landedAt, -10 + 0.05f + oneStep);
    // Forward motion went on through the fall.
    EXPECT_GT(Position().z, fallStartZ + 2);
    // Then it sinks to its resting height within a few steps.
    PhysicsSteps(5);
    EXPECT_NEAR(Position().y, -10, 1e-4f);
    EXPECT_FLOAT_EQ(pc().YOffset, pc().initialYOffset);
}

TEST_F(PlayerMovementTest, HeadingBlendsAlongTheShorterArc) {
    Build(Plane, kLion, Vec3(0), 350);
    PhysicsSteps(1);
    // The heading must be taken over from the rotation the player was built with. Starting from 0
    // would make the arc below a different one.
    EXPECT_NEAR(pc().RotationYAxis, 350, 1e-3f);
    Hold(300, 10);  // 10 degrees right of the camera's view
    PhysicsSteps(1);
    // One step closes dt × RotateToTargetSpeed = 0.1 of the 20 degrees up to 370 (10).
    EXPECT_NEAR(pc().RotationOffset, 10, 1e-3f);
    EXPECT_NEAR(pc().RotationYAxis, 352, 1e-3f);
    PhysicsSteps(100);
    // RotationYAxis is not wrapped at 360: it runs on to 370, while the transform reports the same
    // direction as 10. Comparing the two directly would show a full turn of difference.
    EXPECT_NEAR(pc().RotationYAxis, 370, 0.01f);
    EXPECT_NEAR(rig_.player->transform().eulerAngles().y, 10, 0.01f);
}

TEST_F(PlayerMovementTest, TurnsAtAFractionOfTheRateInTheAir) {
    struct Case {
        const char* name;
        GroundBuilder ground;
        float perStep;  // degrees of the first step toward a goal 90 degrees away
    };
    // On the ground the first step closes a tenth of 90 degrees, which is 9. In the air the rate
    // is multiplied by 0.15, which leaves 1.35.
    const std::vector<Case> cases = {
        {"grounded", Plane, 90 * 0.02f * 5},
        {"falling", [](plat::Scene& s) { Slab(s, "FarBelow", Vec3(0, -40, 0), Vec3(60, 1, 60)); },
         90 * 0.02f * 5 * 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.ground);
        Hold(300, 90);
        // Exactly one step, because each step closes a share of what remains and a second would
        // turn by less than the first.
        PhysicsSteps(1);
        const float first = pc().RotationYAxis;
        EXPECT_NEAR(first, c.perStep, 1e-3f);
        // The next pass builds a new scene with its own player, so this game has to end first.
        EndGame();
    }
}

// ---- Steering, walking and running ----

struct GaitCase {
    float pixels;
    bool moving;
    bool running;
};

class Gait : public PlayerMovementTest, public ::testing::WithParamInterface<GaitCase> {};

TEST_P(Gait, DeflectionChoosesStandingWalkingOrRunningAndItsEffects) {
    const GaitCase& c = GetParam();
    Build(Plane);
    Hold(c.pixels);
    // Speed eases toward its goal, so it is given 60 steps to settle before it is compared.
    PhysicsSteps(60);
    EXPECT_EQ(pc().moving, c.moving);
    EXPECT_EQ(rig_.camCam->animalIsRunning, c.running);
    EXPECT_EQ(pc().windParticle->isPlaying(), c.running);
    for (auto* trail : pc().footTrails) EXPECT_EQ(trail->emitting, c.running);
    // A drag of 100 pixels is full deflection. At 50 pixels a lion with a top speed of 5.3 settles
    // at 2.65, and its dust scale at half of that, 1.325.
    const float length = c.pixels / 100;
    EXPECT_NEAR(pc().currentSpeed, c.moving ? pc().maxSpeed * length : 0.0f, 0.01f);
    if (c.moving) {
        EXPECT_NEAR(pc().dustParticle->localScale().x, pc().currentSpeed * 0.5f, 1e-4f);
    }
    // Walking and standing let the spine slither; running holds the animated pose.
    const auto* spine = rig_.player->GetComponent<plat::SpineBender>();
    // Only which side of 0.5 each value lies on is checked, so the exact settings for running and
    // walking can be tuned without breaking the test.
    EXPECT_EQ(spine->slitherAmount < 0.5f, c.running);
    EXPECT_EQ(spine->returnToPoseSpeed > 0.5f, c.running);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Thresholds, Gait,
                         ::testing::Values(GaitCase{5, false, false}, GaitCase{50, true, false},
                                           GaitCase{84.9f, true, false}, GaitCase{85, true, true},
                                           GaitCase{100, true, true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so 84.9
                             // pixels is written in tenths, as 849, to avoid the decimal point.
                             return "Drag" + std::to_string(static_cast<int>(info.param.pixels * 10)) + "Tenths";
                         });
// clang-format on

TEST_F(PlayerMovementTest, RunEffectsStopWhenTheFingerLiftsButNotWhenItRestsAtTheCentre) {
    Build(Plane);
    Hold(100);
    PhysicsSteps(10);
    ASSERT_TRUE(pc().windParticle->isPlaying());
    // Back to the press point with the finger down: the animal slows but the effects stay.
    DragTo(Vec2(540, 500));
    // Long enough for the speed to drop while the finger stays down, which separates a centred
    // joystick from a released one.
    PhysicsSteps(30);
    EXPECT_FALSE(pc().moving);
    EXPECT_LT(pc().currentSpeed, 2.0f);
    EXPECT_TRUE(pc().windParticle->isPlaying());
    EXPECT_TRUE(pc().footTrails[0]->emitting);
    EXPECT_TRUE(rig_.camCam->animalIsRunning);
    // Lifting the finger is the only change from the checks above, so it alone must be what ends
    // the effects.
    Release();
    PhysicsSteps(2);
    EXPECT_FALSE(pc().windParticle->isPlaying());
    EXPECT_FALSE(pc().footTrails[3]->emitting);
    EXPECT_FALSE(rig_.camCam->animalIsRunning);
}

TEST_F(PlayerMovementTest, StoppedAnimalNeitherSteersNorFallsButItsFightStillEnds) {
    plat::GameObject* enemy = nullptr;
    // The nearest floor is 40 below, out of the ray's reach, so an animal that was not stopped
    // would start to fall at once.
    Build([](plat::Scene& s) { Slab(s, "FarBelow", Vec3(0, -40, 0), Vec3(60, 1, 60)); }, kLion, Vec3(0), 0,
          [&](plat::Scene& s, scenes::PlayerRig& rig) {
              enemy = &s.CreateObject("Enemy");
              enemy->SetTag("Enemy");
              enemy->transform().SetPosition(Vec3(5, 0, 0));
              auto& sensor = s.CreateObject("SecondCollider", rig.player).AddComponent<plat::SphereCollider>();
              sensor.SetTrigger(true);
              rig.controller->secondCollider = &sensor;
          });
    Step(1);
    pc().StopMovement();
    pc().isFighting = true;
    pc().enemyTarget = enemy;
    // Switched off by hand so that finding it enabled later proves that ending the fight turned it
    // back on.
    pc().secondCollider->SetEnabled(false);
    Hold(100, 45);
    PhysicsSteps(20);
    // Compared exactly: a stopped animal may not drift at all, neither from the held drag nor from
    // gravity.
    EXPECT_EQ(Position(), Vec3(0));
    EXPECT_FALSE(pc().inAir);
    EXPECT_FLOAT_EQ(pc().currentSpeed, 0);
    EXPECT_FLOAT_EQ(pc().RotationYAxis, 0);
    // The enemy is 5 away, beyond fightDis 2.
    EXPECT_FALSE(pc().isFighting);
    EXPECT_TRUE(pc().secondCollider->enabled());

    // The finger has been held down all along, so steering and falling must both resume without a
    // new press.
    pc().StartMovement();
    PhysicsSteps(5);
    EXPECT_TRUE(pc().inAir);
    EXPECT_GT(pc().currentSpeed, 0);
}

TEST_F(PlayerMovementTest, CrocodileTurnValueLeansTowardTheSideOfTheDrag) {
    struct Case {
        float degrees;
        float sign;
    };
    for (const Case& c : {Case{90, 1}, Case{-90, -1}, Case{0, 0}}) {
        SCOPED_TRACE(c.degrees);
        Build(Plane, kCroc);
        auto& croc = static_cast<PlayerControllerCroc&>(pc());
        Hold(100, c.degrees);
        PhysicsSteps(1);
        // The expected value is the drag angle over 180, signed by its side: 90 degrees right
        // gives 0.5, and VelocityX is then 0.06 of that, 0.03. Straight ahead gives 0 for both.
        EXPECT_NEAR(croc.valueRot, c.sign * std::fabs(c.degrees) / 180, 0.01f);
        EXPECT_NEAR(croc.VelocityX, croc.valueRot * 0.06f, 1e-3f);
        // The animator must receive the same number as the field, because the two are stored
        // separately.
        EXPECT_NEAR(rig_.player->GetComponent<plat::Animator>()->GetFloat("VelocityX"), croc.VelocityX, 1e-6f);
        // The crocodile shows no run effects; only the camera's running flag follows it.
        EXPECT_EQ(pc().windParticle, nullptr);
        EXPECT_TRUE(rig_.camCam->animalIsRunning);
        EndGame();
    }
}

TEST_F(PlayerMovementTest, BearInWaterSplashesInsteadOfRaisingDustAndStandsUpToWalk) {
    Build(Plane, kBear);
    auto& bear = static_cast<PlayerControllerBear&>(pc());
    bear.IsStanding = true;
    // The standing state is held both in the controller and in the animator, so both are set here
    // and both must be cleared by walking.
    rig_.player->GetComponent<plat::Animator>()->SetBool("IsStanding", true);
    // The value 0 is what this test uses for the bear being in water: with it the dust shrinks to
    // nothing and the splash follows the speed.
    bear.isInWater = 0;
    Hold(100);
    PhysicsSteps(30);
    EXPECT_FALSE(bear.IsStanding);
    EXPECT_FALSE(rig_.player->GetComponent<plat::Animator>()->GetBool("IsStanding"));
    EXPECT_FLOAT_EQ(bear.dustParticle->localScale().x, 0);
    // The splash scale is the share of top speed, so it reaches 1 at a full run and 0.5 at half
    // speed.
    EXPECT_NEAR(bear.waterSplashParticle->localScale().x, bear.currentSpeed / bear.maxSpeed, 1e-5f);
    // Slowing down refreshes the splash too.
    Release();
    PhysicsSteps(10);
    // Ensures the bear has really slowed, so that the next check cannot pass on a splash scale
    // left over from running.
    EXPECT_LT(bear.currentSpeed, 0.5f * bear.maxSpeed);
    EXPECT_NEAR(bear.waterSplashParticle->localScale().x, bear.currentSpeed / bear.maxSpeed, 1e-5f);
}

// ---- Vitals and levels at creation ----

struct AnimalCase {
    const AnimalScene* scene;
    float firstRunScale;
    int speedCap, statCap;
    // baseSpeed is the top speed at level 1, and each further level adds speedStep. A lion at
    // level 10 reaches 5.3 + 9 × 0.25 = 7.55, a bear at level 5 reaches 8.1.
    float baseSpeed, speedStep;
};

// clang-format off
const AnimalCase kAnimals[] = {
    {&kLionScene, 1, 10, 10, 5.3f, 0.25f},
    {&kBearScene, 1.45f, 5, 5, 6.5f, 0.4f},
    {&kCrocScene, 1.45f, 10, 10, 6.1f, 0.25f},
};
// clang-format on

class Vitals : public PlayerMovementTest, public ::testing::WithParamInterface<AnimalCase> {
protected:
    // Labels and buy buttons of the three stats, as the shop's scene data gives them.
    void BuildWithLabels() {
        // The labels and buttons are attached while the scene is being built, so the controller
        // has them when it fills in texts and hides buttons. Tests find them again by these object
        // names.
        Build(Plane, *GetParam().scene->of, Vec3(0), 0, [](plat::Scene& s, scenes::PlayerRig& rig) {
            auto& shop = s.CreateObject("Shop");
            auto label = [&](const char* name) { return &s.CreateObject(name, &shop).AddComponent<plat::Text>(); };
            auto button = [&](const char* name) { return &s.CreateObject(name, &shop); };
            PlayerControllerCore& p = *rig.controller;
            p.healthLevelText = label("HealthLevelText");
            p.energyLevelText = label("EnergyLevelText");
            p.speedLevelText = label("SpeedLevelText");
            // Health gets two buttons, so the cap test can tell whether the whole list is hidden
            // or just its first entry.
            p.healthPayButtons = {button("HealthPowerButton"), button("HealthAdButton")};
            p.energyPayButtons = {button("EnergyPowerButton")};
            p.speedPayButtons = {button("SpeedPowerButton")};
            p.healthNumberText = label("HealthNumberText");
            p.energyNumberText = label("EnergyNumberText");
        });
    }
    // The suffix keeps the animals' saves apart: with the suffix Croc, the key Health becomes
    // HealthCroc.
    void Save(const std::string& key, int v) { store().SetInt(key + GetParam().scene->suffix, v); }
    // The type of the argument picks the overload, so values read as floats need a float literal:
    // 185 without the f would be stored as an int.
    void Save(const std::string& key, float v) { store().SetFloat(key + GetParam().scene->suffix, v); }
    // Must run before the player is built, since the controller reads these values at creation.
    // Health is stored as a fraction of the maximum, so 0.5 of 185 means 92.5 points.
    void SaveLevels(int health, int energy, int speed, float storedHealth = 0.5f) {
        StartGame();
        Save("Health", storedHealth);
        Save("MaxHealth", 185.0f);
        Save("HealthLevel", health);
        Save("MaxEnergy", 140.0f);
        Save("EnergyLevel", energy);
        Save("SpeedLevel", speed);
        Save("PlayerDamage", 70);
        Save("DamageParticleMinIdex", 8);
        Save("PlayerScale", 1.2f);
    }
};

TEST_P(Vitals, FirstRunWritesTheVitalsAndFlushesThem) {
    const AnimalCase& a = GetParam();
    BuildWithLabels();
    // Reads the save file rather than the live store, so values that were set but not yet flushed
    // would be missed here.
    auto flushed = plat::KeyValueStore::OpenFlushedView(savePath(), log());
    ASSERT_TRUE(flushed);
    const std::string s = a.scene->suffix;
    // The fallback of -1 differs from the expected 1, so a missing key cannot pass for full
    // health.
    EXPECT_FLOAT_EQ(flushed->GetFloat("Health" + s, -1), 1);
    EXPECT_FLOAT_EQ(flushed->GetFloat("MaxHealth" + s), 120);
    EXPECT_FLOAT_EQ(flushed->GetFloat("MaxEnergy" + s), 120);
    EXPECT_EQ(flushed->GetInt("HealthLevel" + s), 1);
    EXPECT_EQ(flushed->GetInt("EnergyLevel" + s), 1);
    EXPECT_EQ(flushed->GetInt("SpeedLevel" + s), 1);
    EXPECT_EQ(flushed->GetInt("PlayerDamage" + s), 50);
    EXPECT_TRUE(flushed->HasKey("DamageParticleMinIdex" + s));
    EXPECT_FLOAT_EQ(flushed->GetFloat("PlayerScale" + s), a.firstRunScale);
    EXPECT_FLOAT_EQ(rig_.player->transform().localScale().x, a.firstRunScale);
    EXPECT_EQ(TextOf("HealthNumberText"), "120");
    EXPECT_EQ(TextOf("EnergyNumberText"), "120");
    EXPECT_FLOAT_EQ(pc().maxSpeed, a.baseSpeed);
}

TEST_P(Vitals, StoredLevelAtTheCapShowsMaxAndHidesItsButtons) {
    const AnimalCase& a = GetParam();
    // Energy is saved one below its cap beside two stats at theirs, which checks both sides of the
    // limit in one build: a bear shows Lvl. 4 for energy and Lvl. Max for the others.
    SaveLevels(a.statCap, a.statCap - 1, a.speedCap);
    BuildWithLabels();
    EXPECT_EQ(TextOf("HealthLevelText"), "Lvl. Max");
    EXPECT_FALSE(IsActive("HealthPowerButton"));
    EXPECT_FALSE(IsActive("HealthAdButton"));
    EXPECT_EQ(TextOf("EnergyLevelText"), "Lvl. " + std::to_string(a.statCap - 1));
    EXPECT_TRUE(IsActive("EnergyPowerButton"));
    EXPECT_EQ(TextOf("SpeedLevelText"), "Lvl. Max");
    EXPECT_FALSE(IsActive("SpeedPowerButton"));
    EXPECT_NEAR(pc().maxSpeed, a.baseSpeed + a.speedStep * static_cast<float>(a.speedCap - 1), 1e-4f);
}

TEST_P(Vitals, SavedValuesLoadAndADeadPlayerComesBackWhole) {
    struct HealthCase {
        float stored, loaded;
    };
    // The values 0.04 and 0.05 sit on either side of the limit: below it the player counts as dead
    // and returns with full health, while 0.05 itself is kept.
    for (const HealthCase& h :
         {HealthCase{0, 1}, HealthCase{0.04f, 1}, HealthCase{0.05f, 0.05f}, HealthCase{0.5f, 0.5f}}) {
        SCOPED_TRACE(h.stored);
        SaveLevels(3, 2, 3, h.stored);
        BuildWithLabels();
        EXPECT_FLOAT_EQ(pc().healthAmount, h.loaded);
        EXPECT_FLOAT_EQ(pc().currentHealthAmount, h.loaded);
        EXPECT_FLOAT_EQ(pc().maxHealth, 185);
        // The number shown is rounded up: 0.5 of 185 is 92.5 and reads 93, and 0.05 gives 9.25 and
        // reads 10. A living player therefore never reads 0.
        EXPECT_EQ(TextOf("HealthNumberText"), std::to_string(static_cast<int>(std::ceil(h.loaded * 185))));
        EXPECT_EQ(TextOf("EnergyNumberText"), "140");
        // Level 1 adds nothing, so level 3 is worth two steps: 5.3 + 2 × 0.25 = 5.8 for the lion.
        EXPECT_NEAR(pc().maxSpeed, GetParam().baseSpeed + 2 * GetParam().speedStep, 1e-4f);
        EXPECT_EQ(pc().playerDamage, 70);
        EXPECT_EQ(pc().damageParticleMinIdex, 8);
        // SaveLevels stores no maximum index, so 11 has to follow from the stored minimum of 8.
        EXPECT_EQ(pc().damageParticleMaxIndex, 11);
        EXPECT_FLOAT_EQ(rig_.player->transform().localScale().y, 1.2f);
        EndGame();
    }
}

INSTANTIATE_TEST_SUITE_P(Animals, Vitals, ::testing::ValuesIn(kAnimals), testkit::AnimalName());

TEST_F(PlayerMovementTest, CrocodileBehindThePortalStartsWithFullHealth) {
    StartGame();
    store().SetFloat("HealthCroc", 0.3f);
    store().SetFloat("MaxHealthCroc", 160);
    store().SetInt("SpeedLevelCroc", 2);
    // Outside its main scene the stored 0.3 is ignored and health starts at 1, yet maximum health
    // and speed level still come from the save.
    Build(Plane, kCroc, Vec3(0), 0, {}, /*itsMainScene=*/false);
    EXPECT_FLOAT_EQ(pc().healthAmount, 1);
    EXPECT_FLOAT_EQ(pc().maxHealth, 160);
    // Level 2 adds one step to the crocodile's base speed: 6.1 + 0.25.
    EXPECT_NEAR(pc().maxSpeed, 6.35f, 1e-4f);
}

// ---- The animal scenes ----

class AnimalScenes : public GameTest, public ::testing::WithParamInterface<AnimalScene> {
protected:
    PlayerControllerCore& Player() { return *Get("PlayerAndCamera/Player").GetComponent<PlayerControllerCore>(); }
};

TEST_P(AnimalScenes, ThePlayerRunsUpTheRampOffTheShelfAndLandsWithTheCameraFollowing) {
    StartGame(scenes::GameScenes());
    ASSERT_TRUE(game().LoadFirstScene(GetParam().index));
    Step(1);
    EXPECT_FALSE(IsActive("JoystickPanel"));  // until the start control is pressed
    ClickButton("StartButton");
    ASSERT_TRUE(IsActive("JoystickPanel"));

    // The camera director is found by the game manager and looks along +z: screen up runs up the ramp.
    Press(Vec2(540, 500));
    Step(1);
    DragTo(Vec2(540, 600));
    // Both flags stay set once true, and a fall counts only after the climb. Leaving the ground
    // before reaching the shelf therefore cannot end the wait early.
    bool climbed = false, fell = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            const Vec3 p = Get("PlayerAndCamera/Player").transform().position();
            climbed |= p.y > 6.9f && p.z > 20;
            fell |= climbed && Player().inAir;
            return fell && !Player().inAir;
        },
        60 * 20));
    // A low final height shows that the player landed on the ground below and not back on the
    // shelf.
    EXPECT_LT(Get("PlayerAndCamera/Player").transform().position().y, 1.3f);
    CamCam* director = Get("Main Camera").GetComponent<CamCam>();
    ASSERT_NE(director, nullptr);
    EXPECT_TRUE(director->animalIsRunning);
    // Measures how far the camera is from its ideal place, the player's position plus the offset.
    // It may trail by up to 5 during the run but must close to within 0.1 after 4 s of rest.
    auto lag = [&] {
        return plat::Distance(director->transform().position(),
                              Get("PlayerAndCamera/Player").transform().position() + director->offset);
    };
    EXPECT_LT(lag(), 5.0f);
    Release();
    StepSeconds(4);
    EXPECT_FALSE(director->animalIsRunning);
    EXPECT_LT(lag(), 0.1f);
}

TEST_P(AnimalScenes, ControlComesBackAfterTheBirthCutScene) {
    StartGame(scenes::GameScenes());
    ASSERT_TRUE(game().LoadFirstScene(GetParam().index));
    Step(1);
    ClickButton("StartButton");
    // The manager's object name differs by animal. Both crocodile scenes, main and sub, fall
    // through to the last name.
    auto* gm = Get(GetParam().index == scenes::kLionSceneIndex   ? "GameManager"
                   : GetParam().index == scenes::kBearSceneIndex ? "GameManagerBear"
                                                                 : "GameManagerCroc")
                   .GetComponent<GameManagerCore>();
    // These lines set by hand the state from which control must return: movement stopped,
    // automatic running on, a child growing and the joystick hidden. The single call after them
    // has to undo all of it.
    Player().StopMovement();
    Player().autoRun = true;
    gm->growingChild = true;
    Get("JoystickCanvas").SetActive(false);
    Player().StartMovementAfterBirth();
    EXPECT_FALSE(Player().stopMoving);
    EXPECT_FALSE(Player().autoRun);
    EXPECT_TRUE(Player().MoveForward);
    EXPECT_FALSE(gm->growingChild);
    EXPECT_TRUE(IsActive("JoystickPanel"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, AnimalScenes,
                         ::testing::Values(kCrocScene, kLionScene, kBearScene,
                                           AnimalScene{kCroc, scenes::kCrocSubSceneIndex, "CrocSub"}),
                         testkit::ParamName());

}  // namespace
}  // namespace testkit
