// Rays read the ground's grid instead of walking its mesh, with the mesh ray's answers: on a grid of
// points and directions, on cell edges, at the grid's border and off it, and beside other colliders.
#include <cmath>

#include "engine/physics_probe.h"
#include "platform/ground.h"
#include "tests/physics_fixture.h"

using namespace physics_test;
using plat::Scene;
using plat::Vec3;

namespace {

class EngineGroundTest : public PhysicsTest {
protected:
    // On a side or the diagonal of a cell of the ground below (cells of 1 x 1.25 from -10, -10).
    static bool OnAnEdge(const Vec3& p) {
        const float fx = p.x + 10.0f, fz = (p.z + 10.0f) / 1.25f;
        const float u = fx - std::floor(fx), v = fz - std::floor(fz);
        auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        return near(u, 0) || near(u, 1) || near(v, 0) || near(v, 1) || near(u + v, 1);
    }
};

TEST_F(EngineGroundTest, GroundRaysFromTheGridEqualTheMeshRay) {
    Play([&](Scene& s) {
        plat::GroundSettings g;
        g.origin = Vec3(-10, 0, -10);
        g.size = plat::Vec2(20, 20);
        g.cellsX = 20;
        g.cellsZ = 16;  // cells of 1 x 1.25
        g.height = [](float x, float z) { return 0.8f * std::sin(0.7f * x) * std::cos(0.5f * z) + 0.05f * x; };
        plat::BuildGround(s, g);
        Box(Place(s, "Crate", Vec3(2.5f, 0.5f, -3.75f)), Vec3(1.5f, 1, 1.5f), false);
        Ball(Place(s, "Zone", Vec3(-4, 1, 5)), 1.0f, true);
    });
    const Vec3 directions[] = {{0, -1, 0},    {0.3f, -1, 0.1f}, {-0.5f, -1, 0.7f},
                               {1, -0.2f, 0}, {0, -1, -1.3f},   {0, 1, 0}};
    int hits = 0, misses = 0, crates = 0, border = 0;
    for (float x = -12.0f; x <= 12.0f; x += 0.5f) {
        for (float z = -12.5f; z <= 12.5f; z += 0.625f) {
            for (const Vec3& d : directions) {
                for (float y : {3.0f, -3.0f}) {
                    const Vec3 from(x, y, z);
                    plat::RaycastHit grid, mesh;
                    plat::physics_probe::UseGroundGrid(scene(), true);
                    const bool g = plat::Physics::Raycast(scene(), from, d, 12, grid);
                    plat::physics_probe::UseGroundGrid(scene(), false);
                    const bool m = plat::Physics::Raycast(scene(), from, d, 12, mesh);
                    SCOPED_TRACE(testing::Message() << "from " << x << " " << y << " " << z << " along " << d.x << " "
                                                    << d.y << " " << d.z);
                    if (g != m) {
                        // On the grid's far sides the mesh ray slips past the mesh's bounds; the
                        // grid answers there as the ground's own height does.
                        ASSERT_TRUE(g && (x == 10.0f || z == 10.0f));
                        const float height =
                            scene().FindObjectOfType<plat::Ground>()->HeightAt(grid.point.x, grid.point.z);
                        EXPECT_NEAR(grid.point.y, height, 1e-4f);
                        ++border;
                        continue;
                    }
                    if (!g) {
                        ++misses;
                        continue;
                    }
                    ++hits;
                    crates += grid.collider->gameObject().name() == "Crate";
                    ASSERT_EQ(grid.collider.get(), mesh.collider.get());
                    EXPECT_NEAR(grid.distance, mesh.distance, 1e-4f);
                    EXPECT_LT(glm::length(grid.point - mesh.point), 1e-4f);
                    // Where two triangles meet, either one's normal is the answer.
                    if (glm::length(grid.normal - mesh.normal) > 1e-4f) {
                        EXPECT_TRUE(OnAnEdge(grid.point));
                    }
                }
            }
        }
    }
    EXPECT_GT(hits, 4000);
    EXPECT_GT(misses, 4000);
    EXPECT_GT(crates, 20);
    EXPECT_LT(border, 200);
}

}  // namespace
