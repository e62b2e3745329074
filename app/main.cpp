// vantaro: plays the game headless and prints an account of what happened.
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/run.h"

int main(int argc, char** argv) {
    // Each line of the account reaches its reader when it is written, also when the run is killed.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    app::RunOptions options;
    double minutes = -1;
    double seconds = -1;
    std::string clock;
    CLI::App cli{"Vantaro: plays the game headless with an autopilot, one line per game second"};
    cli.add_option("--scene", options.scene, "scene index to open (default 0: the loader opens the saved scene)");
    cli.add_option("--minutes", minutes, "game minutes to play (default 5)");
    cli.add_option("--seconds", seconds, "game seconds to play, in place of --minutes");
    cli.add_option("--seed", options.seed, "seed of the run's random draws");
    cli.add_option("--save,--save-dir", options.saveDir, "folder of the save (default: " + app::DefaultSaveDir() + ")");
    cli.add_flag("--new-save,--fresh", options.fresh, "start from an empty save");
    cli.add_option("--save-keys", options.saveKeysPath,
                   "write the keys of this JSON object (integers, floats, texts) into a new save before the run");
    cli.add_option("--clock", clock, "the wall clock starts at this UTC instant (YYYY-MM-DDTHH:MM:SS) and moves with the frames");
    cli.add_option("--trace", options.tracePath, "write what happened as JSON lines to this file");
    cli.add_flag("--quiet", options.quiet, "print only the final summary");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "vantaro: " << e.what() << "\n";
        return 2;
    }
    if (minutes >= 0 || seconds >= 0 || minutes < -1 || seconds < -1) {
        double total = seconds != -1 ? seconds : minutes * 60;
        options.seconds = total;
    }
    if (!clock.empty()) {
        auto start = plat::DateTime::ParseIso(clock);
        if (!start) {
            std::cerr << "vantaro: --clock wants a time like 2026-01-01T09:00:00, not " << clock << "\n";
            return 2;
        }
        options.clockStart = *start;
    }
    options.progress = isatty(STDERR_FILENO) && !options.quiet;
    return app::RunHeadless(options, std::cout, std::cerr).exitCode;
}
