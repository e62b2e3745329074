// The app as a user runs it: the headless main job, its save, and its answers to bad arguments.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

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

INSTANTIATE_TEST_SUITE_P(
    Cases, AppBadArguments,
    ::testing::Values(BadArgs{"--frobnicate", "--frobnicate"}, BadArgs{"--seconds -3", "must not be negative"},
                      BadArgs{"--seconds abc", "--seconds"}, BadArgs{"--scene 77", "unknown scene index 77"},
                      BadArgs{"--seed", "--seed"}));

TEST(AppRun, UnwritableSaveFolderIsRefused) {
    testkit::TempDir dir;
    std::ofstream(dir.File("file")) << "x";  // a file where the folder should be
    auto r = RunApp("--seconds 1 --save-dir " + dir.File("file") + "/save", dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("save folder"), std::string::npos) << r.err;
}

TEST(AppRun, PrintsOneLinePerSecondAndASecondRunContinuesTheSave) {
    testkit::TempDir dir;
    std::string save = dir.File("save");
    auto first = RunApp("--seconds 5 --seed 3 --save-dir " + save, dir);
    ASSERT_EQ(first.code, 0) << first.err;
    auto lines = Lines(first.out);
    ASSERT_EQ(lines.size(), 7u) << first.out;  // heading, 5 seconds, summary
    EXPECT_EQ(lines[1].rfind("[   1s] scene 0", 0), 0u) << lines[1];
    EXPECT_EQ(lines[6].rfind("Done: scene 0 after 300 frames", 0), 0u) << lines[6];

    plat::Log log;
    int afterFirst = plat::KeyValueStore::OpenFlushedView(save + "/save.db", log)->GetInt("demoFirefliesSpawned");
    EXPECT_GT(afterFirst, 0);
    auto second = RunApp("--seconds 5 --seed 3 --save-dir " + save, dir);
    ASSERT_EQ(second.code, 0) << second.err;
    int afterSecond = plat::KeyValueStore::OpenFlushedView(save + "/save.db", log)->GetInt("demoFirefliesSpawned");
    EXPECT_EQ(afterSecond, 2 * afterFirst);

    auto fresh = RunApp("--seconds 5 --seed 3 --fresh --save-dir " + save, dir);
    EXPECT_EQ(Lines(fresh.out), lines);  // same seed, fresh save: the same account
}

// The golden run: a fixed seed and a fresh save give exactly the checked-in account. Set
// VANTARO_BLESS=1 to write a new one after a change of behaviour made on purpose.
TEST(AppRun, GoldenRunMatchesTheCheckedInAccount) {
    testkit::TempDir dir;
    auto r = RunApp("--seconds 20 --seed 11 --fresh --save-dir " + dir.File("save") + " --trace " + dir.File("t.jsonl"),
                    dir);
    ASSERT_EQ(r.code, 0) << r.err;
    auto lines = Lines(r.out);
    lines.erase(lines.begin());  // the heading names the temporary save folder
    std::string account;
    for (auto& l : lines) account += l + "\n";
    std::string golden = std::string(VANTARO_SOURCE_DIR) + "/tests/golden/scene0_seed11_20s.txt";
    if (std::getenv("VANTARO_BLESS")) std::ofstream(golden) << account;
    std::ifstream in(golden);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(account, expected.str());
    std::ifstream trace(dir.File("t.jsonl"));
    std::string first;
    ASSERT_TRUE(std::getline(trace, first));
    EXPECT_NE(first.find("\"event\""), std::string::npos);
}

}  // namespace
