// The lion scene's ground-fitting enemy on the scene's real ground: the fetch from the den's hole
// with its gait, the pause and the meat in its mouth, the route walked once, the guide shown the
// meat only in the first-run tutorial, the dropped meat that the player picks up, the chase that
// runs on past the player, and the attack's still spine.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dangers/ground_enemy.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_profile.h"
#include "tests/big_animal_fixture.h"

namespace testkit {
namespace {

using plat::Vec3;

// The fixture keeps one enemy in the opened lion scene, and the helpers look it up again on each
// call. Enemy, Animator and SpineBender are all fetched under the name "Enemy", so the tests can
// compare the controller's state with what its animator was told.
class GroundEnemy : public AnimalAreaTest {
protected:
    void SetUp() override {
        OpenFresh(scenes::kLionSceneIndex);
        Step(1);
        // The player waits far from the walk.
        Player().transform().SetPosition(Enemy().transform().position() + Vec3(0, 0, -25));
        Step(1);
    }
    EnemyController& Enemy() { return Get<EnemyController>("Enemy"); }
    plat::Animator& Anim() { return Get<plat::Animator>("Enemy"); }
    float Magnitude() { return Anim().GetFloat("Magnitude"); }
    // The offset counts from where the enemy stands at the moment of the call, and the result is
    // put on the ground there. Create the points before the enemy walks, or they shift with it.
    plat::Transform& Point(const std::string& name, const Vec3& offset) {
        auto& o = scene().CreateObject(name);
        o.transform().SetPosition(Ground(Enemy().transform().position() + offset));
        return o.transform();
    }
    float DistanceTo(const plat::Transform& t) { return plat::Distance(Enemy().transform().position(), t.position()); }
    // Starts the fetch from a hole 12 ahead (toward the map's middle) along a two-point route.
    void Fetch() {
        // The direction runs flat from the enemy to the world origin, so the enemy must not stand
        // on the origin itself. From (0, 0, -30) it is (0, 0, 1): the hole lies at z -18, the
        // first point 8 to its side at (8, -18), and the last at z -26, on the line back to the
        // start.
        const Vec3 from = Enemy().transform().position();
        const Vec3 in = plat::Normalize(Vec3(-from.x, 0, -from.z));
        hole_ = &Point("MeatHole", in * 12.0f);
        route_ = {&Point("Way1", in * 12.0f + Vec3(in.z, 0, -in.x) * 8.0f), &Point("Way2", in * 4.0f)};
        Enemy().StartRoutine(Enemy().GoToDefinedTarget(hole_, route_));
    }
    plat::Transform* hole_ = nullptr;
    std::vector<plat::Transform*> route_;
};

TEST_F(GroundEnemy, TheFetchEasesItsGaitNearTheHolePausesTakesTheMeatAndWalksTheRouteOnceToItsEnd) {
    EnemyController& e = Enemy();
    Fetch();
    // No step has run yet: StartRoutine itself carries the routine to its first wait, so gait and
    // movement are already set here.
    EXPECT_FLOAT_EQ(Magnitude(), 0.5f);
    EXPECT_TRUE(e.MoveForward);
    Step(1);
    // The bound of 7.2 stops the wait just outside the easing radius of 7, so the next check still
    // sees the full gait. The limit counts steps, 60 to a second.
    ASSERT_TRUE(StepUntil([&] { return DistanceTo(*hole_) < 7.2f; }, 60 * 10));
    EXPECT_FLOAT_EQ(Magnitude(), 0.5f) << "full gait until within 7";
    Step(20);
    EXPECT_LT(Magnitude(), 0.5f) << "easing";
    EXPECT_GT(Magnitude(), 0);
    ASSERT_TRUE(StepUntil([&] { return !e.MoveForward; }, 60 * 10));
    EXPECT_LE(DistanceTo(*hole_), 2.05f);
    EXPECT_FLOAT_EQ(Magnitude(), 0);
    EXPECT_FLOAT_EQ(e.currentSpeed, 0);
    // The two timed waits follow each other: about one second from the stop until the meat is
    // held, then another half second before it walks. Nothing may step the scene between them, or
    // the second reading comes out short.
    EXPECT_NEAR(SecondsWhile([&] { return !e.hasMeat; }), 1, 0.05);
    ASSERT_TRUE(e.meatIns);
    EXPECT_EQ(e.meatIns->transform().parent(), &e.lionMouth->gameObject());
    EXPECT_TRUE(e.meatIns->CompareTag("Meat"));
    EXPECT_NEAR(SecondsWhile([&] { return !e.MoveForward; }), 0.5, 0.05);
    EXPECT_FLOAT_EQ(Magnitude(), 0.3f);
    // The index reaches 1 when the first point is passed, so the next stop can be only that of the
    // last point.
    ASSERT_TRUE(StepUntil([&] { return e.waypointIndex == 1; }, 60 * 20)) << "the first point passed";
    ASSERT_TRUE(StepUntil([&] { return !e.MoveForward; }, 60 * 20)) << "stops at the last point";
    EXPECT_LE(DistanceTo(*route_[1]), 2.05f);
    EXPECT_FLOAT_EQ(Magnitude(), 0);
    // Three seconds of standing rule out a return to the first point, which would show as movement
    // from here.
    const Vec3 at = e.transform().position();
    StepSeconds(3);
    EXPECT_LT(plat::Distance(e.transform().position(), at), 0.05f) << "walked once, not looped";
    EXPECT_TRUE(e.hasMeat);
}

struct GuideCase {
    const char* name;
    bool tutorial;
};

void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }

class Guide : public GroundEnemy, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(Guide, TheGuideIsShownTheCarriedMeatOnlyDuringTheTutorial) {
    std::vector<plat::Transform*> shown;
    // The callback and the tutorial flag are set before the fetch starts, so both are in place
    // when the meat appears.
    Enemy().meatOnGround = [&](plat::Transform* piece) { shown.push_back(piece); };
    Get<GameManagerWithProfile>("GameManager").tutorial = GetParam().tutorial;
    Fetch();
    // Walking with meat means that the pause after taking it is over, so an empty list here is a
    // real absence of the call and not one read too early.
    ASSERT_TRUE(StepUntil([&] { return Enemy().MoveForward && Enemy().hasMeat; }, 60 * 20));
    if (GetParam().tutorial) {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], &Enemy().meatIns->transform());
    } else {
        EXPECT_TRUE(shown.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Guide, ::testing::Values(GuideCase{"InTheTutorial", true}, GuideCase{"After", false}),
                         testkit::ParamName());

TEST_F(GroundEnemy, DroppedMeatFallsWhereTheEnemyStandsAndThePlayerPicksItUp) {
    EnemyController& e = Enemy();
    Fetch();
    ASSERT_TRUE(StepUntil([&] { return e.hasMeat; }, 60 * 20));
    // The raw pointer follows the piece past the drop, whatever happens to meatIns, and lets the
    // last check prove that the player holds this same object and not a copy.
    plat::GameObject* meat = e.meatIns.get();
    const float high = meat->transform().position().y;
    e.DropTheMeat();
    EXPECT_FALSE(e.hasMeat);
    EXPECT_EQ(meat->transform().parent(), nullptr);
    StepSeconds(1.5);
    const Vec3 lying = meat->transform().position();
    EXPECT_LT(lying.y, high - 0.3f) << "it fell";
    EXPECT_LT(lying.y - Ground(lying).y, 0.6f) << "onto the ground";
    // The player is set slightly below the lying piece, at about ground height, so that its second
    // sensor meets the meat.
    Player().transform().SetPosition(lying - Vec3(0, 0.3f, 0));
    auto& sensor = Get<PlayerSecondSensorCore>("PlayerSecondSensor");
    EXPECT_TRUE(StepUntil([&] { return sensor.hasMeat; }, 60 * 2));
    EXPECT_EQ(sensor.meatIns.get(), meat);
}

TEST_F(GroundEnemy, AChaseStopsSteeringWithinTwoOfThePlayerAndRunsOnAtItsLastSpeed) {
    EnemyController& e = Enemy();
    // Ten away leaves room for the enemy to turn and gain speed before it comes within two, where
    // steering ends.
    PlayerNear(e.transform().position(), 10);
    e.HitThePlayer();
    EXPECT_FLOAT_EQ(Get<plat::SpineBender>("Enemy").returnToPoseSpeed, 1);
    ASSERT_TRUE(
        StepUntil([&] { return plat::Distance(e.transform().position(), Player().transform().position()) <= 2; },
                  60 * 20));
    // Speed and heading are read at the step where the distance first falls to two. From then on
    // they must stay frozen, although the player is still close.
    const float speed = e.currentSpeed;
    const float heading = e.RotationOffset;
    const Vec3 reached = e.transform().position();
    EXPECT_GT(speed, 0.5f);
    // A chase tops out at half of maxSpeed; the small extra absorbs float rounding.
    EXPECT_LE(speed, e.maxSpeed * 0.5f + 1e-3f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(e.currentSpeed, speed);
    EXPECT_FLOAT_EQ(e.RotationOffset, heading);
    EXPECT_TRUE(e.MoveForward);
    // Over one second a straight run covers as many units as its speed: at speed 3 the distance
    // must lie between 2.8 and 3.2. A curved path would come out shorter.
    EXPECT_NEAR(plat::Distance(e.transform().position(), reached), speed, 0.2f) << "runs on at its last speed";
    e.LeavePlayer();
    EXPECT_FLOAT_EQ(Get<plat::SpineBender>("Enemy").returnToPoseSpeed, 0);
}

TEST_F(GroundEnemy, AnAttackStillsTheSpineForASecond) {
    EnemyController& e = Enemy();
    auto& spine = Get<plat::SpineBender>("Enemy");
    e.StartRoutine(e.Attack());
    // The spine is off before any step has run, since the attack's first part runs inside
    // StartRoutine. SecondsWhile then measures the whole second.
    EXPECT_FALSE(spine.enabled());
    EXPECT_NEAR(SecondsWhile([&] { return !spine.enabled(); }), 1, 0.05);
}

TEST_F(GroundEnemy, AnEmptyRouteLeavesItStandingWithOneWarning) {
    EnemyController& e = Enemy();
    const Vec3 at = e.transform().position();
    // The hole is valid and ten away, yet the enemy does not walk even to it: an empty route stops
    // the fetch before it begins.
    e.StartRoutine(e.GoToDefinedTarget(&Point("MeatHole", Vec3(0, 0, 10)), {}));
    StepSeconds(2);
    EXPECT_LT(plat::Distance(e.transform().position(), at), 0.05f);
    EXPECT_EQ(WarningsWith(log(), "empty route"), 1);
}

}  // namespace
}  // namespace testkit
