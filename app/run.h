#pragma once
#include <cstdint>
#include <ostream>
#include <string>

namespace app {

struct RunOptions {
    int scene = 0;
    double seconds = 180;
    uint64_t seed = 1;
    std::string saveDir;   // empty: the user's data folder
    std::string tracePath; // JSON lines of what happened, when set
    bool fresh = false;    // start from an empty save
};

// The user's data folder for the game: $XDG_DATA_HOME/vantaro or ~/.local/share/vantaro.
std::string DefaultSaveDir();

// Plays a scene headless and prints the account to out. Returns the process exit code.
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
