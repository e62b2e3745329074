// Vector and rotation maths: the Euler convention, look and shortest-arc rotations in their awkward
// cases, signed angles, angle and quaternion blends.
#include "platform/mathx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using plat::Quat;
using plat::Vec3;

// An absolute tolerance per component. It suits the unit-sized vectors compared here; checks on
// angles in degrees pass a wider one.
constexpr float kTol = 1e-4f;

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tol = kTol) {
    // Each component is compared on its own. A NaN component fails, because no comparison with NaN
    // is true.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tol)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected, float degrees = 0.01f) {
    // This has to come before the length check: a NaN length makes "> 1e-4f" false, and the
    // quaternion would pass as unit.
    if (!std::isfinite(actual.x) || !std::isfinite(actual.y) || !std::isfinite(actual.z) || !std::isfinite(actual.w))
        return ::testing::AssertionFailure() << "not finite";
    // Because of this check, passing one quaternion as both arguments tests its own validity, as
    // the look and from-to tests do.
    if (std::fabs(glm::length(actual) - 1.0f) > 1e-4f) return ::testing::AssertionFailure() << "not unit";
    // Measured as an angle and not by component, so q and -q count as equal.
    const float angle = plat::QuatAngle(actual, expected);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

const Vec3 kRight{1, 0, 0}, kUp{0, 1, 0}, kForward{0, 0, 1};

// Angles are degrees about x, y and z, with roll applied first, then pitch, then yaw. For {0, 90,
// 90} roll takes up to -x and yaw takes -x on to +z; with yaw first, up would end at -x.
TEST(MathEuler, ComposesYawAfterPitchAfterRoll) {
    struct Case {
        Vec3 euler, local, world;
    };
    // Sine and cosine of 45 degrees. In the last row pitch 45 takes forward to (0, -h, h), then
    // yaw 90 swings the z part onto x, giving (h, -h, 0).
    const float h = std::sqrt(0.5f);
    for (const Case& c : std::vector<Case>{
             {{0, 90, 0}, kForward, {1, 0, 0}},   // yaw 90 turns +z to +x
             {{90, 0, 0}, kForward, {0, -1, 0}},  // pitch +90 looks down
             {{-90, 0, 0}, kForward, {0, 1, 0}},
             {{0, 0, 90}, kUp, {-1, 0, 0}},
             {{0, 180, 0}, kRight, {-1, 0, 0}},
             {{0, 90, 90}, kUp, {0, 0, 1}},        // roll, then yaw
             {{90, 90, 0}, kRight, {0, 0, -1}},    // pitch, then yaw
             {{90, 0, 90}, kForward, {0, -1, 0}},  // roll first leaves forward alone
             {{90, 0, 90}, kUp, {-1, 0, 0}},
             {{45, 90, 0}, kForward, {h, -h, 0}},
         })
        EXPECT_TRUE(Near(plat::Euler(c.euler) * c.local, c.world)) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    EXPECT_TRUE(Near(plat::Forward(plat::Euler(0, 90, 0)), {1, 0, 0}));
    EXPECT_TRUE(Near(plat::Right(plat::Euler(0, 90, 0)), {0, 0, -1}));
    EXPECT_TRUE(Near(plat::Up(plat::Euler(90, 0, 0)), {0, 0, 1}));
}

TEST(MathEuler, ToEulerGivesAnglesInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // Several sets of angles can name one rotation, so the rows fix which one comes back. With
    // pitch at 90, yaw and roll turn about the same line and their difference counts, 30 - 20 =
    // 10; at -90 it is their sum, 30 + 20 = 50.
    for (const Case& c : std::vector<Case>{
             {{10, 20, 30}, {10, 20, 30}},
             {{-10, -20, -30}, {350, 340, 330}},
             {{0, 370, 0}, {0, 10, 0}},
             {{0, 0, 0}, {0, 0, 0}},
             {{100, 0, 0}, {80, 180, 180}},  // the same rotation with the pitch inside +-90
             {{90, 30, 0}, {90, 30, 0}},     // straight down: all the turn in yaw
             {{90, 30, 20}, {90, 10, 0}},
             {{-90, 30, 20}, {270, 50, 0}},
         }) {
        const Vec3 e = plat::ToEuler(plat::Euler(c.in));
        // Near does not wrap, so an angle of 359.9 where 0 is wanted fails here.
        EXPECT_TRUE(Near(e, c.out, 0.02f)) << c.in.x << " " << c.in.y << " " << c.in.z;
        // The range is half open: a tiny negative angle plus 360 can round to 360 in float, which
        // is outside it.
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(e, Vec3(0))) && glm::all(glm::lessThan(e, Vec3(360))));
    }
    // Every rotation comes back as itself.
    for (float x = -175; x < 180; x += 35)
        for (float y = -170; y < 180; y += 40)
            for (float z = -160; z < 180; z += 45) {
                // Pitches such as 105 lie outside +-90, so ToEuler may answer with other angles
                // than went in. The loop therefore compares rotations and not the three numbers.
                const Quat q = plat::Euler(x, y, z);
                EXPECT_TRUE(SameRotation(plat::Euler(plat::ToEuler(q)), q, 0.05f)) << x << " " << y << " " << z;
            }
}

TEST(MathRotation, LookRotationIsRobust) {
    struct Case {
        const char* what;
        // Forward and up need not be unit length or perpendicular. Forward is kept; up is a hint
        // that loses its part along forward.
        Vec3 forward, up, wantForward, wantUp;
    };
    const float h = std::sqrt(0.5f);
    // In the tilted row up (0, 1, 1) loses its part along +z and leaves (0, 1, 0). When up is
    // parallel to forward nothing is left, and the result is that of a pitch of +-90 from
    // identity: up becomes +z looking down and -z looking up.
    for (const Case& c : std::vector<Case>{
             {"identity", kForward, kUp, kForward, kUp},
             {"east", {3, 0, 0}, kUp, kRight, kUp},
             {"north-east", {1, 0, 1}, kUp, {h, 0, h}, kUp},
             {"tilted up is projected", kForward, {0, 1, 1}, kForward, kUp},
             {"rolled", kForward, kRight, kForward, kRight},
             {"looking up", {0, 0.5f, 1}, kUp, plat::Normalize({0, 0.5f, 1}), plat::Normalize({0, 1, -0.5f})},
             {"zero forward", {0, 0, 0}, kUp, kForward, kUp},
             {"straight down, up parallel", {0, -2, 0}, kUp, {0, -1, 0}, kForward},
             {"straight up, up parallel", {0, 1, 0}, kUp, {0, 1, 0}, {0, 0, -1}},
             {"zero up", {1, 0, 0}, {0, 0, 0}, kRight, kUp},
         }) {
        const Quat q = plat::LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, q)) << c.what;  // finite and unit
        // Forward and up together settle the rotation, so right needs no check of its own.
        EXPECT_TRUE(Near(plat::Forward(q), c.wantForward)) << c.what;
        EXPECT_TRUE(Near(plat::Up(q), c.wantUp)) << c.what;
    }
    // The same turn can be written as (180, 0, 180), so this also checks that it reads as yaw
    // alone.
    EXPECT_TRUE(Near(plat::ToEuler(plat::LookRotation({0, 0, -1})), {0, 180, 0}, 0.01f));
}

TEST(MathRotation, FromToRotationTakesTheShortestArc) {
    struct Case {
        Vec3 from, to;
    };
    // Exact opposites have a zero cross product, so it gives no axis and another perpendicular one
    // is needed. (2e-3, 0, -1) is about 0.11 degrees short of opposite, where the cross product is
    // small but still names an axis.
    for (const Case& c : std::vector<Case>{{kUp, {0, 0.2f, 1}},
                                           {kUp, {1, 1, 0}},
                                           {{1, 2, 3}, {-3, 1, 0.5f}},
                                           {kForward, -kForward},
                                           {kUp, -kUp},
                                           {kRight, -kRight},
                                           {{1, 2, 3}, {-1, -2, -3}},
                                           {kForward, {2e-3f, 0, -1}},
                                           {kUp, kUp},
                                           {{0, 5, 0}, kUp}}) {
        const Quat q = plat::FromToRotation(c.from, c.to);
        EXPECT_TRUE(SameRotation(q, q));
        // This pins only where from lands: an added spin about to would pass. The angle comparison
        // that follows rules that out.
        EXPECT_TRUE(Near(q * plat::Normalize(c.from), plat::Normalize(c.to)));
        // Shortest: it turns by exactly the angle between the two.
        EXPECT_NEAR(plat::QuatAngle(plat::Identity(), q), plat::Angle(c.from, c.to), 0.05f);
    }
    // Half a turn from +z turns about up, so the object stays upright.
    EXPECT_TRUE(Near(plat::Up(plat::FromToRotation(kForward, -kForward)), kUp));
    // A zero vector has no direction to turn from, so the answer is no rotation.
    EXPECT_TRUE(SameRotation(plat::FromToRotation({0, 0, 0}, kUp), plat::Identity()));
}

TEST(MathAngle, SignedAngleFollowsTheAxis) {
    struct Case {
        Vec3 from, to, axis;
        float degrees;
    };
    // The sign follows the right-hand rule: forward cross right is up, hence +90, and reversing
    // the axis flips it. Opposite vectors give +180, and a zero vector gives 0.
    for (const Case& c : std::vector<Case>{{kForward, kRight, kUp, 90},
                                           {kForward, -kRight, kUp, -90},
                                           {kForward, kRight, -kUp, -90},
                                           {kForward, kForward, kUp, 0},
                                           {kForward, -kForward, kUp, 180},
                                           {kForward, {1, 0, -1}, kUp, 135},
                                           {kForward, {0, 0, 0}, kUp, 0},
                                           {kUp, kForward, kRight, 90}}) {
        EXPECT_NEAR(plat::SignedAngle(c.from, c.to, c.axis), c.degrees, 1e-3f);
        // The signed angle turns from onto to about the axis.
        if (c.degrees != 0 && c.degrees != 180) {
            // The row with a zero vector must stay out: Normalize returns zero for it, which no
            // turn of a unit vector can reach.
            EXPECT_TRUE(Near(plat::AngleAxis(c.degrees, c.axis) * plat::Normalize(c.from), plat::Normalize(c.to)));
        }
    }
    EXPECT_NEAR(plat::Angle({2, 0, 0}, {1, 1, 0}), 45, 1e-3f);
    EXPECT_NEAR(plat::QuatAngle(plat::Identity(), plat::Euler(0, 90, 0)), 90, 1e-2f);
    const Quat q = plat::Euler(10, 20, 30);
    // Compared exactly: a dot product one float step under 1 would give about 0.04 degrees through
    // a plain acos.
    EXPECT_EQ(plat::QuatAngle(q, -q), 0.0f);  // the same rotation
}

TEST(MathAngle, AngleBlendsTakeTheShorterArc) {
    struct Case {
        float a, b, t, result;
    };
    // The result is a plus the shorter difference times t clamped to 0..1, and it is not wrapped:
    // 350 to 10 is +20, so a quarter gives 355 and a half 360. From 0 to 190 the short way is
    // -170, so a half gives -85.
    for (const Case& c : std::vector<Case>{{350, 10, 0.25f, 355},
                                           {350, 10, 0.5f, 360},
                                           {350, 10, 0.75f, 365},
                                           {10, 350, 0.5f, 0},
                                           {0, 190, 0.5f, -85},
                                           {0, 170, 0.5f, 85},
                                           {350, 10, 2, 370},
                                           {350, 10, -1, 350},
                                           {720, 10, 1, 730}}) {
        EXPECT_NEAR(plat::LerpAngle(c.a, c.b, c.t), c.result, 1e-3f) << c.a << " -> " << c.b << " at " << c.t;
    }
    EXPECT_NEAR(plat::Repeat(plat::LerpAngle(350, 10, 0.5f), 360), 0, 1e-3f);
    struct Delta {
        float from, to, d;
    };
    // Whole turns drop out: 720 to 10 is -710, which is 10 after two turns. Half a turn reads +180
    // from either side.
    for (const Delta& c :
         std::vector<Delta>{{0, 270, -90}, {720, 10, 10}, {0, -180, 180}, {0, 180, 180}, {-170, 170, -20}, {30, 30, 0}})
        EXPECT_NEAR(plat::DeltaAngle(c.from, c.to), c.d, 1e-3f) << c.from << " -> " << c.to;
}

TEST(MathScalar, ClampedBlendsAndSteps) {
    struct Case {
        float got, want;
    };
    // InverseLerp gives 0 for an empty range, and a reversed one still measures from its first
    // end: (2.5 - 10) / (0 - 10) = 0.75. Repeat brings -30 up to 330, where fmod would leave -30.
    for (const Case& c : std::vector<Case>{{plat::Lerp(0, 10, 0.3f), 3},
                                           {plat::Lerp(0, 10, 1.5f), 10},
                                           {plat::Lerp(0, 10, -1), 0},
                                           {plat::LerpUnclamped(0, 10, 1.5f), 15},
                                           {plat::InverseLerp(0, 10, 2.5f), 0.25f},
                                           {plat::InverseLerp(0, 10, 15), 1},
                                           {plat::InverseLerp(2, 2, 5), 0},
                                           {plat::InverseLerp(10, 0, 2.5f), 0.75f},
                                           {plat::MoveTowards(0, 10, 3), 3},
                                           {plat::MoveTowards(0, 10, 30), 10},
                                           {plat::MoveTowards(10, 0, 3), 7},
                                           {plat::Clamp01(-2), 0},
                                           {plat::Clamp01(0.4f), 0.4f},
                                           {plat::Clamp(5.0f, -1.0f, 1.0f), 1},
                                           {static_cast<float>(plat::Clamp(-5, 0, 3)), 0},
                                           {plat::Repeat(-30, 360), 330}})
        EXPECT_NEAR(c.got, c.want, 1e-5f);

    EXPECT_TRUE(Near(plat::Lerp(Vec3(0), Vec3(2, 4, 6), 2), {2, 4, 6}));
    EXPECT_TRUE(Near(plat::LerpUnclamped(Vec3(0), Vec3(2, 4, 6), -0.5f), {-1, -2, -3}));
    // The step is a distance along the line: (3, 4, 0) is 5 away, so 2.5 covers half of it.
    EXPECT_TRUE(Near(plat::MoveTowards(Vec3(0), Vec3(3, 4, 0), 2.5f), {1.5f, 2, 0}));
    EXPECT_TRUE(Near(plat::MoveTowards(Vec3(0), Vec3(3, 4, 0), 9), {3, 4, 0}));
    EXPECT_TRUE(Near(plat::Normalize({0, 0, 0}), {0, 0, 0}));
    // A length this small counts as zero; dividing by it would give (1, 0, 0).
    EXPECT_TRUE(Near(plat::Normalize({1e-6f, 0, 0}), {0, 0, 0}));
    EXPECT_TRUE(Near(plat::Normalize({0, 3, 4}), {0, 0.6f, 0.8f}));
    // The normal need not be unit: the dot product 10 over the squared length 25, times (0, 5, 0),
    // removes (0, 2, 0).
    EXPECT_TRUE(Near(plat::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    EXPECT_TRUE(Near(plat::ProjectOnPlane({1, 2, 3}, {0, 0, 0}), {1, 2, 3}));
    EXPECT_NEAR(plat::Distance({1, 1, 1}, {4, 5, 1}), 5, 1e-5f);
    EXPECT_NEAR(plat::Magnitude({0, 3, 4}), 5, 1e-5f);
}

TEST(MathRotation, QuaternionBlendsTakeTheShorterPathAndClamp) {
    const Quat a = plat::Identity();
    const Quat yaw90 = plat::Euler(0, 90, 0);
    const Quat flipped = -yaw90;  // the same rotation the long way round
    using Blend = Quat (*)(const Quat&, const Quat&, float);
    // Naming the pointer type picks the quaternion overload of Lerp among the float and vector
    // ones.
    for (Blend blend : std::initializer_list<Blend>{&plat::Slerp, &plat::Nlerp, &plat::Lerp}) {
        // At one half all three blends agree by symmetry. At a quarter a normalised linear blend
        // gives about 21.6 degrees where Slerp gives 22.5, so that point is checked for Slerp
        // alone.
        EXPECT_TRUE(SameRotation(blend(a, flipped, 0.5f), plat::Euler(0, 45, 0)));
        EXPECT_TRUE(SameRotation(blend(a, yaw90, 2), yaw90));
        EXPECT_TRUE(SameRotation(blend(a, yaw90, -1), a));
        // Equal ends have no angle between them, and a slerp that divided by its sine would give
        // NaN.
        EXPECT_TRUE(SameRotation(blend(yaw90, yaw90, 0.5f), yaw90));
    }
    EXPECT_TRUE(SameRotation(plat::Slerp(a, yaw90, 0.25f), plat::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(plat::SlerpUnclamped(a, yaw90, 1.5f), plat::Euler(0, 135, 0)));
    EXPECT_TRUE(SameRotation(plat::RotateTowards(a, yaw90, 30), plat::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(plat::RotateTowards(a, flipped, 30), plat::Euler(0, 30, 0)));
    // The step is in degrees and stops at the target, as 200 is more than the 90 to go.
    EXPECT_TRUE(SameRotation(plat::RotateTowards(a, yaw90, 200), yaw90));
    EXPECT_TRUE(SameRotation(plat::AngleAxis(90, {0, 5, 0}), yaw90));
    EXPECT_TRUE(SameRotation(plat::AngleAxis(90, {0, 0, 0}), a));
}

}  // namespace
