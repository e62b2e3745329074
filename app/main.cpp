// vantaro: plays the game headless and prints an account of what happened.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/run.h"

int main(int argc, char** argv) {
    app::RunOptions options;
    CLI::App cli{"Vantaro: plays a scene headless, one line per game second"};
    cli.add_option("--scene", options.scene, "scene index to open (0 opens the saved scene)");
    cli.add_option("--seconds", options.seconds, "game seconds to play");
    cli.add_option("--seed", options.seed, "seed of the run's random draws");
    cli.add_option("--save-dir", options.saveDir, "folder of the save (default: " + app::DefaultSaveDir() + ")");
    cli.add_option("--trace", options.tracePath, "write what happened as JSON lines to this file");
    cli.add_flag("--fresh", options.fresh, "start from an empty save");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "vantaro: " << e.what() << "\n";
        return 2;
    }
    return app::RunHeadless(options, std::cout, std::cerr);
}
