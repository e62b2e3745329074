// Time, routines and delayed calls: the frame counts of waits, time scale, ordering rules.
#include "tests/engine_recorder.h"
#include "tests/harness.h"

using namespace testkit;
using plat::Scene;

namespace {

// Host of the routines and delayed calls under test. The tests read what these did from doneAt and
// notes, between calls of Step.
class Waiter : public plat::Component {
public:
    std::vector<int64_t> doneAt;  // frame counts at which waits ended
    // One list for all routines and delayed calls of the host, so its order is the order in which
    // they ran.
    std::vector<std::string> notes;
    plat::Routine WaitGame(double s) {
        co_await plat::WaitSeconds(s);
        // Read after the co_await, so this is the count of the frame that resumed the routine, not
        // of the one that began the wait.
        doneAt.push_back(time().frameCount);
    }
    plat::Routine WaitReal(double s) {
        co_await plat::WaitRealSeconds(s);
        doneAt.push_back(time().frameCount);
    }
    plat::Routine Repeat(double s, int times) {
        // Each wait begins in the frame that ended the one before, so rounding up to whole frames
        // happens per wait: three waits of 0.02 s end after 2, 4 and 6 frames, although 0.06 s is
        // only 3.6 frames.
        for (int i = 0; i < times; ++i) {
            co_await plat::WaitSeconds(s);
            doneAt.push_back(time().frameCount);
        }
    }
    // The tag is taken by value because the routine goes on after the caller's string is gone; a
    // reference would dangle at the second note.
    plat::Routine Steps(std::string tag) {
        notes.push_back(tag + "0");
        co_await plat::WaitFrame{};
        notes.push_back(tag + "1");
        co_await plat::WaitFrame{};
        notes.push_back(tag + "2");
    }
    plat::Routine Shared(std::string tag, plat::WaitSeconds wait) {
        co_await wait;
        notes.push_back(tag);
        doneAt.push_back(time().frameCount);
    }
    plat::Routine OnPhysics() {
        co_await plat::WaitPhysicsStep{};
        notes.push_back("physics dt=" + std::to_string(time().deltaTime));
    }
    plat::Routine Throws() {
        // Waiting first moves the throw into a later frame, where the engine resumes the routine,
        // and out of StartRoutine.
        co_await plat::WaitFrame{};
        throw std::runtime_error("bad step");
    }
    void Mark() { notes.push_back("mark@" + std::to_string(time().frameCount)); }
    void A() { notes.push_back("A"); }
    void B() { notes.push_back("B"); }
    void Zero() {
        notes.push_back("zero");
        Invoke("A", 0);  // scheduled during step 6: next frame at the earliest
    }
    void Update() override {
        if (scheduleInUpdate) {
            // Cleared first, so that one request from a test schedules one call and later frames
            // add none.
            scheduleInUpdate = false;
            Invoke("Mark", 0);
            notes.push_back("after Invoke");
        }
    }
    bool scheduleInUpdate = false;
    // Invoke finds methods by the names given here; a name left out, such as "Nope", only brings a
    // warning. The static local is built on the first call and lives to the end of the program, so
    // the pointer from Methods stays good.
    static const plat::MethodTable& Table() {
        static const plat::MethodTable t = plat::MethodTable()
                                               .Add("Mark", &Waiter::Mark)
                                               .Add("A", &Waiter::A)
                                               .Add("B", &Waiter::B)
                                               .Add("Zero", &Waiter::Zero);
        return t;
    }
    const plat::MethodTable* Methods() const override { return &Table(); }
};

class TimeTest : public GameTest {
protected:
    Waiter& W() { return Get<Waiter>("W"); }
    void SetUp() override {
        Play([](Scene& s) { s.CreateObject("W").AddComponent<Waiter>(); });
        Step();  // frame 1
    }
};

// A wait and the number of frames after its start at which it must end. A frame is 1/60 s and a
// part of a frame counts as a whole one: 0.02 s is 1.2 frames and takes 2, while 0.05 s is 3
// frames and takes just 3. Even a wait of 0 takes one frame.
struct WaitCase {
    double seconds;
    int64_t frames;
};

class WaitFrames : public TimeTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitFrames, WaitOfSecondsEndsAfterTheStatedNumberOfFrames) {
    int64_t start = game().time().frameCount;
    W().StartRoutine(W().WaitGame(GetParam().seconds));
    W().StartRoutine(W().WaitReal(GetParam().seconds));
    // Two frames more than needed, so that a wait ending slightly late is still recorded and fails
    // on its number below.
    Step(GetParam().frames + 2);
    ASSERT_EQ(W().doneAt.size(), 2u);
    EXPECT_EQ(W().doneAt[0] - start, GetParam().frames);
    EXPECT_EQ(W().doneAt[1] - start, GetParam().frames);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, WaitFrames,
                         ::testing::Values(WaitCase{0, 1}, WaitCase{0.0006, 1}, WaitCase{0.002, 1}, WaitCase{0.01, 1},
                                           WaitCase{0.02, 2}, WaitCase{0.05, 3}, WaitCase{0.1, 6},
                                           WaitCase{0.3, 18}, WaitCase{0.5, 30}, WaitCase{1, 60},
                                           WaitCase{2, 120}),
                         [](const auto& info) {
                             // to_string writes six decimals, so 0.02 becomes "0.020000" and the
                             // name "s0_020000"; gtest allows no dot in a test name.
                             std::string n = std::to_string(info.param.seconds);
                             for (auto& c : n)
                                 if (c == '.') c = '_';
                             return "s" + n;
                         });
// clang-format on

TEST_F(TimeTest, RepeatedWaitsDoNotDriftOverALongRun) {
    for (double s : {0.01, 0.02, 0.05, 1.0}) {
        W().doneAt.clear();
        int64_t start = game().time().frameCount;
        int times = s < 1 ? 3000 : 120;
        W().StartRoutine(W().Repeat(s, times));
        // Enough frames for all the waits with some to spare: for 0.02 s this is 3000 * 2.2 + 10 =
        // 6610 where 6000 are needed, for 1 s it is 120 * 61 + 10 = 7330 where 7200 are needed.
        Step(static_cast<int64_t>(times * (s < 0.0167 ? 1 : s * 60 + 1)) + 10);
        ASSERT_EQ(W().doneAt.size(), static_cast<size_t>(times)) << s;
        int64_t per = s == 0.01 ? 1 : s == 0.02 ? 2 : s == 0.05 ? 3 : 60;
        // The last end holds the sum of all errors: a single wait that took one frame too many
        // would shift it.
        EXPECT_EQ(W().doneAt.back() - start, per * times) << s;
    }
}

TEST_F(TimeTest, FirstStepRunsAtOnceAndLaterStepsOncePerFrame) {
    W().StartRoutine(W().Steps("a"));
    // No Step has run yet, so the first part ran inside StartRoutine.
    EXPECT_EQ(Join(W().notes), "a0");
    W().StartRoutine(W().Steps("b"));  // several instances of one routine
    Step();
    EXPECT_EQ(Join(W().notes), "a0 b0 a1 b1");
    Step();
    EXPECT_EQ(Join(W().notes), "a0 b0 a1 b1 a2 b2");
}

TEST_F(TimeTest, OneWaitObjectServesTwoRoutines) {
    plat::WaitSeconds half(0.5);
    W().StartRoutine(W().Shared("x", half));
    Step(10);
    W().StartRoutine(W().Shared("y", half));
    Step(40);
    EXPECT_EQ(Join(W().notes), "x y");
    // Each routine counts from its own start, 10 frames apart. If the wait object kept one
    // deadline for both, the difference would be 0.
    EXPECT_EQ(W().doneAt[1] - W().doneAt[0], 10);
}

TEST_F(TimeTest, StoppingByHandleEndsOnlyThatRoutine) {
    auto a = W().StartRoutine(W().Steps("a"));
    auto b = W().StartRoutine(W().Steps("b"));
    // The first part of "a" has already run, so "a0" stays in the notes and only the later parts
    // are lost.
    a.Stop();
    EXPECT_FALSE(a.Running());
    Step(3);
    EXPECT_EQ(Join(W().notes), "a0 b0 b1 b2");
    a.Stop();  // stopping an ended routine does nothing
    EXPECT_FALSE(b.Running());
}

TEST_F(TimeTest, RoutineOnAnInactiveHostStartsNothing) {
    Get("W").SetActive(false);
    // Calling Steps only makes the routine; its body begins in StartRoutine. That is why a refused
    // start leaves not even "a0".
    auto h = W().StartRoutine(W().Steps("a"));
    EXPECT_TRUE(h.Empty());
    EXPECT_TRUE(W().notes.empty());
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "Cannot start a routine"));
    Get("W").SetActive(true);
    W().SetEnabled(false);  // a host that is only disabled still runs it
    W().StartRoutine(W().Steps("b"));
    EXPECT_EQ(Join(W().notes), "b0");
}

TEST_F(TimeTest, TimeScaleZeroFreezesGameWaitsAndPhysicsButNotRealWaits) {
    W().StartRoutine(W().WaitGame(0.1));
    W().StartRoutine(W().WaitReal(0.1));
    W().Invoke("A", 0.05);
    W().Invoke("B", 0);
    game().SetTimeScale(0);
    int64_t steps = game().time().physicsStepCount;
    Step(30);
    EXPECT_EQ(W().doneAt.size(), 1u);  // only the real-time wait
    EXPECT_EQ(Join(W().notes), "B");   // a delay of 0 is due even at time scale 0
    EXPECT_EQ(game().time().physicsStepCount, steps);
    EXPECT_DOUBLE_EQ(game().time().deltaTime, 0);
    game().SetTimeScale(1);
    // Game time stood still, so the full delays are still to come: 3 frames for "A" and 6 for the
    // game wait.
    Step(7);
    EXPECT_EQ(W().doneAt.size(), 2u);
    EXPECT_EQ(Join(W().notes), "B A");
}

TEST_F(TimeTest, RoutineWaitingForPhysicsResumesInsideTheStep) {
    W().StartRoutine(W().OnPhysics());
    Step(2);
    ASSERT_EQ(W().notes.size(), 1u);
    // A frame's own deltaTime would read 0.016667; 0.020000 is the length of a physics step.
    EXPECT_EQ(W().notes[0], "physics dt=0.020000");
}

TEST_F(TimeTest, ExceptionInARoutineIsLoggedAndEndsIt) {
    auto h = W().StartRoutine(W().Throws());
    Step(2);
    EXPECT_FALSE(h.Running());
    EXPECT_TRUE(log().Contains(plat::LogType::Exception, "bad step"));
}

TEST_F(TimeTest, PhysicsStepsSkipFramesOneSevenThirteen) {
    std::vector<int64_t> none;
    EXPECT_EQ(game().time().physicsStepCount, 0);  // frame 1 ran in SetUp
    int64_t last = 0;
    for (int f = 2; f <= 24; ++f) {
        Step();
        int64_t n = game().time().physicsStepCount - last;
        last = game().time().physicsStepCount;
        // Six frames last 0.1 s, which holds five physics steps of 0.02 s, so one frame in six
        // goes without: 1, 7, 13, 19.
        EXPECT_EQ(n, (f % 6 == 1) ? 0 : 1) << "frame " << f;
    }
}

TEST_F(TimeTest, DelayedCallsRunInDueOrderAndNeverInsideTheCaller) {
    // Scheduled first but due last, after 12 frames, so schedule order alone would give a wrong
    // result.
    W().Invoke("B", 0.2);
    W().Invoke("A", 0.1);
    W().Invoke("A", 0.1);  // several pending calls of one name
    W().Invoke("Zero", 0);
    W().Invoke("Nope", 0);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "no method named \"Nope\""));
    EXPECT_TRUE(W().IsInvoking("A"));
    Step();
    EXPECT_EQ(Join(W().notes), "zero");
    Step();
    EXPECT_EQ(Join(W().notes), "zero A");  // scheduled during step 6: the next frame
    Step(5);
    EXPECT_EQ(Join(W().notes), "zero A A A");  // 0.1 s is 6 frames
    // Thirteen frames since the calls were made, one past the 12 that 0.2 s takes.
    Step(6);
    EXPECT_EQ(Join(W().notes), "zero A A A B");
}

TEST_F(TimeTest, DelayedCallsByDueTimeThenScheduleOrderAndCancel) {
    // Both calls are due in the same frame; "B" comes first only because it was scheduled first.
    W().Invoke("B", 0.1);
    W().Invoke("A", 0.1);
    W().Invoke("Mark", 0.1);
    W().CancelInvoke("Mark");
    EXPECT_FALSE(W().IsInvoking("Mark"));
    Step(10);
    EXPECT_EQ(Join(W().notes), "B A");
    W().scheduleInUpdate = true;  // a 0 s call scheduled in step 4 runs in step 6 of that frame
    Step();
    EXPECT_EQ(Join(W().notes), "B A after Invoke mark@" + std::to_string(game().time().frameCount));
}

TEST_F(TimeTest, DelayedCallsSurviveStoppingRoutinesAndDeactivationButNotDestroy) {
    W().Invoke("A", 0.05);
    W().StopAllRoutines();
    Get("W").SetActive(false);
    Step(5);
    EXPECT_EQ(Join(W().notes), "A");
    Get("W").SetActive(true);
    Waiter& w = W();
    // Destroy drops the pending call at once, before another frame runs. The reference is not used
    // after the next Step, by which the object is gone.
    w.Invoke("B", 0.05);
    scene().Destroy(Get("W"));
    EXPECT_FALSE(w.IsInvoking("B"));
    Step(5);
    EXPECT_EQ(Find("W"), nullptr);
}

TEST_F(TimeTest, RoutinesStartedByNameUseTheNameTable) {
    Step();
    struct Host : CallRecorder {};
    auto& o = scene().CreateObject("R");
    auto& r = o.AddComponent<CallRecorder>();
    r.journal = std::make_shared<std::vector<std::string>>();
    r.id = "r";
    scene().Spawn(o);
    r.StartRoutine("Ticker", 2);
    r.StartRoutine("Missing");
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "No routine named \"Missing\""));
    // The first tick was written when the routine started, so tick0 stays in the journal and three
    // more frames add no tick1.
    r.StopRoutine("Ticker");
    Step(3);
    std::string j = Join(*r.journal);
    EXPECT_NE(j.find("r.tick0"), std::string::npos);
    EXPECT_EQ(j.find("r.tick1"), std::string::npos);
}

TEST_F(TimeTest, HostlessRoutinesCountRealTimeAndSurviveLoads) {
    // Run reads at and game through the struct's this pointer, so the object has to outlive the
    // routine. It does, as the wait ends within the test.
    struct Async {
        std::vector<int64_t> at;
        plat::Game* game;
        plat::Routine Run() {
            co_await plat::WaitSeconds(0.5);
            at.push_back(game->time().frameCount);
        }
    } async{{}, &game()};
    int64_t start = game().time().frameCount;
    game().StartAsync(async.Run());
    // At time scale 0 a WaitSeconds on a host would not end. Here it ends after 0.5 * 60 = 30
    // frames, so it counts real time.
    game().SetTimeScale(0);
    game().scenes().Register(5, "other", [](Scene&) {});
    game().LoadScene(5);
    Step(31);
    ASSERT_EQ(async.at.size(), 1u);
    EXPECT_EQ(async.at[0] - start, 30);
}

TEST_F(TimeTest, WallClockOfTestsMovesOneSixtiethPerFrame) {
    auto before = clock().NowUtc().ticks;
    Step(60);
    // A tick is 100 ns, so 60 frames make exactly one second. One frame is 166,666.67 ticks;
    // cutting each to whole ticks would lose 40 over the run.
    EXPECT_EQ(clock().NowUtc().ticks - before, 10'000'000);
}

}  // namespace
