// The heightfield ground: its triangles, heights and water areas.
#include "platform/ground.h"

#include <cmath>

#include "engine/navigation_world.h"
#include "platform/game.h"
#include "platform/physics.h"

namespace plat {

namespace {

// Returns a repaired copy and logs a warning for each kind of fault. BuildGround and the lookups
// divide by the cell counts and sizes, so they rely on at least one cell per axis and a positive,
// finite size.
GroundSettings Usable(const GroundSettings& in, Log& log, const std::string& name) {
    GroundSettings s = in;
    auto fix = [&](bool bad, const std::string& what) {
        if (bad) log.Warning("Ground '" + name + "': " + what);
        return bad;
    };
    if (fix(s.cellsX < 1 || s.cellsZ < 1, "needs at least one cell along each axis; using one")) {
        s.cellsX = std::max(1, s.cellsX);
        s.cellsZ = std::max(1, s.cellsZ);
    }
    // The negated comparison also catches NaN. A fault on either axis replaces both sizes.
    if (fix(!(s.size.x > 0.0f) || !(s.size.y > 0.0f) || !std::isfinite(s.size.x) || !std::isfinite(s.size.y),
            "needs a positive size; using 1 x 1")) {
        s.size = Vec2(1.0f, 1.0f);
    }
    if (fix(!std::isfinite(s.origin.x) || !std::isfinite(s.origin.y) || !std::isfinite(s.origin.z),
            "needs a finite origin; using the world origin")) {
        s.origin = Vec3(0.0f);
    }
    if (fix(s.waterLevel && !std::isfinite(*s.waterLevel), "water level is not finite; no water")) s.waterLevel.reset();
    return s;
}

}  // namespace

GameObject& BuildGround(Scene& scene, const GroundSettings& settings, const std::string& name) {
    Log& log = scene.game().log();
    GameObject& obj = scene.CreateObject(name);
    Ground& g = obj.AddComponent<Ground>();
    g.settings_ = Usable(settings, log, name);
    const GroundSettings& s = g.settings_;
    g.cell_ = Vec2(s.size.x / static_cast<float>(s.cellsX), s.size.y / static_cast<float>(s.cellsZ));

    // A row of cells needs one more vertex than it has cells. Vertices are stored row by row along
    // x, so the one at (i, j) has index j * nx + i.
    const int nx = s.cellsX + 1, nz = s.cellsZ + 1;
    g.vertices_.reserve(static_cast<size_t>(nx) * static_cast<size_t>(nz));
    bool warned = false;
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            const float x = s.origin.x + static_cast<float>(i) * g.cell_.x;
            const float z = s.origin.z + static_cast<float>(j) * g.cell_.y;
            // The height function gives the final y; the origin's y is not added to it and serves
            // only as the flat or fallback height.
            float y = s.height ? s.height(x, z) : s.origin.y;
            if (!std::isfinite(y)) {
                if (!warned)
                    log.Warning("Ground '" + name +
                                "': the height function gave a value that is not finite; using the base height there");
                warned = true;
                y = s.origin.y;
            }
            g.vertices_.emplace_back(x, y, z);
        }
    }
    // Each cell: (x0 z0, x0 z1, x1 z0) and (x1 z0, x0 z1, x1 z1), counter-clockwise seen from above.
    for (int j = 0; j < s.cellsZ; ++j) {
        for (int i = 0; i < s.cellsX; ++i) {
            // With cellsX 2, nx is 3, and the cell at i 1, j 1 has v00 = 4, v10 = 5, v01 = 7 and
            // v11 = 8. Its triangles are then 4 7 5 and 5 7 8. TriangleAt depends on this order of
            // cells and triangles.
            const uint32_t v00 = static_cast<uint32_t>(j * nx + i), v10 = v00 + 1;
            const uint32_t v01 = v00 + static_cast<uint32_t>(nx), v11 = v01 + 1;
            g.indices_.insert(g.indices_.end(), {v00, v01, v10, v10, v01, v11});
        }
    }
    // One flag for each triangle, at the same index that TriangleAt returns.
    g.water_.resize(g.indices_.size() / 3, false);
    if (s.waterLevel) {
        for (size_t t = 0; t < g.water_.size(); ++t) {
            bool below = true;
            // All three corners must lie strictly below the level; a triangle with a corner
            // exactly at it counts as dry.
            for (int k = 0; k < 3; ++k) below = below && g.vertices_[g.indices_[t * 3 + k]].y < *s.waterLevel;
            g.water_[t] = below;
        }
    }
    obj.AddComponent<MeshCollider>().SetMesh(g.vertices_, g.indices_);
    // The navigation mesh is built from the ground when the scene has been built.
    scene.System<NavigationWorld>();
    return obj;
}

bool Ground::Contains(float x, float z) const {
    const float u = (x - settings_.origin.x) / settings_.size.x, v = (z - settings_.origin.z) / settings_.size.y;
    return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

int Ground::TriangleAt(float x, float z) const {
    if (!std::isfinite(x) || !std::isfinite(z) || !Contains(x, z)) return -1;
    const float fx = (x - settings_.origin.x) / cell_.x, fz = (z - settings_.origin.z) / cell_.y;
    // Contains accepts the far edge, where fx equals cellsX, so the clamp puts such a point in the
    // last cell.
    const int i = Clamp(static_cast<int>(std::floor(fx)), 0, settings_.cellsX - 1);
    const int j = Clamp(static_cast<int>(std::floor(fz)), 0, settings_.cellsZ - 1);
    const float u = fx - static_cast<float>(i), v = fz - static_cast<float>(j);
    // The cell's diagonal is u + v = 1, and points on it belong to the first triangle. With cellsX
    // 4, i 1, j 2, u 0.7 and v 0.6, the cell is 9 and the result is 9 * 2 + 1 = 19.
    return (j * settings_.cellsX + i) * 2 + (u + v > 1.0f ? 1 : 0);
}

float Ground::HeightAt(float x, float z) const {
    const int t = TriangleAt(x, z);
    // Off the ground there is no height. NaN fails every ordered comparison, so callers have to
    // test for it with isnan.
    if (t < 0) return std::numeric_limits<float>::quiet_NaN();
    const Vec3& a = vertices_[indices_[t * 3]];
    const Vec3& b = vertices_[indices_[t * 3 + 1]];
    const Vec3& c = vertices_[indices_[t * 3 + 2]];
    const Vec3 n = glm::cross(b - a, c - a);
    // The plane through the triangle: n . (p - a) = 0, solved for y (n.y > 0 on a heightfield).
    return a.y - (n.x * (x - a.x) + n.z * (z - a.z)) / n.y;
}

Vec3 Ground::NormalAt(float x, float z) const {
    const int t = TriangleAt(x, z);
    // Off the ground the normal is straight up, so unlike HeightAt this gives a usable value
    // everywhere.
    if (t < 0) return Vec3(0.0f, 1.0f, 0.0f);
    const Vec3& a = vertices_[indices_[t * 3]];
    const Vec3& b = vertices_[indices_[t * 3 + 1]];
    const Vec3& c = vertices_[indices_[t * 3 + 2]];
    return Normalize(glm::cross(b - a, c - a));
}

bool Ground::IsWater(float x, float z) const {
    const int t = TriangleAt(x, z);
    // Off the ground the index is -1, and testing it first keeps it from being used on water_.
    return t >= 0 && water_[static_cast<size_t>(t)];
}

}  // namespace plat
