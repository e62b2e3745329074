// Trigger contacts are exact: a zone is touched when the shapes overlap, never from a gap, for every
// pair kind the game uses, the ground included; and each closed-form test agrees with the general
// convex search wherever that search is exact.
#include <cmath>
#include <functional>

#include "engine/overlap.h"
#include "platform/ground.h"
#include "platform/random.h"
#include "tests/physics_fixture.h"

using namespace physics_test;
using plat::ColliderKind;
using plat::GameObject;
using plat::Quat;
using plat::Scene;
using plat::Vec3;
using plat::physics_detail::Volume;

namespace {

// Make reads from size what the kind needs. A Mesh has no size here; its kind alone selects the
// ground.
struct Shape {
    ColliderKind kind;
    Vec3 size;  // box: size; sphere: x is the radius; capsule: x radius, y height (along y)
};

struct ContactCase {
    std::string name;
    Shape sensor;  // a trigger on a kinematic body
    Vec3 at;
    // A turn of 90 about z lays a capsule along x, which is how the lying and crossed cases are
    // made.
    Vec3 turn;   // degrees
    Shape zone;  // a trigger without a body, at the origin, or the ground when its kind is Mesh
    Vec3 zoneTurn;
    bool touches;
};

// Adds the collider as a trigger. A Mesh must not come here, as it would fall into the default
// branch and become a capsule; the test builds the ground for that kind instead.
plat::Collider& Make(GameObject& o, const Shape& s) {
    switch (s.kind) {
        case ColliderKind::Box: {
            auto& c = o.AddComponent<plat::BoxCollider>();
            c.SetSize(s.size);
            c.SetTrigger(true);
            return c;
        }
        case ColliderKind::Sphere: {
            auto& c = o.AddComponent<plat::SphereCollider>();
            c.SetRadius(s.size.x);
            c.SetTrigger(true);
            return c;
        }
        default: {
            auto& c = o.AddComponent<plat::CapsuleCollider>();
            c.SetRadius(s.size.x);
            // The height includes the round ends: height 3 with radius 0.5 reaches 1.5 from the
            // centre and leaves an inner segment of half length 1.
            c.SetHeight(s.size.y);
            c.SetTrigger(true);
            return c;
        }
    }
}

class EngineOverlapTest : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(EngineOverlapTest, ATriggerTouchesExactlyWhenTheShapesOverlap) {
    const ContactCase& c = GetParam();
    Play([&](Scene& s) {
        // The ground comes from its own builder and is not rotated, so zoneTurn has no effect in
        // these cases.
        if (c.zone.kind == ColliderKind::Mesh) {
            plat::GroundSettings g;
            // Sloped and curved, so the shapes meet tilted triangles and not just a level plane.
            g.height = [](float x, float z) { return 0.3f * std::sin(0.4f * x) + 0.02f * z; };
            Record(plat::BuildGround(s, g, "Zone"));
        } else {
            auto& zone = Place(s, "Zone", Vec3(0));
            zone.transform().SetRotation(plat::Euler(c.zoneTurn));
            Make(zone, c.zone);
            Record(zone);
        }
        auto& sensor = Place(s, "Sensor", c.at);
        sensor.transform().SetRotation(plat::Euler(c.turn));
        Make(sensor, c.sensor);
        // The body goes on the sensor alone; the zone stays a bare collider.
        Body(sensor, true);
    });
    PhysicsSteps();
    // Compares the whole text, so a repeated or extra event fails the case as well as a missing
    // one.
    EXPECT_EQ(Events(), c.touches ? "Zone.TriggerEnter(Sensor)" : "");
}

// Heights of the test ground: 0.3 sin(0.4 x) + 0.02 z, so 0 at the origin.
const Shape kBall{ColliderKind::Sphere, {1.5f, 0, 0}};
// Its faces lie 1 from the centre. A ball of radius 1.5 at x 2.6 is 1.6 from the face and stays
// clear; at 2.45 it is 1.45 away and touches. Off the edge at (2.1, 2.1) the distance is 1.1 times
// the root of 2, about 1.56, so it misses although the bounds overlap; at (1.9, 1.9) it is about
// 1.27 and touches.
const Shape kCrate{ColliderKind::Box, {2, 2, 2}};
// Lying at (2.4, 1.4), its inner segment starts at x 1.4, which is 0.4 off the crate's edge both
// ways: about 0.57, more than the radius 0.5. At (2.3, 1.3) it is about 0.42 and touches. Two
// crossed pills touch below a distance of 1, hence 1.05 and 0.95.
const Shape kPill{ColliderKind::Capsule, {0.5f, 3, 0}};
// A crate turned by 45 about x reaches about 1.41 down to its edge, so over the height 0 at the
// origin it touches from 1.35 and clears from 1.6.
const Shape kGround{ColliderKind::Mesh, {}};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineOverlapTest,
    ::testing::Values(
        // The sensor of radius 1.5 that entered a box from 0.6 away.
        ContactCase{"SphereAFaceGapAwayFromABox", kBall, {2.6f, 0, 0}, {}, kCrate, {}, false},
        ContactCase{"SphereJustIntoABoxFace", kBall, {2.45f, 0, 0}, {}, kCrate, {}, true},
        ContactCase{"SphereOffABoxCornerInsideItsBounds", kBall, {2.1f, 2.1f, 0}, {}, kCrate, {}, false},
        ContactCase{"SphereOnABoxCorner", kBall, {1.9f, 1.9f, 0}, {}, kCrate, {}, true},
        ContactCase{"SphereBesideATurnedBox", kBall, {2.4f, 0, 2.4f}, {}, kCrate, {0, 45, 0}, false},
        ContactCase{"SpheresApart", kBall, {3.05f, 0, 0}, {}, kBall, {}, false},
        ContactCase{"SpheresOverlapping", kBall, {2.95f, 0, 0}, {}, kBall, {}, true},
        ContactCase{"CapsuleAGapAboveABox", kPill, {0, 2.6f, 0}, {}, kCrate, {}, false},
        ContactCase{"CapsuleEndIntoABox", kPill, {0, 2.45f, 0}, {}, kCrate, {}, true},
        ContactCase{"LyingCapsuleOffABoxEdge", kPill, {2.4f, 1.4f, 0}, {0, 0, 90}, kCrate, {0, 0, 0}, false},
        ContactCase{"LyingCapsuleOnABoxEdge", kPill, {2.3f, 1.3f, 0}, {0, 0, 90}, kCrate, {0, 0, 0}, true},
        ContactCase{"CrossedCapsulesApart", kPill, {0, 0, 1.05f}, {0, 0, 90}, kPill, {}, false},
        ContactCase{"CrossedCapsulesTouching", kPill, {0, 0, 0.95f}, {0, 0, 90}, kPill, {}, true},
        ContactCase{"SphereOffACapsuleEnd", kBall, {0, 2.9f, 1.0f}, {}, kPill, {}, false},
        ContactCase{"BoxesCornerToCornerApart", kCrate, {2.1f, 2.1f, 0}, {0, 0, 45}, kCrate, {}, false},
        ContactCase{"BoxesCornerIntoAFace", kCrate, {2.35f, 0, 0}, {0, 0, 45}, kCrate, {}, true},
        ContactCase{"TurnedBoxOffACorner", kCrate, {2.2f, 2.2f, 2.2f}, {45, 45, 0}, kCrate, {}, false},
        ContactCase{"SphereAboveTheGround", kBall, {0, 1.7f, 0}, {}, kGround, {}, false},
        ContactCase{"SphereOnTheGround", kBall, {0, 1.45f, 0}, {}, kGround, {}, true},
        ContactCase{"BoxAboveTheGround", kCrate, {0, 1.3f, 0}, {}, kGround, {}, false},
        ContactCase{"TurnedBoxCornerIntoTheGround", kCrate, {0, 1.35f, 0}, {45, 0, 0}, kGround, {}, true},
        ContactCase{"TurnedBoxCornerAboveTheGround", kCrate, {0, 1.6f, 0}, {45, 0, 0}, kGround, {}, false},
        ContactCase{"CapsuleAboveTheGround", kPill, {0, 1.6f, 0}, {}, kGround, {}, false},
        ContactCase{"CapsuleOnTheGround", kPill, {0, 1.45f, 0}, {}, kGround, {}, true},
        ContactCase{"LyingCapsuleAlongTheGround", kPill, {0, 0.45f, 0}, {0, 0, 90}, kGround, {}, true}),
    testkit::ParamName());
// clang-format on

// Random volumes of every kind, compared with the general convex search.
class EngineOverlapAgreementTest : public ::testing::Test {
protected:
    // A fixed seed, so the same build draws the same volumes on each run and the case number in a
    // failure leads back to its pair.
    plat::Random rng{1827};
    float Between(float lo, float hi) { return rng.Range(lo, hi); }
    // Fills the sizes for each kind alike, whether the kind needs them or not; just halfSegment
    // depends on the kind and is zero for all but capsules.
    Volume Any(ColliderKind kind) {
        Volume v;
        v.kind = kind;
        // Centres this close, against sizes of up to 1.5, make both overlaps and gaps common,
        // which the counts at the end of the tests rely on.
        v.position = Vec3(Between(-2, 2), Between(-2, 2), Between(-2, 2));
        v.rotation = plat::Euler(Between(-180, 180), Between(-180, 180), Between(-180, 180));
        v.half = Vec3(Between(0.2f, 1.5f), Between(0.2f, 1.5f), Between(0.2f, 1.5f));
        v.radius = Between(0.2f, 1.2f);
        v.halfSegment = kind == ColliderKind::Capsule ? Between(0.1f, 1.5f) : 0.0f;
        v.axis = rng.Range(0, 3);
        return v;
    }
};

TEST_F(EngineOverlapAgreementTest, EachPairKindAgreesWithTheGeneralTestWhereThatIsExact) {
    const ColliderKind kinds[] = {ColliderKind::Sphere, ColliderKind::Box, ColliderKind::Capsule};
    for (ColliderKind ka : kinds) {
        // Runs over ordered pairs, so a sphere against a box and a box against a sphere are both
        // tried.
        for (ColliderKind kb : kinds) {
            int decided = 0, touching = 0;
            for (int i = 0; i < 1500; ++i) {
                const Volume a = Any(ka), b = Any(kb);
                const float d = plat::physics_detail::GeneralDistance(a, b);
                // Reach 0 asks for plain overlap, 0.01 for shapes at most that far apart. Each
                // pair is judged for both, so 1500 pairs give up to 3000 decisions.
                for (float reach : {0.0f, 0.01f}) {
                    // The band belongs to one reach: a distance of 0.011 is skipped for reach 0.01
                    // but still compared for reach 0.
                    if (std::fabs(d - reach) < 2e-3f) continue;  // too near the edge for the search to be exact
                    const auto exact = plat::physics_detail::Overlap(a, b, reach);
                    // An empty result means undecided, which is allowed for a positive reach but
                    // fails the test at reach 0.
                    if (!exact) {
                        EXPECT_GT(reach, 0.0f) << "only a positive reach may leave a pair undecided";
                        continue;
                    }
                    ++decided;
                    touching += *exact;
                    ASSERT_EQ(*exact, d <= reach) << "kinds " << static_cast<int>(ka) << "/" << static_cast<int>(kb)
                                                  << " case " << i << " distance " << d << " reach " << reach;
                }
            }
            // Both answers came up often.
            EXPECT_GT(decided, 2500);
            EXPECT_GT(touching, 300);
            // With the line above, this asks for more than 300 answers of each sort, so a test
            // that always gave the same answer could not pass.
            EXPECT_LT(touching, decided - 300);
        }
    }
}

TEST_F(EngineOverlapAgreementTest, EachKindAgainstATriangleAgreesWithTheGeneralTest) {
    using plat::physics_detail::Closeness;
    const ColliderKind kinds[] = {ColliderKind::Sphere, ColliderKind::Box, ColliderKind::Capsule};
    for (ColliderKind k : kinds) {
        int decided = 0, touching = 0;
        for (int i = 0; i < 1500; ++i) {
            const Volume v = Any(k);
            // The corners spread up to 3 sideways but only 1 up and down, so the triangles tend to
            // lie flat.
            const Vec3 t[3] = {Vec3(Between(-3, 3), Between(-1, 1), Between(-3, 3)),
                               Vec3(Between(-3, 3), Between(-1, 1), Between(-3, 3)),
                               Vec3(Between(-3, 3), Between(-1, 1), Between(-3, 3))};
            float d = 0;
            // A false return means there is no distance to compare with, so the triangle is left
            // out and decides nothing.
            if (!plat::physics_detail::GeneralTriangleDistance(v, t[0], t[1], t[2], d)) continue;
            for (float reach : {0.0f, 0.01f}) {
                if (std::fabs(d - reach) < 2e-3f) continue;
                const Closeness c = plat::physics_detail::AgainstTriangle(v, t[0], t[1], t[2], reach);
                if (c == Closeness::Unsure) {
                    EXPECT_GT(reach, 0.0f);
                    continue;
                }
                ++decided;
                // The comparison binds tighter than the addition, so this adds one for a touch and
                // zero otherwise.
                touching += c == Closeness::Touching;
                ASSERT_EQ(c == Closeness::Touching, d <= reach)
                    << "kind " << static_cast<int>(k) << " case " << i << " distance " << d << " reach " << reach;
            }
        }
        EXPECT_GT(decided, 2000);
        EXPECT_GT(touching, 200);
        // Lower limits than for the pairs above, as some triangles are left out altogether.
        EXPECT_LT(touching, decided - 200);
    }
}

}  // namespace
