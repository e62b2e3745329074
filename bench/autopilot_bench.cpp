// Game seconds played per wall second with the autopilot, in the lion and the crocodile scenes: from a
// new save, and from the heavy scene (every place open, every map extension bought, ten more herds of
// twelve). The split runs report where a frame's time goes, from the engine's own meter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/run.h"
#include "platform/frame_cost.h"
#include "platform/game.h"
#include "platform/ground.h"
#include "player/player_controller_core.h"
#include "progression/game_manager_traits.h"
#include "family/herd_managers.h"
#include "scenes/herds.h"

namespace {

// Each benchmark fills a RunOptions, hands it to Play or Split, and has app::RunHeadless play a
// whole run per iteration, from an empty save with the same seed and starting clock. The heavy
// variants hook in at two points: a key file written beforehand and herds added once the first
// scene is loaded. Play turns the game time asked for into a rate, while Split reads the engine's
// meter after each run and averages over frames.
constexpr double kSeconds = 120;

std::filesystem::path BenchDir(const char* name) { return std::filesystem::temp_directory_path() / name; }

app::RunOptions Options(int scene, const std::filesystem::path& dir) {
    app::RunOptions options;
    options.scene = scene;
    options.seconds = kSeconds;
    options.seed = 5;
    options.clockStart = plat::DateTime::Make(2026, 6, 1, 9, 0, 0);
    options.fresh = true;
    options.quiet = true;
    options.saveDir = dir.string();
    return options;
}

// A save with every place of the lion and the crocodile open, every map extension bought and power to
// spend.
std::string HeavySaveKeys(const std::filesystem::path& dir) {
    // The four manager keys come first, so each place can lead with its own comma and the list
    // never ends in a stray one. Keys go in unescaped, so they must not hold quotes or
    // backslashes.
    std::ostringstream json;
    json << "{\"" << kLionManager.powerKey << "\": 5000, \"" << kCrocManager.powerKey << "\": 5000, \""
         << kLionManager.extensionKey << "\": 3, \"" << kCrocManager.extensionKey << "\": 3";
    for (const auto& p : kLionPlaces) json << ", \"" << p.flagKey << "\": 1";
    for (const auto& p : kCrocPlaces) json << ", \"" << p.flagKey << "\": 1";
    json << "}";
    std::filesystem::create_directories(dir);
    const auto path = dir / "heavy-keys.json";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(path) << json.str();
    return path.string();
}

// Ten more herds of twelve, on a ring around the ground's middle, of the scene's three kinds in turn.
void AddHerds(plat::Game& game) {
    plat::Scene& scene = *game.scene();
    const auto* ground = scene.FindObjectOfType<plat::Ground>();
    auto* player = scene.FindObjectOfType<PlayerControllerCore>();
    // Without a ground or a player nothing is added, and the run goes on with the scene as it was.
    if (!ground || !player) return;
    const bool lion = scene.index() == 2;
    struct Kind {
        scenes::HerdType type;
        const char* animal;
        const char* corpseTag;
        int meatPower;
    };
    static const Kind kLion[3] = {{scenes::HerdType::Zebras, "Zebra", "ZebraCorpse", 25},
                                  {scenes::HerdType::Ostriches, "Ostrich", "OstrichCorpse", 30},
                                  {scenes::HerdType::Buffalos, "Buffalo", "BuffaloCorpse", 35}};
    static const Kind kCroc[3] = {{scenes::HerdType::Deers, "Deer", "DeerCorpse", 25},
                                  {scenes::HerdType::Ostriches, "Ostrich", "OstrichCorpse", 30},
                                  {scenes::HerdType::Buffalos, "Buffalo", "BuffaloCorpse", 35}};
    const auto& s = ground->settings();
    const plat::Vec3 middle = s.origin + plat::Vec3(s.size.x * 0.5f, 0, s.size.y * 0.5f);
    // Taking the shorter side keeps the ring inside an oblong ground: at 100 by 160 the radius is
    // 30, which leaves 20 to the nearer edges.
    const float ring = 0.3f * std::min(s.size.x, s.size.y);
    auto onGround = [&](plat::Vec3 p) {
        const float h = ground->HeightAt(p.x, p.z);
        if (std::isfinite(h)) p.y = h;
        return p;
    };
    for (int i = 0; i < 10; ++i) {
        // Herds stand 36 degrees apart. With i % 3 the first kind gets four herds (i = 0, 3, 6, 9)
        // and the other two get three each.
        const float a = 6.2831853f * static_cast<float>(i) / 10.0f;
        const Kind& kind = (lion ? kLion : kCroc)[i % 3];
        scenes::HerdSpec plan;
        plan.type = kind.type;
        // The leading :: is needed because the local tables of the same names hide the outer kLion
        // and kCroc.
        plan.scene = lion ? &::kLion : &::kCroc;
        plan.animal = kind.animal;
        plan.corpseTag = kind.corpseTag;
        plan.meatPower = kind.meatPower;
        plan.centre = onGround(middle + plat::Vec3(std::sin(a) * ring, 0, std::cos(a) * ring));
        plan.loop = scenes::RingLoop(plan.centre, 8.0f, 6);
        for (auto& w : plan.loop) w.position = onGround(w.position);
        plan.animals = 12;
        plan.maxNumberOfPreys = 12;
        auto& herd = scenes::MakeHerd(scene, plan, &player->transform());
        scene.Spawn(herd.gameObject());
    }
}

void Play(benchmark::State& state, app::RunOptions options, const std::filesystem::path& dir) {
    double played = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        app::RunHeadless(options, out, err);
        // Three iterations played in 6 wall seconds give 3 * 120 / 6 = 60. The rate is per wall
        // second only because the registrations ask for UseRealTime; without it the library would
        // divide by CPU time.
        played += options.seconds;
    }
    // Removal waits until the loop has ended, so it is not timed and a heavy run's key file is not
    // deleted between iterations.
    std::filesystem::remove_all(dir);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}

void BM_AutopilotPlay(benchmark::State& state) {
    const auto dir = BenchDir("vantaro-bench-autopilot");
    Play(state, Options(static_cast<int>(state.range(0)), dir), dir);
}
BENCHMARK(BM_AutopilotPlay)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AutopilotHeavy(benchmark::State& state) {
    const auto dir = BenchDir("vantaro-bench-heavy");
    app::RunOptions options = Options(static_cast<int>(state.range(0)), dir);
    options.saveKeysPath = HeavySaveKeys(dir);
    options.afterFirstLoad = AddHerds;
    Play(state, options, dir);
}
BENCHMARK(BM_AutopilotHeavy)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Microseconds per frame by kind of work, with the meter on (it adds a little to every kind).
void Split(benchmark::State& state, bool heavy) {
    const auto dir = BenchDir("vantaro-bench-split");
    app::RunOptions options = Options(static_cast<int>(state.range(0)), dir);
    // The cast truncates, so the added half rounds to the nearest whole frame: 120 * 60 + 0.5
    // becomes 7200.
    const auto frames = static_cast<uint64_t>(options.seconds * 60.0 + 0.5);
    if (heavy) options.saveKeysPath = HeavySaveKeys(dir);
    options.afterFirstLoad = [heavy, frames](plat::Game& game) {
        // Herds go in before the meter is switched on, which keeps the cost of building them out
        // of the split.
        if (heavy) AddHerds(game);
        plat::frame_cost::Enable(true, frames);
    };
    plat::frame_cost::Totals sum;
    for (auto _ : state) {
        std::ostringstream out, err;
        app::RunHeadless(options, out, err);
        const plat::frame_cost::Totals t = plat::frame_cost::Read();
        for (int k = 0; k < plat::frame_cost::kKindCount; ++k) sum.ticks[k] += t.ticks[k];
        sum.frames += t.frames;
        sum.seconds += t.seconds;
    }
    plat::frame_cost::Enable(false);
    std::filesystem::remove_all(dir);
    if (sum.frames == 0 || sum.total() == 0) return;
    // Ticks become time through their share of the measured seconds: with 0.72 s over 7200 frames
    // a frame takes 100 us, and a kind holding a quarter of the ticks shows 25.
    const double usPerTick = sum.seconds * 1e6 / static_cast<double>(sum.total());
    const double frameCount = static_cast<double>(sum.frames);
    for (int k = 0; k < plat::frame_cost::kKindCount; ++k)
        state.counters[std::string(plat::frame_cost::Name(static_cast<plat::frame_cost::Kind>(k))) + "_us"] =
            static_cast<double>(sum.ticks[k]) * usPerTick / frameCount;
    state.counters["frame_us"] = sum.seconds * 1e6 / frameCount;
}

void BM_AutopilotSplit(benchmark::State& state) { Split(state, false); }
BENCHMARK(BM_AutopilotSplit)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_AutopilotHeavySplit(benchmark::State& state) { Split(state, true); }
BENCHMARK(BM_AutopilotHeavySplit)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
