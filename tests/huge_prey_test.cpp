// Huge prey played in the animal scenes: the route with its meals at trees, the charge when the
// player's body comes near and its end, the strikes of each species, standing and turning at the
// player, the player's death, and what remains of the controller once the animal has died.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "dangers/danger_sensor.h"
#include "dangers/health_controller_enemy.h"
#include "dangers/huge_prey_controller.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "player/player_controller_core.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

using plat::Vec3;
using scenes::kBearSceneIndex;
using scenes::kCrocSceneIndex;
using scenes::kLionSceneIndex;

// One animal of the death tests. The number and species build the object paths in OpenWith: number
// 3 with "Elephant" gives the slot "HugePrey3" and the body "HugePrey3/Elephant". The name only
// labels the case.
struct PreyCase {
    const char* name;
    int scene;
    int number;
    const char* species;
};

void PrintTo(const PreyCase& c, std::ostream* os) { *os << c.name; }

class HugePreyScene : public AnimalSceneTest {
protected:
    // Opens the scene on a fresh save with one huge prey switched on.
    void OpenWith(int scene, int number, const char* species) {
        // The order matters: the scene runs one frame before the slot is switched on, and one more
        // frame afterwards lets the animal's components start before a test reads them. Both paths
        // must be set before Prey(), Body() or Agent() is called, since these look the body up
        // through body_.
        OpenFresh(scene);
        Step(1);
        slot_ = "HugePrey" + std::to_string(number);
        body_ = slot_ + "/" + species;
        Get(slot_).SetActive(true);
        Step(1);
    }
    HugePreyControllerCore& Prey() { return Get<HugePreyControllerCore>(body_); }
    plat::Transform& Body() { return Get(body_).transform(); }
    plat::GameObject& Player() { return Get("PlayerAndCamera/Player"); }
    PlayerControllerCore& Pc() { return Get<PlayerControllerCore>("PlayerAndCamera/Player"); }
    // Puts the player where its body trigger lies `d` ahead of the prey's body (negative: behind).
    void PlayerAt(float ahead, float side = 0) {
        // Offsets are measured along the animal's own axes at this moment, so the spot depends on
        // its current heading. The height is taken from the body to keep the player level with it,
        // and the three frames give the triggers and the controller time to react.
        const plat::Transform& b = Body();
        Vec3 at = b.position() + b.forward() * ahead + b.right() * side;
        at.y = b.position().y;
        Player().transform().SetPosition(at);
        Step(3);
    }
    void PlayerFarAway() {
        // The 30 units run along world +z whatever way the animal faces, so the player may end up
        // ahead of it, beside it or behind it. Only the distance counts here.
        Player().transform().SetPosition(Body().position() + Vec3(0, 0, 30));
        Step(3);
    }
    plat::NavMeshAgent& Agent() { return Get<plat::NavMeshAgent>(body_); }

    std::string slot_;
    std::string body_;
};

// ---- The route ----

TEST_F(HugePreyScene, OnAnAllTreeRouteItEatsFiveSecondsAtEachStopAndWalksOn) {
    OpenWith(kLionSceneIndex, 1, "Giraffe");
    HugePreyControllerCore& prey = Prey();
    // Tagging each stop as a tree makes every arrival a meal, so the test doesn't depend on which
    // stops the scene itself tags. The higher walk speed merely shortens the way between meals.
    for (plat::Transform* stop : prey.targets) stop->gameObject().SetTag("Tree");
    prey.walkSpeed = 6;
    for (int meal = 0; meal < 2; ++meal) {
        // The agent's enabled flag tells the phases apart: on while walking, off while eating. The
        // limits are frame counts, so 60 * 10 allows ten seconds at 60 frames a second.
        ASSERT_TRUE(StepUntil([&] { return Agent().enabled(); }, 60 * 10)) << "walks on " << meal;
        // The index has to be read while the animal still walks, because it has already moved on
        // by the time the agent is seen switched off. On a route of four stops, arriving at stop 3
        // must leave 0 here.
        const int index = prey.targetIndex;
        ASSERT_TRUE(StepUntil([&] { return !Agent().enabled(); }, 60 * 20)) << "reaches its stop " << meal;
        EXPECT_EQ(prey.targetIndex, (index + 1) % 4) << "it will walk on past the tree";
        int frames = 0;
        // Counts the frames of the meal. The cap of 600 ends the loop if the animal never walks
        // on, and the check below then fails with 10 seconds. A good meal takes 300 frames, give
        // or take three.
        while (!Agent().enabled() && frames < 60 * 10) {
            Step(1);
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0, 5.0, 0.05);
    }
}

TEST_F(HugePreyScene, TheChargeStartsWhenThePlayerComesNearAndItsEndKeepsTheRoutesIndex) {
    OpenWith(kLionSceneIndex, 2, "Rhino");
    HugePreyControllerCore& prey = Prey();
    StepSeconds(2);
    // Taken after two seconds of walking and compared after the charge, which shows that the
    // animal resumes toward the same stop instead of restarting its round or skipping ahead.
    const int index = prey.targetIndex;
    PlayerAt(5);
    // The attack and tracker routines exclude each other: the charge stops the route, and the end
    // of the charge starts it again. The agent's speed must change with each switch, or the animal
    // would run its route or walk its charge.
    EXPECT_TRUE(prey.attack.Running());
    EXPECT_FALSE(prey.tracker.Running());
    EXPECT_FLOAT_EQ(Agent().speed(), prey.runSpeed);
    PlayerFarAway();
    EXPECT_TRUE(prey.tracker.Running());
    EXPECT_FALSE(prey.attack.Running());
    EXPECT_EQ(prey.targetIndex, index);
    EXPECT_FLOAT_EQ(Agent().speed(), prey.walkSpeed);
}

TEST_F(HugePreyScene, AnEmptyRouteStandsStillWithOneWarning) {
    // OpenWith is not used here because it switches the slot on. The route has to be emptied while
    // the animal is still inactive, so that it starts with no targets.
    OpenFresh(kLionSceneIndex);
    Step(1);
    Get<HugePreyControllerCore>("HugePrey3/Elephant").targets.clear();
    Get("HugePrey3").SetActive(true);
    const Vec3 at = Get("HugePrey3/Elephant").transform().position();
    StepSeconds(2);
    // The distance must be exactly zero, without tolerance: an animal with no route may not drift
    // at all. The count below covers the same two seconds, so a warning repeated each frame would
    // fail it.
    EXPECT_EQ(plat::Distance(Get("HugePrey3/Elephant").transform().position(), at), 0);
    EXPECT_EQ(log().Count(plat::LogType::Warning), 1u);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "no route"));
}

// ---- Strikes ----

struct StrikeCase {
    const char* name;
    int scene;
    int number;
    const char* species;
    const char* event;
    bool sideways;
    float ahead;  // where the player stands
    float damage;
};

void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.name; }

class Strikes : public HugePreyScene, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(Strikes, EachStrikePushesThePlayerTwentyAwayAndTakesItsSpeciesDamage) {
    const StrikeCase& c = GetParam();
    OpenWith(c.scene, c.number, c.species);
    PlayerFarAway();
    // No frame runs between this placement and the event, so the animal can't turn, move or begin
    // a charge in between, and the distance at the strike is exactly the one of the case.
    Player().transform().SetPosition(Body().position() + Body().forward() * c.ahead);
    auto& body = *Player().GetComponent<plat::Rigidbody>();
    body.SetVelocity(Vec3(0));
    const float health = Pc().healthAmount;
    // The strike acts as an impulse of 20, so the speed gained is 20 divided by the player's mass;
    // a mass of 2 would give 10. The direction is read before the event, along the animal's right
    // for a sideways strike and along its forward otherwise.
    const Vec3 push = (c.sideways ? Body().right() : Body().forward()) * 20.0f / body.mass();
    FireClipEvent(body_, c.event);
    if (c.damage == 0) {
        EXPECT_NEAR(plat::Magnitude(body.velocity()), 0, 1e-4f);
        EXPECT_FLOAT_EQ(Pc().healthAmount, health);
        return;
    }
    EXPECT_NEAR(plat::Distance(body.velocity(), push), 0, 1e-3f);
    // Health is kept as a share of the maximum, so damage is divided by maxHealth before
    // comparing: 30 damage out of 100 would lower healthAmount by 0.3.
    EXPECT_NEAR(health - Pc().healthAmount, c.damage / Pc().maxHealth, 1e-5f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Strikes,
    ::testing::Values(StrikeCase{"LionGiraffe", kLionSceneIndex, 1, "Giraffe", "HitAttacker", true, 2, 30},
                      StrikeCase{"LionRhinoFarAway", kLionSceneIndex, 2, "Rhino", "RhinoHitsAttacker", false, 20, 40},
                      StrikeCase{"LionElephant", kLionSceneIndex, 3, "Elephant", "ElephantHitAttacker", false, 2, 60},
                      StrikeCase{"CrocGiraffe", kCrocSceneIndex, 1, "Giraffe", "HitAttacker", true, 2, 30},
                      StrikeCase{"BearInReach", kBearSceneIndex, 2, "Rhino", "HitPlayer", false, 2, 20},
                      StrikeCase{"BearOutOfReach", kBearSceneIndex, 2, "Rhino", "HitPlayer", false, 5, 0},
                      StrikeCase{"BearHasNoGiraffeStrike", kBearSceneIndex, 1, "Giraffe", "HitAttacker", true, 2, 0}),
    testkit::ParamName());
// clang-format on

// ---- Standing at the player ----

struct StandCase {
    const char* name;
    int scene;
    bool standsBehind;  // strikes a player within reach behind it
    float maxTurn;      // degrees in one second standing ahead (0: turns freely)
};

void PrintTo(const StandCase& c, std::ostream* os) { *os << c.name; }

class Standing : public HugePreyScene, public ::testing::WithParamInterface<StandCase> {};

TEST_P(Standing, ItStandsAtAPlayerWithinReachAheadTurningSlowlyAndRunsAtOneBehind) {
    const StandCase& c = GetParam();
    OpenWith(c.scene, 2, "Rhino");
    HugePreyControllerCore& prey = Prey();
    // Neither strikes pushing the player away nor the player's own fight with the hit box.
    Get<plat::Animator>(body_).SetEnabled(false);
    // The hit boxes are named differently from scene to scene, so Find is used and a name that
    // doesn't exist is passed over.
    for (const char* hitBox : {"/RhinoHealth", "/RhinoDangerSensor"})
        if (plat::GameObject* hit = Find(body_ + hitBox)) hit->SetActive(false);
    // This spot is about 2.9 away and 31 degrees to the right of the animal's heading. The angle
    // leaves it something to turn toward, which a player straight ahead would not.
    PlayerAt(2.5f, 1.5f);
    ASSERT_TRUE(prey.attacking);
    EXPECT_TRUE(Get<plat::Animator>(body_).GetBool("IsAttacking"));
    EXPECT_FLOAT_EQ(Agent().speed(), 0);
    const Vec3 before = Body().forward();
    StepSeconds(1);
    const float turned = plat::Angle(before, Body().forward());
    // With a limit of 1 the turn must lie between 0.5 and 1.05 degrees after one second, so
    // standing rigid fails as well as turning too fast. Without a limit it must exceed 5 of the 31
    // degrees.
    if (c.maxTurn > 0) {
        EXPECT_GT(turned, 0.5f);
        EXPECT_LE(turned, c.maxTurn + 0.05f);
    } else {
        EXPECT_GT(turned, 5);
    }
    // Behind it, within reach.
    Player().transform().SetPosition(Body().position() - Body().forward() * 2.5f);
    Step(2);
    // The player is now nearer than before, 2.5 instead of about 2.9, so an animal that lets go
    // does so because of the direction and not the distance. The charge itself goes on in either
    // case.
    EXPECT_EQ(prey.attacking, c.standsBehind);
    EXPECT_TRUE(prey.attack.Running());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Standing,
                         ::testing::Values(StandCase{"Lion", kLionSceneIndex, false, 1},
                                           StandCase{"Croc", kCrocSceneIndex, false, 1},
                                           StandCase{"Bear", kBearSceneIndex, true, 0}),
                         testkit::ParamName());
// clang-format on

TEST_F(HugePreyScene, ThePlayersDeathSendsTheChargingAnimalBackToItsRoute) {
    OpenWith(kLionSceneIndex, 1, "Giraffe");
    HugePreyControllerCore& prey = Prey();
    PlayerAt(3);
    ASSERT_TRUE(prey.attack.Running());
    // The loss is far above what the player can have, so it dies at once. A single frame must be
    // enough for the animal to drop the charge, clear its attacking flag and take up the route.
    Pc().PlayerLoseHealth(1000);
    Step(1);
    EXPECT_FALSE(prey.attack.Running());
    EXPECT_TRUE(prey.tracker.Running());
    EXPECT_FALSE(prey.attacking);
}

// ---- Death ----

class HugePreyDeaths : public HugePreyScene, public ::testing::WithParamInterface<PreyCase> {};

TEST_P(HugePreyDeaths, AtDeathTheControllerGoesOrStaysInertAndTheBodyLiesWhereItFell) {
    const PreyCase& c = GetParam();
    OpenWith(c.scene, c.number, c.species);
    PlayerAt(5);
    ASSERT_TRUE(Prey().attack.Running());
    // The child that takes the damage is named by scene, for example "ElephantHealth" in the
    // crocodile scene and "GiraffeDangerSensor" in the lion scene. The two checks below strike
    // whichever health component it carries.
    plat::GameObject& hit =
        *Get(body_).FindChild(std::string(c.species) + (c.scene == kCrocSceneIndex ? "Health" : "DangerSensor"));
    if (auto* enemy = hit.GetComponent<HealthControllerEnemyCore>()) enemy->ReduceHealth(&Player().transform(), 5000);
    if (auto* danger = hit.GetComponent<DangerSensorCore>())
        danger->DangerTakesDamage(&Player().transform(), 5000, false);
    Step(2);
    EXPECT_FALSE(Agent().enabled());
    // Fetched as a pointer because a missing controller is a valid result here: outside the
    // crocodile scene it must be gone two frames after the blow.
    auto* controller = Get(body_).GetComponent<HugePreyControllerCore>();
    if (c.scene == kCrocSceneIndex) {
        ASSERT_NE(controller, nullptr) << "kept on the crocodile scene's huge prey";
        EXPECT_FALSE(controller->attack.Running());
        // The player coming and going and the clip's strikes move nothing any more.
        const Vec3 at = Body().position();
        // Leaving and coming back repeats what starts a charge on a living animal. The strike
        // event is then fired by hand, as a clip still playing on the body might do.
        PlayerFarAway();
        PlayerAt(3);
        const float health = Pc().healthAmount;
        FireClipEvent(body_, "ElephantHitAttacker");
        StepSeconds(2);
        EXPECT_FALSE(controller->attack.Running());
        EXPECT_FALSE(controller->tracker.Running());
        EXPECT_FALSE(Agent().enabled());
        EXPECT_EQ(plat::Distance(Body().position(), at), 0);
        // Health may rise during these two seconds but not fall, hence the comparison with "at
        // least" instead of equality.
        EXPECT_GE(Pc().healthAmount, health);
    } else {
        EXPECT_EQ(controller, nullptr) << "removed";
    }
    // Ten more seconds would reveal a delayed removal or switching off of the body.
    StepSeconds(10);
    EXPECT_TRUE(Get(body_).activeInHierarchy()) << "the body stays";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HugePreyDeaths,
                         ::testing::Values(PreyCase{"Lion", kLionSceneIndex, 1, "Giraffe"},
                                           PreyCase{"Bear", kBearSceneIndex, 3, "Elephant"},
                                           PreyCase{"Croc", kCrocSceneIndex, 3, "Elephant"}),
                         testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace testkit
