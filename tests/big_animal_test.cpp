// The big animals played in the lion and crocodile scenes: each kind's fight cycle and its phase
// lengths, the leave and what it keeps, the strict hit ranges, the elephant's tusks, grazing along
// the circuit, the camera's fight mode at a death, and scene data that leaves an animal standing.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "dangers/animal_projectile.h"
#include "dangers/big_animal.h"
#include "dangers/health_controller_enemy.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "tests/big_animal_fixture.h"

namespace testkit {
namespace {

using plat::Vec3;
using scenes::kCrocSceneIndex;
using scenes::kLionSceneIndex;

// Get<BigAnimalCore> reaches an animal through its base class, so the tests below can drive each
// kind by the same flags. The two distance helpers here take an animal in place of a point.
class BigAnimals : public AnimalAreaTest {
protected:
    BigAnimalCore& Animal(const std::string& path) { return Get<BigAnimalCore>(path); }
    // Declaring this name hides the base class's PlayerNear that takes a point, so the call must
    // be qualified; unqualified it would look up this overload alone and not compile. PlayerAlongX
    // has the same need.
    void PlayerNear(const BigAnimalCore& a, float d) { AnimalAreaTest::PlayerNear(a.transform().position(), d); }
    void PlayerAlongX(const BigAnimalCore& a, float d) { AnimalAreaTest::PlayerAlongX(a.transform().position(), d); }
    // Starts the fight the sensor would start, with the player `d` toward the middle.
    void Engage(BigAnimalCore& a, float d) {
        // Placed once and not held there: a test that needs the distance kept while the animal
        // moves has to place the player again itself.
        PlayerNear(a, d);
        // A failed ASSERT returns from this helper but not from the test that called it, so the
        // lines after Engage still run and may report further failures of their own.
        ASSERT_TRUE(StepUntil([&] { return a.playerIsNear; }, 10));
    }
};

// ---- Each kind's cycle ----

using Flag = bool BigAnimalCore::*;

// One step of a fight cycle, watched through a pointer to a bool member, so a single test body can
// follow a different flag for each phase.
struct Phase {
    const char* what;
    Flag flag;
    double seconds;  // < 0: only that it comes
};

struct CycleCase {
    const char* name;
    int scene;
    const char* area;
    const char* path;
    // Distance at which the player is held for the whole cycle, in world units toward the middle
    // of the map.
    float playerAt;
    std::vector<Phase> phases;  // in turn, from the fight's start
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; a failure then shows the case's name and not the struct's raw bytes.
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

class Cycles : public BigAnimals, public ::testing::WithParamInterface<CycleCase> {};

// Walks the listed phases in order: wait for the flag to rise, time how long it stays up, then
// expect the fight to be still on. A repeated first phase at the end of a list shows that the
// cycle closes.
TEST_P(Cycles, EachPhaseLastsOneOverItsRateAndHandsOnToTheNext) {
    const CycleCase& c = GetParam();
    OpenArea(c.scene, c.area);
    BigAnimalCore& a = Animal(c.path);
    Engage(a, c.playerAt);
    for (const Phase& p : c.phases) {
        PlayerNear(a, c.playerAt);
        ASSERT_TRUE(StepUntil([&] { return a.*p.flag; }, 60 * 20)) << p.what << " comes";
        // The condition has a side effect on purpose: it runs before each frame and puts the
        // player back at the set distance. Without it a running animal would move away from the
        // player and could end the fight by the leave distance, cutting the phase short.
        const double lasted = SecondsWhile([&] {
            PlayerNear(a, c.playerAt);
            return a.*p.flag;
        });
        // A rate of 0.6 per second fills 1 in 1 / 0.6 = 1.67 s, or 100 frames; the tolerance of
        // 0.05 s is three frames. Runs carry -1 because their length depends on the way to the
        // waypoint.
        if (p.seconds >= 0) {
            EXPECT_NEAR(lasted, p.seconds, 0.05) << p.what;
        }
        // Shows that the flag fell because the phase was over and not because the fight broke off,
        // which would lower it too.
        EXPECT_TRUE(a.playerIsNear) << p.what;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, Cycles,
    ::testing::Values(
        CycleCase{"Elephant", kLionSceneIndex, "DangerFighter", "DangerFighter/Elephant", 6,
                  {{"aim", &BigAnimalCore::castStarted, 1 / 0.6},
                   {"charge", &BigAnimalCore::isRunning, 1 / 0.6},
                   {"stun", &BigAnimalCore::isStunning, 2.5},
                   {"aim again", &BigAnimalCore::castStarted, 1 / 0.6}}},
        CycleCase{"Giraffe", kLionSceneIndex, "DangerFighter", "DangerFighter/Giraffe", 6,
                  {{"run to the waypoint", &BigAnimalCore::runStarted, -1},
                   {"attack", &BigAnimalCore::isAttacking, 2.5},
                   {"stun", &BigAnimalCore::isStunning, 2.5},
                   {"run again", &BigAnimalCore::runStarted, -1}}},
        // The leap and slam are the clip's: it starts at the aim's end and hands on to the stun.
        CycleCase{"Gorilla", kCrocSceneIndex, "MonkeyLandEnv", "MonkeyLandEnv/Gorilla", 5,
                  {{"aim", &BigAnimalCore::isCasting, 1 / 0.6},
                   {"stun", &BigAnimalCore::isStunning, 2.5},
                   {"aim again", &BigAnimalCore::isCasting, 1 / 0.6}}},
        CycleCase{"Hippo", kCrocSceneIndex, "MonkeyLandEnv", "MonkeyLandEnv/Hippo", 6,
                  {{"run to the waypoint", &BigAnimalCore::runStarted, -1},
                   {"aim", &BigAnimalCore::isCasting, 1 / 0.6},
                   {"run again", &BigAnimalCore::runStarted, -1}}},
        // The horn attack lasts until its clip's AttackIsDone (0.95 of 1.2 s).
        CycleCase{"Rhino", kLionSceneIndex, "DangerFighter", "DangerFighter/Rhino", 5,
                  {{"run to the waypoint", &BigAnimalCore::runStarted, -1},
                   {"aim", &BigAnimalCore::isCasting, 1 / 0.6},
                   {"horn attack", &BigAnimalCore::isAttacking, 0.95 * 1.2},
                   {"run again", &BigAnimalCore::runStarted, -1}}},
        CycleCase{"Monkey", kCrocSceneIndex, "MonkeyLandEnv", "MonkeyLandEnv/Monkey", 6,
                  {{"aim", &BigAnimalCore::isCasting, 1 / 0.6}, {"aim again", &BigAnimalCore::isCasting, 1 / 0.6}}}),
    testkit::ParamName());
// clang-format on

TEST_F(BigAnimals, TheElephantChargesAtSevenWithItsTusksOutAndHitsOncePerChargeThrowingThePlayerUp) {
    OpenArea(kLionSceneIndex, "DangerFighter");
    BigAnimalCore& e = Animal("DangerFighter/Elephant");
    Engage(e, 6);
    EXPECT_TRUE(Cam().playerIsInFight);
    EXPECT_TRUE(IsActive("DangerFighter/Elephant/Arrow"));
    EXPECT_FALSE(Get<plat::Collider>("DangerFighter/Elephant/ElephantSensor").enabled()) << "the sensor is spent";
    // The aim takes about 1.67 s, so the charge has to begin well inside this limit.
    ASSERT_TRUE(StepUntil([&] { return e.runStarted && e.isRunning; }, 60 * 3));
    EXPECT_FLOAT_EQ(e.agent->speed(), 7);
    EXPECT_TRUE(IsActive("DangerFighter/Elephant/DustParticle"));
    ASSERT_TRUE(IsActive("DangerFighter/Elephant/Damager"));
    // The player stands in the tusks' way, clear of the body, twice during one charge.
    const float before = Lost();
    // The Damager object is what deals the hit, and the player's PlayerSecondSensor is the body it
    // has to meet, so the placing below works with these two transforms.
    plat::Transform& tusks = Get("DangerFighter/Elephant/Damager").transform();
    plat::Transform& body = Get("PlayerAndCamera/Player/PlayerSecondSensor").transform();
    auto inTheWay = [&] {
        // The sensor sits off the player's root. Subtracting that offset puts the sensor itself,
        // not the root, 1.5 ahead of the tusks along the elephant's forward.
        const Vec3 offset = body.position() - Player().transform().position();
        Player().transform().SetPosition(tusks.position() + e.transform().forward() * 1.5f - offset);
        PhysicsSteps(2);
    };
    // A precondition: with this collider off no contact could occur, and the damage checks below
    // would say nothing about the tusks.
    ASSERT_TRUE(body.gameObject().GetComponent<plat::Collider>()->enabled());
    inTheWay();
    EXPECT_NEAR(Lost() - before, 20, 1e-3);
    EXPECT_GT(Player().GetComponent<plat::Rigidbody>()->velocity().y, 0.5f) << "thrown up";
    EXPECT_FALSE(IsActive("DangerFighter/Elephant/Damager"));
    // The same placing again within the charge. The Damager went inactive at the first hit, so the
    // total must stay at 20 and not reach 40.
    inTheWay();
    EXPECT_NEAR(Lost() - before, 20, 1e-3) << "one hit per charge";
}

// ---- The leave ----

TEST_F(BigAnimals, APlayerAtExactlyTheLeaveDistanceKeepsTheFightAndOneFartherEndsIt) {
    OpenArea(kLionSceneIndex, "DangerFighter");
    BigAnimalCore& e = Animal("DangerFighter/Elephant");
    Engage(e, 6);
    ASSERT_TRUE(e.castStarted);
    PlayerNear(e, 14);
    Step(5);  // settled on the ground
    // Moves the limit to the measured distance, not the player to the limit, so the two are equal
    // without rounding from placing on the ground. The fight must go on, so leaving needs a
    // distance strictly greater than maxDis.
    e.maxDis = plat::Distance(e.transform().position(), Player().transform().position());
    Step(1);
    EXPECT_TRUE(e.playerIsNear);
    // Measured afresh because the step in between may have shifted either of them; the limit is
    // then 0.01 below the real distance, just enough to leave.
    e.maxDis = plat::Distance(e.transform().position(), Player().transform().position()) - 0.01f;
    Step(1);
    EXPECT_FALSE(e.playerIsNear);
    EXPECT_FALSE(Cam().playerIsInFight);
    EXPECT_TRUE(Get<plat::Collider>("DangerFighter/Elephant/ElephantSensor").enabled());
    EXPECT_FALSE(IsActive("DangerFighter/Elephant/Arrow"));
    EXPECT_FALSE(e.agent->isStopped());
    EXPECT_FLOAT_EQ(e.agent->speed(), e.walkSpeed);
}

TEST_F(BigAnimals, AnAimBrokenOffByALeaveResumesFromItsProgressAtTheNextFight) {
    OpenArea(kLionSceneIndex, "DangerFighter");
    BigAnimalCore& e = Animal("DangerFighter/Elephant");
    Engage(e, 6);
    StepSeconds(1);
    // The aim fills at 0.6 per second, so after 1 s about 0.6 is kept, which clears the 0.5
    // checked next.
    const float kept = e.shootDelta;
    ASSERT_GT(kept, 0.5f);
    PlayerNear(e, 20);
    Step(1);
    ASSERT_FALSE(e.playerIsNear);
    EXPECT_FLOAT_EQ(e.shootDelta, kept);
    PhysicsSteps(2);  // out of the sensor's reach while it is on again
    EXPECT_FLOAT_EQ(e.shootDelta, kept);
    Engage(e, 6);
    // With about 0.6 kept, the rest takes (1 - 0.6) / 0.6 = 0.67 s; an aim begun anew would take
    // 1.67 s and fail.
    EXPECT_NEAR(SecondsWhile([&] { return e.castStarted; }), (1 - kept) / 0.6, 0.05);
}

TEST_F(BigAnimals, TheHippoMakesNoLeaveTestWhileAimingAndLeavesOnItsFirstRunFrameAfterTheThrow) {
    OpenArea(kCrocSceneIndex, "MonkeyLandEnv");
    HippoControllerCroc& h = Get<HippoControllerCroc>("MonkeyLandEnv/Hippo");
    Engage(h, 6);
    ASSERT_TRUE(StepUntil([&] { return h.isCasting; }, 60 * 20));
    // Far past the leave distance while the aim is still running, so a leave test made during the
    // aim would end the fight in the loop below.
    Player().transform().SetPosition(h.transform().position() + Vec3(30, 0, 0));
    // Read before the throw, which moves the index on modulo 3. The melons are named from 1: index
    // 2 throws Melon3 and wraps to 0.
    const int thrown = h.shootIndex;
    while (h.isCasting) {
        EXPECT_TRUE(h.playerIsNear);
        Step(1);
    }
    EXPECT_EQ(h.shootIndex, (thrown + 1) % 3) << "the melon is thrown";
    EXPECT_TRUE(IsActive("MonkeyLandEnv/Melons/Melon" + std::to_string(thrown + 1)));
    // The loop stops on the frame that clears isCasting, so this is the next frame, the first in
    // which the distance counts again.
    Step(1);
    EXPECT_FALSE(h.playerIsNear);
    EXPECT_TRUE(h.rb->isKinematic());
}

TEST_F(BigAnimals, TheGameStoppingEndsEveryFight) {
    OpenArea(kLionSceneIndex, "DangerFighter");
    BigAnimalCore& e = Animal("DangerFighter/Elephant");
    Engage(e, 6);
    // The player stays close, so the end of the fight on the next frame comes from this flag and
    // not from distance.
    Gm().gameIsRunning = false;
    Step(1);
    EXPECT_FALSE(e.playerIsNear);
}

// ---- Hit ranges ----

struct RangeCase {
    const char* name;
    int scene;
    const char* area;
    const char* path;
    // Name of the clip event fired by hand, so the strike comes at a chosen moment without playing
    // the animation.
    const char* event;
    float at;
    float lost;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class HitRanges : public BigAnimals, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(HitRanges, AStrikeHurtsOnlyAPlayerStrictlyWithinItsRange) {
    const RangeCase& c = GetParam();
    OpenArea(c.scene, c.area);
    BigAnimalCore& a = Animal(c.path);
    // The sensor's name is built from the object's own: DangerFighter/Giraffe gives
    // DangerFighter/Giraffe/GiraffeSensor. It is off so that placing the player close does not
    // start a fight.
    Get<plat::Collider>(std::string(c.path) + "/" + a.gameObject().name() + "Sensor").SetEnabled(false);
    // Stops the clip from firing events of its own, which could add a second strike to the
    // measured loss.
    Get<plat::Animator>(c.path).SetEnabled(false);
    // No frame is stepped between placing and striking, so the distance is still the case's value:
    // 4.99 from the giraffe costs 3 points and exactly 5 costs none. The hippo's bite has no range
    // and still costs 3 at 40.
    PlayerAlongX(a, c.at);
    const float before = Lost();
    FireClipEvent(c.path, c.event);
    EXPECT_NEAR(Lost() - before, c.lost, 1e-3);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Strikes, HitRanges,
    ::testing::Values(RangeCase{"GiraffeKickWithin", kLionSceneIndex, "DangerFighter", "DangerFighter/Giraffe", "HitPlayer", 4.99f, 3},
                      RangeCase{"GiraffeKickAtFive", kLionSceneIndex, "DangerFighter", "DangerFighter/Giraffe", "HitPlayer", 5, 0},
                      RangeCase{"GorillaSlamWithin", kCrocSceneIndex, "MonkeyLandEnv", "MonkeyLandEnv/Gorilla", "EnableImpact", 3.99f, 3},
                      RangeCase{"GorillaSlamAtFour", kCrocSceneIndex, "MonkeyLandEnv", "MonkeyLandEnv/Gorilla", "EnableImpact", 4, 0},
                      RangeCase{"HippoBiteAnywhere", kCrocSceneIndex, "MonkeyLandEnv", "MonkeyLandEnv/Hippo", "HitPlayer", 40, 3}),
    testkit::ParamName());
// clang-format on

TEST_F(BigAnimals, TheGorillasLeapGoesStraightAlongItsStartingForwardAndStopsAtThirty) {
    OpenArea(kCrocSceneIndex, "MonkeyLandEnv");
    auto& g = Get<GorillaControllerCroc>("MonkeyLandEnv/Gorilla");
    Get<plat::Animator>("MonkeyLandEnv/Gorilla").SetEnabled(false);
    // Fast enough for the leap of 30 to finish within the 2 s stepped below.
    g.jumpSpeed = 60;
    Engage(g, 5);
    // Start and forward are taken before the leap begins, since the target is expected 30 along
    // this first direction whatever the gorilla does afterwards.
    const Vec3 from = g.transform().position();
    const Vec3 ahead = g.transform().forward();
    FireClipEvent("MonkeyLandEnv/Gorilla", "JumpStarted");
    Step(1);
    EXPECT_NEAR(plat::Distance(g.jumpTarget, from + ahead * 30.0f), 0, 0.2f);
    // The leap carries the gorilla away from the player; the raised limit keeps that distance from
    // ending the fight in mid-air.
    g.maxDis = 1000;
    StepSeconds(2);
    EXPECT_LE(plat::Distance(g.transform().position(), from), 30.3f);
    EXPECT_NEAR(plat::Distance(g.transform().position(), g.jumpTarget), 0, 1e-3);
    // The slam's event is also what ends the leap: isJumping drops here, not on reaching the
    // target.
    FireClipEvent("MonkeyLandEnv/Gorilla", "EnableImpact");
    EXPECT_FALSE(g.isJumping);
    EXPECT_TRUE(IsActive("MonkeyLandEnv/Gorilla/ImpactParticle"));
}

// ---- Grazing ----

TEST_F(BigAnimals, AGrazingAnimalEatsTenSecondsAtEachWaypointAndWalksItsCircuitInTurn) {
    OpenArea(kLionSceneIndex, "DangerFighter");
    BigAnimalCore& e = Animal("DangerFighter/Elephant");
    // With the sensor off the player cannot start a fight and interrupt the grazing.
    Get<plat::Collider>("DangerFighter/Elephant/ElephantSensor").SetEnabled(false);
    e.agent->SetSpeed(6);
    for (int meal = 0; meal < 2; ++meal) {
        // Read while walking. The index has already moved on by the time eating starts, so on the
        // three-point circuit arriving at point 2 shows 0.
        const int index = e.pointIndex;
        ASSERT_TRUE(StepUntil([&] { return e.isEating; }, 60 * 20)) << meal;
        EXPECT_EQ(e.pointIndex, (index + 1) % 3) << meal;
        EXPECT_TRUE(e.agent->isStopped());
        EXPECT_TRUE(Get<plat::Animator>("DangerFighter/Elephant").GetBool("isEating"));
        // Timing the meal also steps to its end, so the next round of the loop begins with the
        // animal walking again.
        EXPECT_NEAR(SecondsWhile([&] { return e.isEating; }), 10, 0.05) << meal;
    }
}

TEST_F(BigAnimals, AOnePointCircuitKeepsItsIndexAtZero) {
    OpenArea(kLionSceneIndex, "DangerFighter");
    BigAnimalCore& e = Animal("DangerFighter/Elephant");
    Get<plat::Collider>("DangerFighter/Elephant/ElephantSensor").SetEnabled(false);
    e.points.resize(1);
    // The index may have moved on during the opening frames, and any value but 0 would lie outside
    // the shortened list.
    e.pointIndex = 0;
    e.agent->SetSpeed(6);
    for (int meal = 0; meal < 2; ++meal) {
        ASSERT_TRUE(StepUntil([&] { return e.isEating; }, 60 * 20)) << meal;
        EXPECT_EQ(e.pointIndex, 0);
        // Waits out the 10 s meal with a second to spare; otherwise the next round would find the
        // same meal still on and count it twice.
        ASSERT_TRUE(StepUntil([&] { return !e.isEating; }, 60 * 11)) << meal;
    }
}

// ---- Deaths ----

struct DeathCase {
    const char* name;
    int scene;
    const char* area;
    const char* path;
    bool clearsFightMode;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class Deaths : public BigAnimals, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(Deaths, ADeathEndsTheCycleForGoodAndClearsTheCamerasFightModeExceptTheMonkeys) {
    const DeathCase& c = GetParam();
    OpenArea(c.scene, c.area);
    BigAnimalCore& a = Animal(c.path);
    Engage(a, 5);
    // Set by hand so every kind starts from the same state: a false afterwards must come from the
    // death, and the monkey's true shows that its death leaves the flag alone.
    Cam().playerIsInFight = true;
    a.healthControllerEnemy->ReduceHealth(&Player().transform(), 10000);
    Step(1);
    EXPECT_TRUE(a.triggerDead);
    EXPECT_EQ(Cam().playerIsInFight, !c.clearsFightMode);
    // An aim still running would raise this by about 0.6 over the second stepped next, so an
    // unchanged value shows the cycle has stopped.
    const float shoot = a.shootDelta;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(a.shootDelta, shoot) << "no more aiming";
    // The body is optional; a kind without one has nothing to make kinematic.
    if (a.rb) {
        EXPECT_TRUE(a.rb->isKinematic());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, Deaths,
                         ::testing::Values(DeathCase{"Elephant", kLionSceneIndex, "DangerFighter", "DangerFighter/Elephant", true},
                                           DeathCase{"Rhino", kLionSceneIndex, "DangerFighter", "DangerFighter/Rhino", true},
                                           DeathCase{"Gorilla", kCrocSceneIndex, "MonkeyLandEnv", "MonkeyLandEnv/Gorilla", true},
                                           DeathCase{"Monkey", kCrocSceneIndex, "MonkeyLandEnv", "MonkeyLandEnv/Monkey", false}),
                         testkit::ParamName());
// clang-format on

// ---- Scene data that cannot be used ----

TEST_F(BigAnimals, AGrazerWithoutWaypointsAndAHippoWithMismatchedMelonsStandStillWithOneWarningEach) {
    // Opened without switching the area on, so the data can be spoiled before the animals first
    // run with it.
    OpenFresh(kCrocSceneIndex);
    Step(1);
    Get<BigAnimalCore>("SafariEnv/Elephant").points.clear();
    auto& hippo = Get<HippoControllerCroc>("MonkeyLandEnv/Hippo");
    // One melon body fewer no longer matches the rest of the hippo's melon data, which has to
    // count as having no melons.
    hippo.melonRbs.pop_back();
    Get<MonkeyControllerCroc>("MonkeyLandEnv/Monkey").coconutManager = nullptr;
    const Vec3 elephantAt = Get("SafariEnv/Elephant").transform().position();
    Get("SafariEnv").SetActive(true);
    Get("MonkeyLandEnv").SetActive(true);
    StepSeconds(1);
    // A full second of frames has passed, so a count of 1 also shows that the warning is not
    // repeated every frame.
    EXPECT_EQ(WarningsWith(log(), "no waypoints"), 1);
    EXPECT_EQ(WarningsWith(log(), "no melons"), 1);
    EXPECT_EQ(WarningsWith(log(), "no coconut manager"), 1);
    // Forces the fight on directly, to show that the hippo stays put even when it would otherwise
    // start its run.
    hippo.playerIsNear = true;
    StepSeconds(2);
    EXPECT_FALSE(hippo.runStarted) << "the hippo stands";
    EXPECT_LT(plat::Distance(Get("SafariEnv/Elephant").transform().position(), elephantAt), 0.05f);
    FireClipEvent("MonkeyLandEnv/Monkey", "Shoot");  // nothing to throw with
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(IsActive("MonkeyLandEnv/CoconutManager/Coconut" + std::to_string(i)));
}

TEST_F(BigAnimals, AMissingPlayerLeavesAnAnimalStandingAndAMissingHealthOnlyItsDeathWithOneWarningEach) {
    OpenFresh(kLionSceneIndex);
    Step(1);
    BigAnimalCore& giraffe = Animal("DangerFighter/Giraffe");
    // The references are cleared while the area is still off, one on each animal, so each warning
    // can be traced to a single cause.
    giraffe.playerT = nullptr;
    BigAnimalCore& rhino = Animal("DangerFighter/Rhino");
    rhino.healthControllerEnemy = nullptr;
    const Vec3 at = giraffe.transform().position();
    Get("DangerFighter").SetActive(true);
    StepSeconds(1);
    EXPECT_EQ(WarningsWith(log(), "no player; it stands still"), 1);
    EXPECT_EQ(WarningsWith(log(), "no health set"), 1);
    giraffe.playerIsNear = true;
    StepSeconds(2);
    EXPECT_LT(plat::Distance(giraffe.transform().position(), at), 0.05f);
    EXPECT_FALSE(giraffe.runStarted);
    // Unlike the giraffe, the rhino must still fight: lacking health costs it its death, not its
    // cycle. Either a run or an aim counts as proof, whichever comes first.
    Engage(rhino, 5);
    EXPECT_TRUE(StepUntil([&] { return rhino.runStarted || rhino.isCasting; }, 60));
}

}  // namespace
}  // namespace testkit
