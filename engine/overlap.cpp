// Closed-form overlap tests: distances between points, segments, boxes and triangles, and the
// separating-axis test for boxes, each against a reach (0 for triggers, the touching distance for
// solids).
#include "engine/overlap.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics_world.h"

namespace plat::physics_detail {

namespace {

float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }

// The core segment of a capsule (a point for a sphere).
void CoreOf(const Volume& v, Vec3& a, Vec3& b) {
    Vec3 along(0.0f);
    if (v.kind == ColliderKind::Capsule) along[v.axis] = v.halfSegment;
    const Vec3 d = v.rotation * along;
    a = v.position - d;
    b = v.position + d;
}

// Squared distance between segments p1q1 and p2q2 (closest points by clamping, as in Ericson's
// "Real-Time Collision Detection", 5.1.9).
float SegmentSegment2(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0.0f, t = 0.0f;
    if (a <= kTiny && e <= kTiny) return Dot(r, r);
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Dot(d1, d2), denom = a * e - b * b;
            s = denom > 1e-6f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return Dot(d, d);
}

// A point against a box centred at the origin of its own frame.
float PointBox2(const Vec3& p, const Vec3& half) {
    const Vec3 d = p - glm::clamp(p, -half, half);
    return Dot(d, d);
}

bool SegmentCrossesBox(const Vec3& a, const Vec3& b, const Vec3& half) {
    const Vec3 d = b - a;
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(a[i]) > half[i]) return false;
            continue;
        }
        float lo = (-half[i] - a[i]) / d[i], hi = (half[i] - a[i]) / d[i];
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
        if (t0 > t1) return false;
    }
    return true;
}

// A segment against a box in the box's frame: zero if it crosses the box, else the nearest of its
// ends to the box and of the segment to the box's twelve edges (a closest pair always has one of the
// two on an end or an edge).
float SegmentBox2(const Vec3& a, const Vec3& b, const Vec3& half) {
    if (SegmentCrossesBox(a, b, half)) return 0.0f;
    float best = std::min(PointBox2(a, half), PointBox2(b, half));
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            Vec3 e0(0.0f);
            e0[j] = corner & 1 ? half[j] : -half[j];
            e0[k] = corner & 2 ? half[k] : -half[k];
            Vec3 e1 = e0;
            e0[i] = -half[i];
            e1[i] = half[i];
            best = std::min(best, SegmentSegment2(a, b, e0, e1));
        }
    }
    return best;
}

// The closest point of triangle abc to p (Ericson 5.1.5).
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

float PointTriangle2(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 d = p - ClosestOnTriangle(p, a, b, c);
    return Dot(d, d);
}

// A segment against a triangle: its ends, the point where it crosses the triangle's plane, and the
// triangle's three edges.
float SegmentTriangle2(const Vec3& p, const Vec3& q, const Vec3& a, const Vec3& b, const Vec3& c) {
    float best = std::min(PointTriangle2(p, a, b, c), PointTriangle2(q, a, b, c));
    const Vec3 n = glm::cross(b - a, c - a);
    const float dp = Dot(n, p - a), dq = Dot(n, q - a);
    if ((dp < 0.0f) != (dq < 0.0f) && dp != dq)
        best = std::min(best, PointTriangle2(p + (q - p) * (dp / (dp - dq)), a, b, c));
    best = std::min(best, SegmentSegment2(p, q, a, b));
    best = std::min(best, SegmentSegment2(p, q, b, c));
    return std::min(best, SegmentSegment2(p, q, c, a));
}

// Whether a separating axis leaves the two sets of projections more than reach apart. The axis need
// not be unit length; a nearly zero one (from parallel edges) decides nothing.
struct AxisGaps {
    bool apart = false;  // more than reach apart on some axis
    bool within = true;  // no axis shows any gap at all
};

void OnAxis(AxisGaps& g, float centre, float extentA, float extentB, float length, float reach) {
    const float gap = std::fabs(centre) - extentA - extentB;
    if (gap > reach * length) g.apart = true;
    if (gap > 0.0f) g.within = false;
}

// Two oriented boxes by the fifteen separating axes (Ericson 4.4.1).
AxisGaps BoxBox(const Volume& a, const Volume& b, float reach) {
    const glm::mat3 A = glm::mat3_cast(a.rotation), B = glm::mat3_cast(b.rotation);
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Dot(A[i], B[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    const Vec3 w = b.position - a.position;
    const Vec3 t(Dot(w, A[0]), Dot(w, A[1]), Dot(w, A[2]));
    const Vec3& ea = a.half;
    const Vec3& eb = b.half;
    AxisGaps g;
    for (int i = 0; i < 3; ++i)
        OnAxis(g, t[i], ea[i], eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2], 1.0f, reach);
    for (int j = 0; j < 3; ++j)
        OnAxis(g, t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j],
               ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j], eb[j], 1.0f, reach);
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float centre = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            const float length = std::sqrt(std::max(0.0f, 1.0f - R[i][j] * R[i][j]));
            OnAxis(g, centre, ra, rb, length, reach);
        }
    }
    return g;
}

// A box (at the origin of its frame) against a triangle given in that frame, by the thirteen axes of
// Akenine-Möller's test.
AxisGaps BoxTriangle(const Vec3& half, const Vec3 (&v)[3], float reach) {
    AxisGaps g;
    auto axis = [&](const Vec3& l) {
        const float len = glm::length(l);
        if (len < 1e-6f) return;
        const float p0 = Dot(v[0], l), p1 = Dot(v[1], l), p2 = Dot(v[2], l);
        const float lo = std::min(p0, std::min(p1, p2)), hi = std::max(p0, std::max(p1, p2));
        const float r = half.x * std::fabs(l.x) + half.y * std::fabs(l.y) + half.z * std::fabs(l.z);
        OnAxis(g, 0.5f * (lo + hi), r, 0.5f * (hi - lo), len, reach);
    };
    const Vec3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    for (int i = 0; i < 3; ++i) {
        Vec3 u(0.0f);
        u[i] = 1.0f;
        axis(u);
        for (const Vec3& edge : e) axis(glm::cross(u, edge));
    }
    axis(glm::cross(e[0], e[1]));
    return g;
}

Closeness Judge(const AxisGaps& g) {
    if (g.apart) return Closeness::Apart;
    if (g.within) return Closeness::Touching;
    return Closeness::Unsure;
}

bool Within(float distance2, float reach) { return distance2 <= reach * reach; }

}  // namespace

std::optional<bool> Overlap(const Volume& x, const Volume& y, float reach) {
    if (x.kind == ColliderKind::Mesh || y.kind == ColliderKind::Mesh) return std::nullopt;
    const Volume* a = &x;
    const Volume* b = &y;
    // Boxes come second, so that each pair kind is written once.
    if (a->kind == ColliderKind::Box) std::swap(a, b);
    if (a->kind == ColliderKind::Box) {
        const Closeness c = Judge(BoxBox(*a, *b, reach));
        if (c == Closeness::Unsure) return std::nullopt;
        return c == Closeness::Touching;
    }
    Vec3 p, q;
    CoreOf(*a, p, q);
    if (b->kind == ColliderKind::Box) {
        const Quat back = glm::inverse(b->rotation);
        const Vec3 lp = back * (p - b->position), lq = back * (q - b->position);
        const float d2 = a->kind == ColliderKind::Sphere ? PointBox2(lp, b->half) : SegmentBox2(lp, lq, b->half);
        return Within(d2, a->radius + reach);
    }
    Vec3 r, s;
    CoreOf(*b, r, s);
    return Within(SegmentSegment2(p, q, r, s), a->radius + b->radius + reach);
}

Closeness AgainstTriangle(const Volume& v, const Vec3& t0, const Vec3& t1, const Vec3& t2, float reach) {
    switch (v.kind) {
        case ColliderKind::Sphere:
            return Within(PointTriangle2(v.position, t0, t1, t2), v.radius + reach) ? Closeness::Touching
                                                                                    : Closeness::Apart;
        case ColliderKind::Capsule: {
            Vec3 p, q;
            CoreOf(v, p, q);
            return Within(SegmentTriangle2(p, q, t0, t1, t2), v.radius + reach) ? Closeness::Touching
                                                                                : Closeness::Apart;
        }
        case ColliderKind::Box: {
            const Quat back = glm::inverse(v.rotation);
            const Vec3 local[3] = {back * (t0 - v.position), back * (t1 - v.position), back * (t2 - v.position)};
            return Judge(BoxTriangle(v.half, local, reach));
        }
        case ColliderKind::Mesh: break;
    }
    return Closeness::Unsure;
}

// ---- The general test, through the physics library ----

namespace {

// sharp: a box with sharp corners (the world rounds them by up to 0.01).
std::unique_ptr<btConvexShape> ShapeOf(const Volume& v, bool sharp) {
    switch (v.kind) {
        case ColliderKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(v.half));
            box->setMargin(sharp ? 0.0f : std::min(0.01f, 0.5f * std::min(v.half.x, std::min(v.half.y, v.half.z))));
            return box;
        }
        case ColliderKind::Sphere: return std::make_unique<btSphereShape>(v.radius);
        case ColliderKind::Capsule:
            if (v.axis == 0) return std::make_unique<btCapsuleShapeX>(v.radius, 2.0f * v.halfSegment);
            if (v.axis == 2) return std::make_unique<btCapsuleShapeZ>(v.radius, 2.0f * v.halfSegment);
            return std::make_unique<btCapsuleShape>(v.radius, 2.0f * v.halfSegment);
        case ColliderKind::Mesh: break;
    }
    return nullptr;
}

btTransform PoseOf(const Volume& v) { return btTransform(ToBt(v.rotation), ToBt(v.position)); }

}  // namespace

// The closest points by the library's GJK search, and its EPA depth where the shapes overlap.
static bool SearchDistance(const btConvexShape& a, const btTransform& pa, const btConvexShape& b, const btTransform& pb,
                           float& distance) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector search(&a, &b, &simplex, &depth);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = pa;
    input.m_transformB = pb;
    btPointCollector out;
    search.getClosestPoints(input, out, nullptr);
    if (!out.m_hasResult) return false;
    distance = out.m_distance;
    return true;
}

float GeneralDistance(const Volume& a, const Volume& b) {
    const auto sa = ShapeOf(a, true), sb = ShapeOf(b, true);
    float d = 0.0f;
    return SearchDistance(*sa, PoseOf(a), *sb, PoseOf(b), d) ? d : 0.0f;
}

bool GeneralTriangleDistance(const Volume& v, const Vec3& t0, const Vec3& t1, const Vec3& t2, float& distance) {
    const auto shape = ShapeOf(v, true);
    btTriangleShape triangle(ToBt(t0), ToBt(t1), ToBt(t2));
    triangle.setMargin(0);
    return SearchDistance(*shape, PoseOf(v), triangle, btTransform::getIdentity(), distance);
}

bool GeneralContact(const Volume& a, const Volume& b, float reach) {
    static btDefaultCollisionConfiguration config;
    static btCollisionDispatcher dispatcher(&config);
    static btDbvtBroadphase broadphase;
    static btCollisionWorld world(&dispatcher, &broadphase, &config);
    const auto sa = ShapeOf(a, false), sb = ShapeOf(b, false);
    btCollisionObject oa, ob;
    oa.setCollisionShape(sa.get());
    ob.setCollisionShape(sb.get());
    oa.setWorldTransform(PoseOf(a));
    ob.setWorldTransform(PoseOf(b));
    AnyContact result;
    result.m_closestDistanceThreshold = reach;
    world.contactPairTest(&oa, &ob, result);
    return result.hit;
}

}  // namespace plat::physics_detail
