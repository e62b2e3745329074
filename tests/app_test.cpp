// The app as a user runs it: the headless main job, its save, and its answers to bad arguments.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/run.h"
#include "platform/store.h"
#include "tests/harness.h"

namespace {

struct RunResult {
    int code;
    std::string out;
    std::string err;
};

RunResult RunApp(const std::string& args, const testkit::TempDir& dir) {
    std::string errFile = dir.File("stderr.txt");
    std::string cmd = std::string(VANTARO_APP_PATH) + " " + args + " 2>" + errFile;
    RunResult r{-1, {}, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(errFile);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    return r;
}

std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct BadArgs {
    const char* args;
    const char* message;
};

class AppBadArguments : public ::testing::TestWithParam<BadArgs> {};

TEST_P(AppBadArguments, OneLineErrorAndExitCodeTwo) {
    testkit::TempDir dir;
    auto r = RunApp(std::string(GetParam().args) + " --save-dir " + dir.File("save"), dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, AppBadArguments,
    ::testing::Values(BadArgs{"--frobnicate", "--frobnicate"}, BadArgs{"--seconds -3", "must not be negative"},
                      BadArgs{"--seconds abc", "--seconds"}, BadArgs{"--scene 77", "unknown scene index 77"},
                      BadArgs{"--seed", "--seed"},
                      // Durations: "not given" is no number, so nothing typed stands for the default.
                      BadArgs{"--seconds -0.5", "--seconds: the duration must not be negative"},
                      BadArgs{"--minutes -1", "--minutes: the duration must not be negative"},
                      BadArgs{"--seconds nan", "--seconds wants a number"},
                      BadArgs{"--seconds inf", "--seconds wants a number"},
                      BadArgs{"--minutes -inf", "--minutes wants a number"},
                      BadArgs{"--seconds 1e300", "at most a year"}, BadArgs{"--minutes 525601", "at most a year"},
                      BadArgs{"--minutes 1 --seconds 2", "excludes"},
                      BadArgs{"--seed --quiet", "--seed: wants a value, not the option --quiet"},
                      // Empty values.
                      BadArgs{"--seconds ''", "--seconds wants a value"}, BadArgs{"--minutes ''", "--minutes wants a value"},
                      BadArgs{"--scene ''", "--scene wants a value"}, BadArgs{"--seed ''", "--seed wants a value"},
                      BadArgs{"--save-keys ''", "--save-keys wants a value"}, BadArgs{"--clock ''", "--clock wants a value"},
                      BadArgs{"--trace ''", "--trace wants a value"},
                      // Whole numbers out of their range.
                      BadArgs{"--seed -1", "--seed wants a whole number, not \"-1\""},
                      BadArgs{"--seed 18446744073709551616", "--seed wants a whole number in range"},
                      BadArgs{"--scene 99999999999", "--scene wants a whole number in range"},
                      BadArgs{"--scene 1.5", "--scene wants a whole number"}));
// clang-format on

TEST(AppRun, AnEmptySaveFolderIsRefusedAndNeverMeansTheUsersOwn) {
    testkit::TempDir dir;
    auto r = RunApp("--save '' --seconds 1", dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("--save wants a value"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// Edge values that mean something are taken.
class AppEdgeArguments : public ::testing::TestWithParam<const char*> {};

TEST_P(AppEdgeArguments, RunAndEndWell) {
    testkit::TempDir dir;
    auto r = RunApp(std::string(GetParam()) + " --quiet --save-dir " + dir.File("save"), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, AppEdgeArguments,
                         ::testing::Values("--seconds 0", "--minutes 0", "--seconds -0", "--seconds 0.5 --seed 0",
                                           "--seconds 1 --seed 18446744073709551615", "--seconds 1 --scene 0"));

TEST(AppRun, ATraceThatCannotBeWrittenIsToldOnceAndTheRunGoesOn) {
    testkit::TempDir dir;
    auto r = RunApp("--seconds 4 --trace /dev/full --save-dir " + dir.File("save"), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("trace file /dev/full cannot be written"), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 6u);  // heading, four seconds, summary
}

TEST(AppRun, UnwritableSaveFolderIsRefused) {
    testkit::TempDir dir;
    std::ofstream(dir.File("file")) << "x";  // a file where the folder should be
    auto r = RunApp("--seconds 1 --save-dir " + dir.File("file") + "/save", dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("save folder"), std::string::npos) << r.err;
}

TEST(AppRun, ADamagedSaveIsMovedAsideWithOneLineAndTheGameStartsFresh) {
    testkit::TempDir dir;
    std::filesystem::create_directories(dir.File("save"));
    std::ofstream(dir.File("save/save.db")) << std::string(4096, 'x');
    auto r = RunApp("--seconds 2 --save " + dir.File("save"), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("moved aside"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("save/save.db.corrupt-1")));
    EXPECT_NE(r.out.find("scene 1 opened"), std::string::npos);  // a fresh start opens the crocodile
}

// The power shown on a line of the account.
int PowerOf(const std::string& line) {
    auto at = line.find("power ");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + 6));
}

TEST(AppRun, PrintsOneLinePerSecondAndASecondRunContinuesTheSave) {
    testkit::TempDir dir;
    std::string save = dir.File("save");
    auto first = RunApp("--seconds 40 --seed 3 --clock 2026-06-01T09:00:00 --save " + save, dir);
    ASSERT_EQ(first.code, 0) << first.err;
    auto lines = Lines(first.out);
    ASSERT_EQ(lines.size(), 42u) << first.out;                        // heading, 40 seconds, summary
    EXPECT_EQ(lines[1].rfind("[   1s] scene 1", 0), 0u) << lines[1];  // a new save opens the crocodile
    EXPECT_EQ(lines[41].rfind("Done: scene 1 after 2400 frames", 0), 0u) << lines[41];

    plat::Log log;
    EXPECT_EQ(plat::KeyValueStore::OpenFlushedView(save + "/save.db", log)->GetInt("LevelNumber"), 1);
    const int powerAtEnd = PowerOf(lines[40]);
    auto second = RunApp("--seconds 2 --seed 3 --save " + save, dir);
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(PowerOf(Lines(second.out)[1]), powerAtEnd);  // the saved scene and power come back

    auto fresh = RunApp("--seconds 40 --seed 3 --clock 2026-06-01T09:00:00 --new-save --save " + save, dir);
    EXPECT_EQ(Lines(fresh.out), lines);  // same seed, same clock, new save: the same account
}

// ---- prepared saves ----

struct SaveKeysCase {
    const char* name;
    const char* content;  // nullptr: no file
    const char* message;
};

class AppSaveKeys : public ::testing::TestWithParam<SaveKeysCase> {};

TEST_P(AppSaveKeys, ABadKeysFileGetsOneLineAndExitCodeTwoAndLeavesTheSaveAlone) {
    const SaveKeysCase& c = GetParam();
    testkit::TempDir dir;
    std::string save = dir.File("save");
    ASSERT_EQ(RunApp("--seconds 1 --quiet --save " + save, dir).code, 0);
    if (c.content) std::ofstream(dir.File("keys.json")) << c.content;
    auto r = RunApp("--seconds 1 --save-keys " + dir.File("keys.json") + " --save " + save, dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    plat::Log log;
    EXPECT_EQ(plat::KeyValueStore::OpenFlushedView(save + "/save.db", log)->GetInt("LevelNumber"), 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, AppSaveKeys,
    ::testing::Values(SaveKeysCase{"MissingFile", nullptr, "cannot read the save keys file"},
                      SaveKeysCase{"BadJson", "{\"PowerAmountCroc\": ", "is not valid JSON"},
                      SaveKeysCase{"NotAnObject", "[1, 2]", "must hold one object of keys"},
                      SaveKeysCase{"ABoolean", "{\"PowerAmountCroc\": 10, \"tutorial\": true}", "\"tutorial\""},
                      SaveKeysCase{"AList", "{\"unlocks\": [1]}", "\"unlocks\""},
                      SaveKeysCase{"TooBigAnInteger", "{\"PowerAmountCroc\": 99999999999}", "\"PowerAmountCroc\""}),
    testkit::ParamName());
// clang-format on

TEST(AppRun, PreparedKeysGoIntoANewSaveBeforeTheRun) {
    testkit::TempDir dir;
    std::string save = dir.File("save");
    ASSERT_EQ(RunApp("--seconds 20 --quiet --save " + save, dir).code, 0);
    std::ofstream(dir.File("keys.json"))
        << R"({"LevelNumber": 1, "PowerAmountCroc": 1234, "aFloat": 2.5, "aText": "two"})";
    auto r = RunApp("--seconds 1 --save-keys " + dir.File("keys.json") + " --save " + save, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(PowerOf(Lines(r.out)[1]), 1234) << r.out;  // the prepared power, not the first run's
    plat::Log log;
    auto store = plat::KeyValueStore::OpenFlushedView(save + "/save.db", log);
    EXPECT_FLOAT_EQ(store->GetFloat("aFloat"), 2.5f);
    EXPECT_EQ(store->GetString("aText"), "two");
}

// The golden runs: a fixed seed and wall clock and a new save (or a prepared one, from
// tests/golden/saves/) give exactly the checked-in account, and the events each run is there to show
// happen. After a change of behaviour made on purpose, VANTARO_BLESS=1 writes new ones
// (build/tests/vantaro_tests --gtest_filter='Scenes/AppGolden*').
using Count = int app::Tally::*;

struct GoldenCase {
    const char* name;
    int scene;
    const char* saveKeys;  // the prepared save's name, or nullptr for a new save
    int minutes;
    struct Need {
        const char* what;
        Count count;
        int least = 1;
    };
    std::vector<Need> needs;
    // Events the account shows in one scene: a line of that scene holding the event.
    struct SceneEvent {
        const char* what;
        int scene;
        const char* event;
    };
    std::vector<SceneEvent> sceneEvents = {};
};

class AppGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(AppGolden, MatchTheCheckedInAccountAndShowTheGameWorking) {
    const GoldenCase& c = GetParam();
    testkit::TempDir dir;
    const std::string keys =
        c.saveKeys ? std::string(VANTARO_SOURCE_DIR) + "/tests/golden/saves/" + c.saveKeys + ".json" : "";
    const std::string args = "--scene " + std::to_string(c.scene) + " --minutes " + std::to_string(c.minutes) +
                             " --seed 11 --clock 2026-06-01T09:00:00 --new-save --save " + dir.File("save") +
                             (c.saveKeys ? " --save-keys " + keys : "") + " --trace " + dir.File("t.jsonl");
    auto r = RunApp(args, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    auto lines = Lines(r.out);
    lines.erase(lines.begin());  // the heading names the temporary save folder
    std::string account;
    for (auto& l : lines) account += l + "\n";
    std::string golden = std::string(VANTARO_SOURCE_DIR) + "/tests/golden/" + c.name + "_seed11_" +
                         std::to_string(c.minutes) + "min.txt";
    if (std::getenv("VANTARO_BLESS")) std::ofstream(golden) << account;
    std::ifstream in(golden);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(account, expected.str());
    std::ifstream trace(dir.File("t.jsonl"));
    std::string first, last;
    ASSERT_TRUE(std::getline(trace, first));
    EXPECT_NE(first.find("\"event\""), std::string::npos);
    for (std::string l; std::getline(trace, l);) last = l;
    EXPECT_NE(last.find("\"totals\""), std::string::npos) << last;

    // The same run twice in this process: the same hash, and the game was played, not only unchanged.
    app::RunOptions options;
    options.scene = c.scene;
    options.seconds = c.minutes * 60;
    options.seed = 11;
    options.clockStart = plat::DateTime::Make(2026, 6, 1, 9, 0, 0);
    options.fresh = true;
    options.saveKeysPath = keys;
    options.quiet = true;
    std::ostringstream out, err;
    testkit::TempDir a, b;
    options.saveDir = a.File("save");
    auto once = app::RunHeadless(options, out, err);
    options.saveDir = b.File("save");
    auto twice = app::RunHeadless(options, out, err);
    EXPECT_EQ(once.hash, twice.hash);
    for (auto& need : c.needs) EXPECT_GE(once.tally.*need.count, need.least) << need.what;
    for (auto& e : c.sceneEvents) {
        const std::string scene = "] scene " + std::to_string(e.scene) + " |";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(scene) != std::string::npos && l.find(e.event) != std::string::npos;
        })) << e.what;
    }
    EXPECT_NE(account.find("state hash"), std::string::npos);
}

const std::vector<GoldenCase::Need> kHuntDeliverPay{{"a kill", &app::Tally::kills},
                                                    {"a delivery", &app::Tally::deliveries},
                                                    {"a payment", &app::Tally::payments}};

using T = app::Tally;

// From new saves, and from the prepared saves in tests/golden/saves/ (what each sets up is in its
// name; the events listed are those the run is there to show).
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scenes, AppGolden,
    ::testing::Values(
        GoldenCase{"lion", 2, nullptr, 3, kHuntDeliverPay}, GoldenCase{"crocodile", 1, nullptr, 3, kHuntDeliverPay},
        GoldenCase{"bear", 3, nullptr, 3, kHuntDeliverPay},
        // A new save's crocodile bites the sub-scene's village to death and takes the way back.
        GoldenCase{"crocodile_sub_scene", 4, nullptr, 1,
                   {{"an enemy's death", &T::enemyDeaths}, {"the way back", &T::trips}},
                   {{"an enemy's death there", 4, "an enemy died"}, {"the way back", 1, "travelled from scene 4 to scene 1"}}},
        GoldenCase{"lion_family", 2, "lion-family", 5,
                   {{"a birth", &T::births},
                    {"a grown child's delivery", &T::grownDeliveries},
                    {"a mission", &T::missions},
                    {"a danger's death", &T::dangerDeaths},
                    {"an interstitial", &T::interstitials},
                    {"a rewarded ad", &T::rewarded}}},
        // The save holds power for both breedings and the first extension, whose flight completes the
        // mission the bar stands at; the extension brings the hunters, and the snake island is open.
        GoldenCase{"croc_family", 1, "croc-family", 5,
                   {{"a hatching", &T::births},
                    {"a mission", &T::missions},
                    {"an extension", &T::extensions},
                    {"an enemy's death", &T::enemyDeaths},
                    {"an interstitial", &T::interstitials}},
                   {{"an enemy's death in the main scene", 1, "an enemy died"}}},
        GoldenCase{"bear_family", 3, "bear-family", 5,
                   {{"a birth", &T::births},
                    {"a grown child's fishing delivery", &T::grownDeliveries},
                    {"a milestone", &T::missions},
                    {"a danger's death", &T::dangerDeaths},
                    {"an interstitial", &T::interstitials}}},
        GoldenCase{"croc_portal", 1, "croc-portal", 4,
                   {{"the snakes' deaths", &T::enemyDeaths}, {"the trip there and the way back", &T::trips, 2}},
                   {{"the trip there", 4, "travelled from scene 1 to scene 4"},
                    {"an enemy's death there", 4, "an enemy died"},
                    {"the way back", 1, "travelled from scene 4 to scene 1"}}}),
    testkit::ParamName());
// clang-format on

}  // namespace
