#pragma once
// The ground of a scene: a heightfield of triangles with water areas. The same triangles feed the
// physics (one solid mesh collider, so the ground forms one pair with anything it touches) and the
// navigation mesh built when the scene loads.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace plat {

class Scene;

struct GroundSettings {
    Vec3 origin{-50.0f, 0.0f, -50.0f};  // the corner of least x and z; y is the height of a flat ground
    Vec2 size{100.0f, 100.0f};          // extent along x and z
    int cellsX = 100;                   // cells along x and along z; each cell is two triangles
    int cellsZ = 100;
    std::function<float(float x, float z)> height;  // world height at a point; empty: flat
    std::optional<float> waterLevel;                // triangles lying wholly below it are water

    // The navigation mesh: the agents' size and reach, and the voxel grid it is built on.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.5f;
    float agentMaxSlope = 45.0f;  // degrees
    float navCellSize = 0.3f;
    float navCellHeight = 0.2f;
    bool waterWalkable = false;  // whether agents may walk through water areas
};

// The ground's data, on the ground object beside its mesh collider. The triangles are in world space
// (the ground object stays at the origin, unrotated and unscaled).
class Ground : public Component {
public:
    const GroundSettings& settings() const { return settings_; }
    bool Contains(float x, float z) const;
    // The height of the triangles at (x, z), exact on them; NaN outside the ground.
    float HeightAt(float x, float z) const;
    // The upward normal of the triangle at (x, z); straight up outside the ground.
    Vec3 NormalAt(float x, float z) const;
    // Whether (x, z) lies on a water triangle.
    bool IsWater(float x, float z) const;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // One flag per triangle.
    const std::vector<bool>& waterTriangles() const { return water_; }

private:
    friend GameObject& BuildGround(Scene& scene, const GroundSettings& settings, const std::string& name);
    int TriangleAt(float x, float z) const;

    GroundSettings settings_;
    Vec2 cell_{1.0f, 1.0f};
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<bool> water_;
};

// Makes the ground object (a root at the origin, on the default layer) with its Ground data and a
// solid MeshCollider. Unusable settings (no cells, no size, heights that are not finite) are
// replaced by usable ones with a log line.
GameObject& BuildGround(Scene& scene, const GroundSettings& settings, const std::string& name = "Ground");

}  // namespace plat
