#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/probe.h"
#include "platform/clock.h"

namespace plat {
class Game;
}

namespace app {

// The longest run: a year of game time.
inline constexpr double kMaxRunSeconds = 365.0 * 24 * 3600;

struct RunOptions {
    int scene = 0;         // 0: the loader, which opens the saved scene
    double seconds = 300;  // game time to play
    uint64_t seed = 1;
    std::string saveDir;                       // empty: the user's data folder
    std::string tracePath;                     // JSON lines of what happened, when set
    bool fresh = false;                        // start from an empty save
    std::optional<plat::DateTime> clockStart;  // the wall clock starts here and moves with the frames
    bool quiet = false;                        // no per-second lines
    bool progress = false;                     // a progress line on standard error
    bool autopilot = true;
    std::string saveKeysPath;                         // a JSON object of keys written into a new save before the run
    std::function<void(plat::Game&)> afterFirstLoad;  // benchmarks: more work put into the first scene
};

// The user's data folder for the game: $XDG_DATA_HOME/vantaro or ~/.local/share/vantaro.
std::string DefaultSaveDir();

struct RunResult {
    int exitCode = 0;
    uint64_t hash = 0;
    Tally tally;  // what happened in the run
};

// Plays headless and prints the account to out. The result's exit code is the process's.
RunResult RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
