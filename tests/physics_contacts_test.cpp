// Contact events: the three passes, their order, switching colliders, delivery to the body's object.
#include <functional>

#include "engine/physics_probe.h"
#include "tests/physics_fixture.h"

using namespace physics_test;
using plat::GameObject;
using plat::Scene;
using plat::Vec3;

namespace {

// Colliders are placed with recorders on their objects, then moved or switched between physics
// steps, and the text of the events is compared whole, so a missing, extra or misplaced event
// fails. Events() also empties the journal, which is why each call shows only what came since the
// last one and why a bare call discards earlier events. Within a pair, the side whose collider was
// made first reports first, be it the trigger or not. The physics probe is used where silence
// alone would not prove that no pair is stored.
class PhysicsContactTest : public PhysicsTest {
protected:
    // Two static trigger zones side by side (A made first), overlapping between x = 0.5 and 1, and a
    // solid ball on a kinematic body.
    void TwoZonesAndMover(const Vec3& moverAt) {
        // A spans x = -1 to 1 and B 0.5 to 2.5. With its radius of 0.2 the ball is in A alone at x
        // = -0.5, in both at 0.75, in B alone at 2.0 and in neither at 5.
        Play([&](Scene& s) {
            Record(Box(Place(s, "A", Vec3(0, 0, 0)), Vec3(2), true).gameObject());
            Record(Box(Place(s, "B", Vec3(1.5f, 0, 0)), Vec3(2), true).gameObject());
            auto& m = Place(s, "M", moverAt);
            Ball(m, 0.2f, false);
            // The zones have no body, so the ball must bring one or no pair would form.
            Body(m, true);
            Record(m);
        });
    }
    void Move(const std::string& name, const Vec3& to) { Get(name).transform().SetPosition(to); }
};

TEST_F(PhysicsContactTest, EnterThenStayThenExitWithNoStayInTheStepOfTheEnter) {
    TwoZonesAndMover(Vec3(-0.5f, 0, 0));
    PhysicsSteps();
    EXPECT_EQ(Events(), "A.TriggerEnter(M) M.TriggerEnter(A)");
    PhysicsSteps();
    EXPECT_EQ(Events(), "A.TriggerStay(M) M.TriggerStay(A)");
    Move("M", Vec3(-5, 0, 0));
    PhysicsSteps();
    EXPECT_EQ(Events(), "A.TriggerExit(M) M.TriggerExit(A)");
    PhysicsSteps();
    // The exit comes once, and then the pair is gone.
    EXPECT_EQ(Events(), "");
}

TEST_F(PhysicsContactTest, TwoTriggersOverOneColliderEnterInTheOrderTheirCollidersWereMade) {
    TwoZonesAndMover(Vec3(0.75f, 0, 0));
    PhysicsSteps();
    // Both pairs begin in the same step, so the age of the colliders settles the order.
    EXPECT_EQ(Events(), "A.TriggerEnter(M) M.TriggerEnter(A) B.TriggerEnter(M) M.TriggerEnter(B)");
}

TEST_F(PhysicsContactTest, LeavingOneOfTwoTriggersGivesTheStayOfTheOtherBeforeTheExit) {
    TwoZonesAndMover(Vec3(0.75f, 0, 0));
    PhysicsSteps();
    Events();
    Move("M", Vec3(-0.5f, 0, 0));
    PhysicsSteps();
    // The ball now reaches x = -0.3 and B starts at 0.5, so that pair ends while A's goes on.
    EXPECT_EQ(Events(), "A.TriggerStay(M) M.TriggerStay(A) B.TriggerExit(M) M.TriggerExit(B)");
}

TEST_F(PhysicsContactTest, PairsComeInTheOrderTheyBeganOverlappingBeforeCreationOrder) {
    TwoZonesAndMover(Vec3(2.0f, 0, 0));  // inside B only
    PhysicsSteps();
    EXPECT_EQ(Events(), "B.TriggerEnter(M) M.TriggerEnter(B)");
    Move("M", Vec3(0.75f, 0, 0));
    PhysicsSteps();
    EXPECT_EQ(Events(), "B.TriggerStay(M) M.TriggerStay(B) A.TriggerEnter(M) M.TriggerEnter(A)");
    PhysicsSteps();
    // B's pair is a step older and stays ahead of A's, although A's collider was made first. The
    // order is fixed when the overlap begins and is not sorted again.
    EXPECT_EQ(Events(), "B.TriggerStay(M) M.TriggerStay(B) A.TriggerStay(M) M.TriggerStay(A)");
}

TEST_F(PhysicsContactTest, OneTriggerOverTwoCollidersGoesToTheTriggerFirstForEach) {
    Play([&](Scene& s) {
        Record(Box(Place(s, "Zone", Vec3(0)), Vec3(4), true).gameObject());
        for (const char* name : {"M1", "M2"}) {
            // The balls are 2 apart with radius 0.3, so both lie in the zone without touching each
            // other.
            auto& m = Place(s, name, Vec3(name[1] == '1' ? -1.0f : 1.0f, 0, 0));
            Ball(m, 0.3f, false);
            Body(m, true);
            Record(m);
        }
    });
    PhysicsSteps();
    EXPECT_EQ(Events(), "Zone.TriggerEnter(M1) M1.TriggerEnter(Zone) Zone.TriggerEnter(M2) M2.TriggerEnter(Zone)");
}

// Switching between two steps, with the ball inside zone A since the first step.
struct SwitchCase {
    std::string name;
    // Runs after the first enter has been read and before the next step.
    std::function<void(GameObject& mover)> between;
    // The whole journal of that step. Empty means no exit either: switching off or destroying a
    // collider drops its pair silently.
    std::string nextStep;
};

class PhysicsSwitchTest : public PhysicsContactTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PhysicsSwitchTest, JudgesOverlapsAfreshAfterASwitch) {
    TwoZonesAndMover(Vec3(-0.5f, 0, 0));
    PhysicsSteps();
    ASSERT_EQ(Events(), "A.TriggerEnter(M) M.TriggerEnter(A)");
    GetParam().between(Get("M"));
    PhysicsSteps();
    EXPECT_EQ(Events(), GetParam().nextStep);
}

const char* kEnterAgain = "A.TriggerEnter(M) M.TriggerEnter(A)";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsSwitchTest,
    ::testing::Values(
        SwitchCase{"ColliderOffThenOn",
                   [](GameObject& m) {
                       // No step sees the collider off, yet the pair is forgotten, so the next
                       // step gives a new enter and not a stay.
                       m.GetComponent<plat::Collider>()->SetEnabled(false);
                       m.GetComponent<plat::Collider>()->SetEnabled(true);
                   },
                   kEnterAgain},
        SwitchCase{"ObjectOffThenOn",
                   [](GameObject& m) {
                       m.SetActive(false);
                       m.SetActive(true);
                   },
                   kEnterAgain},
        SwitchCase{"TriggerFlagChanged",
                   [](GameObject& m) { m.GetComponent<plat::Collider>()->SetTrigger(true); },
                   kEnterAgain},
        SwitchCase{"ColliderOff", [](GameObject& m) { m.GetComponent<plat::Collider>()->SetEnabled(false); }, ""},
        SwitchCase{"ObjectOff", [](GameObject& m) { m.SetActive(false); }, ""},
        SwitchCase{"Destroyed", [](GameObject& m) { m.scene().Destroy(m); }, ""},
        SwitchCase{"ColliderDestroyed", [](GameObject& m) { m.scene().Destroy(*m.GetComponent<plat::Collider>()); },
                   ""}),
    testkit::ParamName());
// clang-format on

TEST_F(PhysicsContactTest, SwitchedOnThenOffBeforeTheStepGivesNothing) {
    TwoZonesAndMover(Vec3(-0.5f, 0, 0));
    // Switched off before the first step, so the ball has never entered although it is inside A.
    Get("M").GetComponent<plat::Collider>()->SetEnabled(false);
    PhysicsSteps();
    EXPECT_EQ(Events(), "");
    auto* c = Get("M").GetComponent<plat::Collider>();
    c->SetEnabled(true);
    // Only the state at the step counts; the brief time on in between must not leave an enter
    // waiting.
    c->SetEnabled(false);
    PhysicsSteps();
    EXPECT_EQ(Events(), "");
    c->SetEnabled(true);
    PhysicsSteps();
    // The earlier toggles leave nothing behind that would suppress or double this enter.
    EXPECT_EQ(Events(), kEnterAgain);
}

TEST_F(PhysicsContactTest, DestroyingLeavesNoPairBehind) {
    TwoZonesAndMover(Vec3(0.75f, 0, 0));
    PhysicsSteps();
    Events();
    scene().Destroy(Get("M"));
    Step();  // the destroy completes in step 9
    PhysicsSteps(2);
    EXPECT_EQ(Events(), "");
    // An empty journal could hide a stale pair that merely stays silent, so the stored pairs are
    // counted as well.
    EXPECT_EQ(plat::physics_probe::PairCount(scene()), 0u);
    // The two zones' colliders remain.
    EXPECT_EQ(plat::physics_probe::ColliderCount(scene()), 2u);
}

TEST_F(PhysicsContactTest, ATriggerMadeOverAColliderAlreadyThereEntersOnTheFirstStep) {
    TwoZonesAndMover(Vec3(5, 0, 0));
    PhysicsSteps(2);
    EXPECT_EQ(Events(), "");
    auto& late = Place(scene(), "Late", Vec3(5, 0, 0));
    Box(late, Vec3(1), true);
    Record(late);
    // Spawned only once its collider and recorder are on it, so it joins the running scene
    // complete.
    scene().Spawn(late);
    PhysicsSteps();
    // The ball's collider is older than the new trigger, so its side comes first.
    EXPECT_EQ(Events(), "M.TriggerEnter(Late) Late.TriggerEnter(M)");
}

TEST_F(PhysicsContactTest, EventsReachTheCollidersObjectAndItsBodysObjectDisabledComponentsIncluded) {
    Play([&](Scene& s) {
        Record(Box(Place(s, "Rock", Vec3(0)), Vec3(2), false).gameObject());
        auto& animal = Place(s, "Animal", Vec3(0, 0, 3));
        // The animal has a body but no collider; it hears of contacts only through its child's.
        Body(animal, true);
        // The recorder is disabled on purpose: contact events reach it all the same.
        Record(animal).SetEnabled(false);
        auto& sensor = Place(s, "Sensor", Vec3(0, 0, 3), &animal);
        Ball(sensor, 0.5f, true);
        Record(sensor);
    });
    // The sensor is 3 away from the rock; moving the animal carries it in.
    PhysicsSteps();
    EXPECT_EQ(Events(), "");
    Get("Animal").transform().SetPosition(Vec3(0, 0, 0.5f));
    PhysicsSteps();
    // The collider's own object is told before its body's object. The rock is told of the sensor,
    // the object that holds the collider, not of the animal. It has no body, so it gets a single
    // event.
    EXPECT_EQ(Events(), "Rock.TriggerEnter(Sensor) Sensor.TriggerEnter(Rock) Animal.TriggerEnter(Rock)");
}

TEST_F(PhysicsContactTest, AnEventWhoseColliderAnEarlierEventSwitchedOffIsSkipped) {
    Play([&](Scene& s) {
        auto& zone = Place(s, "Zone", Vec3(0));
        Box(zone, Vec3(4), true);
        Record(zone).hook = [](ContactRecorder& r, const std::string& kind, plat::Collider& other) {
            // The first ball's enter switches the first ball off (its own side is skipped) and
            // retags the second, which its event shows.
            if (kind != "TriggerEnter" || other.gameObject().name() != "M1") return;
            // This happens while the step's events are being delivered, so each delivery has to
            // look at the collider's state at that moment and not at when the pair was found.
            other.SetEnabled(false);
            // The second ball's event is still to come and must read the tag then, not a copy
            // taken before delivery began.
            r.scene().Find("M2")->SetTag("Prey");
        };
        for (const char* name : {"M1", "M2"}) {
            auto& m = Place(s, name, Vec3(name[1] == '1' ? -1.0f : 1.0f, 0, 0));
            Ball(m, 0.3f, false);
            Body(m, true);
            Record(m).withTags = true;
        }
        zone.GetComponent<ContactRecorder>()->withTags = true;
    });
    PhysicsSteps();
    EXPECT_EQ(Events(), "Zone.TriggerEnter(M1:Untagged) Zone.TriggerEnter(M2:Prey) M2.TriggerEnter(Zone:Untagged)");
    PhysicsSteps();
    // The first ball's pair is gone without an exit, and the second carries on with its new tag.
    EXPECT_EQ(Events(), "Zone.TriggerStay(M2:Prey) M2.TriggerStay(Zone:Untagged)");
}

TEST_F(PhysicsContactTest, PairsNeedABodyAndNeverJoinCollidersOfOneBody) {
    Play([&](Scene& s) {
        // Static trigger over a static solid: no body, no pair.
        Record(Box(Place(s, "Zone", Vec3(0)), Vec3(2), true).gameObject());
        Record(Box(Place(s, "Wall", Vec3(0)), Vec3(1), false).gameObject());
        // A body's own sensor overlapping its own solid part: one body, no pair.
        auto& animal = Place(s, "Animal", Vec3(10, 0, 0));
        Body(animal, true);
        Record(Ball(animal, 1.0f, false).gameObject());
        Record(Ball(Place(s, "Sense", Vec3(10, 0, 0), &animal), 1.0f, true).gameObject());
    });
    PhysicsSteps(2);
    EXPECT_EQ(Events(), "");
    // Such overlaps are not stored at all, rather than stored and kept quiet.
    EXPECT_EQ(plat::physics_probe::PairCount(scene()), 0u);
}

TEST_F(PhysicsContactTest, TheLayerTableDecidesWhichLayersPairAndALayerChangeIsSeen) {
    TwoZonesAndMover(Vec3(-0.5f, 0, 0));
    // Nothing has stepped yet: the table is scene data, set before the first step.
    scene().SetLayersCollide(0, 9, false);
    // The zones are on layer 0, so moving the ball to layer 9 puts it under the rule just set.
    Get("M").SetLayer(9);
    PhysicsSteps(2);
    EXPECT_EQ(Events(), "");
    // Nothing moves here. The layer change alone must make the overlap be judged again, and 0 with
    // 10 was never switched off.
    Get("M").SetLayer(10);
    PhysicsSteps();
    EXPECT_EQ(Events(), kEnterAgain);
}

TEST_F(PhysicsContactTest, CollisionsBetweenSolidsNeedADynamicSideAndRestingDoesNotFlicker) {
    Play([&](Scene& s) {
        Record(Box(Place(s, "Floor", Vec3(0, -0.5f, 0)), Vec3(20, 1, 20), false).gameObject());
        auto& crate = Place(s, "Crate", Vec3(0, 1, 0));
        Box(crate, Vec3(1), false);
        Body(crate, false);
        Record(crate);
        // A kinematic solid resting on the floor touches it but gives no collision.
        auto& post = Place(s, "Post", Vec3(5, 0.5f, 0));
        // The post's underside is exactly at the floor's top, y = 0, so it touches from the start.
        Box(post, Vec3(1), false);
        Body(post, true);
        Record(post);
    });
    int enters = 0, exits = 0, stays = 0;
    for (int i = 0; i < 150; ++i) {
        PhysicsSteps();
        for (auto& e : *journal) {
            // Each comparison adds 1 or 0. The journal is cleared after every step, so no event is
            // counted twice.
            enters += e == "Floor.CollisionEnter(Crate)";
            exits += e.find("CollisionExit") != std::string::npos;
            stays += e == "Crate.CollisionStay(Floor)";
            EXPECT_EQ(e.find("Post"), std::string::npos) << e;
        }
        journal->clear();
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    // The crate falls 0.5 in about 0.32 s, some 16 steps, which leaves over 130 of the 150 for
    // stays. A contact that flickered would show up as exits and further enters.
    EXPECT_GT(stays, 100);
    EXPECT_NEAR(Get("Crate").transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsContactTest, APlayerMovedByCodeTouchesAndLeavesASolidPiece) {
    Play([&](Scene& s) {
        auto& player = Place(s, "Player", Vec3(-3, 1, 0));
        Body(player, false, false);
        player.AddComponent<plat::CapsuleCollider>();
        Record(player);
        auto& meat = Place(s, "Meat", Vec3(0, 0.25f, 0));
        meat.SetTag("Meat");
        Box(meat, Vec3(0.5f), false);
        Record(meat);
    });
    PhysicsSteps();
    EXPECT_EQ(Events(), "");
    // With a radius of 0.5 the capsule now reaches x = 0.1, inside the meat's face at 0.25. The
    // meat has no body; the player's dynamic one is enough for a collision.
    Get("Player").transform().SetPosition(Vec3(0.6f, 1, 0));
    PhysicsSteps();
    EXPECT_EQ(Events(), "Player.CollisionEnter(Meat) Meat.CollisionEnter(Player)");
    Get("Player").transform().SetPosition(Vec3(5, 1, 0));
    PhysicsSteps();
    // The jump clears the meat in one move, and the exit still reaches both sides.
    EXPECT_EQ(Events(), "Player.CollisionExit(Meat) Meat.CollisionExit(Player)");
}

TEST_F(PhysicsContactTest, AKeptObjectsBodyAndColliderJoinTheNextScenesWorld) {
    plat::SceneRegistry scenes;
    scenes.Register(1, "first", [&](Scene& s) {
        auto& kept = Place(s, "Kept", Vec3(0));
        Ball(kept, 0.3f, false);
        Body(kept, true);
        Record(kept);
    });
    scenes.Register(2, "second", [&](Scene& s) { Record(Box(Place(s, "Zone", Vec3(0)), Vec3(2), true).gameObject()); });
    // The registry is moved into the game, so both scenes have to be registered before this.
    StartGame(std::move(scenes));
    ASSERT_TRUE(game().LoadFirstScene(1));
    // Must come before the load, which would otherwise take the object away with its scene.
    game().DontDestroyOnLoad(Get("Kept"));
    game().LoadScene(2);
    Step();
    // The load is checked after a frame has run; without the new scene the events below would mean
    // nothing.
    ASSERT_EQ(game().sceneIndex(), 2);
    PhysicsSteps();
    // The kept collider is older than the zone's, so it reports first even though the zone is the
    // trigger.
    EXPECT_EQ(Events(), "Kept.TriggerEnter(Zone) Zone.TriggerEnter(Kept)");
}

TEST_F(PhysicsContactTest, ExactShapesDecideOverlapNotTheirBoxes) {
    // Two balls whose bounding boxes overlap at the corner while the balls themselves do not.
    TwoZonesAndMover(Vec3(20, 0, 0));
    // The ball's box starts at x = 20 and y = 0 and the mover's ends at 20.2 and 0.2, so the boxes
    // overlap. The centres are 0.707 apart against radii adding up to 0.7, so the balls just miss.
    auto& ball = Place(scene(), "Ball", Vec3(20.5f, 0.5f, 0));
    Ball(ball, 0.5f, true);
    Record(ball);
    scene().Spawn(ball);
    PhysicsSteps();
    EXPECT_EQ(Events(), "");  // centres 0.707 apart, radii 0.2 + 0.5
    // Now the centres are about 0.42 apart, well within 0.7.
    Move("M", Vec3(20.2f, 0.2f, 0));
    PhysicsSteps();
    EXPECT_EQ(Events(), "M.TriggerEnter(Ball) Ball.TriggerEnter(M)");
}

}  // namespace
