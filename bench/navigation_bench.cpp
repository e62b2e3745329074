// Navigation: 100 agents walking between waypoints on a 100 x 100 ground with obstacles, their
// destinations set again every frame as the game's controllers do; and the mesh build at load.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"

#include <cmath>
#include <ctime>
#include <memory>

#include "platform/game.h"
#include "platform/ground.h"
#include "platform/navigation.h"
#include "platform/physics.h"

namespace {

using plat::Vec3;

// Walks a loop of waypoints, setting its destination every frame.
class Walker : public plat::Component {
public:
    // Must hold at least one point before the first Update, which indexes it and takes a remainder
    // by its size.
    std::vector<Vec3> points;
    size_t next = 0;
    int64_t arrivals = 0;
    void Update() override {
        auto* agent = GetComponent<plat::NavMeshAgent>();
        // Arrival is judged against the destination set in an earlier frame, so the index moves on
        // before the new destination is given. With four points, index 3 wraps to 0.
        if (agent->hasArrived()) {
            next = (next + 1) % points.size();
            ++arrivals;
        }
        agent->SetDestination(points[next]);
    }
};

// Twelve rocks stand 7 apart in x, from -40 to 37, alternately centred on z -10 and 10. Being 18
// long, they cover z -19 to -1 or 1 to 19, so walkers crossing in x have to go round them.
void BuildGroundAndObstacles(plat::Scene& s) {
    plat::GroundSettings g;
    g.origin = Vec3(-50, 0, -50);
    g.size = plat::Vec2(100, 100);
    g.cellsX = g.cellsZ = 100;
    g.height = [](float x, float z) { return 0.02f * x + 0.5f * std::sin(0.1f * z); };
    plat::BuildGround(s, g);
    for (int i = 0; i < 12; ++i) {
        auto& rock = s.CreateObject("Rock");
        rock.transform().SetPosition(Vec3(-40.0f + 7.0f * static_cast<float>(i), 1, (i % 2 ? 10.0f : -10.0f)));
        rock.AddComponent<plat::BoxCollider>().SetSize(Vec3(2, 2, 18));
        rock.AddComponent<plat::NavMeshObstacle>();
    }
}

// This thread's processor time: steadier than the wall clock on a busy machine.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_AgentsWalkingPerFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto game = bench::MakeGame(
        [n](plat::Scene& s) {
            BuildGroundAndObstacles(s);
            for (int i = 0; i < n; ++i) {
                auto& o = s.CreateObject("Walker");
                // Ten walkers to a row: i = 37 starts at x 25, z -15. Its loop is then (-25, -15),
                // (-25, 15), (25, 15) and back to the start. A hundred walkers fill z up to 45; an
                // eleventh row would start at 55, off the ground that ends at 50.
                const float x = -45.0f + static_cast<float>(i % 10) * 10.0f,
                            z = -45.0f + static_cast<float>(i / 10) * 10.0f;
                o.transform().SetPosition(Vec3(x, 0, z));
                o.AddComponent<plat::NavMeshAgent>().SetSpeed(3.5f);
                auto& w = o.AddComponent<Walker>();
                w.points = {Vec3(-x, 0, z), Vec3(-x, 0, -z), Vec3(x, 0, -z), Vec3(x, 0, z)};
            }
        },
        2);
    // Read after the game is built, so that setup is not charged to the frames.
    const double start = CpuSeconds();
    for (auto _ : state) game->StepFrame();
    const double seconds = CpuSeconds() - start;
    // Summed once the seconds are taken, so the search for walkers costs the result nothing.
    int64_t arrivals = 0;
    for (auto* w : game->scene()->FindObjectsOfType<Walker>()) arrivals += w->arrivals;
    state.counters["agents"] = n;
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["arrivals"] = static_cast<double>(arrivals);
}
BENCHMARK(BM_AgentsWalkingPerFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

// The whole game is made and destroyed inside the timed loop, so the figure covers building the
// scene and tearing it down as well as the mesh.
void BM_NavMeshBuildAtLoad(benchmark::State& state) {
    for (auto _ : state) {
        auto game = bench::MakeGame(BuildGroundAndObstacles, 0);
        benchmark::DoNotOptimize(plat::NavMesh::Built(*game->scene()));
    }
}
BENCHMARK(BM_NavMeshBuildAtLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
