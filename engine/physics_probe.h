#pragma once
// Counts of a scene's physics world, for engine tests and benchmarks (no library headers).
#include <cstddef>

namespace plat {
class Scene;
namespace physics_probe {
// Overlapping pairs known after the last step (less those removed by switching since).
size_t PairCount(Scene& scene);
// Colliders that are on.
size_t ColliderCount(Scene& scene);
// Times a rigid body was rebuilt from its colliders since the world was made.
size_t BodyRebuilds(Scene& scene);
// Whether rays and overlaps read the ground's grid (on) or walk its mesh (off, for comparison).
void UseGroundGrid(Scene& scene, bool on);
// Dynamic bodies whose velocities the steps worked out, summed over the steps (sleeping ones are passed over).
size_t BodiesStepped(Scene& scene);
// Whether steps pass over sleeping bodies (off, for comparison: each is worked out as if awake).
void SkipSleepers(Scene& scene, bool on);
}  // namespace physics_probe
}  // namespace plat
