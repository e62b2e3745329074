#pragma once
// Exact overlap tests between the volumes colliders use (spheres, boxes, capsules, and triangles of a
// mesh), decided in closed form instead of by a general convex search. No library headers.
#include <optional>

#include "engine/volume.h"

namespace plat::physics_detail {

// Whether two convex volumes come within `reach` of each other (at 0: they overlap or touch). Empty
// where no closed form decides it: a mesh on either side, or two boxes (or a box and a triangle) whose
// gap lies between 0 and a positive reach on their closest axis, where only a distance search can tell.
std::optional<bool> Overlap(const Volume& a, const Volume& b, float reach);

// A triangle (in the same frame as the volume) against a convex volume.
enum class Closeness { Apart, Touching, Unsure };
Closeness AgainstTriangle(const Volume& v, const Vec3& t0, const Vec3& t1, const Vec3& t2, float reach);

// The general convex test through the physics library, for tests and benchmarks: the signed distance
// between two convex volumes (negative: the depth they overlap by), and the contact test the world
// ran on every pair before these closed forms.
float GeneralDistance(const Volume& a, const Volume& b);
bool GeneralContact(const Volume& a, const Volume& b, float reach);
// The same search between a convex volume and a triangle; false where it finds no answer.
bool GeneralTriangleDistance(const Volume& v, const Vec3& t0, const Vec3& t1, const Vec3& t2, float& distance);

}  // namespace plat::physics_detail
