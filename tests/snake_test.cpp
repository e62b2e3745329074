// The snakes of the crocodile's snake island, played in its scene: the aim of each kind and its
// bite's reach, the band where a snake keeps what it does, the nest's zone waking and releasing its
// snakes, the player's death and the game running again, the king's death opening the portal, and
// the two mends: a home taken at once, and dead snakes that stop.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "dangers/health_controller_enemy.h"
#include "dangers/snake.h"
#include "platform/animator.h"
#include "platform/navigation.h"
#include "tests/big_animal_fixture.h"

namespace testkit {
namespace {

using plat::Vec3;

// The names given to the helpers are paths below SnakeIslandEnv, so "Snake2/Snake2Sensor" style
// children work as well as the snakes themselves. Tests that need the island before its first
// frame open the scene afresh instead of using what SetUp opened.
class Snakes : public AnimalAreaTest {
protected:
    void SetUp() override { OpenArea(scenes::kCrocSceneIndex, "SnakeIslandEnv"); }
    SnakeCore& Snake(const std::string& name) { return Get<SnakeCore>("SnakeIslandEnv/" + name); }
    SnakesManager& Nest() { return Get<SnakesManager>("SnakeIslandEnv/SnakesManager"); }
    plat::Animator& AnimatorOf(const std::string& name) { return Get<plat::Animator>("SnakeIslandEnv/" + name); }
    // Within a bite's reach, yet clear of the snake's body, which would draw the player's blows.
    static constexpr float kWithinReach = 2.85f;
    // Puts the player in the nest's zone, out of its snakes' reach (and they out of its blows).
    void PlayerInTheNest() {
        // The angle is 60 degrees in radians, so the offset is about (2.25, 0, 3.90), which is 4.5
        // from the nest's centre.
        const Vec3 between = Vec3(std::cos(1.0471976f), 0, std::sin(1.0471976f)) * 4.5f;
        Player().transform().SetPosition(Ground(Nest().transform().position() + between));
    }
    // Wakes one snake with the player `d` from it, toward the middle of the map.
    void Wake(SnakeCore& s, float d) {
        PlayerNear(s.transform().position(), d);
        // A failed ASSERT here leaves only this helper; the calling test runs on, so its own
        // checks must still make sense with a snake that never woke.
        ASSERT_TRUE(StepUntil([&] { return s.playerIsNear; }, 10));
    }
};

// ---- Aim and bite ----

struct AimCase {
    // The seconds are the full length of the aim. The trigger names are compared as written,
    // capital letter included: nest snakes use "Attack", the other two "bite".
    const char* name;
    const char* snake;
    double seconds;
    const char* biteTrigger;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in place of the
// struct's raw bytes, so it must stay beside the type.
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class Aims : public Snakes, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aims, EachKindAimsOneOverItsRateThenBitesWithItsOwnTrigger) {
    const AimCase& c = GetParam();
    SnakeCore& s = Snake(c.snake);
    AnimatorOf(c.snake).SetEnabled(false);  // the bite stays pending for the test to see
    Wake(s, kWithinReach);
    // The aim has to be seen starting before it is timed below; otherwise the measured span could
    // be empty.
    ASSERT_TRUE(StepUntil([&] { return s.castStarted; }, 5));
    EXPECT_TRUE(s.agent->isStopped());
    EXPECT_TRUE(Get("SnakeIslandEnv/" + std::string(c.snake) + "/CastEffects/CastParticle").activeSelf());
    // For the nest snake this is 1 / 0.6, about 1.67 seconds. The timing begins after the step
    // that started the aim, and the tolerance of 0.05 takes up that small loss.
    EXPECT_NEAR(SecondsWhile([&] { return s.isCasting; }), c.seconds, 0.05);
    EXPECT_TRUE(s.isAttacking);
    EXPECT_TRUE(AnimatorOf(c.snake).GetTrigger(c.biteTrigger));
    StepSeconds(1);
    EXPECT_TRUE(s.isAttacking) << "the bite waits for its clip";
    // With the animator off no clip plays, so the event that ends the bite has to be fired by
    // hand. Until then isAttacking stays set, however long the wait.
    FireClipEvent("SnakeIslandEnv/" + std::string(c.snake), "AttackIsDone");
    EXPECT_FALSE(s.isAttacking);
    // The aim's clock must be back at zero here, or the next aim would start partly done and come
    // out short.
    EXPECT_FLOAT_EQ(s.castingTime, 0);
    Step(2);
    EXPECT_TRUE(s.isCasting) << "a player still within reach is aimed at again at once";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, Aims,
                         ::testing::Values(AimCase{"NestSnake", "NestSnake1", 1 / 0.6, "Attack"},
                                           AimCase{"SecondSnake", "Snake2", 2, "bite"},
                                           AimCase{"King", "SnakeKing", 2.5, "bite"}),
                         testkit::ParamName());
// clang-format on

TEST_F(Snakes, ABiteHurtsFiveOnlyWhileThePlayerIsCloserThanThreeAtItsHitEvent) {
    SnakeCore& s = Snake("Snake2");
    AnimatorOf("Snake2").SetEnabled(false);
    // With the sensor and the animator off, the blow measured here comes from the event fired by
    // hand and not from a snake that woke by itself.
    Get<plat::Collider>("SnakeIslandEnv/Snake2/Snake2Sensor").SetEnabled(false);
    const Vec3 at = s.transform().position();
    // The two distances sit on either side of a strict limit: 2.99 costs 5 health, exactly 3.0
    // costs nothing.
    for (const auto& [d, lost] : {std::pair{2.99f, 5.0f}, std::pair{3.0f, 0.0f}}) {
        PlayerAlongX(at, d);
        // The loss is a running total over both rounds, so each round compares against its own
        // starting value.
        const float before = Lost();
        FireClipEvent("SnakeIslandEnv/Snake2", "HitPlayer");
        EXPECT_NEAR(Lost() - before, lost, 1e-3) << d;
    }
}

TEST_F(Snakes, BetweenThreeAndThreeAndAFifthASnakeKeepsWhatItWasDoing) {
    SnakeCore& s = Snake("Snake2");
    Get<plat::Collider>("SnakeIslandEnv/Snake2/Snake2Sensor").SetEnabled(false);
    // The flag is set by hand because the sensor is off. Speed goes to zero on both the snake and
    // its agent, since a snake that moved would leave the 3.1 under test.
    s.playerIsNear = true;
    s.speed = 0;
    s.agent->SetSpeed(0);
    // First pass through the band, from rest: at 3.1 the snake is too far to aim and too near to
    // start a chase, so neither may begin.
    PlayerOnGroundAlongX(s.transform().position(), 3.1f);
    StepSeconds(0.5);
    EXPECT_FALSE(s.runStarted);
    EXPECT_FALSE(s.isCasting);
    // A distance of 5 is well past the band's outer edge of 3.2, so the chase starts. Going back
    // to 3.1 then gives the opposite answer to the first pass at the same distance, which shows
    // that the band keeps the earlier state.
    PlayerOnGroundAlongX(s.transform().position(), 5);
    Step(1);
    ASSERT_TRUE(s.runStarted);
    PlayerOnGroundAlongX(s.transform().position(), 3.1f);
    StepSeconds(0.5);
    EXPECT_TRUE(s.runStarted) << "still chasing";
    EXPECT_FALSE(s.isCasting);
}

// ---- The nest ----

TEST_F(Snakes, WalkingOutOfTheNestSendsEverySnakeHomeEvenMidBiteWithItsBiteReset) {
    SnakesManager& nest = Nest();
    // Disabled animators leave a set trigger unconsumed, which lets the test see whether the
    // release clears it.
    for (int i = 1; i <= 3; ++i) AnimatorOf("NestSnake" + std::to_string(i)).SetEnabled(false);
    PlayerInTheNest();
    ASSERT_TRUE(StepUntil([&] { return nest.managerIsWarned; }, 10));
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Snake("NestSnake" + std::to_string(i)).playerIsNear) << i;
    SnakeCore& s = Snake("NestSnake1");
    ASSERT_TRUE(StepUntil([&] { return s.isAttacking; }, 60 * 5));
    ASSERT_TRUE(AnimatorOf("NestSnake1").GetTrigger("Attack"));
    // Twenty units along z takes the player out of the zone while NestSnake1 is still in the
    // middle of its bite.
    Player().transform().SetPosition(Ground(nest.transform().position() + Vec3(0, 0, 20)));
    Step(3);
    EXPECT_FALSE(nest.managerIsWarned);
    for (int i = 1; i <= 3; ++i) {
        SnakeCore& each = Snake("NestSnake" + std::to_string(i));
        EXPECT_FALSE(each.playerIsNear) << i;
        // A snake that has hardly moved need not count as away, so standing within 2 of its home
        // is accepted too.
        EXPECT_TRUE(each.isAwayFromHome || plat::Distance(each.transform().position(), each.home) < 2) << i;
    }
    EXPECT_FALSE(s.isAttacking);
    EXPECT_FALSE(AnimatorOf("NestSnake1").GetTrigger("Attack")) << "the bite does not play late";
    EXPECT_TRUE(StepUntil([&] { return !s.isAwayFromHome; }, 60 * 20)) << "home again";
}

TEST_F(Snakes, ThePlayersDeathReleasesEverySnakeAndTheNestWakesAPlayerInsideOnceTheGameRunsAgain) {
    SnakesManager& nest = Nest();
    PlayerInTheNest();
    ASSERT_TRUE(StepUntil([&] { return nest.managerIsWarned; }, 10));
    // These two are woken by hand, so the release is also checked on snakes other than the three
    // of the nest.
    Snake("Snake2").playerIsNear = true;
    Snake("SnakeKing").playerIsNear = true;
    Gm().gameIsRunning = false;  // the player lies dead
    ASSERT_TRUE(StepUntil(
        [&] {
            // The wait ends only at a step where all five are released together; one snake still
            // awake keeps it going.
            for (const char* n : {"NestSnake1", "NestSnake2", "NestSnake3", "Snake2", "SnakeKing"})
                if (Snake(n).playerIsNear) return false;
            return true;
        },
        60 * 5));
    EXPECT_TRUE(nest.isChecking);
    EXPECT_FALSE(nest.thisCollider->enabled());
    // The zone must stay off for as long as the game is stopped, not just for the step after the
    // release.
    StepSeconds(1);
    EXPECT_FALSE(nest.thisCollider->enabled());
    Gm().gameIsRunning = true;
    Step(2);
    EXPECT_FALSE(nest.isChecking);
    EXPECT_TRUE(nest.thisCollider->enabled());
    // The player has not moved since the first waking, so this depends on the zone noticing
    // somebody already inside when its collider comes back on.
    EXPECT_TRUE(StepUntil([&] { return nest.managerIsWarned && Snake("NestSnake1").playerIsNear; }, 10))
        << "a player inside is woken again";
}

TEST_F(Snakes, AnEmptyNestWarnsOnce) {
    // The list has to be emptied before the island is switched on, which is too late in the scene
    // SetUp opened. The full second afterwards shows that the warning is not repeated with each
    // step.
    OpenFresh(scenes::kCrocSceneIndex);
    Step(1);
    Get<SnakesManager>("SnakeIslandEnv/SnakesManager").snakeControllers.clear();
    Get("SnakeIslandEnv").SetActive(true);
    StepSeconds(1);
    EXPECT_EQ(WarningsWith(log(), "no snakes in the nest"), 1);
}

// ---- The king ----

TEST_F(Snakes, TheKingsDeathPlaysDieHidesHisEffectAndShowsThePortal) {
    auto& king = Get<SnakeKingController>("SnakeIslandEnv/SnakeKing");
    ASSERT_NE(king.portal, nullptr);
    EXPECT_FALSE(king.portal->activeSelf()) << "hidden while he lives";
    king.healthControllerEnemy->ReduceHealth(&Player().transform(), 100000);
    Step(1);
    EXPECT_TRUE(king.triggerDeath);
    EXPECT_FALSE(Get("SnakeIslandEnv/SnakeKing/CastEffects").activeSelf());
    EXPECT_TRUE(king.portal->activeSelf());
    EXPECT_TRUE(IsActive("PortalEntrance"));
}

TEST_F(Snakes, AKingWithoutAPortalOnlyPlaysDieAndHidesHisEffect) {
    auto& king = Get<SnakeKingController>("SnakeIslandEnv/SnakeKing");
    // The pointer is kept aside before the king loses his, so that the test can still check that
    // the portal stayed hidden.
    plat::GameObject* portal = king.portal;
    king.portal = nullptr;
    // With the animator off, the "die" trigger stays set and can be read after the step.
    AnimatorOf("SnakeKing").SetEnabled(false);
    king.healthControllerEnemy->ReduceHealth(&Player().transform(), 100000);
    Step(1);
    EXPECT_TRUE(AnimatorOf("SnakeKing").GetTrigger("die"));
    EXPECT_FALSE(Get("SnakeIslandEnv/SnakeKing/CastEffects").activeSelf());
    EXPECT_FALSE(portal->activeSelf());
}

// ---- Mends ----

TEST_F(Snakes, ASnakeReleasedBeforeItsHomeIsRefinedGoesBackWhereItStoodNotToTheWorldsOrigin) {
    OpenFresh(scenes::kCrocSceneIndex);
    Step(1);
    Get("SnakeIslandEnv").SetActive(true);
    // Just one step after the island wakes, so the home compared below is the one taken on the
    // first frame and not a later refinement.
    Step(1);
    SnakeCore& s = Snake("Snake2");
    const Vec3 stood = s.transform().position();
    EXPECT_LT(plat::Distance(s.home, stood), 1e-3f) << "taken on its first frame";
    Wake(s, 4);
    // At speed 5 for 1.2 seconds the snake can cover about 6 units, enough to pass the 3 asked for
    // below.
    s.agent->SetSpeed(5);
    PlayerNear(stood, 14);  // it chases away from its place
    StepSeconds(1.2);
    ASSERT_GT(plat::Distance(s.transform().position(), stood), 3);
    s.PlayerIsAway();
    // The player goes 30 units off so that nothing wakes the snake again while it turns back.
    Player().transform().SetPosition(stood + Vec3(0, 0, 30));
    Step(2);
    ASSERT_TRUE(s.isAwayFromHome);
    EXPECT_LT(plat::Distance(s.agent->destination(), stood), 1);
    // A home left at zero would send the snake to the world's origin; being near its old place and
    // over 10 from the origin rules that out.
    EXPECT_GT(plat::Distance(s.agent->destination(), Vec3(0)), 10);
}

struct DeadCase {
    const char* name;
    const char* snake;
};

void PrintTo(const DeadCase& c, std::ostream* os) { *os << c.name; }

class DeadSnakes : public Snakes, public ::testing::WithParamInterface<DeadCase> {};

TEST_P(DeadSnakes, ADeadSnakeNoLongerAimsNorBitesThoughItsObjectStaysOn) {
    const DeadCase& c = GetParam();
    SnakeCore& s = Snake(c.snake);
    // Only this snake: the nest's zone and every sensor are off.
    Nest().thisCollider->SetEnabled(false);
    // Any other snake that woke could bite the player and change the loss measured below.
    for (const char* sensor : {"Snake2/Snake2Sensor", "SnakeKing/SnakeKingSensor", "NestSnake1/SnakeSensor",
                               "NestSnake2/SnakeSensor", "NestSnake3/SnakeSensor"})
        Get<plat::Collider>("SnakeIslandEnv/" + std::string(sensor)).SetEnabled(false);
    s.healthControllerEnemy->ReduceHealth(&Player().transform(), 100000);
    Step(1);
    ASSERT_TRUE(s.gameObject().activeSelf());
    // The dead snake gets what makes a living one aim: the flag set and the player at 2.85, inside
    // its reach.
    s.playerIsNear = true;
    PlayerNear(s.transform().position(), kWithinReach);
    const float before = Lost();
    // Three seconds outlast both aims, 1.67 and 2 seconds, so a snake that still aimed would have
    // reached its bite.
    StepSeconds(3);
    EXPECT_FALSE(s.castStarted);
    EXPECT_FALSE(s.isAttacking);
    EXPECT_FLOAT_EQ(Lost(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeadSnakes,
                         ::testing::Values(DeadCase{"NestSnake", "NestSnake1"}, DeadCase{"SecondSnake", "Snake2"}),
                         testkit::ParamName());

}  // namespace
}  // namespace testkit
