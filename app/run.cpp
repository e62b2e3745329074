/*
 * Plays one headless run from options to result. RunHeadless checks the options and the save
 * folder first and returns exit code 2 for a refusal, before a game exists. It then builds the
 * game, installs the hooks and opens the first scene, and only after that steps the frames: the
 * autopilot scripts input, the game steps, the probe compares. The probe's events go to the trace
 * frame by frame and into one account line per game second, and those lines also feed the hash.
 */
#include "app/run.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/probe.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "publisher/ad_surfaces.h"
#include "publisher/ambrel.h"
#include "scenes/registry.h"

namespace app {

std::string DefaultSaveDir() {
    namespace fs = std::filesystem;
    // A variable set to an empty text counts as unset, else the save would land in a relative
    // path. With XDG_DATA_HOME=/data the answer is /data/vantaro.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "vantaro").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "vantaro").string();
    return (fs::current_path() / "vantaro-save").string();
}

static bool PrepareSaveDir(const std::string& dir, std::string& problem) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        problem = "cannot create the save folder " + dir;
        return false;
    }
    // Writing a real file is the test, as permission bits do not tell of a full or read-only disk.
    // The flush matters because the stream buffers: without it a failure would come unseen at
    // closing.
    fs::path probe = fs::path(dir) / ".write-test";
    {
        std::ofstream f(probe);
        if (!f || !(f << "ok") || !f.flush()) {
            problem = "the save folder " + dir + " is not writable";
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

static std::string Hex(uint64_t v) {
    std::ostringstream s;
    s << std::hex << std::setw(16) << std::setfill('0') << v;
    return s.str();
}

// The keys of a prepared save: a JSON object whose values are integers, floats or texts. False, with
// the one line to tell, when the file cannot be read or holds anything else.
static bool ReadSaveKeys(const std::string& path, nlohmann::json& keys, std::string& problem) {
    std::ifstream in(path);
    if (!in) {
        problem = "cannot read the save keys file " + path;
        return false;
    }
    keys = nlohmann::json::parse(in, nullptr, false);
    if (keys.is_discarded()) {
        problem = "the save keys file " + path + " is not valid JSON";
        return false;
    }
    if (!keys.is_object()) {
        problem = "the save keys file " + path + " must hold one object of keys";
        return false;
    }
    for (auto& [key, value] : keys.items()) {
        // The way a number is written decides its kind: 3000000000 is an integer beyond 32 bits
        // and is refused, 3000000000.0 is a float and passes. Booleans, null, lists and nested
        // objects are refused as well.
        bool whole = value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
                     value.get<int64_t>() <= INT32_MAX;
        if (!whole && !value.is_number_float() && !value.is_string()) {
            problem = "the save key \"" + key + "\" in " + path + " is not a 32-bit integer, a float or a text";
            return false;
        }
    }
    return true;
}

static void WriteSaveKeys(const nlohmann::json& keys, plat::KeyValueStore& store) {
    for (auto& [key, value] : keys.items()) {
        // Relies on ReadSaveKeys having let through only these three kinds, so whatever is neither
        // kind of number is a text.
        if (value.is_number_integer())
            store.SetInt(key, static_cast<int32_t>(value.get<int64_t>()));
        else if (value.is_number_float())
            store.SetFloat(key, value.get<float>());
        else
            store.SetString(key, value.get<std::string>());
    }
    store.Flush();
}

RunResult RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    RunResult result;
    plat::SceneRegistry registry = scenes::GameScenes();
    // Asked now, because the registry is moved into the game below.
    if (!registry.Has(options.scene)) {
        err << "vantaro: unknown scene index " << options.scene << "\n";
        result.exitCode = 2;
        return result;
    }
    // Written as a negation so that nan is refused too: `seconds < 0` would be false for it.
    if (!(options.seconds >= 0)) {
        err << "vantaro: the duration must not be negative\n";
        result.exitCode = 2;
        return result;
    }
    if (!(options.seconds <= kMaxRunSeconds)) {
        err << "vantaro: the duration must be at most a year of game time\n";
        result.exitCode = 2;
        return result;
    }
    std::string dir = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
    std::string problem;
    if (!PrepareSaveDir(dir, problem)) {
        err << "vantaro: " << problem << "\n";
        result.exitCode = 2;
        return result;
    }
    std::string savePath = (fs::path(dir) / "save.db").string();
    nlohmann::json saveKeys;
    // Read before the old save is removed below, so that a bad keys file does not cost the player
    // that save.
    if (!options.saveKeysPath.empty() && !ReadSaveKeys(options.saveKeysPath, saveKeys, problem)) {
        err << "vantaro: " << problem << "\n";
        result.exitCode = 2;
        return result;
    }
    // Prepared keys go into a new save.
    if (options.fresh || !options.saveKeysPath.empty()) {
        std::error_code ec;
        // SQLite keeps its write-ahead log and shared memory beside the database; left behind,
        // they would belong to a database that is gone. A file that does not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(savePath + suffix, ec);
    }
    std::ofstream trace;
    if (!options.tracePath.empty()) {
        trace.open(options.tracePath);
        if (!trace) {
            err << "vantaro: cannot write the trace file " << options.tracePath << "\n";
            result.exitCode = 2;
            return result;
        }
    }

    plat::GameOptions gameOptions;
    gameOptions.savePath = savePath;
    gameOptions.seed = options.seed;
    if (options.clockStart)
        gameOptions.clock = std::make_unique<plat::FakeClock>(*options.clockStart, plat::TimeZone::Utc());
    plat::Game game(std::move(gameOptions), std::move(registry));
    auto show = [&err](const plat::LogLine& line) {
        if (line.type == plat::LogType::Error || line.type == plat::LogType::Exception)
            err << "[" << plat::LogTypeName(line.type) << "] " << line.text << "\n";
    };
    // The keys have to be in the store before the first scene loads, so that its code can find
    // them.
    if (!options.saveKeysPath.empty()) WriteSaveKeys(saveKeys, game.store());
    for (const plat::LogLine& line : game.log().Lines()) show(line);  // e.g. a damaged save moved aside
    game.log().Subscribe(plat::Owner::RunningGame(), show);
    // The publisher layer: its settings among the app's resources, and its load hooks.
    game.Get<plat::Resources>().AddFolder(VANTARO_RESOURCES_DIR);
    Quorvel::InstallLoadHooks(game);
    Quorvel::InstallAdSurfaces(game);

    if (!options.quiet)
        out << "Vantaro headless: scene " << options.scene << " (" << game.scenes().Name(options.scene) << "), "
            << options.seconds << " s of game time, seed " << options.seed << ", save " << savePath << "\n";
    if (options.afterFirstLoad) game.AddFirstSceneHook(options.afterFirstLoad);
    game.LoadFirstScene(options.scene);
    // Declared after the game, so they are destroyed before it; the probe's destructor still
    // reaches into the game.
    SceneView view(game);
    Probe probe(game, view);
    Autopilot pilot(game, view);

    // A hash of the whole account, so that two runs can be compared at a glance.
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const std::string& s) {
        // Each byte is xored in and the product wraps at 64 bits, so the order of the text matters
        // as well as its content. The unsigned char gives bytes above 127 the same value whether
        // or not plain char is signed.
        for (unsigned char ch : s) hash = (hash ^ ch) * 1099511628211ull;
    };

    // 60 frames make a game second, rounded to the nearest frame: 1.51 s is 90.6, so 91 frames. 0
    // s plays none and still gives the summary. The limit of a year keeps the cast in range.
    const int64_t frames = static_cast<int64_t>(options.seconds * 60.0 + 0.5);
    std::vector<std::string> happened;
    bool traceLost = false;
    for (int64_t f = 1; f <= frames; ++f) {
        // Input must be scripted before the step that uses it, and the probe must read after that
        // step.
        if (options.autopilot) pilot.BeforeFrame();
        game.StepFrame();
        probe.AfterFrame();
        for (auto& e : probe.TakeEvents()) {
            if (trace)
                trace << nlohmann::json{{"time", game.time().time},
                                        {"frame", f},
                                        {"scene", game.sceneIndex()},
                                        {"event", e}}
                             .dump()
                      << "\n";
            happened.push_back(std::move(e));
        }
        // A line closes every 60 frames and also a last, unfinished second: 90 frames give lines
        // at 60 and 90.
        if (f % 60 != 0 && f != frames) continue;
        // What the trace holds of this game second reaches the file now, so that a kill loses at most
        // the second under way. A trace that cannot be written is told once; the run goes on.
        if (trace.is_open() && !traceLost) {
            trace.flush();
            if (!trace) {
                traceLost = true;
                err << "vantaro: the trace file " << options.tracePath
                    << " cannot be written any more; the run goes on without it\n";
            }
        }
        std::ostringstream line;
        // Rounded up: frame 60 is second 1 and frame 90 is second 2.
        line << "[" << std::setw(4) << (f + 59) / 60 << "s] scene " << game.sceneIndex() << " | " << probe.Line()
             << " | " << pilot.intent();
        for (auto& e : happened) line << " | " << e;
        happened.clear();
        // Mixed before the quiet check, so --quiet does not change the hash.
        mix(line.str());
        if (!options.quiet) out << line.str() << "\n";
        if (options.progress && f % 600 == 0)
            err << "\r" << (f / 60) << " of " << frames / 60 << " game seconds" << std::flush;
    }
    if (options.progress) err << "\n";
    mix(probe.Line());
    if (trace) {
        const Tally& t = probe.tally();
        // The last record has "totals" in place of "event", and takes its frame from the game's
        // own counter.
        trace << nlohmann::json{{"time", game.time().time},
                                {"frame", game.time().frameCount},
                                {"scene", game.sceneIndex()},
                                {"totals",
                                 {{"kills", t.kills},
                                  {"deliveries", t.deliveries},
                                  {"payments", t.payments},
                                  {"deaths", t.deaths},
                                  {"births", t.births},
                                  {"grownDeliveries", t.grownDeliveries},
                                  {"dangerDeaths", t.dangerDeaths},
                                  {"enemyDeaths", t.enemyDeaths},
                                  {"missions", t.missions},
                                  {"extensions", t.extensions},
                                  {"interstitials", t.interstitials},
                                  {"rewarded", t.rewarded},
                                  {"trips", t.trips}}}}
                     .dump()
              << "\n";
        trace.flush();
    }
    // The exit code stays as RunResult starts it: neither a dead animal nor a lost trace makes the
    // run fail.
    result.hash = hash;
    result.tally = probe.tally();
    out << "Done: scene " << game.sceneIndex() << " after " << game.time().frameCount << " frames (" << game.time().time
        << " s of game time): " << probe.Line() << "; " << probe.Totals() << "; state hash " << Hex(hash) << "\n";
    return result;
}

}  // namespace app
