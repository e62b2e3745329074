// Callbacks carry their owner: once the owner is destroyed, they are dropped without a call. And the
// one guard around calls into game code: an empty handle is one warning, the frame goes on.
#include <string>

#include "platform/services.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "tests/engine_recorder.h"
#include "tests/harness.h"

using namespace testkit;
using plat::GameObject;
using plat::Scene;

namespace {

// The component whose code the callbacks run; it counts the calls that reached it.
class Target : public plat::Component {
public:
    int calls = 0;
    void Hit() { ++calls; }
    plat::Routine Every(int frames) {
        for (int i = 0; i < frames; ++i) {
            Hit();
            co_await plat::WaitFrame{};
        }
    }
    plat::Routine UntilFlag(const bool* flag) {
        co_await plat::WaitUntil([this, flag] {
            Hit();  // a condition that reads its owner
            return *flag;
        });
    }
};

// The one that hosts the routines and holds the button.
class Host : public plat::Component {};

enum class Kind { Posted, ServiceEvent, TweenCompletion, RoutineOnOtherHost, ConditionOnOtherHost, ButtonListener };

struct OwnerCase {
    const char* name;
    Kind kind;
    bool destroyObject;  // the owner's object, else only the owner component
};

class OwnerTest : public GameTest, public ::testing::WithParamInterface<OwnerCase> {
protected:
    plat::Event<> event;
    bool flag = false;

    // Registers one callback of the case's kind, owned by the target, and returns the calls made
    // right away (routines run their first step at once).
    void Register(Kind kind, Target& t, Host& h) {
        switch (kind) {
            case Kind::Posted: game().Post(&t, [&t] { t.Hit(); }); break;
            case Kind::ServiceEvent: event.Add(&t, [&t] { t.Hit(); }); break;
            case Kind::TweenCompletion:
                plat::Tweens::Move(h.transform(), plat::Vec3(1, 0, 0), 0.05f).OnComplete(&t, [&t] { t.Hit(); });
                break;
            case Kind::RoutineOnOtherHost: h.StartRoutine(t.Every(100)); break;
            case Kind::ConditionOnOtherHost: h.StartRoutine(t.UntilFlag(&flag)); break;
            case Kind::ButtonListener:
                h.GetComponent<plat::Button>()->onClick.AddListener(&t, [&t] { t.Hit(); });
                break;
        }
    }
    void Fire(Kind kind) {
        if (kind == Kind::ServiceEvent) event.Raise();
        if (kind == Kind::ButtonListener) QueueClick("Host");
        Step(10);
    }
};

TEST_P(OwnerTest, CallbackRunsWhileItsOwnerLivesAndIsDroppedOnceItIsDestroyed) {
    const OwnerCase& c = GetParam();
    Play([&](Scene& s) {
        s.CreateObject("Target").AddComponent<Target>();
        auto& host = s.CreateObject("Host");
        host.AddComponent<Host>();
        host.AddComponent<plat::Button>();
    });
    Target& target = Get<Target>("Target");
    Host& host = Get<Host>("Host");

    // Alive: the callback reaches it.
    Register(c.kind, target, host);
    Fire(c.kind);
    EXPECT_GT(target.calls, 0);

    // Destroyed before the callback is due: not one more call, nothing freed is read.
    Register(c.kind, target, host);
    plat::Handle<Target> watched(&target);
    if (c.destroyObject)
        scene().Destroy(target.gameObject());
    else
        scene().Destroy(target);
    const int before = target.calls;
    flag = true;
    if (c.kind == Kind::ServiceEvent) event.Raise();
    EXPECT_EQ(target.calls, before);
    Step();  // step 9 frees it
    EXPECT_FALSE(watched);
    Fire(c.kind);  // would read freed memory if the callback were kept
    EXPECT_EQ(log().Count(plat::LogType::Exception), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, OwnerTest,
    ::testing::Values(OwnerCase{"PostedCall", Kind::Posted, false}, OwnerCase{"PostedCallObject", Kind::Posted, true},
                      OwnerCase{"ServiceEvent", Kind::ServiceEvent, false},
                      OwnerCase{"TweenCompletion", Kind::TweenCompletion, true},
                      OwnerCase{"RoutineOnOtherHost", Kind::RoutineOnOtherHost, false},
                      OwnerCase{"RoutineOnOtherHostObject", Kind::RoutineOnOtherHost, true},
                      OwnerCase{"ConditionOnOtherHost", Kind::ConditionOnOtherHost, true},
                      OwnerCase{"ButtonListener", Kind::ButtonListener, false}),
    testkit::ParamName());
// clang-format on

TEST_F(GameTest, CallbacksOfTheRunningGameAreNeverDropped) {
    Play([](Scene& s) { s.CreateObject("Nothing"); });
    int runs = 0;
    game().Post(plat::Owner::RunningGame(), [&runs] { ++runs; });
    game().Post(nullptr, [&runs] { runs += 100; });  // owned by nothing: never runs
    plat::Event<> event;
    event.Add(plat::Owner::RunningGame(), [&runs] { ++runs; });
    event.Raise();
    Step();
    EXPECT_EQ(runs, 2);
}

// Acting through an empty handle: one warning naming the call and the component; the rest of that
// call is skipped, the other components and the next frames go on.
class Reacher : public plat::Component {
public:
    plat::Handle<GameObject> target;
    int reached = 0, after = 0;
    void Update() override {
        ++reached;
        target->SetActive(false);
        ++after;
    }
};

TEST_F(GameTest, ActingThroughAnEmptyHandleIsOneWarningPerCallAndTheFrameGoesOn) {
    Journal journal = std::make_shared<std::vector<std::string>>();
    Play([&](Scene& s) {
        auto& r = s.CreateObject("Reacher").AddComponent<Reacher>();
        r.target = &s.CreateObject("Gone");
        auto& rec = s.CreateObject("Later").AddComponent<CallRecorder>();
        rec.journal = journal;
        rec.id = "later";
    });
    scene().Destroy(Get("Gone"));
    Step(3);  // frame 1 still reaches the destroyed object; frames 2 and 3 find the handle empty
    Reacher& r = Get<Reacher>("Reacher");
    EXPECT_EQ(r.reached, 3);
    EXPECT_EQ(r.after, 1);
    EXPECT_EQ(log().Count(plat::LogType::Warning), 2u);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "Update of Reacher (Reacher): acted through an empty handle"));
    EXPECT_EQ(log().Count(plat::LogType::Exception), 0u);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "later.Update"), 3);
}

// Anything thrown, std::exception or not, is one exception line with the call's name and a stack.
TEST_F(GameTest, AnythingThrownFromGameCodeIsOneExceptionLineWithTheCallsName) {
    struct Odd : plat::Component {
        void Start() override { throw 42; }
        void LateUpdate() override { throw std::runtime_error("late"); }
    };
    Play([](Scene& s) { s.CreateObject("Odd").AddComponent<Odd>(); });
    Step();
    auto lines = log().Lines();
    ASSERT_EQ(log().Count(plat::LogType::Exception), 2u);
    EXPECT_TRUE(log().Contains(plat::LogType::Exception, "Start of Odd (Odd): unknown exception"));
    EXPECT_TRUE(log().Contains(plat::LogType::Exception, "LateUpdate of Odd (Odd): late"));
    for (const auto& l : lines) {
        if (l.type == plat::LogType::Exception) {
            EXPECT_FALSE(l.stackTrace.empty());
        }
    }
}

}  // namespace
