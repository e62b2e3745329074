// The outside services' common rules: multicast events, real-time delays, answers in step 1, and the
// app's resources.
#include <atomic>
#include <fstream>
#include <thread>

#include "engine/services.h"
#include "platform/resources.h"
#include "tests/harness.h"

namespace {

// ---- events ----

TEST(ServiceEvent, HandlersRunInTheOrderAddedAndEachRemovalTakesOneRegistration) {
    plat::Event<int> event;
    std::vector<std::string> calls;
    int owner = 0;
    auto a = [&](int v) { calls.push_back("a" + std::to_string(v)); };
    event.Add(plat::Owner::RunningGame(&owner), "a", a);
    uint64_t b = event.Add(plat::Owner::RunningGame(), [&](int v) { calls.push_back("b" + std::to_string(v)); });
    // This registration shares its owner and key with the first one, so the key alone does not
    // tell the two apart, and the raise below gives a1, b1, a1.
    event.Add(plat::Owner::RunningGame(&owner), "a", a);  // added twice: runs twice
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));

    calls.clear();
    EXPECT_TRUE(event.Remove(&owner, "a"));  // the last registration of the key
    EXPECT_TRUE(event.Remove(b));
    // An id that has already been removed reports false and takes nothing else away. Three
    // registrations less two leave a single "a", so the raise of 2 records just "a2".
    EXPECT_FALSE(event.Remove(b));
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
}

TEST(ServiceEvent, RemoveThenAddLeavesExactlyOne) {
    plat::Event<> event;
    int owner = 0, runs = 0;
    for (int i = 0; i < 3; ++i) {
        // The first pass finds nothing to remove, and each later pass takes away the registration
        // of the pass before it. Three adds less two removals leave one handler.
        event.Remove(&owner, "handler");
        event.Add(plat::Owner::RunningGame(&owner), "handler", [&runs] { ++runs; });
    }
    event.Raise();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(ServiceEvent, ARaiseCallsTheHandlersRegisteredWhenItBegan) {
    plat::Event<> event;
    int owner = 0, late = 0, removed = 0;
    // This handler changes the list while it is being raised. The first raise still runs "second"
    // and does not yet run the handler just added, which gives late 0 and removed 1.
    event.Add(plat::Owner::RunningGame(), [&] {
        event.Add(plat::Owner::RunningGame(), [&late] { ++late; });
        event.Remove(&owner, "second");
    });
    event.Add(plat::Owner::RunningGame(&owner), "second", [&removed] { ++removed; });
    event.Raise();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(removed, 1);
    // The second raise runs the late handler added during the first, so late becomes 1. The first
    // handler also adds another one now, but that one would wait for a third raise.
    event.Raise();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(removed, 1);
}

TEST(ServiceEvent, AddingAndRemovingFromManyThreadsLosesNothing) {
    plat::Event<> event;
    std::atomic<int> runs{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&event, &runs, t] {
            for (int i = 0; i < 200; ++i) {
                uint64_t id = event.Add(plat::Owner::RunningGame(), [&runs] { ++runs; });
                // Every thread adds 200 handlers and removes those with an even i, so 100 of each
                // thread's stay and eight threads leave 800.
                if (i % 2 == 0) event.Remove(id);
                // One thread raises while the others are still adding and removing, so raising is
                // exercised against a changing list too.
                if (t == 0) event.Raise();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(event.Count(), 8u * 100u);
    // How many handlers ran during the threads depends on their timing, so the count starts again
    // before the one raise that must give exactly 800.
    runs = 0;
    event.Raise();
    EXPECT_EQ(runs, 800);
}

// ---- delays and answers ----

class ServicesTest : public testkit::GameTest {
protected:
    void SetUp() override {
        StartGame();
        Play([](plat::Scene&) {});
    }
};

TEST_F(ServicesTest, ARealTimeDelayGoesOnAtTimeScaleZeroAndCanBeCancelled) {
    game().SetTimeScale(0);
    // A delay that never ends leaves -1 here, which fails the check for 2 seconds after the start.
    double due = -1;
    int cancelledRuns = 0;
    double start = game().time().realtimeSinceStartup;
    plat::AfterRealSeconds(game(), 2, [&] { due = game().time().realtimeSinceStartup; });
    auto cancelled = plat::AfterRealSeconds(game(), 1, [&] { ++cancelledRuns; });
    Step(30);
    // The stop must come before the delay's one real second is over, so the 30 steps before it
    // have to take less than that. The 3 seconds that follow pass both due times.
    cancelled.Stop();
    StepSeconds(3);
    EXPECT_NEAR(due - start, 2, 1e-9);
    EXPECT_EQ(cancelledRuns, 0);
    EXPECT_EQ(game().time().time, 0);
}

TEST_F(ServicesTest, MediationAnswersInStepOneAfterTheCall) {
    auto& m = plat::LocalMediationOf(game());
    std::vector<std::string> events;
    m.OnSdkInitialized.Add(plat::Owner::RunningGame(),
                           [&](const plat::SdkConfiguration& c) { events.push_back("ready " + c.countryCode); });
    m.OnRewardedLoaded.Add(plat::Owner::RunningGame(), [&](auto& unit, auto&) { events.push_back("loaded " + unit); });
    m.InitializeSdk();
    m.LoadRewarded("rv");
    // Neither answer may come inside its call. The next step brings only the initialization, and
    // the loaded ad follows at second 1.
    EXPECT_TRUE(events.empty());
    Step();
    EXPECT_EQ(events, std::vector<std::string>{"ready US"});
    StepSeconds(1);
    EXPECT_EQ(events.back(), "loaded rv");
    EXPECT_NEAR(plat::JournalOf(game()).Times("mediation", "event RewardedLoaded").at(0), 1.0, 1e-9);
}

TEST_F(ServicesTest, TrackingAnswersInsideTheCallOnlyOnAndroid) {
    int answers = 0;
    // Adding the bool counts only answers that allow tracking. The first answer is checked before
    // any step, while the one on the iPhone leaves the count at 1 until the next step.
    plat::LocalTrackingOf(game()).Request([&answers](bool allowed) { answers += allowed; });
    EXPECT_EQ(answers, 1);
    game().SetPlatform(plat::RuntimePlatform::IPhone);
    plat::LocalTrackingOf(game()).Request([&answers](bool allowed) { answers += allowed; });
    EXPECT_EQ(answers, 1);
    Step();
    EXPECT_EQ(answers, 2);
}

TEST_F(ServicesTest, NetworkReachabilityIsWhatTheTestSwitchesItTo) {
    auto& net = plat::LocalNetworkOf(game());
    plat::Network& service = plat::ServicesOf(game()).network();
    struct Case {
        plat::NetworkReachability set;
        bool reachable;
        const char* journalled;
    };
    const Case cases[] = {
        {plat::NetworkReachability::NotReachable, false, "none"},
        {plat::NetworkReachability::ReachableViaCarrierDataNetwork, true, "carrier"},
        {plat::NetworkReachability::ReachableViaLocalAreaNetwork, true, "local"},
    };
    EXPECT_TRUE(plat::IsReachable(service.Reachability()));  // a local network unless a test says otherwise
    for (const Case& c : cases) {
        // The value is set on the local network and read through the general service, which shows
        // that both are the same state.
        net.reachability = c.set;
        EXPECT_EQ(plat::IsReachable(service.Reachability()), c.reachable) << c.journalled;
        // Reading the reachability is what writes the journal entry, so this check has to follow
        // the read above it.
        EXPECT_EQ(plat::JournalOf(game()).Details("network", "Reachability").back(), c.journalled);
    }
}

TEST_F(ServicesTest, AnalyticsRecordsEachEventWithItsTypedParameters) {
    plat::ServicesOf(game()).analytics().LogEvent("LevelComplete", {{"taskLevelCroc", int64_t{4}}});
    plat::ServicesOf(game()).analytics().LogEvent("purchase", {{"currency", std::string("USD")},
                                                               {"value", 0.25},
                                                               {"location", std::string("US")}});
    auto& a = plat::LocalAnalyticsOf(game());
    // The checks below index both events, so the test stops here if one is missing.
    ASSERT_EQ(a.events.size(), 2u);
    EXPECT_EQ(a.Count("LevelComplete"), 1);
    EXPECT_EQ(std::get<int64_t>(a.events[0].parameters.at(0).value), 4);
    EXPECT_EQ(std::get<double>(a.events[1].parameters.at(1).value), 0.25);
    EXPECT_EQ(plat::JournalOf(game()).Details("analytics", "LogEvent"),
              (std::vector<std::string>{"LevelComplete taskLevelCroc=4",
                                        "purchase currency=USD value=0.25 location=US"}));
}

// ---- resources ----

TEST_F(ServicesTest, ResourcesAreFoundByNameFolderAndType) {
    auto& r = game().Get<plat::Resources>();
    std::filesystem::create_directories(dir().path() / "res" / "Sub");
    // Each stream is a temporary that closes its file at the end of the statement, so the text is
    // on disk before the folder is read.
    std::ofstream(dir().File("res/Config.json")) << R"({"type": "Config", "n": 1})";
    std::ofstream(dir().File("res/Sub/Two.json")) << R"([{"type": "Config", "n": 2}, {"type": "Other"}])";
    std::ofstream(dir().File("res/Broken.json")) << R"({"type": )";
    // The count is of records, not files: one from Config, two from the array in Two and none from
    // Broken, whose error does not keep the others from loading.
    EXPECT_EQ(r.AddFolder(dir().File("res")), 3);
    EXPECT_TRUE(log().Contains(plat::LogType::Error, "Resource Broken is not valid JSON"));
    EXPECT_EQ(r.LoadAll("Config", "Config").size(), 1u);
    EXPECT_EQ(r.LoadAll("Sub", "Config").size(), 1u);
    EXPECT_EQ(r.LoadAll("Sub/Two", "Other").size(), 1u);
    // A folder matches only by its whole name, so the first letters of "Sub" find nothing.
    EXPECT_EQ(r.LoadAll("Su", "Config").size(), 0u);
    // With a single argument the name is the type, searched in all folders: the records with n 1
    // and n 2.
    EXPECT_EQ(r.LoadAll("Config").size(), 2u);
    EXPECT_EQ(r.LoadAll("Sub", "Config").front()->fields().Field("n")->AsNumber(), 2);
    EXPECT_EQ(r.AddJson("NoType", R"({"n": 3})"), 0);
    EXPECT_TRUE(log().Contains(plat::LogType::Error, "Resource NoType holds a record without a type"));
}

}  // namespace
