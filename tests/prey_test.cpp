// The prey animal on its loop, and its corpse: the kill, the bites, the herd told, the sinking.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "family/herd_managers.h"
#include "family/prey_controller.h"
#include "family/prey_sensor.h"
#include "family/ragdoll_maker.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"
#include "scenes/herds.h"
#include "tests/harness.h"

using namespace testkit;
using plat::Vec3;
using scenes::HerdSpec;
using scenes::Waypoint;

namespace {

// This is used only as slack in time checks. A call falls due between frames and its effect is
// seen a frame or so later, so upper bounds allow two or three frames while lower bounds allow
// almost nothing.
constexpr double kFrame = 1.0 / 60.0;

// A static box on the ground layer.
plat::GameObject& MakeBox(plat::Scene& s, const std::string& name, const Vec3& centre, const Vec3& size) {
    auto& o = s.CreateObject(name);
    // The position is the box's centre, so the top lies at centre.y + size.y / 2. The flat ground
    // gives -0.5 + 0.5 = 0 and the plateau further down 3 + 3 = 6.
    o.transform().SetPosition(centre);
    o.AddComponent<plat::BoxCollider>().SetSize(size);
    return o;
}

// Flat ground whose top is at height 0.
plat::GameObject& MakeFlatGround(plat::Scene& s) { return MakeBox(s, "Ground", Vec3(0, -0.5f, 0), Vec3(400, 1, 400)); }

// Fields not set here keep the defaults of HerdSpec. Tests that need more animals, a spread, a
// height offset or a meat price change the returned plan before it is played.
HerdSpec OneZebra(std::vector<Waypoint> loop, const Vec3& at = Vec3(0.0f)) {
    HerdSpec plan;
    plan.animals = 1;
    plan.centre = at;
    plan.loop = std::move(loop);
    return plan;
}

// Takes a bite as an eater does: the bite runs on the eater's own component.
class TestEater : public plat::Component {
public:
    // What the bite does before its first wait is done when this returns, which is why tests read
    // the meat count and the material right after it. The rest runs in later frames and is lost if
    // the eater stops its routines.
    void Bite(PreySensor& corpse, bool warning) { StartRoutine(corpse.ShineEffect(warning)); }
};

// A test calls PlayHerd first, because the helpers reach the animals through herd, which is null
// until then. It then steps one frame before it gives orders, so that the animals have started.
class PreyTest : public GameTest {
protected:
    // Set while the scene is being built. A test that calls Play itself, as the bite charge test
    // does, has to set it too, or Prey() and the part helpers dereference null.
    HerdManager* herd = nullptr;

    // The extra builder runs before the herd is made, so the ground and any other herds are
    // already in the scene. MakeFlatGround fits here although it returns an object, since
    // std::function<void(...)> discards the result.
    void PlayHerd(const HerdSpec& plan, const std::function<void(plat::Scene&)>& extra = {}) {
        Play([&](plat::Scene& s) {
            if (extra) extra(s);
            herd = &scenes::MakeHerd(s, plan, nullptr);
        });
    }
    // The index counts living members and shifts when the herd drops a corpse. After a kill,
    // Prey() may be another animal, or at() may throw on an empty list, so tests that outlast the
    // drop keep a pointer taken before it.
    PreyController& Prey(int i = 0) { return *herd->members.at(i); }
    // Parts of the herd's first animal, or of the given one (the herd drops its dead from its list).
    plat::GameObject& Part(const std::string& path, PreyController* prey = nullptr) {
        // With no animal given, the path is looked up under the herd's current first member. A
        // path that finds nothing throws with its text, so a renamed bone fails by name and not as
        // a null dereference.
        plat::GameObject* o = (prey ? *prey : Prey()).gameObject().FindChild(path);
        if (!o) throw std::runtime_error("no part " + path);
        return *o;
    }
    PreySensor& Sensor(PreyController* p = nullptr) {
        return *Part("Armature/Pelvis/HitBox", p).GetComponent<PreySensor>();
    }
    RagdollMaker& Ragdoll(PreyController* p = nullptr) { return *Part("Armature", p).GetComponent<RagdollMaker>(); }
    plat::Rigidbody& Pelvis(PreyController* p = nullptr) {
        return *Part("Armature/Pelvis", p).GetComponent<plat::Rigidbody>();
    }
    Vec3 Position(int i = 0) { return Prey(i).transform().position(); }
    double Now() { return game().time().time; }
    // The default place is three units behind an animal at the origin whose waypoint lies along
    // +z. A kill from here therefore pushes the corpse forward, away from the eater.
    TestEater& AddEater(const Vec3& at = Vec3(0, 0, -3)) {
        auto& o = scene().CreateObject("Eater");
        o.transform().SetPosition(at);
        auto& eater = o.AddComponent<TestEater>();
        scene().Spawn(o);
        return eater;
    }
};

// ---- The loop ----

TEST_F(PreyTest, WalksTheLoopInListOrderWrapsAndGrazesEightToTenSecondsOnlyAtTheEatPoint) {
    // Only the name marks a grazing point: "eatPoint1" makes the animal stop, the two plain points
    // do not. With the grazing point in the middle, a graze at the wrong index shows up.
    PlayHerd(OneZebra({{"Point0", Vec3(0, 0, 12)}, {"eatPoint1", Vec3(12, 0, 12)}, {"Point2", Vec3(12, 0, 0)}}),
             MakeFlatGround);
    Step();
    PreyController& prey = Prey();
    // An untold animal grazes from its first frame, as the next test shows, so it must be sent
    // off. PreysWalk has to clear eating, or the loop below would count the starting graze as a
    // third one.
    prey.PreysWalk();

    std::vector<int> reached;
    std::vector<double> grazes;
    double grazeStart = -1;
    int index = prey.pointIndex;
    // Seven points are two rounds of three and one more, so point 1 is passed twice and both
    // grazes are over by the end. The limit of 400 s ends the loop if the animal gets stuck.
    while (reached.size() < 7 && Now() < 400) {
        Step();
        // pointIndex moves on in the frame a point is reached, so the old value names the point
        // just reached and the new one the next target.
        if (prey.pointIndex != index) {
            reached.push_back(index);
            // Walking reaches a point at 2 units. The extra 0.05 covers the movement of a frame,
            // which is 0.75 / 60 = 0.0125 at full walking speed.
            EXPECT_LE(plat::Distance(Position(), prey.targetPoints[index]->position()), 2.0f + 0.05f);
            // Grazing begins on the frame the grazing point is reached, and only there.
            EXPECT_EQ(prey.eating, index == 1) << "after point " << index;
            index = prey.pointIndex;
        }
        if (prey.eating && grazeStart < 0) grazeStart = Now();
        if (!prey.eating && grazeStart >= 0) {
            grazes.push_back(Now() - grazeStart);
            grazeStart = -1;
            EXPECT_TRUE(prey.walking);
        }
    }
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    ASSERT_EQ(grazes.size(), 2u);
    for (double g : grazes) {
        EXPECT_GE(g, 8.0 - 1e-6);
        EXPECT_LE(g, 10.0 + 2 * kFrame);
        // A whole number of seconds, give or take the frame on which the call is served.
        EXPECT_NEAR(g, std::round(g), 2 * kFrame);
    }
}

TEST_F(PreyTest, AnimalsStartedOnOneFrameGrazeAtIndependentPhases) {
    // Nobody orders this herd to walk, so all six keep the grazing state they start in and the
    // distant waypoint plays no part.
    HerdSpec plan = OneZebra({{"Point0", Vec3(0, 0, 20)}});
    plan.animals = 6;
    PlayHerd(plan, MakeFlatGround);
    Step();
    std::vector<float> phases;
    for (int i = 0; i < 6; ++i) {
        auto* animator = Prey(i).GetComponent<plat::Animator>();
        EXPECT_TRUE(animator->IsInState("Eating"));
        EXPECT_TRUE(Prey(i).eating);
        phases.push_back(animator->normalizedTime());
    }
    std::sort(phases.begin(), phases.end());
    EXPECT_NE(phases.front(), phases.back());
    // Each starts at a whole tenth of the clip; all have since run the same frame.
    for (float phase : phases) {
        // The frame that all have run adds the same amount to each phase, so the difference from
        // the smallest leaves only the starting offsets. Phases of 0.31 and 0.71, for example,
        // give 4 tenths.
        const float tenths = (phase - phases.front()) * 10;
        EXPECT_NEAR(tenths, std::round(tenths), 1e-3f) << phase;
        EXPECT_LE(phase - phases.front(), 1.0f + 1e-4f);
    }
}

struct SpeedCase {
    const char* name;
    bool run;
    float speed;
};

class PreySpeed : public PreyTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(PreySpeed, ApproachesItsTargetSpeed) {
    // The waypoint is far enough never to be reached: three seconds at 3 units a second cover
    // about 9 of the 80 units, so no turn or graze disturbs the speed.
    PlayHerd(OneZebra({{"Point0", Vec3(0, 0, 80)}}), MakeFlatGround);
    Step();
    if (GetParam().run)
        Prey().PreysRunAway();
    else
        Prey().PreysWalk();
    // Five frames are a twelfth of a second. By then the speed must still be below 0.675 walking
    // or 2.7 running, which a jump straight to the target speed would fail.
    Step(5);
    EXPECT_LT(Prey().currentSpeed, GetParam().speed * 0.9f) << "speed changes by lerp, not at once";
    StepSeconds(3);
    EXPECT_NEAR(Prey().currentSpeed, GetParam().speed, 1e-3f);
    EXPECT_TRUE(Prey().MoveForward);
}

INSTANTIATE_TEST_SUITE_P(Table, PreySpeed,
                         ::testing::Values(SpeedCase{"Walking", false, 0.75f}, SpeedCase{"Running", true, 3.0f}),
                         testkit::ParamName());

struct ReachCase {
    const char* name;
    bool run;
    float distance;  // of the waypoint straight ahead
    bool reached;
};

class PreyReach : public PreyTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(PreyReach, ReachesAWaypointWithinTwoUnitsWalkingAndThreeRunning) {
    const ReachCase& c = GetParam();
    // The second point is needed to see the first one reached. In a loop of one point the index
    // would wrap from 0 back to 0 and both outcomes would look alike.
    PlayHerd(OneZebra({{"Point0", Vec3(0, 0, c.distance)}, {"Point1", Vec3(0, 0, 60)}}), MakeFlatGround);
    Step();
    if (c.run)
        Prey().PreysRunAway();
    else
        Prey().PreysWalk();
    // Exactly one frame is run. The animal is still far below full speed, so the 0.05 on either
    // side of the limit decides the case; a runner at full speed would cover 3 / 60 = 0.05 in this
    // frame.
    Step();
    EXPECT_EQ(Prey().pointIndex, c.reached ? 1 : 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PreyReach,
                         ::testing::Values(ReachCase{"WalkingInside", false, 1.95f, true},
                                           ReachCase{"WalkingOutside", false, 2.05f, false},
                                           ReachCase{"RunningInside", true, 2.95f, true},
                                           ReachCase{"RunningOutside", true, 3.05f, false}),
                         testkit::ParamName());
// clang-format on

TEST_F(PreyTest, GrazingStopsAtOnceAndAStaleCallAfterRunningAwayDoesNothing) {
    PlayHerd(OneZebra({{"eatPoint0", Vec3(0, 0, 3)}, {"Point1", Vec3(0, 0, 40)}, {"Point2", Vec3(20, 0, 20)}}),
             MakeFlatGround);
    Step();
    PreyController& prey = Prey();
    prey.PreysWalk();
    ASSERT_TRUE(StepUntil([&] { return prey.eating; }));
    // Eating is set during the frame that reaches the point, so one more frame is run before the
    // speed is read.
    Step();
    EXPECT_EQ(prey.currentSpeed, 0.0f) << "grazing stops the animal without slowing down";
    EXPECT_FALSE(prey.MoveForward);
    ASSERT_TRUE(prey.IsInvoking("GoToNextEatingPoint"));

    prey.PreysRunAway();  // the herd is alarmed while the animal grazes
    // Eleven seconds outlast the longest graze of ten, so the call that was pending when the alarm
    // came has fallen due by now, whether it was cancelled or ran without effect.
    StepSeconds(11);
    EXPECT_FALSE(prey.IsInvoking("GoToNextEatingPoint"));
    EXPECT_FALSE(prey.eating);
    EXPECT_FALSE(prey.walking) << "the pending call must not send a running animal walking";
    EXPECT_NEAR(prey.currentSpeed, 3.0f, 1e-3f);
    EXPECT_TRUE(prey.GetComponent<plat::Animator>()->IsInState("Running"));
}

TEST_F(PreyTest, RunningPastAGrazingPointDoesNotGraze) {
    PlayHerd(OneZebra({{"eatPoint0", Vec3(0, 0, 5)}, {"Point1", Vec3(0, 0, 40)}}), MakeFlatGround);
    Step();
    Prey().PreysRunAway();
    // A graze would begin in the very frame the point is reached, so checking right after the
    // index changes is enough.
    ASSERT_TRUE(StepUntil([&] { return Prey().pointIndex == 1; }));
    EXPECT_FALSE(Prey().eating);
    EXPECT_FALSE(Prey().IsInvoking("GoToNextEatingPoint"));
}

TEST_F(PreyTest, WithoutWaypointsTheAnimalStandsWhereItIs) {
    // With an empty loop there is no target to index or steer by, and both gaits must cope with
    // that. Starting away from the origin exposes an animal that heads for a zero position
    // instead.
    PlayHerd(OneZebra({}, Vec3(3, 0, 4)), MakeFlatGround);
    Step();
    const Vec3 start = Position();
    Prey().PreysWalk();
    StepSeconds(1);
    Prey().PreysRunAway();
    StepSeconds(1);
    EXPECT_NEAR(plat::Distance(Position(), start), 0.0f, 1e-4f);
    EXPECT_EQ(Prey().currentSpeed, 0.0f);
    EXPECT_FALSE(Prey().MoveForward);
}

TEST_F(PreyTest, WalksOffALedgeFallsAndLandsAtTheGroundPlusItsInitialOffset) {
    // The start height is the plateau's top plus the offset, 6 + 0.3 = 6.3. After the fall the
    // same offset is expected over the lower ground, 0 + 0.3.
    HerdSpec plan = OneZebra({{"Point0", Vec3(0, 0, 40)}}, Vec3(0, 6.3f, 0));
    plan.yOffset = 0.3f;
    PlayHerd(plan, [](plat::Scene& s) {
        MakeFlatGround(s);
        MakeBox(s, "Plateau", Vec3(0, 3, -20), Vec3(40, 6, 50));  // top at 6, edge at z = 5
    });
    Step();
    PreyController& prey = Prey();
    EXPECT_NEAR(Position().y, 6.3f, 1e-3f);
    prey.PreysRunAway();
    ASSERT_TRUE(StepUntil([&] { return prey.inAir; }, 60 * 10));
    EXPECT_GT(Position().z, 5.0f);
    // Fitting to the ground is off during the fall and on again after landing, so the drop is a
    // fall and not a snap to the ground below.
    EXPECT_FALSE(prey.fittingEnabled);
    ASSERT_TRUE(StepUntil([&] { return !prey.inAir; }, 60 * 10));
    EXPECT_TRUE(prey.fittingEnabled);
    StepSeconds(2);
    EXPECT_NEAR(Position().y, 0.3f, 0.01f);
    EXPECT_NEAR(prey.YOffset, prey.initialYOffset, 1e-4f);
    EXPECT_NEAR(prey.currentSpeed, 3.0f, 1e-3f) << "the animal runs on after landing";
}

TEST_F(PreyTest, ADeadAnimalStopsButKeepsFittingToTheGround) {
    PlayHerd(OneZebra({{"Point0", Vec3(0, 0, 60)}}), MakeFlatGround);
    Step();
    Prey().PreysRunAway();
    StepSeconds(1);
    Prey().MakePreyDead();
    EXPECT_EQ(Prey().gameObject().tag(), "Untagged");
    EXPECT_FALSE(Part("HunterSensor").activeSelf());
    EXPECT_FALSE(Prey().GetComponent<plat::Collider>()->enabled());
    const Vec3 atDeath = Position();
    // The centre goes from -0.5 to -1.5, so the top goes from 0 to -1, the height expected ten
    // frames later. A runner that had not stopped would meanwhile move about 0.5 units, far over
    // the 0.005 allowed.
    Get("Ground").transform().SetPosition(Vec3(0, -1.5f, 0));  // the ground drops by one
    Step(10);
    // The slight tilt left from running still leans the ground ray a little.
    EXPECT_NEAR(Position().x, atDeath.x, 5e-3f);
    EXPECT_NEAR(Position().z, atDeath.z, 5e-3f);
    EXPECT_NEAR(Position().y, -1.0f, 1e-3f);
    EXPECT_EQ(Prey().currentSpeed, 0.0f);
    // The herd may still send it walking; it changes its flags but no longer moves.
    Prey().PreysWalk();
    const Vec3 before = Position();
    Step(30);
    EXPECT_TRUE(Prey().walking);
    EXPECT_NEAR(plat::Distance(Position(), before), 0.0f, 1e-4f);
}

// ---- The kill and the corpse ----

struct PushCase {
    const char* name;
    Vec3 attacker;  // relative to the animal
    Vec3 away;      // the push direction expected
};

class PreyPush : public PreyTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PreyPush, TheKillPushesTheBodyAwayFromTheAttackerInTheGroundPlane) {
    PlayHerd(OneZebra({{"Point0", Vec3(0, 0, 30)}}), MakeFlatGround);
    Step();
    // The kill is given nothing but a transform to push away from, so a bare object without
    // components will do.
    auto& attacker = scene().CreateObject("Attacker");
    attacker.transform().SetPosition(Position() + GetParam().attacker);
    Sensor().MakePreyDeadd(&attacker.transform());
    // Read without a step in between: the push must take effect within the kill call, before
    // gravity or drag can change the velocity.
    const Vec3 v = Pelvis().velocity();
    const RagdollMaker& ragdoll = Ragdoll();
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    // The push acts as an impulse, so the speed is power divided by mass. It must be full even
    // with the attacker 8 above and 1 behind: dropping the height only after normalizing would
    // leave 1 / sqrt(65), about an eighth.
    EXPECT_NEAR(plat::Magnitude(v), ragdoll.attackerPower / Pelvis().mass(), 1e-3f);
    EXPECT_NEAR(plat::Dot(plat::Normalize(v), GetParam().away), 1.0f, 1e-4f);
    EXPECT_FALSE(Pelvis().isKinematic());
    EXPECT_FLOAT_EQ(Pelvis().maxAngularVelocity(), ragdoll._maxAngulaVelocity);

    // The body flies off and the hit box rides on it, so that eaters find the corpse where it lies.
    const Vec3 start = Part("Armature/Pelvis").transform().position();
    StepSeconds(0.5);
    const Vec3 pelvis = Part("Armature/Pelvis").transform().position();
    const Vec3 moved = pelvis - start;
    EXPECT_GT(plat::Dot(Vec3(moved.x, 0, moved.z), GetParam().away), 1.0f);
    // The hit box keeps its distance of 0.2 from the pelvis while the body flies, which shows that
    // it is carried by the bone and not left with the root.
    EXPECT_NEAR(plat::Distance(Sensor().transform().position(), pelvis), 0.2f, 1e-3f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, PreyPush,
    ::testing::Values(PushCase{"AttackerAbove", Vec3(0, 8, -1), Vec3(0, 0, 1)},
                      PushCase{"AttackerBelow", Vec3(-1, -5, 0), Vec3(1, 0, 0)},
                      PushCase{"AttackerLevel", Vec3(1, 0.5f, 1), plat::Normalize(Vec3(-1, 0, -1))}),
    testkit::ParamName());
// clang-format on

TEST_F(PreyTest, CorpseTagsGoFromSensorToCorpseToUntaggedAndEachBiteHalvesTheHeight) {
    PlayHerd(OneZebra({{"Point0", Vec3(0, 0, 30)}}), MakeFlatGround);
    auto& eater = AddEater();
    Step();
    PreySensor& sensor = Sensor();
    EXPECT_EQ(sensor.gameObject().tag(), "PreySensor");
    EXPECT_EQ(Prey().gameObject().tag(), "Prey");
    sensor.MakePreyDeadd(&eater.transform());
    EXPECT_EQ(sensor.gameObject().tag(), "ZebraCorpse");
    EXPECT_EQ(Prey().gameObject().tag(), "Untagged");
    EXPECT_TRUE(Prey().preyIsDead);

    auto* renderer = Part("Model").GetComponent<plat::Renderer>();
    const float height = Prey().transform().localScale().y;
    // The meat goes 3, 2, 1, 0 and the tag is lost only at 0. Each bite halves the height, so
    // three leave 1/2 * 1/2 * 1/2 = 1/8, while the width stays at firstScale. Waiting out each
    // flash lets the normal material be checked before the next bite.
    for (int bite = 1; bite <= 3; ++bite) {
        eater.Bite(sensor, false);
        EXPECT_EQ(sensor.numberOfRemainMeat, 3 - bite);
        EXPECT_EQ(sensor.gameObject().tag(), bite < 3 ? "ZebraCorpse" : "Untagged");
        EXPECT_EQ(renderer->sharedMaterial(), sensor.shineMaterial);
        StepSeconds(0.2);
        EXPECT_EQ(renderer->sharedMaterial(), sensor.normalMaterial) << "the flash lasts 0.2 s";
    }
    EXPECT_NEAR(Prey().transform().localScale().y, height / 8, 1e-6f);
    EXPECT_FLOAT_EQ(Prey().transform().localScale().x, sensor.firstScale);
}

TEST_F(PreyTest, AnEaterThatStopsItsRoutinesDuringTheFlashLeavesTheFlashOn) {
    PlayHerd(OneZebra({{"Point0", Vec3(0, 0, 30)}}), MakeFlatGround);
    auto& eater = AddEater();
    Step();
    Sensor().MakePreyDeadd(&eater.transform());
    eater.Bite(Sensor(), true);
    // The shine material is already on, and putting the normal one back comes after the wait in
    // the same routine. Stopping the eater drops that second half, and nothing else restores the
    // material.
    eater.StopAllRoutines();
    StepSeconds(0.5);
    EXPECT_EQ(Part("Model").GetComponent<plat::Renderer>()->sharedMaterial(), Sensor().shineMaterial);
}

enum class SceneManager { Lion, Croc, Bear, None };

struct ChargeCase {
    const char* name;
    SceneManager manager;
    const Animal* animal;  // the prey's scene animal
    int power;
    bool warning;
    int powerAfter;
};

class PreyBiteCharge : public PreyTest, public ::testing::WithParamInterface<ChargeCase> {};

// The charge needs both a warning bite and a total of at least the price of 30: 100 becomes 70, 30
// becomes 0 and 29 stays 29. The meat is taken in every case, paid for or not.
TEST_P(PreyBiteCharge, AWarningBiteChargesTheMeatPowerOnlyWhenThePowerCoversIt) {
    const ChargeCase& c = GetParam();
    HerdSpec plan = OneZebra({{"Point0", Vec3(0, 0, 30)}});
    plan.meatPower = 30;
    GameManagerCore* manager = nullptr;
    // The scene is built here and not through PlayHerd, because the sensor's animal has to be set
    // after the herd is made but before the first frame.
    Play([&](plat::Scene& s) {
        auto& o = s.CreateObject("Manager");
        if (c.manager == SceneManager::Lion) manager = &o.AddComponent<GameManager>();
        if (c.manager == SceneManager::Croc) manager = &o.AddComponent<GameManagerCroc>();
        if (c.manager == SceneManager::Bear) manager = &o.AddComponent<GameManagerBear>();
        MakeFlatGround(s);
        herd = &scenes::MakeHerd(s, plan, nullptr);
        PreySensor& sensor = Sensor();
        sensor.animal = c.animal;
    });
    auto& eater = AddEater();
    Step();
    // Set after the first frame, so that nothing the manager does on starting can replace the
    // case's value.
    if (manager) manager->powerAmount = c.power;
    Sensor().MakePreyDeadd(&eater.transform());
    eater.Bite(Sensor(), c.warning);
    EXPECT_EQ(Sensor().numberOfRemainMeat, 2);
    // Without a manager the test is that the bite still runs and takes its meat with nobody to
    // charge.
    if (!manager) return;
    EXPECT_EQ(manager->powerAmount, c.powerAfter);
    if (c.powerAfter != c.power) {
        EXPECT_EQ(store().GetInt(manager->traits.powerKey), c.powerAfter) << "the charge is saved";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, PreyBiteCharge,
    ::testing::Values(ChargeCase{"LionCovered", SceneManager::Lion, &kLion, 100, true, 70},
                      ChargeCase{"LionExactlyCovered", SceneManager::Lion, &kLion, 30, true, 0},
                      ChargeCase{"LionShort", SceneManager::Lion, &kLion, 29, true, 29},
                      ChargeCase{"PlayersOwnBiteIsFree", SceneManager::Lion, &kLion, 100, false, 100},
                      ChargeCase{"Croc", SceneManager::Croc, &kCroc, 100, true, 70},
                      ChargeCase{"Bear", SceneManager::Bear, &kBear, 100, true, 70},
                      // An animal that does not match the scene: the manager the scene has pays.
                      ChargeCase{"BearPreyLeftAtLionDefault", SceneManager::Bear, &kLion, 100, true, 70},
                      ChargeCase{"CrocPreyWithNoFlag", SceneManager::Croc, nullptr, 100, true, 70},
                      ChargeCase{"NoManagerAtAll", SceneManager::None, &kLion, 0, true, 0}),
    testkit::ParamName());
// clang-format on

TEST_F(PreyTest, TheHerdDropsTheCorpseOnceAtTheEndOfTheSpinPlusHalfASecond) {
    HerdSpec plan = OneZebra({{"Point0", Vec3(0, 0, 30)}});
    plan.animals = 5;
    PlayHerd(plan, MakeFlatGround);
    auto& eater = AddEater();
    Step();
    // Kept from before the kill: once the corpse is dropped, index 0 is another zebra and Prey()
    // no longer finds the victim.
    PreyController* victim = &Prey();
    PreySensor& sensor = Sensor(victim);
    auto& hitBox = *sensor.gameObject().GetComponent<plat::Collider>();
    const double killed = Now();
    sensor.MakePreyDeadd(&eater.transform());
    hitBox.SetEnabled(false);  // as the player's body sensor does after its kill
    const float spin = Ragdoll(victim).stopTorqueTime;

    double dropped = -1;
    bool bitten = false;
    // The loop runs on well past the expected drop at spin + 0.5, so a second removal would show
    // in the final count of four.
    while (Now() - killed < spin + 3) {
        Step();
        if (!bitten && Now() - killed > 0.5) {
            eater.Bite(sensor, false);  // a bite while the corpse still spins tells no one
            bitten = true;
        }
        if (dropped < 0) {
            // The collider may come back in the frame of the drop but no earlier, since the list
            // is still at five until then.
            EXPECT_FALSE(hitBox.enabled() && herd->members.size() == 5) << "collider back before the drop";
            if (herd->members.size() == 4) {
                dropped = Now();
                EXPECT_TRUE(hitBox.enabled());
                EXPECT_EQ(Part("Armature/Pelvis", victim).layer(), RagdollMaker::kSettledCorpseLayer);
                EXPECT_EQ(std::count(herd->members.begin(), herd->members.end(), victim), 0);
                EXPECT_TRUE(herd->IsInvoking("CheckNumberOfZebras"));
            }
        }
    }
    ASSERT_GT(dropped, 0);
    EXPECT_GE(dropped - killed, spin + 0.5 - 1e-6);
    EXPECT_LE(dropped - killed, spin + 0.5 + 3 * kFrame);
    EXPECT_EQ(herd->members.size(), 4u);
    EXPECT_EQ(sensor.gameObject().tag(), "ZebraCorpse");
}

TEST_F(PreyTest, TheFirstTrueHerdFlagNamesTheHerdToldAndTheGenericHerdOnlyWhenNoneIs) {
    HerdManager* deers = nullptr;
    HerdManager* preys = nullptr;
    HerdSpec zebras = OneZebra({{"Point0", Vec3(0, 0, 30)}});
    zebras.animals = 2;
    zebras.spread = 5;
    PlayHerd(zebras, [&](plat::Scene& s) {
        MakeFlatGround(s);
        HerdSpec other = OneZebra({{"Point0", Vec3(40, 0, 30)}}, Vec3(40, 0, 0));
        other.type = scenes::HerdType::Deers;
        deers = &scenes::MakeHerd(s, other, nullptr);
        other.type = scenes::HerdType::Preys;
        other.centre = Vec3(-40, 0, 0);
        preys = &scenes::MakeHerd(s, other, nullptr);
    });
    PreyController* first = &Prey(0);
    PreyController* second = &Prey(1);
    // A zebra left at its default flag that also claims to be a deer still tells the zebras.
    Ragdoll(first).itsDeer = true;
    // The cast holds because this herd was made with the type Deers; the same goes for the Preys
    // herd below. The link is set so that a wrongly told deer herd would show a pending count.
    Ragdoll(first).deersManager = static_cast<DeersManager*>(deers);
    // One with every flag off tells the generic herd.
    Ragdoll(second).itsZebra = false;
    Ragdoll(second).preysManager = static_cast<PreysManager*>(preys);
    auto& eater = AddEater();
    Step();
    Sensor(first).MakePreyDeadd(&eater.transform());
    Sensor(second).MakePreyDeadd(&eater.transform());
    // The herds are told half a second after the spin, so 0.6 s leaves a margin of a few frames.
    StepSeconds(Ragdoll(first).stopTorqueTime + 0.6);
    EXPECT_TRUE(herd->IsInvoking("CheckNumberOfZebras"));
    EXPECT_FALSE(deers->IsInvoking("CheckNumberOfDeers"));
    EXPECT_TRUE(preys->IsInvoking("CheckNumberOfPreys"));
    // The second zebra told only the generic herd, yet it leaves this list too: the first one's
    // message makes the herd remove all its dead, and both were killed in the same frame.
    EXPECT_TRUE(herd->members.empty()) << "the zebras' remover drops every dead member";
}

TEST_F(PreyTest, AnEatenCorpseFreezesSinksForAboutTwentyThreeSecondsAndSwitchesOff) {
    PlayHerd(OneZebra({{"Point0", Vec3(0, 0, 30)}}), MakeFlatGround);
    auto& eater = AddEater();
    Step();
    // The parts are taken now because this herd has one animal. Its corpse is dropped during the
    // three seconds below, after which Prey() would throw on the empty list.
    PreyController& prey = Prey();
    PreySensor& sensor = Sensor(&prey);
    plat::GameObject& pelvis = Part("Armature/Pelvis", &prey);
    plat::GameObject& root = prey.gameObject();
    sensor.MakePreyDeadd(&eater.transform());
    StepSeconds(3);  // the spin ends and the corpse settles
    for (int i = 0; i < 3; ++i) eater.Bite(sensor, false);
    const double eaten = Now();

    // The checks at 2.9 s and 3.1 s after the last bite enclose the moment when the corpse
    // freezes.
    StepSeconds(2.9);
    EXPECT_TRUE(prey.enabled());
    StepSeconds(0.2);
    EXPECT_FALSE(prey.enabled()) << "3 s after the last bite the fitting ends";
    EXPECT_FALSE(prey.GetComponent<plat::Animator>()->enabled());
    EXPECT_TRUE(pelvis.GetComponent<plat::Rigidbody>()->isKinematic());
    EXPECT_FALSE(pelvis.GetComponent<plat::Collider>()->enabled());
    EXPECT_TRUE(sensor.gameObject().GetComponent<plat::Collider>()->enabled());

    float lastY = root.transform().position().y;
    // Taken once the bones are kinematic, so any later change in this offset would mean that the
    // body and its root had come apart while sinking.
    const Vec3 pelvisOffset = pelvis.transform().position() - root.transform().position();
    double off = -1;
    while (Now() - eaten < 40) {
        Step();
        if (!root.activeSelf()) {
            off = Now();
            break;
        }
        const float y = root.transform().position().y;
        // Sinking has already begun at this point, so the root must be strictly lower after each
        // frame, with no pause on the way.
        EXPECT_LT(y, lastY);
        lastY = y;
    }
    ASSERT_GT(off, 0);
    // Three seconds of waiting and about 23 of sinking. Going down about 5 units in that time is
    // roughly 0.22 units a second on average.
    EXPECT_NEAR(off - eaten, 3 + 23, 1.0);
    // lastY is the last height seen while the root was still on, as the loop breaks before
    // recording the frame that switched it off.
    EXPECT_NEAR(lastY, -5.0f, 0.5f + 0.01f);
    // The frozen bones went down with the root.
    const Vec3 nowOffset = pelvis.transform().position() - root.transform().position();
    EXPECT_NEAR(plat::Distance(nowOffset, pelvisOffset), 0.0f, 1e-3f);
}

}  // namespace
