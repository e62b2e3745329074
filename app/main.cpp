// vantaro: plays the game headless and prints an account of what happened.
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include <CLI/CLI.hpp>

#include "app/run.h"

namespace {

// What was typed after an option; an option not given is empty, whatever its text.
std::optional<std::string> Typed(const CLI::Option* option, const std::string& text) {
    // The bound text is empty both when the option is missing and when an empty value was typed,
    // so the count decides. This lets Interpret refuse an empty --save and still keep the default
    // for a missing one.
    return option->count() > 0 ? std::optional<std::string>(text) : std::nullopt;
}

// A whole decimal number, all of the text and in the type's range.
template <class T>
bool ParseWhole(const char* flag, const std::string& text, T& out, std::string& problem) {
    const char* end = text.data() + text.size();
    // from_chars takes neither leading spaces nor a plus sign, and stops at the first character
    // that does not fit: "12x" gives 12 with `ptr` at the x, so the comparison with `end` refuses
    // it. `out` may have been written by then; the caller must drop it when false comes back.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec == std::errc() && ptr == end) return true;
    problem = std::string(flag) + " wants a whole number" + (ec == std::errc::result_out_of_range ? " in range" : "") +
              ", not \"" + text + "\"";
    return false;
}

// A duration of game time in seconds: a finite number, at least 0 and at most a year.
bool ParseDuration(const char* flag, const std::string& text, double unit, double& seconds, std::string& problem) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan". A nan would slip through both range checks below,
    // since each comparison with it is false.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        problem = std::string(flag) + " wants a number, not \"" + text + "\"";
        return false;
    }
    if (value < 0) {
        problem = std::string(flag) + ": the duration must not be negative";
        return false;
    }
    // The limit is compared in seconds, after the unit: 2.5 with unit 60 is 150 s. `seconds` is
    // written only after this last check, so a refused text leaves it as it was.
    if (value * unit > app::kMaxRunSeconds) {
        problem = std::string(flag) + ": the duration must be at most a year of game time";
        return false;
    }
    seconds = value * unit + 0.0;  // -0 is 0
    return true;
}

// A field without a value was not typed; the texts are still unchecked.
struct Typing {
    std::optional<std::string> scene, minutes, seconds, seed, save, saveKeys, clock, trace;
};

// Turns what was typed into the run's options; false, with the problem, when it cannot mean anything.
bool Interpret(const Typing& typed, app::RunOptions& options, std::string& problem) {
    // An empty text has to stop here: RunHeadless reads an empty save folder, keys path or trace
    // path as not given and would run on without a word. The first empty one in this order is the
    // one told.
    const std::pair<const char*, const std::optional<std::string>*> given[] = {
        {"--scene", &typed.scene}, {"--minutes", &typed.minutes}, {"--seconds", &typed.seconds},
        {"--seed", &typed.seed},   {"--save", &typed.save},       {"--save-keys", &typed.saveKeys},
        {"--clock", &typed.clock}, {"--trace", &typed.trace}};
    for (const auto& [flag, value] : given)
        if (*value && (*value)->empty()) {
            problem = std::string(flag) + " wants a value, not an empty one";
            return false;
        }
    if (typed.scene && !ParseWhole("--scene", *typed.scene, options.scene, problem)) return false;
    if (typed.seed && !ParseWhole("--seed", *typed.seed, options.seed, problem)) return false;
    // Both durations land in `options.seconds`; the parser has already refused a command line with
    // both, so neither overwrites the other. With neither typed, the default of RunOptions stands.
    if (typed.minutes && !ParseDuration("--minutes", *typed.minutes, 60, options.seconds, problem)) return false;
    if (typed.seconds && !ParseDuration("--seconds", *typed.seconds, 1, options.seconds, problem)) return false;
    if (typed.save) options.saveDir = *typed.save;
    if (typed.saveKeys) options.saveKeysPath = *typed.saveKeys;
    if (typed.trace) options.tracePath = *typed.trace;
    if (typed.clock) {
        auto start = plat::DateTime::ParseIso(*typed.clock);
        if (!start) {
            problem = "--clock wants a time like 2026-01-01T09:00:00, not " + *typed.clock;
            return false;
        }
        options.clockStart = *start;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Each line of the account reaches its reader when it is written, also when the run is killed.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    app::RunOptions options;
    std::string scene, minutes, seconds, seed, save, saveKeys, clock, trace;
    CLI::App cli{"Vantaro: plays the game headless with an autopilot, one line per game second"};
    // An option typed without its value would take the next option for it.
    const CLI::Validator notAnOption(
        [](std::string& value) {
            // For CLI11 a returned text is the error and an empty one means accepted. Only a
            // double dash is refused, so "-5" gets through to ParseDuration, which names the real
            // problem.
            return value.rfind("--", 0) == 0 ? "wants a value, not the option " + value : std::string();
        },
        "");
    auto* sceneOption =
        cli.add_option("--scene", scene, "scene index to open (default 0: the loader opens the saved scene)");
    auto* minutesOption = cli.add_option("--minutes", minutes, "game minutes to play (default 5, at most a year)");
    auto* secondsOption = cli.add_option("--seconds", seconds, "game seconds to play, in place of --minutes");
    minutesOption->excludes(secondsOption);
    for (CLI::Option* option : {sceneOption, minutesOption, secondsOption}) option->check(notAnOption);
    auto* seedOption = cli.add_option("--seed", seed, "seed of the run's random draws (0 to 2^64-1)");
    auto* saveOption =
        cli.add_option("--save,--save-dir", save, "folder of the save (default: " + app::DefaultSaveDir() + ")");
    cli.add_flag("--new-save,--fresh", options.fresh, "start from an empty save");
    auto* saveKeysOption =
        cli.add_option("--save-keys", saveKeys,
                       "write the keys of this JSON object (integers, floats, texts) into a new save before the run");
    auto* clockOption =
        cli.add_option("--clock", clock,
                       "the wall clock starts at this UTC instant (YYYY-MM-DDTHH:MM:SS) and moves with the frames");
    auto* traceOption = cli.add_option("--trace", trace, "write what happened as JSON lines to this file");
    for (CLI::Option* option : {seedOption, saveOption, saveKeysOption, clockOption, traceOption})
        option->check(notAnOption);
    cli.add_flag("--quiet", options.quiet, "print only the final summary");
    try {
        // CallForHelp is a ParseError too, so it has to be caught first; exit() prints the help
        // and gives 0, while a real mistake ends with 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "vantaro: " << e.what() << "\n";
        return 2;
    }
    // Made after the parse, since the options' counts are 0 before it.
    const Typing typed{Typed(sceneOption, scene), Typed(minutesOption, minutes), Typed(secondsOption, seconds),
                       Typed(seedOption, seed),   Typed(saveOption, save),       Typed(saveKeysOption, saveKeys),
                       Typed(clockOption, clock), Typed(traceOption, trace)};
    std::string problem;
    if (!Interpret(typed, options, problem)) {
        std::cerr << "vantaro: " << problem << "\n";
        return 2;
    }
    // The counter rewrites its line with a carriage return, which suits only a terminal; with
    // stderr sent to a file or pipe it stays off.
    options.progress = isatty(STDERR_FILENO) && !options.quiet;
    return app::RunHeadless(options, std::cout, std::cerr).exitCode;
}
