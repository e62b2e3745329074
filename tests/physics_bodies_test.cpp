// Rigid bodies: impulses and forces, torque accumulation, kinematic following, code-written poses
// against walls, the spin cap, sleep, and a determinism hash of a whole scene.
#include <cmath>
#include <functional>

#include "tests/physics_fixture.h"

using namespace physics_test;
using plat::ForceMode;
using plat::GameObject;
using plat::Rigidbody;
using plat::Scene;
using plat::Vec3;

namespace {

// These tests build a small scene, act on its bodies from code, advance time and read back
// velocities, poses or recorded events. Body takes the object, then whether it is kinematic, then
// whether gravity pulls it, which is so unless false is passed. PhysicsSteps counts physics steps
// of 0.02 s, while Step counts frames, which are shorter, so a frame may hold no physics step.
// Poses that nothing should move are compared exactly, and integrated ones within a tolerance.
class PhysicsBodyTest : public PhysicsTest {};

// Two velocities are kept because the modes differ in when they act as well as in whether mass
// counts. With the mass of 2 used below, an impulse of 4 gives 4 / 2 = 2 at once, while a force of
// 100 gives nothing at once and 100 / 2 * 0.02 = 1 after the step.
struct PushCase {
    std::string name;
    ForceMode mode;
    Vec3 push;
    bool kinematic;
    bool active;
    Vec3 atOnce;     // velocity right after the call
    Vec3 afterStep;  // velocity after one physics step (no gravity)
};

class PhysicsPushTest : public PhysicsBodyTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PhysicsPushTest, ChangesVelocityByTheModesRule) {
    const PushCase& c = GetParam();
    Play([&](Scene& s) {
        auto& o = Place(s, "Body", Vec3(0, 5, 0));
        Ball(o, 0.5f, false);
        auto& b = Body(o, c.kinematic, false);
        // Any mass but 1 will do: at 1, Impulse would equal VelocityChange and Force would equal
        // Acceleration, and the cases could not tell them apart.
        b.SetMass(2);
        b.SetAngularDrag(0);
        o.SetActive(c.active);
    });
    auto& b = Get<Rigidbody>("Body");
    b.AddForce(c.push, c.mode);
    // Read before any step, and compared exactly because 4 / 2 and 1 / 2 have no rounding error.
    EXPECT_EQ(b.velocity(), c.atOnce);
    PhysicsSteps();
    EXPECT_NEAR(b.velocity().x, c.afterStep.x, 1e-5f);
    EXPECT_NEAR(b.velocity().y, c.afterStep.y, 1e-5f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsPushTest,
    ::testing::Values(
        PushCase{"ImpulseIsPerMassAtOnce", ForceMode::Impulse, {4, 1, 0}, false, true, {2, 0.5f, 0}, {2, 0.5f, 0}},
        PushCase{"VelocityChangeAtOnce", ForceMode::VelocityChange, {4, 1, 0}, false, true, {4, 1, 0}, {4, 1, 0}},
        PushCase{"ForceOverTheNextStep", ForceMode::Force, {100, 0, 0}, false, true, {0, 0, 0}, {1, 0, 0}},
        PushCase{"AccelerationOverTheNextStep", ForceMode::Acceleration, {100, 0, 0}, false, true, {0, 0, 0},
                 {2, 0, 0}},
        PushCase{"NothingOnAKinematicBody", ForceMode::Impulse, {4, 1, 0}, true, true, {0, 0, 0}, {0, 0, 0}},
        PushCase{"NothingOnAnInactiveObject", ForceMode::Impulse, {4, 1, 0}, false, false, {0, 0, 0}, {0, 0, 0}}),
    testkit::ParamName());
// clang-format on

TEST_F(PhysicsBodyTest, GravityPullsDynamicBodiesOnly) {
    Play([&](Scene& s) {
        Body(Place(s, "Falling", Vec3(0, 5, 0)), false);
        Body(Place(s, "Floating", Vec3(3, 5, 0)), false, false);
        Body(Place(s, "Kinematic", Vec3(6, 5, 0)), true);
    });
    PhysicsSteps();
    // One step from rest gives -9.81 * 0.02 = -0.1962. None of the three has a collider, so
    // nothing but gravity could move them.
    EXPECT_NEAR(Get<Rigidbody>("Falling").velocity().y, -9.81f * 0.02f, 1e-5f);
    EXPECT_LT(Get("Falling").transform().position().y, 5.0f);
    EXPECT_EQ(Get("Floating").transform().position(), Vec3(3, 5, 0));
    EXPECT_EQ(Get("Kinematic").transform().position(), Vec3(6, 5, 0));
}

TEST_F(PhysicsBodyTest, TorqueAddedOverTwoFramesBeforeOneStepAddsUp) {
    Play([&](Scene& s) {
        for (const char* name : {"Twice", "Once"}) {
            // Five units apart, the two unit boxes can't touch and disturb each other's spin.
            auto& o = Place(s, name, Vec3(name[0] == 'T' ? 0.0f : 5.0f, 5, 0));
            Box(o, Vec3(1), false);
            Body(o, false, false);
        }
    });
    auto& twice = Get<Rigidbody>("Twice");
    auto& once = Get<Rigidbody>("Once");
    ASSERT_EQ(game().time().physicsStepCount, 0);
    twice.AddTorque(Vec3(0, 1, 0));
    once.AddTorque(Vec3(0, 2, 0));
    Step();  // frame 1 has no physics step
    ASSERT_EQ(game().time().physicsStepCount, 0);
    // The body has not turned yet, so its own y axis is still the world's and both kinds of torque
    // add into one sum: 1 + 1 against the single 2.
    twice.AddRelativeTorque(Vec3(0, 1, 0));
    Step();
    ASSERT_EQ(game().time().physicsStepCount, 1);
    // Without this, two bodies that never turned would pass the comparison below.
    EXPECT_GT(once.angularVelocity().y, 0.0f);
    EXPECT_NEAR(twice.angularVelocity().y, once.angularVelocity().y, 1e-6f);
    // Torques are cleared after the step they act in.
    const float spin = once.angularVelocity().y;
    PhysicsSteps();
    // Only one step of damping, a factor of 1 / 1.001, may separate the readings. A torque that
    // stayed on would roughly double the spin instead.
    EXPECT_NEAR(once.angularVelocity().y, spin / (1 + 0.05f * 0.02f), 1e-5f);
}

TEST_F(PhysicsBodyTest, AKinematicBodyIgnoresGravityAndFollowsItsParentAtOnce) {
    Play([&](Scene& s) {
        Record(Box(Place(s, "Zone", Vec3(10, 0, 0)), Vec3(2), true).gameObject());
        auto& animal = Place(s, "Animal", Vec3(0, 0, 0));
        auto& sensor = Place(s, "Sensor", Vec3(0, 0, 0), &animal);
        Ball(sensor, 0.5f, true);
        // The body sits on the child, so moving the parent has to reach it through the transform
        // hierarchy.
        Body(sensor, true);
    });
    PhysicsSteps(3);
    EXPECT_EQ(Get("Sensor").transform().position(), Vec3(0, 0, 0));
    Get("Animal").transform().SetPosition(Vec3(10, 0, 0));
    // At once: queries see the sensor at its new place before any step.
    const auto found = plat::Physics::OverlapSphere(scene(), Vec3(10, 0, 0), 0.1f);
    // The zone covers the query point too, hence two hits. This must be an ASSERT, as the next
    // line indexes the second one.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1]->gameObject().name(), "Sensor");
    PhysicsSteps();
    // Both colliders are triggers and still pair. Only the zone has a recorder, so the sensor's
    // side leaves no entry.
    EXPECT_EQ(Events(), "Zone.TriggerEnter(Sensor)");
}

// The player's controller writes its pose every physics step; the body still takes a knock-back.
class PoseWriter : public plat::Component {
public:
    float height = 1.0f;
    // Only y is replaced. Writing back the x just read keeps the sideways motion the body has
    // integrated; a stale x would cancel the impulse.
    void FixedUpdate() override {
        Vec3 p = transform().position();
        p.y = height;  // like fitting to the ground
        transform().SetPosition(p);
    }
};

TEST_F(PhysicsBodyTest, ADynamicBodyWrittenByCodeStillIntegratesAnImpulseAndStopsAtAWall) {
    Play([&](Scene& s) {
        Box(Place(s, "Wall", Vec3(3, 1, 0)), Vec3(1, 4, 4), false);  // its face at x = 2.5
        auto& player = Place(s, "Player", Vec3(0, 1, 0));
        player.AddComponent<plat::CapsuleCollider>();
        Body(player, false, false);
        player.AddComponent<PoseWriter>();
    });
    Step();
    Get<Rigidbody>("Player").AddForce(Vec3(5, 0, 0), ForceMode::Impulse);
    float last = 0;
    PhysicsSteps(10);
    last = Get("Player").transform().position().x;
    // Ten steps at 5 units per second cover 1.0, short of the 2.0 at which the capsule meets the
    // wall, so this part measures free motion.
    EXPECT_NEAR(last, 5 * 0.02f * 10, 0.02f);  // integrates 5 units per second
    float most = last;
    // Sixty more steps would carry a free body 6 units further, well past the wall. The furthest x
    // is kept at each step, since a final reading would miss a body that went in and was pushed
    // back out.
    for (int i = 0; i < 60; ++i) {
        PhysicsSteps();
        most = std::max(most, Get("Player").transform().position().x);
    }
    EXPECT_GT(most, 1.8f);
    EXPECT_LT(most, 2.5f - 0.5f + 0.05f);  // its radius away from the face, give or take
    EXPECT_FLOAT_EQ(Get("Player").transform().position().y, 1.0f);
}

TEST_F(PhysicsBodyTest, TheAngularVelocityCapHolds) {
    Play([&](Scene& s) {
        auto& pelvis = Place(s, "Pelvis", Vec3(0, 5, 0));
        Box(pelvis, Vec3(0.5f), false);
        Body(pelvis, false, false).SetMaxAngularVelocity(3);
    });
    auto& rb = Get<Rigidbody>("Pelvis");
    float most = 0;
    for (int i = 0; i < 30; ++i) {
        // Torque is added again each frame because a step uses it up. The peak must come out near
        // 3 from both sides: the cap is reached and not passed.
        rb.AddRelativeTorque(Vec3(0, 200, 0));
        Step();
        most = std::max(most, plat::Magnitude(rb.angularVelocity()));
    }
    EXPECT_NEAR(most, 3.0f, 1e-4f);
    rb.SetAngularVelocity(Vec3(0, 50, 0));
    // Checked with no step in between, so the cap applies to a velocity set directly as well: 50
    // becomes 3.
    EXPECT_NEAR(plat::Magnitude(rb.angularVelocity()), 3.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, SwitchingKinematicKeepsThePoseAndLetsTheBodyFall) {
    Play([&](Scene& s) {
        Box(Place(s, "Floor", Vec3(0, -0.5f, 0)), Vec3(20, 1, 20), false);
        auto& bone = Place(s, "Bone", Vec3(0, 3, 0));
        Box(bone, Vec3(0.5f), false);
        Body(bone, true);
    });
    PhysicsSteps(5);
    EXPECT_EQ(Get("Bone").transform().position(), Vec3(0, 3, 0));
    Get<Rigidbody>("Bone").SetKinematic(false);
    // The switch alone must not move the bone; only the steps that follow may.
    EXPECT_EQ(Get("Bone").transform().position(), Vec3(0, 3, 0));
    // Falling from 3 to 0.25 takes about 0.75 s, some 38 steps, and the rest of the 100 lets the
    // box settle. It rests at half its 0.5 height, as the floor's top is at y = 0.
    PhysicsSteps(100);
    EXPECT_NEAR(Get("Bone").transform().position().y, 0.25f, 0.02f);  // lying on the floor
    Get<Rigidbody>("Bone").SetKinematic(true);
    const Vec3 rest = Get("Bone").transform().position();
    PhysicsSteps(5);
    EXPECT_EQ(Get("Bone").transform().position(), rest);
}

TEST_F(PhysicsBodyTest, ASleepingBodyStillReportsStaysAndCodeWakesIt) {
    Play([&](Scene& s) {
        Record(Box(Place(s, "Zone", Vec3(0, 1, 0)), Vec3(4), true).gameObject());
        auto& piece = Place(s, "Piece", Vec3(0, 1, 0));
        Box(piece, Vec3(0.5f), false);
        // Without gravity the piece stays inside the zone with nothing to wake it or carry it out.
        Body(piece, false, false);
    });
    PhysicsSteps();
    EXPECT_EQ(Events(), "Zone.TriggerEnter(Piece)");
    auto& rb = Get<Rigidbody>("Piece");
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    PhysicsSteps(3);
    EXPECT_TRUE(rb.IsSleeping());
    // One stay for each of the three steps: sleep stops the motion, not the reports.
    EXPECT_EQ(Events(), "Zone.TriggerStay(Piece) Zone.TriggerStay(Piece) Zone.TriggerStay(Piece)");
    rb.AddForce(Vec3(0, 0, 1), ForceMode::Impulse);
    EXPECT_FALSE(rb.IsSleeping());
}

TEST_F(PhysicsBodyTest, ChildCollidersMakeUpTheirBodyAndMoveWithIt) {
    Play([&](Scene& s) {
        Box(Place(s, "Floor", Vec3(0, -0.5f, 0)), Vec3(20, 1, 20), false);
        auto& prop = Place(s, "Prop", Vec3(0, 2, 0));
        Body(prop, false);
        // Place takes a world position even under a parent, so the part starts exactly at the
        // prop's centre. The prop has no collider of its own and would fall through the floor if
        // the child's did not count.
        Box(Place(s, "Part", Vec3(0, 2, 0), &prop), Vec3(1), false);
    });
    PhysicsSteps(120);
    // The child's box rests on the floor, and the child moved with its body.
    EXPECT_NEAR(Get("Prop").transform().position().y, 0.5f, 0.03f);
    // The box is 1 high, so the prop's centre at 0.5 puts the child's underside at 0.
    EXPECT_NEAR(Get("Part").GetComponent<plat::Collider>()->bounds().min().y, 0.0f, 0.03f);
}

// A busy little scene: falling crates and balls on a ramp, a kinematic sweeper and trigger zones.
class PhysicsDeterminismTest : public PhysicsBodyTest {
protected:
    // Builds everything anew and returns one number for the whole run. The journal is emptied
    // first, or the second run would also hash the first run's events.
    uint64_t Run() {
        journal->clear();
        StartGame();
        Play([&](Scene& s) {
            auto& ramp = Place(s, "Ramp", Vec3(0, 0, 0));
            ramp.transform().SetRotation(plat::Euler(0, 0, 20));
            Box(ramp, Vec3(12, 0.5f, 6), false);
            Box(Place(s, "Floor", Vec3(0, -3, 0)), Vec3(40, 1, 40), false);
            for (int i = 0; i < 8; ++i) {
                auto& o = Place(s, "Piece" + std::to_string(i), Vec3(-3.0f + 0.8f * i, 3.0f + 0.7f * i, 0.3f * i));
                if (i % 2)
                    Ball(o, 0.3f, false);
                else
                    Box(o, Vec3(0.5f), false);
                Body(o, false).SetMass(1.0f + 0.25f * i);
                Record(o);
            }
            auto& sweeper = Place(s, "Sweeper", Vec3(-6, 0, 0));
            // A trigger, so it passes through the pieces and adds events without pushing them.
            Ball(sweeper, 1.0f, true);
            Body(sweeper, true);
            Record(sweeper);
            Record(Box(Place(s, "Pit", Vec3(4, -2, 0)), Vec3(6, 2, 6), true).gameObject());
        });
        uint64_t hash = 1469598103934665603ull;
        auto mix = [&](const void* data, size_t n) {
            const auto* b = static_cast<const unsigned char*>(data);
            // Each byte is xored in before the multiplication, so the order of the bytes matters
            // as well as their values. The unsigned product wraps by definition.
            for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
        };
        for (int i = 0; i < 300; ++i) {
            // Computed from i, not added up, and set before the frame: the sweep runs from x = -6
            // to 5.96.
            Get("Sweeper").transform().SetPosition(Vec3(-6.0f + 0.04f * i, 0.5f, 0));
            Step();
            for (int k = 0; k < 8; ++k) {
                const Vec3 p = Get("Piece" + std::to_string(k)).transform().position();
                // Raw float bytes go in, so a difference in the last bit of any piece's position
                // in any frame changes the hash.
                mix(&p, sizeof p);
            }
        }
        for (auto& e : *journal) mix(e.data(), e.size());
        events = journal->size();
        return hash;
    }
    // The event count of the latest Run; the next one overwrites it, so a caller that compares two
    // runs has to copy it in between.
    size_t events = 0;
};

TEST_F(PhysicsDeterminismTest, TheSameSceneSteppedTwiceFromScratchGivesTheSamePosesAndEvents) {
    const uint64_t first = Run();
    const size_t firstEvents = events;
    const uint64_t second = Run();
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstEvents, events);
    // Two runs in which nothing met would also agree, so this demands a scene with real traffic.
    EXPECT_GT(events, 100u);
}

}  // namespace
