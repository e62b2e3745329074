// Rays and the overlap sphere against a ground fixture: a plane, a 30-degree ramp, a ledge, a floor on
// an excluded layer, a trigger floor and a heightfield ground.
#include <cmath>

#include "platform/ground.h"
#include "tests/physics_fixture.h"

using namespace physics_test;
using plat::QueryTriggers;
using plat::Scene;
using plat::Vec3;

namespace {

constexpr unsigned kAll = plat::kAllLayers;
// A mask holds one bit per layer: 1u is bit 0, the default layer, while layer 8 would be 1u << 8 =
// 256.
constexpr unsigned kDefaultOnly = 1u;

class PhysicsQueryTest : public PhysicsTest {
protected:
    // Runs anew for each test and each ray case, so a test may add to the scene or change it. The
    // lanes lie 10 apart in z and their boxes are 4 deep, so a vertical ray down the middle of one
    // lane cannot meet another. Creation order matters too: the overlap test expects Plane before
    // Player.
    void SetUp() override {
        Play([](Scene& s) {
            s.SetLayerName(8, "Props");
            // Lane z = 0: a plane with its top at 0 and the player's capsule standing on it.
            Box(Place(s, "Plane", Vec3(0, -0.5f, 0)), Vec3(10, 1, 4), false);
            auto& player = Place(s, "Player", Vec3(0, 1, 0));
            player.AddComponent<plat::CapsuleCollider>();  // radius 0.5, height 2: y 0..2
            // Dynamic but without gravity, so the capsule is not pulled down from y 1, where the
            // expected points need it.
            Body(player, false, false);
            // Lane z = 10: a slab tilted 30 degrees about z, 0.2 thick.
            auto& ramp = Place(s, "Ramp", Vec3(0, 0, 10));
            ramp.transform().SetRotation(plat::Euler(0, 0, 30));
            Box(ramp, Vec3(10, 0.2f, 4), false);
            // Lane z = 20: a ledge (top 1) for x < 0 beside a low floor (top 0).
            Box(Place(s, "Ledge", Vec3(-2.5f, 0.5f, 20)), Vec3(5, 1, 4), false);
            // Ledge covers x -5..0 and Low covers x 0..5, so rays at x -0.1 and 0.1 fall on either
            // side of the step.
            Box(Place(s, "Low", Vec3(2.5f, -0.5f, 20)), Vec3(5, 1, 4), false);
            // Lane z = 30: a thin floor on layer "Props" (top 0.5) over a floor on the default layer.
            Box(Place(s, "Floor", Vec3(0, -0.5f, 30)), Vec3(10, 1, 4), false);
            // Box returns the collider, and the layer is set on its object. The slab spans y
            // 0.3..0.5, clear of the floor below, so a ray that leaves out layer 8 goes on to hit
            // Floor at y 0.
            Box(Place(s, "Props", Vec3(0, 0.4f, 30)), Vec3(10, 0.2f, 4), false).gameObject().SetLayer(8);
            // Lane z = 40: a trigger (top 0.5) over a floor.
            Box(Place(s, "Floor2", Vec3(0, -0.5f, 40)), Vec3(10, 1, 4), false);
            Box(Place(s, "Water", Vec3(0, 0.25f, 40)), Vec3(10, 0.5f, 4), true);
            // z 45..55: a heightfield rising 0.1 per unit of x.
            plat::GroundSettings g;
            // The origin is the low corner, not the centre: with a size of 10 by 10 the ground
            // spans x -5..5.
            g.origin = Vec3(-5, 0, 45);
            g.size = plat::Vec2(10, 10);
            g.cellsX = g.cellsZ = 10;
            // Takes world x: at x = 2 the height is 0.2, as the ray cases expect, not the 0.7 that
            // counting from the corner would give.
            g.height = [](float x, float) { return 0.1f * x; };
            plat::BuildGround(s, g);
        });
    }
};

struct RayCase {
    std::string name;
    Vec3 origin, direction;
    float maxDistance;
    unsigned mask;
    QueryTriggers triggers;
    std::string collider;  // empty: no hit
    // Also fixes the expected distance, which the test works out from origin to point; both stay
    // zero for a miss.
    Vec3 point, normal;
};

class PhysicsRayTest : public PhysicsQueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRayTest, GivesTheClosestHit) {
    const RayCase& c = GetParam();
    plat::RaycastHit hit;
    hit.distance = 123;  // a miss clears it
    const bool got = plat::Physics::Raycast(scene(), c.origin, c.direction, c.maxDistance, hit, c.mask, c.triggers);
    if (c.collider.empty()) {
        EXPECT_FALSE(got);
        EXPECT_FALSE(hit.hit());
        EXPECT_EQ(hit.distance, 0.0f);
        return;
    }
    // Assertions rather than expectations, because the lines below dereference hit.collider.
    ASSERT_TRUE(got);
    ASSERT_TRUE(hit.hit());
    EXPECT_EQ(hit.collider->gameObject().name(), c.collider);
    EXPECT_NEAR(hit.point.x, c.point.x, 1e-3f);
    EXPECT_NEAR(hit.point.y, c.point.y, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.point.z, 1e-3f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f);
    // The distance is in world units whatever the direction's length: {0, -10, 0} from y 2 down to
    // y 0 must give 2, not 0.2.
    EXPECT_NEAR(hit.distance, plat::Distance(c.origin, c.point), 1e-3f);
}

const Vec3 kDown(0, -1, 0), kUp(0, 1, 0);
// The top face is the plane -0.5x + cos(30)y = 0.1, where 0.1 is half the thickness. At x = 1 that
// gives y = 0.6 / 0.866, about 0.693.
const float kRampY = (0.1f + 0.5f) / std::sqrt(0.75f);  // the slab's top above x = 1
// Straight up turned 30 degrees about z: (-sin 30, cos 30, 0), with sqrt(0.75) as the cosine.
const Vec3 kRampNormal(-0.5f, std::sqrt(0.75f), 0);
// A surface rising 0.1 per unit of x has the normal (-0.1, 1, 0) before scaling to length 1.
const Vec3 kGroundNormal = plat::Normalize(Vec3(-0.1f, 1, 0));

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsRayTest,
    ::testing::Values(
        RayCase{"Plane", {-3, 2, 0}, kDown, 5, kAll, QueryTriggers::Collide, "Plane", {-3, 0, 0}, kUp},
        RayCase{"OriginInsideThePlayerIgnoresIt", {0, 1.5f, 0}, kDown, 5, kAll, QueryTriggers::Collide, "Plane",
                {0, 0, 0}, kUp},
        RayCase{"FromAboveThePlayerHitsIt", {0, 3, 0}, kDown, 5, kAll, QueryTriggers::Collide, "Player", {0, 2, 0}, kUp},
        RayCase{"NegativeDistanceHitsNothing", {-3, 2, 0}, kDown, -1, kAll, QueryTriggers::Collide, "", {}, {}},
        RayCase{"TooShort", {-3, 2, 0}, kDown, 1.5f, kAll, QueryTriggers::Collide, "", {}, {}},
        RayCase{"Ramp", {1, 5, 10}, kDown, 10, kAll, QueryTriggers::Collide, "Ramp", {1, kRampY, 10}, kRampNormal},
        RayCase{"OnTheLedge", {-0.1f, 3, 20}, kDown, 5, kAll, QueryTriggers::Collide, "Ledge", {-0.1f, 1, 20}, kUp},
        RayCase{"BesideTheLedge", {0.1f, 3, 20}, kDown, 5, kAll, QueryTriggers::Collide, "Low", {0.1f, 0, 20}, kUp},
        RayCase{"IntoTheLedgeFace", {2, 0.5f, 20}, {-1, 0, 0}, 5, kAll, QueryTriggers::Collide, "Ledge",
                {0, 0.5f, 20}, {1, 0, 0}},
        RayCase{"ExcludedLayer", {0, 2, 30}, kDown, 5, kDefaultOnly, QueryTriggers::Collide, "Floor", {0, 0, 30}, kUp},
        RayCase{"AllLayers", {0, 2, 30}, kDown, 5, kAll, QueryTriggers::Collide, "Props", {0, 0.5f, 30}, kUp},
        RayCase{"TriggersIgnored", {0, 2, 40}, kDown, 5, kAll, QueryTriggers::Ignore, "Floor2", {0, 0, 40}, kUp},
        RayCase{"TriggersCounted", {0, 2, 40}, kDown, 5, kAll, QueryTriggers::Collide, "Water", {0, 0.5f, 40}, kUp},
        RayCase{"GroundFromAbove", {2, 3, 50}, kDown, 5, kAll, QueryTriggers::Collide, "Ground", {2, 0.2f, 50},
                kGroundNormal},
        RayCase{"GroundFromBelowPassesThrough", {2, -3, 50}, kUp, 10, kAll, QueryTriggers::Collide, "", {}, {}},
        RayCase{"LongDirectionIsNormalised", {-3, 2, 0}, {0, -10, 0}, 5, kAll, QueryTriggers::Collide, "Plane",
                {-3, 0, 0}, kUp}),
    testkit::ParamName());
// clang-format on

TEST_F(PhysicsQueryTest, BadRaysLogAndHitNothing) {
    plat::RaycastHit hit;
    EXPECT_FALSE(plat::Physics::Raycast(scene(), Vec3(0, 2, 0), Vec3(0), 5, hit));
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "Raycast: the direction is zero"));
    // NaN fails every ordered comparison, so a plain "less than zero" check would let it through.
    // The other arguments of these two rays are good and point at the plane, so only the NaN can
    // make them miss.
    const float nan = std::nanf("");
    EXPECT_FALSE(plat::Physics::Raycast(scene(), Vec3(0, nan, 0), kDown, 5, hit));
    EXPECT_FALSE(plat::Physics::Raycast(scene(), Vec3(0, 2, 0), kDown, nan, hit));
    EXPECT_FALSE(hit.hit());
}

TEST_F(PhysicsQueryTest, TheGroundAnswersHeightsNormalsAndItsOneCollider) {
    auto& ground = Get<plat::Ground>("Ground");
    // Lies between grid points: halfway from 0.2 at x = 2 to 0.3 at x = 3. The slope is even, so
    // interpolation adds no error of its own.
    EXPECT_FLOAT_EQ(ground.HeightAt(2.5f, 48.3f), 0.25f);
    // x = 20 is past the edge at 5. The answer there is NaN rather than 0, which would pass for a
    // real height, so callers have to test for it.
    EXPECT_TRUE(std::isnan(ground.HeightAt(20, 50)));
    EXPECT_NEAR(ground.NormalAt(0, 50).x, kGroundNormal.x, 1e-5f);
    plat::RaycastHit hit;
    // Strikes off the grid points in both x and z, so the collider's surface must agree with
    // HeightAt inside a cell, at about y -0.33.
    ASSERT_TRUE(plat::Physics::Raycast(scene(), Vec3(-3.3f, 4, 47.7f), kDown, 10, hit));
    EXPECT_NEAR(hit.point.y, ground.HeightAt(-3.3f, 47.7f), 1e-4f);
}

TEST_F(PhysicsQueryTest, OverlapSphereGivesOverlappingCollidersInCreationOrder) {
    auto names = [](const std::vector<plat::Collider*>& v) {
        std::string out;
        for (auto* c : v) out += (out.empty() ? "" : " ") + c->gameObject().name();
        return out;
    };
    // The sphere spans y -0.2..0.4, which dips into the plane's top at 0 and overlaps the
    // capsule's lower end.
    EXPECT_EQ(names(plat::Physics::OverlapSphere(scene(), Vec3(0, 0.1f, 0), 0.3f)), "Plane Player");
    // The exclusive or clears bit 0 and leaves the other layers; both colliders here are on the
    // default layer, so none remain.
    EXPECT_EQ(names(plat::Physics::OverlapSphere(scene(), Vec3(0, 0.1f, 0), 0.3f, kAll ^ kDefaultOnly)), "");
    // Spans y 0.2..0.4, inside the water and above the floor's top at 0. With no trigger argument,
    // triggers are counted.
    EXPECT_EQ(names(plat::Physics::OverlapSphere(scene(), Vec3(0, 0.3f, 40), 0.1f)), "Water");
    EXPECT_EQ(names(plat::Physics::OverlapSphere(scene(), Vec3(0, 0.3f, 40), 0.1f, kAll, QueryTriggers::Ignore)), "");
    // A negative radius gives an empty list and a warning. Nothing stands near y 5 anyway, so the
    // log check is what shows the refusal.
    EXPECT_EQ(names(plat::Physics::OverlapSphere(scene(), Vec3(0, 5, 0), -1)), "");
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "OverlapSphere"));
}

TEST_F(PhysicsQueryTest, CollidersAnswerBoundsAndClosestPoints) {
    auto& ramp = *Get("Ramp").GetComponent<plat::Collider>();
    const plat::Bounds b = ramp.bounds();
    // Half the length times cos 30 plus half the thickness times sin 30: 4.330 + 0.05 = 4.380. The
    // depth along z adds nothing, as the turn is about z.
    EXPECT_NEAR(b.extents.x, 5 * std::sqrt(0.75f) + 0.1f * 0.5f, 1e-4f);
    auto& player = *Get("Player").GetComponent<plat::Collider>();
    // Level with the capsule's middle, so the nearest point is straight along x, one radius (0.5)
    // from the axis.
    const Vec3 p = player.ClosestPoint(Vec3(3, 1, 0));
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_EQ(player.ClosestPoint(Vec3(0.1f, 1.2f, 0)), Vec3(0.1f, 1.2f, 0));  // inside: the point itself
}

TEST_F(PhysicsQueryTest, AZeroSizeColliderLogsAndTakesNoPart) {
    auto& flat = Place(scene(), "Flat", Vec3(-3, 1, 0));
    Box(flat, Vec3(1, 0, 1), false);
    // Objects added once the scene is playing are spawned by hand, after their components are in
    // place.
    scene().Spawn(flat);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "BoxCollider on 'Flat' has a zero or invalid size"));
    plat::RaycastHit hit;
    ASSERT_TRUE(plat::Physics::Raycast(scene(), Vec3(-3, 2, 0), kDown, 5, hit));
    // Flat's centre at y 1 is right in the ray's path, so reaching the plane at y 0 shows that the
    // flat box was left out.
    EXPECT_EQ(hit.collider->gameObject().name(), "Plane");
    // Given a size it takes part.
    flat.GetComponent<plat::BoxCollider>()->SetSize(Vec3(1, 0.2f, 1));
    // No physics step runs in between: the new size has to count for the very next query.
    ASSERT_TRUE(plat::Physics::Raycast(scene(), Vec3(-3, 2, 0), kDown, 5, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Flat");
    // Centre at y 1 plus half of the 0.2 height.
    EXPECT_NEAR(hit.point.y, 1.1f, 1e-3f);
}

}  // namespace
