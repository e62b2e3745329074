#pragma once
// The ground's triangles read straight from its grid: the cells under a rectangle of x and z, and a
// ray against them. No library headers.
#include <algorithm>
#include <cmath>

#include "platform/ground.h"

namespace plat::physics_detail {

// Calls f(a, b, c) for both triangles of every cell of the ground that a rectangle of x and z touches
// (and the cells on either side of an edge it lies on). Returns false, calling nothing, when the
// rectangle holds more than maxCells cells.
template <class F>
bool ForTrianglesUnder(const Ground& g, float x0, float z0, float x1, float z1, int maxCells, F&& f) {
    const GroundSettings& s = g.settings();
    const float cx = s.size.x / static_cast<float>(s.cellsX), cz = s.size.y / static_cast<float>(s.cellsZ);
    // A thousandth of a cell either way takes in the cells on both sides of an edge.
    const auto cellOf = [](float v, float origin, float cell, int cells, float widen) {
        const float u = std::floor((v - origin) / cell + widen);
        return static_cast<int>(std::clamp(u, -1.0f, static_cast<float>(cells)));
    };
    const int i0 = std::max(0, cellOf(x0, s.origin.x, cx, s.cellsX, -1e-3f));
    const int i1 = std::min(s.cellsX - 1, cellOf(x1, s.origin.x, cx, s.cellsX, 1e-3f));
    const int j0 = std::max(0, cellOf(z0, s.origin.z, cz, s.cellsZ, -1e-3f));
    const int j1 = std::min(s.cellsZ - 1, cellOf(z1, s.origin.z, cz, s.cellsZ, 1e-3f));
    if (i0 > i1 || j0 > j1) return true;
    if ((i1 - i0 + 1) * (j1 - j0 + 1) > maxCells) return false;
    const auto& v = g.vertices();
    const auto& idx = g.indices();
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const size_t t = static_cast<size_t>((j * s.cellsX + i) * 2) * 3;
            f(v[idx[t]], v[idx[t + 1]], v[idx[t + 2]]);
            f(v[idx[t + 3]], v[idx[t + 4]], v[idx[t + 5]]);
        }
    return true;
}

// A ray from `from` to `to` against the ground's triangles, from above only, as the mesh ray judges a
// triangle. The nearest hit's fraction of the way and its (unnormalised) normal; false if none, or
// if the ray crosses too many cells to read them one by one (the mesh ray answers those).
bool GridRay(const Ground& g, const Vec3& from, const Vec3& to, float& fraction, Vec3& normal, bool& answered);

}  // namespace plat::physics_detail
