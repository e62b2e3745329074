#pragma once
// A collider's volume in world units. No library headers.
#include "platform/physics.h"

namespace plat::physics_detail {

// A box (half sizes), a sphere or a capsule (radius, half the length of its core segment along axis).
// Meshes carry no volume, only their pose.
struct Volume {
    ColliderKind kind = ColliderKind::Box;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 half{0.0f};
    float radius = 0.0f;
    float halfSegment = 0.0f;
    int axis = 1;
};
Volume VolumeOf(const Collider& c);
// Strictly inside (a point on the surface is not contained).
bool Contains(const Volume& v, const Vec3& worldPoint);
Vec3 ClosestPoint(const Volume& v, const Vec3& worldPoint);
Bounds BoundsOf(const Volume& v);

}  // namespace plat::physics_detail
