#include "app/run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/report.h"
#include "platform/resources.h"
#include "publisher/ambrel.h"
#include "scenes/registry.h"

namespace app {

std::string DefaultSaveDir() {
    namespace fs = std::filesystem;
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

int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    plat::SceneRegistry registry = scenes::GameScenes();
    if (!registry.Has(options.scene)) {
        err << "vantaro: unknown scene index " << options.scene << "\n";
        return 2;
    }
    if (!(options.seconds >= 0)) {
        err << "vantaro: the duration must not be negative\n";
        return 2;
    }
    std::string dir = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
    std::string problem;
    if (!PrepareSaveDir(dir, problem)) {
        err << "vantaro: " << problem << "\n";
        return 2;
    }
    std::string savePath = (fs::path(dir) / "save.db").string();
    if (options.fresh) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(savePath + suffix, ec);
    }
    std::ofstream trace;
    if (!options.tracePath.empty()) {
        trace.open(options.tracePath);
        if (!trace) {
            err << "vantaro: cannot write the trace file " << options.tracePath << "\n";
            return 2;
        }
    }

    plat::GameOptions gameOptions;
    gameOptions.savePath = savePath;
    gameOptions.seed = options.seed;
    gameOptions.echoLog = false;
    plat::Game game(std::move(gameOptions), std::move(registry));
    game.log().Subscribe([&err](const plat::LogLine& line) {
        if (line.type != plat::LogType::Info) err << "[" << plat::LogTypeName(line.type) << "] " << line.text << "\n";
    });
    // The publisher layer: its settings among the app's resources, and its load hooks.
    game.Get<plat::Resources>().AddFolder(VANTARO_RESOURCES_DIR);
    Quorvel::InstallLoadHooks(game);

    out << "Vantaro headless: scene " << options.scene << " (" << game.scenes().Name(options.scene) << "), "
        << options.seconds << " s of game time, seed " << options.seed << ", save " << savePath << "\n";
    game.LoadFirstScene(options.scene);
    auto& report = game.Get<plat::Report>();

    // A hash of everything the account shows, so two runs can be compared at a glance.
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const std::string& s) {
        for (unsigned char ch : s) hash = (hash ^ ch) * 1099511628211ull;
    };

    int64_t frames = static_cast<int64_t>(options.seconds * 60.0 + 0.5);
    for (int64_t f = 1; f <= frames; ++f) {
        game.StepFrame();
        if (f % 60 != 0 && f != frames) continue;
        std::ostringstream line;
        line << "[" << std::setw(4) << (f + 59) / 60 << "s] scene " << game.sceneIndex();
        for (auto& [k, v] : report.values()) line << " | " << k << " " << v;
        auto events = report.TakeNew();
        for (auto& e : events) {
            line << " | " << e.text;
            if (trace) {
                trace << nlohmann::json{{"time", e.time}, {"scene", game.sceneIndex()}, {"event", e.text}}.dump()
                      << "\n";
            }
        }
        out << line.str() << "\n";
        mix(line.str());
    }
    out << "Done: scene " << game.sceneIndex() << " after " << game.time().frameCount << " frames ("
        << game.time().time << " s of game time); " << report.events().size() << " events; state hash "
        << Hex(hash) << "\n";
    return 0;
}

}  // namespace app
