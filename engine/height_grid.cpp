// A ray against the ground's grid.
#include "engine/height_grid.h"

namespace plat::physics_detail {

namespace {
constexpr int kMaxRayCells = 64;
}

bool GridRay(const Ground& g, const Vec3& from, const Vec3& to, float& fraction, Vec3& normal, bool& answered) {
    bool hit = false;
    fraction = 1.0f;
    // Each triangle as the mesh ray judges it: crossing its plane downward, within its edges (with the
    // same small tolerance).
    auto triangle = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
        const Vec3 n = glm::cross(b - a, c - a);
        const float d = glm::dot(n, a);
        const float da = glm::dot(n, from) - d, db = glm::dot(n, to) - d;
        if (da * db >= 0.0f || da <= 0.0f) return;
        const float f = da / (da - db);
        if (!(f < fraction)) return;
        const float tolerance = glm::dot(n, n) * -0.0001f;
        const Vec3 p = from + (to - from) * f;
        const Vec3 ap = a - p, bp = b - p, cp = c - p;
        if (glm::dot(glm::cross(ap, bp), n) < tolerance) return;
        if (glm::dot(glm::cross(bp, cp), n) < tolerance) return;
        if (glm::dot(glm::cross(cp, ap), n) < tolerance) return;
        fraction = f;
        normal = n;
        hit = true;
    };
    answered = ForTrianglesUnder(g, std::min(from.x, to.x), std::min(from.z, to.z), std::max(from.x, to.x),
                                 std::max(from.z, to.z), kMaxRayCells, triangle);
    return answered && hit;
}

}  // namespace plat::physics_detail
