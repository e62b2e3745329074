// Bodies at rest sleep: the step passes over them (no velocities worked out, no write-back, no pose
// taken), their contacts keep going out as before, and a hit or a write wakes them.
#include <cstdio>
#include <string>

#include "engine/physics_probe.h"
#include "tests/physics_fixture.h"

using namespace physics_test;
using plat::Scene;
using plat::Vec3;

namespace {

class PhysicsSleepTest : public PhysicsTest {
protected:
    size_t Stepped() { return plat::physics_probe::BodiesStepped(scene()); }
    void Crates(Scene& s) {
        Record(Place(s, "Floor", Vec3(0, -0.5f, 0)));
        Box(Get("Floor"), Vec3(40, 1, 40), false);
        for (int i = 0; i < 3; ++i) {
            auto& crate = Place(s, "Crate" + std::to_string(i), Vec3(3.0f * i, 1.0f + 0.7f * i, 0.5f * i));
            crate.transform().SetRotation(plat::Euler(12.0f * i, 25.0f * i, 4.0f));
            Box(crate, Vec3(1), false);
            Body(crate, false);
            Record(crate);
        }
        // A sensor zone over the second crate: trigger events of a sleeper go on too.
        auto& zone = Place(s, "Zone", Vec3(3, 0.5f, 0.5f));
        Box(zone, Vec3(2, 2, 2), true);
        Record(zone);
    }
    std::string Pose(const std::string& name) {
        const auto& t = Get(name).transform();
        const Vec3 p = t.position();
        const plat::Quat q = t.rotation();
        char buf[160];
        std::snprintf(buf, sizeof buf, "%a %a %a %a %a %a %a", p.x, p.y, p.z, q.w, q.x, q.y, q.z);
        return buf;
    }
};

TEST_F(PhysicsSleepTest, ASettledBodyTakesNoStepWorkAndKeepsItsContacts) {
    Play([&](Scene& s) { Crates(s); });
    ASSERT_TRUE(StepUntil(
        [&] {
            for (int i = 0; i < 3; ++i)
                if (!Get<plat::Rigidbody>("Crate" + std::to_string(i)).IsSleeping()) return false;
            return true;
        },
        60 * 20));
    const std::string pose = Pose("Crate1");
    const size_t stepped = Stepped();
    Events();
    PhysicsSteps(30);
    EXPECT_EQ(Stepped(), stepped);
    EXPECT_EQ(Pose("Crate1"), pose);
    // Each step still tells both sides of every resting contact.
    const std::string events = Events();
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = events.find(what); at != std::string::npos; at = events.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Crate1.CollisionStay(Floor)"), 30u);
    EXPECT_EQ(count("Floor.CollisionStay(Crate1)"), 30u);
    EXPECT_EQ(count("Zone.TriggerStay(Crate1)"), 30u);
    EXPECT_EQ(count("Enter"), 0u);
    EXPECT_EQ(count("Exit"), 0u);
}

TEST_F(PhysicsSleepTest, ASleepingBodyWakesWhenHitAndWhenWritten) {
    Play([&](Scene& s) { Crates(s); });
    auto& crate = Get<plat::Rigidbody>("Crate0");
    ASSERT_TRUE(StepUntil([&] { return crate.IsSleeping(); }, 60 * 20));

    // Hit by a moving ball: it wakes and is pushed along.
    auto& ball = Place(scene(), "Ball", Vec3(-4, 0.5f, 0));
    Ball(ball, 0.4f, false);
    auto& ballBody = Body(ball, false, false);
    Record(ball);
    scene().Spawn(ball);
    ballBody.SetVelocity(Vec3(12, 0, 0));
    const float x = crate.transform().position().x;
    Events();
    ASSERT_TRUE(StepUntil([&] { return !crate.IsSleeping(); }, 120));
    EXPECT_NE(Events().find("Crate0.CollisionEnter(Ball)"), std::string::npos);
    PhysicsSteps(20);
    EXPECT_GT(crate.transform().position().x, x + 0.05f);

    // Written while asleep: it wakes and falls from where it was put.
    ball.SetActive(false);
    ASSERT_TRUE(StepUntil([&] { return crate.IsSleeping(); }, 60 * 20));
    crate.transform().SetPosition(Vec3(-6, 3, 0));
    PhysicsSteps(1);
    EXPECT_FALSE(crate.IsSleeping());
    EXPECT_LT(crate.transform().position().y, 3.0f);
    ASSERT_TRUE(StepUntil([&] { return crate.IsSleeping(); }, 60 * 20));
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

// A sleeping crate turned to a layer that does not meet the floor wakes and falls through it; it does
// not hang where it slept.
TEST_F(PhysicsSleepTest, ASleepingBodyTurnedToALayerThatMissesItsFloorFalls) {
    constexpr int kQuietLayer = 9;
    Play([&](Scene& s) {
        s.SetLayersCollide(kQuietLayer, 0, false);
        Crates(s);
    });
    auto& crate = Get<plat::Rigidbody>("Crate0");
    ASSERT_TRUE(StepUntil([&] { return crate.IsSleeping(); }, 60 * 20));
    const float y = crate.transform().position().y;
    crate.gameObject().SetLayer(kQuietLayer);
    PhysicsSteps(1);
    EXPECT_FALSE(crate.IsSleeping());
    PhysicsSteps(30);
    EXPECT_LT(crate.transform().position().y, y - 0.5f);
}

// Passing over sleepers changes nothing: the same scene played with every body worked out each step
// gives the same events and the same poses, bit for bit, through settling, a hit, a write and a wake.
TEST_F(PhysicsSleepTest, PassingOverSleepersGivesTheEventsAndPosesOfBodiesWorkedOutAwake) {
    auto play = [&](bool skip) {
        Play([&](Scene& s) { Crates(s); });
        plat::physics_probe::SkipSleepers(scene(), skip);
        std::string transcript;
        for (int step = 0; step < 900; ++step) {
            if (step == 400) {
                auto& ball = Place(scene(), "Ball", Vec3(-4, 0.5f, 0));
                Ball(ball, 0.4f, false);
                Body(ball, false, false);
                Record(ball);
                scene().Spawn(ball);
                Get<plat::Rigidbody>("Ball").SetVelocity(Vec3(12, 0, 0));
            }
            if (step == 600) Get("Crate2").transform().SetPosition(Vec3(6, 2.5f, 0));
            if (step == 700) Get<plat::Rigidbody>("Crate1").AddForce(Vec3(0, 0, 300));
            PhysicsSteps(1);
            transcript += Events() + "\n";
            for (int i = 0; i < 3; ++i) transcript += Pose("Crate" + std::to_string(i)) + "\n";
        }
        const size_t stepped = Stepped();
        EndGame();
        DeleteSave();
        return std::make_pair(transcript, stepped);
    };
    const auto awake = play(false);
    const auto skipping = play(true);
    EXPECT_TRUE(awake.first == skipping.first);
    // And the sleepers were passed over for a good part of the run.
    EXPECT_LT(skipping.second + 600, awake.second);
}

}  // namespace
