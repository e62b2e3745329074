// Navigation agents on a mesh built from the ground and a marked wall: walking around it, exact
// arrival, no acceleration, turning, stopping and warping, switching off and on, bad input.
#include <cmath>

#include "platform/ground.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "tests/harness.h"

using plat::GameObject;
using plat::NavMeshAgent;
using plat::Scene;
using plat::Vec3;

namespace {

// The time of one Step. A speed of 3 should move an agent 3 / 60 = 0.05 units a step, which the
// walking tests build on.
constexpr float kFrame = 1.0f / 60.0f;

class NavigationTest : public testkit::GameTest {
protected:
    // A flat 30 x 30 ground with a wall across x = 0 from z = -5 to 5, and one agent.
    NavMeshAgent& Play(const Vec3& agentAt, float speed = 3, std::function<void(GameObject&)> extra = nullptr) {
        GameTest::Play([&](Scene& s) {
            plat::GroundSettings g;
            g.origin = Vec3(-15, 0, -15);
            g.size = plat::Vec2(30, 30);
            g.cellsX = g.cellsZ = 30;
            plat::BuildGround(s, g);
            auto& wall = s.CreateObject("Wall");
            wall.transform().SetPosition(Vec3(0, 1, 0));
            // The wall covers x from -0.5 to 0.5 and z from -5 to 5. The ground reaches 15 on each
            // side, so there is a way round both ends.
            wall.AddComponent<plat::BoxCollider>().SetSize(Vec3(1, 2, 10));
            wall.AddComponent<plat::NavMeshObstacle>();
            auto& o = s.CreateObject("Agent");
            o.transform().SetPosition(agentAt);
            o.AddComponent<NavMeshAgent>().SetSpeed(speed);
            // Runs after the agent is added and has its speed, so a test can fetch it and change
            // it while the scene is being built.
            if (extra) extra(o);
        });
        return Get<NavMeshAgent>("Agent");
    }
    // A new game on a 20 x 20 ground cut from edge to edge by a water channel along x = 0, 6 wide,
    // its bed at the given depth and the water halfway up.
    void PlayChannel(bool walkable, float depth) {
        // The water tests call this twice in a loop, once for each kind of water, so each pass
        // needs its own game.
        StartGame();
        GameTest::Play([&](Scene& s) {
            plat::GroundSettings g;
            g.origin = Vec3(-10, 0, -10);
            g.size = plat::Vec2(20, 20);
            g.cellsX = g.cellsZ = 20;
            g.height = [depth](float x, float) { return std::fabs(x) < 3 ? depth : 0.0f; };
            // The depth is negative, so half of it lies between the bed and the banks: a bed at -1
            // puts the water at -0.5.
            g.waterLevel = depth / 2;
            g.waterWalkable = walkable;
            plat::BuildGround(s, g);
        });
    }
    Vec3 At() { return Get("Agent").transform().position(); }
    float Yaw() { return Get("Agent").transform().eulerAngles().y; }
};

TEST_F(NavigationTest, WalksAroundAMarkedObstacleAndArrivesExactlyAtItsDestination) {
    auto& agent = Play(Vec3(-5, 0, 0), 4);
    ASSERT_TRUE(plat::NavMesh::Built(scene()));
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(Vec3(5, 0, 0)));
    // Passing one end of the wall takes at least two legs of sqrt(4.5 * 4.5 + 5 * 5), about 6.7
    // each, plus 1 along its thickness: about 14.5, well over 11.
    EXPECT_GT(agent.remainingDistance(), 10.0f + 1.0f);  // the straight line is blocked
    float widest = 0;
    for (int i = 0; i < 600 && !agent.hasArrived(); ++i) {
        agent.SetDestination(Vec3(5, 0, 0));  // as the game does, every frame
        Step();
        const Vec3 p = At();
        widest = std::max(widest, std::fabs(p.z));
        // The forbidden box is the wall plus a clearance of 0.45: x within 0.95 of the middle
        // together with z within 5.45.
        EXPECT_FALSE(std::fabs(p.x) < 0.5f + 0.45f && std::fabs(p.z) < 5.0f + 0.45f) << p.x << " " << p.z;
    }
    ASSERT_TRUE(agent.hasArrived());
    EXPECT_EQ(At(), Vec3(5, 0, 0));
    EXPECT_GT(widest, 5.0f);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    Step(5);
    EXPECT_EQ(At(), Vec3(5, 0, 0));
}

TEST_F(NavigationTest, MovesAtFullSpeedFromTheFirstFrameAndSpeedZeroStandsAtOnce) {
    auto& agent = Play(Vec3(-10, 0, -10), 3);
    agent.SetDestination(Vec3(10, 0, -10));
    Vec3 last = At();
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_NEAR(plat::Distance(last, At()), 3 * kFrame, 1e-4f) << "frame " << i;
        last = At();
    }
    // Speed 0 stops the agent without dropping its destination: at speed 6 it walks on by 0.1 in
    // the next step, with no new SetDestination.
    agent.SetSpeed(0);
    Step();
    EXPECT_EQ(At(), last);
    agent.SetSpeed(6);
    Step();
    EXPECT_NEAR(plat::Distance(last, At()), 6 * kFrame, 1e-4f);
}

TEST_F(NavigationTest, TurnsTowardItsMotionAtItsAngularSpeed) {
    auto& agent = Play(Vec3(-10, 0, -10), 1);  // faces +z
    agent.SetDestination(Vec3(10, 0, -10));    // along +x: a quarter turn
    Step();
    // One step turns it 6 degrees, which is 360 a second. Fifteen steps make the full 90, and ten
    // more must not turn it further.
    EXPECT_NEAR(Yaw(), 6.0f, 1e-3f);
    Step(14);
    EXPECT_NEAR(Yaw(), 90.0f, 1e-3f);
    Step(10);
    EXPECT_NEAR(Yaw(), 90.0f, 1e-3f);
    agent.SetAngularSpeed(90);
    // The way back calls for a half turn, so 45 degrees later it is still turning and its yaw
    // reads about 135.
    agent.SetDestination(Vec3(-14, 0, -10));  // back again
    Step(30);
    EXPECT_NEAR(plat::DeltaAngle(Yaw(), 90.0f + 45.0f), 0.0f, 0.5f);  // half a second at 90 per second
}

TEST_F(NavigationTest, AStoppedAgentLetsCodeMoveItsObjectAndWarpsWhenResumed) {
    auto& agent = Play(Vec3(-10, 0, -10), 3);
    agent.SetDestination(Vec3(10, 0, -10));
    Step(10);
    agent.SetStopped(true);
    Get("Agent").transform().SetPosition(Vec3(-9, -3, -10));  // sinking into the ground
    Step(5);
    EXPECT_EQ(At(), Vec3(-9, -3, -10));
    Get("Agent").transform().SetPosition(Vec3(2, 0.7f, -12));
    agent.SetStopped(false);
    Step();
    EXPECT_NEAR(At().y, 0.0f, 1e-6f);  // back on the mesh, and walking on toward its destination
    // The way from (2, -12) to (10, -10) is 8 along x and 2 along z, so sqrt(68) long. A step of
    // 0.05 adds 0.05 * 8 / 8.25, about 0.0485, to x.
    EXPECT_NEAR(At().x, 2 + 3 * kFrame * 8 / std::sqrt(68.0f), 0.005f);
    ASSERT_TRUE(StepUntil([&] { return agent.hasArrived(); }, 600));
    EXPECT_EQ(At(), Vec3(10, 0, -10));
}

TEST_F(NavigationTest, APositionWrittenByCodeWhileWalkingWarpsToTheMeshAndKeepsTheDestination) {
    auto& agent = Play(Vec3(-10, 0, -10), 3);
    agent.SetDestination(Vec3(10, 0, -10));
    Step(5);
    // The agent isn't stopped here, so it takes the object back in the next step: the height
    // returns to 0, while z stays near -12. The tolerance of 0.1 leaves room for that step's own
    // walking.
    Get("Agent").transform().SetPosition(Vec3(6, 1.5f, -12));
    Step();
    EXPECT_NEAR(At().y, 0.0f, 1e-6f);
    EXPECT_NEAR(At().z, -12.0f, 0.1f);
    ASSERT_TRUE(StepUntil([&] { return agent.hasArrived(); }, 300));
    EXPECT_EQ(At(), Vec3(10, 0, -10));
}

TEST_F(NavigationTest, SwitchingOffForgetsThePathAndSwitchingOnPlacesItOnTheMesh) {
    auto& agent = Play(Vec3(-10, 0, -10), 3);
    agent.SetDestination(Vec3(10, 0, -10));
    Step(5);
    agent.SetEnabled(false);
    const Vec3 where = At();
    Step(5);
    EXPECT_EQ(At(), where);  // only code moves it now
    // While off, it refuses a destination instead of keeping it for later.
    EXPECT_FALSE(agent.SetDestination(Vec3(0, 0, -12)));
    Get("Agent").transform().SetPosition(Vec3(-4, 1, -8));
    Step();
    EXPECT_EQ(At(), Vec3(-4, 1, -8));
    agent.SetEnabled(true);
    // Only the height changes, from 1 to 0. The path is gone but the speed is kept, so it stands
    // until it gets a new destination.
    EXPECT_EQ(At(), Vec3(-4, 0, -8));  // placed on the mesh inside the call
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.speed(), 3.0f);
    Step(5);
    EXPECT_EQ(At(), Vec3(-4, 0, -8));
    ASSERT_TRUE(agent.SetDestination(Vec3(-4, 0, -12)));
    ASSERT_TRUE(StepUntil([&] { return agent.hasArrived(); }, 300));
    EXPECT_EQ(At(), Vec3(-4, 0, -12));
}

TEST_F(NavigationTest, TheBaseOffsetLiftsTheObjectAboveTheMeshPoint) {
    auto& agent =
        Play(Vec3(-10, 0.8f, -10), 3, [](GameObject& o) { o.GetComponent<NavMeshAgent>()->SetBaseOffset(0.8f); });
    EXPECT_EQ(At(), Vec3(-10, 0.8f, -10));
    // The destination is given at mesh height 0, yet the object ends at 0.8: the offset is added
    // on top of the mesh point.
    agent.SetDestination(Vec3(-10, 0, -12));
    ASSERT_TRUE(StepUntil([&] { return agent.hasArrived(); }, 300));
    EXPECT_EQ(At(), Vec3(-10, 0.8f, -12));
}

TEST_F(NavigationTest, WhileTheAgentIsOnItsDynamicBodyNeitherFallsNorDrifts) {
    auto& agent = Play(Vec3(-10, 0, -10), 3, [](GameObject& o) {
        o.AddComponent<plat::Rigidbody>();
        o.AddComponent<plat::SphereCollider>().SetCenter(Vec3(0, 0.6f, 0));  // 0.1 above the ground
    });
    agent.SetDestination(Vec3(-10, 0, -5));
    ASSERT_TRUE(StepUntil([&] { return agent.hasArrived(); }, 300));
    Step(30);
    EXPECT_EQ(At(), Vec3(-10, 0, -5));
    // With the agent off, gravity takes over. The sphere hangs 0.1 above the ground, so the
    // object's own origin ends near -0.1.
    agent.SetEnabled(false);
    Step(30);
    EXPECT_NEAR(At().y, -0.1f, 0.03f);  // nothing holds it now: it drops onto the ground
}

TEST_F(NavigationTest, BadInputLogsAndTheAgentStands) {
    auto& agent = Play(Vec3(-10, 0, -10), 3);
    // The ground ends at 15, so this point is off the mesh. Neither it nor the NaN may leave a
    // destination behind, or the ten steps would move the agent.
    EXPECT_FALSE(agent.SetDestination(Vec3(100, 0, 100)));
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "is off the navigation mesh; it stands"));
    EXPECT_FALSE(agent.SetDestination(Vec3(std::nanf(""), 0, 0)));
    Step(10);
    EXPECT_EQ(At(), Vec3(-10, 0, -10));
    agent.SetSpeed(std::nanf(""));
    // A NaN is ignored and the old speed stays, while a negative speed becomes 0.
    EXPECT_EQ(agent.speed(), 3.0f);
    agent.SetSpeed(-2);
    EXPECT_EQ(agent.speed(), 0.0f);

    // Switched on far above the mesh: it stays off it and stands where it is.
    auto& high = scene().CreateObject("High");
    high.transform().SetPosition(Vec3(0, 10, -10));
    auto& off = high.AddComponent<NavMeshAgent>();
    // The scene is already running, so the new object is spawned by hand. Ten units up, its agent
    // is beyond the 2 units within which it looks for the mesh.
    scene().Spawn(high);
    EXPECT_FALSE(off.isOnNavMesh());
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "NavMeshAgent on 'High' is not within 2 units"));
    off.SetDestination(Vec3(5, 0, -10));
    Step(10);
    EXPECT_EQ(high.transform().position(), Vec3(0, 10, -10));
}

TEST_F(NavigationTest, OnAHillTheObjectStandsOnTheGroundsOwnHeight) {
    GameTest::Play([](Scene& s) {
        plat::GroundSettings g;
        g.origin = Vec3(-10, 0, -10);
        g.size = plat::Vec2(20, 20);
        g.cellsX = g.cellsZ = 20;
        // At the start (-6, 0) the slope gives 0.15 * -6 = -0.9, the height the agent is placed
        // at. At the goal (6, 3) it gives 1.05, though the destination is passed with y 0.
        g.height = [](float x, float z) { return 0.15f * x + 0.05f * z; };
        plat::BuildGround(s, g);
        auto& o = s.CreateObject("Agent");
        o.transform().SetPosition(Vec3(-6, -0.9f, 0));
        o.AddComponent<NavMeshAgent>().SetSpeed(4);
    });
    auto& agent = Get<NavMeshAgent>("Agent");
    auto& ground = Get<plat::Ground>("Ground");
    ASSERT_TRUE(agent.SetDestination(Vec3(6, 0, 3)));
    for (int i = 0; i < 400 && !agent.hasArrived(); ++i) {
        Step();
        EXPECT_NEAR(At().y, ground.HeightAt(At().x, At().z), 1e-5f);
    }
    ASSERT_TRUE(agent.hasArrived());
    EXPECT_NEAR(At().x, 6, 1e-5f);
    EXPECT_NEAR(At().z, 3, 1e-5f);
}

TEST_F(NavigationTest, WaterIsLeftOutOfTheMeshUnlessWalkable) {
    for (bool walkable : {false, true}) {
        PlayChannel(walkable, -1.0f);
        auto& ground = Get<plat::Ground>("Ground");
        EXPECT_TRUE(ground.IsWater(0, 0));
        EXPECT_FALSE(ground.IsWater(5, 0));
        Vec3 p;
        // A reach of 0.5 is too short to find the banks from the middle of the channel, so a hit
        // can only be the bed itself.
        EXPECT_EQ(plat::NavMesh::SamplePosition(scene(), Vec3(0, -1, 0), 0.5f, p), walkable);
        EXPECT_TRUE(plat::NavMesh::SamplePosition(scene(), Vec3(6, 0, 0), 0.5f, p));
    }
}

// The length of a way along its corners.
float LengthOf(const plat::NavMeshPath& path) {
    float total = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) total += plat::Distance(path.corners[i - 1], path.corners[i]);
    return total;
}

TEST_F(NavigationTest, APathQueryBendsAroundAMarkedObstacleAndRefusesPointsOffTheMesh) {
    Play(Vec3(-12, 0, -12));
    plat::NavMeshPath path;
    ASSERT_TRUE(plat::NavMesh::CalculatePath(scene(), Vec3(-5, 0, 0), Vec3(5, 0, 0), path));
    EXPECT_EQ(path.status, plat::NavMeshPath::Status::Complete);
    ASSERT_GE(path.corners.size(), 3u);  // round one end of the wall
    EXPECT_NEAR(path.corners.front().x, -5, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, 5, 1e-3f);
    EXPECT_GT(LengthOf(path), 10.0f + 1.0f);
    // Writing i + 1 < size skips both end points, which lie at z = 0, and holds for an empty list,
    // where size - 1 would wrap around.
    for (size_t i = 1; i + 1 < path.corners.size(); ++i)
        EXPECT_GE(std::fabs(path.corners[i].z), 5.0f) << "a corner beyond the wall's end, not through it";
    // A point farther from the mesh than asked, or beyond the ground, gives no way at all.
    EXPECT_FALSE(plat::NavMesh::CalculatePath(scene(), Vec3(-5, 0, 0), Vec3(40, 0, 0), path));
    // The same path object held a good way before, so a failed query must also empty its corners.
    EXPECT_EQ(path.status, plat::NavMeshPath::Status::Invalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(plat::NavMesh::CalculatePath(scene(), Vec3(-5, 5, 0), Vec3(5, 0, 0), path, 1.0f));
    EXPECT_EQ(path.status, plat::NavMeshPath::Status::Invalid);
}

TEST_F(NavigationTest, APathAcrossWaterIsPartialUnlessWaterIsWalkable) {
    for (bool walkable : {false, true}) {
        PlayChannel(walkable, -0.3f);  // shallow enough to wade
        plat::NavMeshPath path;
        // The result is true for a complete way. A partial one returns false yet still fills the
        // corners, so a caller has to read the status to tell it from an invalid one.
        EXPECT_EQ(plat::NavMesh::CalculatePath(scene(), Vec3(-6, 0, 0), Vec3(6, 0, 2), path), walkable);
        ASSERT_FALSE(path.corners.empty());
        if (walkable) {
            EXPECT_EQ(path.status, plat::NavMeshPath::Status::Complete);
            EXPECT_NEAR(path.corners.back().x, 6, 1e-3f);
        } else {
            // The way ends on the near bank, as close to the goal as that side comes.
            EXPECT_EQ(path.status, plat::NavMeshPath::Status::Partial);
            // The channel's near edge is at x = -3, so the two bounds allow an end slightly before
            // or past it, but not one out in the middle.
            EXPECT_LT(path.corners.back().x, -2.0f);
            EXPECT_GT(path.corners.back().x, -3.5f);
        }
    }
}

}  // namespace
