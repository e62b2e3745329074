// The animator: parameters, the state machine from scene data, clip events and their timing.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "tests/harness.h"

namespace {

using plat::AnimatorController;

// Records the clip events it receives, with the frame they came in.
class EventSink : public plat::Component {
public:
    // Note appends to both lists together, so calls[i] came in during frames[i].
    std::vector<std::string> calls;
    std::vector<int64_t> frames;
    plat::GameObject* lastObject = nullptr;

    void HitDangerTarget() { Note("HitDangerTarget"); }
    void Step() { Note("Step"); }
    void Enter() { Note("Enter"); }
    // A null object is recorded as text, so a lost argument shows up in the list of calls instead
    // of crashing the test.
    void Splash(plat::GameObject* where) {
        lastObject = where;
        Note(std::string("Splash:") + (where ? where->name() : "null"));
    }
    void Note(const std::string& s) {
        calls.push_back(s);
        frames.push_back(time().frameCount);
    }
    // Clip events find their method by name in this table. A method that is not added here cannot
    // be reached by an event, even if the class has it.
    static const plat::MethodTable& Table() {
        static const plat::MethodTable t = plat::MethodTable()
                                               .Add("HitDangerTarget", &EventSink::HitDangerTarget)
                                               .Add("Step", &EventSink::Step)
                                               .Add("Enter", &EventSink::Enter)
                                               .Add("Splash", &EventSink::Splash);
        return t;
    }
    const plat::MethodTable* Methods() const override { return &Table(); }
};

// Idle is declared first and no initial state is named, so the machine starts there. Event times
// are fractions of the clip: 0.5 of Attack's one second is 0.5 s, while 0.25 of Walk's half second
// is 0.125 s. Speed and Kind start at values other than zero so that a return to defaults can be
// told from clearing.
std::shared_ptr<AnimatorController> AttackMachine() {
    auto c = std::make_shared<AnimatorController>();
    c->Trigger("Attack").Bool("Walking").Float("Speed", 1.5f).Int("Kind", 2);
    c->State("Idle", 1.0f, true);
    c->State("Attack", 1.0f, false, {{0.5f, "HitDangerTarget", {}}});
    c->State("Walk", 0.5f, true, {{0.25f, "Step", {}}});
    c->On("Idle", "Attack", {AnimatorController::If("Attack")});
    // This transition has no condition: the end of the clip alone leads back to Idle.
    c->AtEnd("Attack", "Idle");
    c->On("Idle", "Walk", {AnimatorController::If("Walking")});
    c->On("Walk", "Idle", {AnimatorController::IfNot("Walking")});
    return c;
}

class AnimatorTest : public testkit::GameTest {
protected:
    // Both are null until PlayMachine has built the scene, so a test calls it before it touches
    // them.
    plat::Animator* anim = nullptr;
    EventSink* sink = nullptr;

    // The animator and the sink sit on the same object because events go to the components of the
    // animator's own object.
    void PlayMachine(std::shared_ptr<AnimatorController> machine) {
        Play([&](plat::Scene& s) {
            auto& o = s.CreateObject("Danger");
            o.AddComponent<plat::Animator>().controller = machine;
            o.AddComponent<EventSink>();
            s.CreateObject("SplashPoint");
        });
        anim = &Get<plat::Animator>("Danger");
        sink = &Get<EventSink>("Danger");
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(sink->calls.begin(), sink->calls.end(), call));
    }
};

TEST_F(AnimatorTest, TriggerPlaysAttackWhoseEventFiresOnceAtItsTimeAndReturnsAtTheClipsEnd) {
    PlayMachine(AttackMachine());
    Step(3);
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->SetTrigger("Attack");
    // The frame is read before the step, so the event's frame can be counted from the moment the
    // trigger was set.
    const int64_t set = game().time().frameCount;
    Step(1);
    EXPECT_EQ(anim->currentState(), "Attack");
    EXPECT_FALSE(anim->GetTrigger("Attack")) << "the transition consumes its trigger";
    // With the entry frame this makes 61 frames, one more than the clip's 60, which is enough to
    // be back in Idle.
    Step(60);
    ASSERT_EQ(Count("HitDangerTarget"), 1);
    // Entered in the frame after the trigger; half of a one-second clip is 30 frames of advance.
    EXPECT_EQ(sink->frames[0], set + 30);
    EXPECT_EQ(anim->currentState(), "Idle");
    Step(120);
    EXPECT_EQ(Count("HitDangerTarget"), 1);
}

// The frame that enters the state already advances it by 1/60, so 59 more reach 60/60. That frame
// still shows Attack, and the one after it takes the transition.
TEST_F(AnimatorTest, AttackStateLastsExactlyItsClipLength) {
    PlayMachine(AttackMachine());
    anim->SetTrigger("Attack");
    Step(1);
    ASSERT_EQ(anim->currentState(), "Attack");
    Step(59);
    EXPECT_EQ(anim->currentState(), "Attack");
    EXPECT_NEAR(anim->normalizedTime(), 1.0f, 1e-4f);
    Step(1);
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventOncePerLoop) {
    PlayMachine(AttackMachine());
    anim->SetBool("Walking", true);
    Step(1);
    ASSERT_EQ(anim->currentState(), "Walk");
    // Sixty frames with the entry frame, which pass 0.125 s and 0.625 s. The next 30 reach 1.5 s
    // and pass 1.125 s, and the event at 1.625 s never comes because Walking is cleared.
    Step(59);  // one second of a half-second loop
    EXPECT_EQ(Count("Step"), 2);
    Step(30);
    EXPECT_EQ(Count("Step"), 3);
    anim->SetBool("Walking", false);
    Step(60);
    EXPECT_EQ(Count("Step"), 3);
}

TEST_F(AnimatorTest, SeveralLoopsInOneAdvanceFireSeveralTimesAndEventAtZeroFiresAtEntry) {
    auto c = std::make_shared<AnimatorController>();
    c->State("Spin", 0.1f, true, {{0.0f, "Enter", {}}, {0.5f, "Step", {}}});
    PlayMachine(c);
    // The time scale is set to zero first, so the frame below adds no time of its own to the
    // counts.
    game().SetTimeScale(0);  // advanced by hand below
    Step(1);
    anim->Play("Spin", 0);
    // At 0.1 s a loop this is 3.3 loops in one call. The Step of the fourth loop, at 0.35 s, is
    // not reached.
    anim->Advance(0.33);  // passes 0.05, 0.15, 0.25 s (Step) and 0, 0.1, 0.2, 0.3 s (Enter)
    EXPECT_EQ(Count("Enter"), 4);
    EXPECT_EQ(Count("Step"), 3);
}

// A trigger is a flag and not a count. The 200 frames leave ample time for a second attack, which
// would show as a second hit.
TEST_F(AnimatorTest, TriggerSetTwiceBeforeTheTransitionFiresOnce) {
    PlayMachine(AttackMachine());
    anim->SetTrigger("Attack");
    anim->SetTrigger("Attack");
    Step(200);
    EXPECT_EQ(Count("HitDangerTarget"), 1);
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesItOrCodeResetsIt) {
    PlayMachine(AttackMachine());
    anim->SetBool("Walking", true);
    Step(1);
    anim->SetTrigger("Attack");  // no transition from Walk takes it
    Step(30);
    EXPECT_TRUE(anim->GetTrigger("Attack"));
    // The reset has to come before Walking is cleared: back in Idle, a trigger still set would
    // start the attack.
    anim->ResetTrigger("Attack");
    anim->SetBool("Walking", false);
    // Long enough to leave Walk and to reach the hit at half a second, had the attack begun.
    Step(90);
    EXPECT_EQ(Count("HitDangerTarget"), 0);
}

TEST_F(AnimatorTest, RebindReturnsToInitialStateWithDefaultParameters) {
    PlayMachine(AttackMachine());
    anim->SetFloat("Speed", 9);
    anim->SetInteger("Kind", 7);
    anim->SetBool("Walking", true);
    Step(10);
    anim->SetTrigger("Attack");
    anim->Rebind();
    // Ten frames of Walk are 0.167 s, past its event at 0.125 s, so the list already holds a Step
    // that has to go before the silence below can be checked.
    sink->calls.clear();
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1.5f);
    EXPECT_EQ(anim->GetInteger("Kind"), 2);
    EXPECT_FALSE(anim->GetBool("Walking"));
    EXPECT_FALSE(anim->GetTrigger("Attack"));
    // A trigger or a Walking flag that outlived the rebind would produce an event within these 100
    // frames.
    Step(100);
    EXPECT_TRUE(sink->calls.empty());
}

TEST_F(AnimatorTest, SwitchedOffObjectStartsAgainFromInitialStateWithDefaults) {
    PlayMachine(AttackMachine());
    anim->SetBool("Walking", true);
    Step(5);
    ASSERT_EQ(anim->currentState(), "Walk");
    Get("Danger").SetActive(false);
    Step(5);
    Get("Danger").SetActive(true);
    // No frame runs after the object is switched on again, so the reset is complete as soon as
    // SetActive returns.
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_FALSE(anim->GetBool("Walking"));
}

// Play acts at once, without a frame or a transition. From 0.4 of a one-second clip, five frames
// reach 0.483 and the sixth 0.5, where the event sits.
TEST_F(AnimatorTest, PlayEntersAStateAtANormalizedTime) {
    PlayMachine(AttackMachine());
    anim->Play("Attack", 0, 0.4f);
    EXPECT_EQ(anim->currentState(), "Attack");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.4f);
    Step(5);
    EXPECT_EQ(Count("HitDangerTarget"), 0);
    Step(1);
    EXPECT_EQ(Count("HitDangerTarget"), 1);  // 0.4 + 6/60
}

TEST_F(AnimatorTest, EventWithObjectArgumentReachesTheMethod) {
    auto c = std::make_shared<AnimatorController>();
    // An empty machine starts the scene, because the event's argument is a handle to an object
    // that has to exist before the real machine can be written.
    PlayMachine(c);
    plat::GameObject& point = Get("SplashPoint");
    auto machine = std::make_shared<AnimatorController>();
    machine->State("Swim", 1.0f, false, {{0.2f, "Splash", plat::Arg(plat::Handle<plat::GameObject>(&point))}});
    anim->controller = machine;
    // The animator takes up the new controller here, so Play below can find its Swim state.
    anim->Rebind();
    anim->Play("Swim");
    // Twelve frames are exactly 0.2 s, the time of the event.
    Step(12);
    ASSERT_EQ(sink->calls, std::vector<std::string>{"Splash:SplashPoint"});
    EXPECT_EQ(sink->lastObject, &point);
}

TEST_F(AnimatorTest, EventFiredByNameReachesEveryComponentWithTheMethod) {
    Play([](plat::Scene& s) {
        auto& o = s.CreateObject("Cub");
        o.AddComponent<plat::Animator>();
        o.AddComponent<EventSink>();
        o.AddComponent<EventSink>();
    });
    // This animator has no controller, so firing by name works without any state machine. Both
    // sinks on the object must receive the call.
    Get<plat::Animator>("Cub").FireEvent("Step");
    auto sinks = Get("Cub").GetComponents<EventSink>();
    EXPECT_EQ(sinks[0]->calls.size(), 1u);
    EXPECT_EQ(sinks[1]->calls.size(), 1u);
}

TEST_F(AnimatorTest, UnknownEventNameLogsAndDoesNothing) {
    auto c = std::make_shared<AnimatorController>();
    c->State("Eat", 1.0f, false, {{0.1f, "CheckGrowingTypo", {}}});
    PlayMachine(c);
    // The event lies at 0.1 s, or 6 frames, so ten frames pass it.
    Step(10);
    EXPECT_TRUE(sink->calls.empty());
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "CheckGrowingTypo"));
}

// Stopped time holds back the transitions as well as the clips, and the trigger set meanwhile is
// kept. Once time runs, the attack starts and its hit falls within the 61 frames.
TEST_F(AnimatorTest, NothingAdvancesAtTimeScaleZero) {
    PlayMachine(AttackMachine());
    game().SetTimeScale(0);
    anim->SetTrigger("Attack");
    Step(120);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_TRUE(sink->calls.empty());
    game().SetTimeScale(1);
    Step(61);
    EXPECT_EQ(Count("HitDangerTarget"), 1);
}

// The trigger is set while the animator is disabled, so a transition taken in that state would
// show up as Attack.
TEST_F(AnimatorTest, DisabledAnimatorNeitherAdvancesNorFires) {
    PlayMachine(AttackMachine());
    anim->SetEnabled(false);
    anim->SetTrigger("Attack");
    Step(90);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_TRUE(sink->calls.empty());
}

TEST_F(AnimatorTest, AnyStateTransitionAndIntAndFloatConditions) {
    auto c = std::make_shared<AnimatorController>();
    c->Int("Mode").Float("Speed");
    c->State("Idle", 1, true).State("Run", 1, true).State("Dead", 1, false);
    // The empty source name stands for any state, so this transition works from Run although it is
    // not written there.
    c->On("", "Dead", {AnimatorController::Equals("Mode", 3)});
    c->On("Idle", "Run", {AnimatorController::Greater("Speed", 0.85f)});
    // Index 0 is the any-state transition, being the first one added. Mode stays at 3, since an
    // integer is not consumed like a trigger, so without this line the machine would enter Dead
    // again and again and its time would not grow to 31/60.
    c->transitions[0].canTransitionToSelf = false;
    PlayMachine(c);
    anim->SetFloat("Speed", 0.9f);
    Step(1);
    EXPECT_EQ(anim->currentState(), "Run");
    anim->SetInteger("Mode", 3);
    Step(1);
    EXPECT_EQ(anim->currentState(), "Dead");
    Step(30);
    EXPECT_EQ(anim->currentState(), "Dead");
    EXPECT_NEAR(anim->normalizedTime(), 31.0f / 60.0f, 1e-4f) << "no transition to itself";
}

// Each case makes one wrong call on the animator and names a part of the warning expected from it.
struct BadNameCase {
    const char* what;
    std::function<void(plat::Animator&)> act;
    const char* logged;
};

TEST_F(AnimatorTest, MissingNamesLogClearlyAndChangeNothing) {
    PlayMachine(AttackMachine());
    const std::vector<BadNameCase> cases = {
        {"unknown trigger", [](plat::Animator& a) { a.SetTrigger("Atack"); }, "no parameter named \"Atack\""},
        {"unknown bool", [](plat::Animator& a) { a.SetBool("Run", true); }, "no parameter named \"Run\""},
        {"wrong type", [](plat::Animator& a) { a.SetBool("Speed", true); }, "is a float, not a bool"},
        {"unknown state", [](plat::Animator& a) { a.Play("Jump"); }, "no state named \"Jump\""},
        {"unknown layer", [](plat::Animator& a) { a.Play("Attack", 2, 0.f); }, "layer 2 does not exist"},
        {"read unknown", [](plat::Animator& a) { EXPECT_FLOAT_EQ(a.GetFloat("Nope"), 0); }, "\"Nope\""},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a warning left by an earlier one cannot satisfy the check.
        log().Clear();
        c.act(*anim);
        EXPECT_TRUE(log().Contains(plat::LogType::Warning, c.logged)) << c.what;
        EXPECT_EQ(anim->currentState(), "Idle") << c.what;
    }
}

TEST_F(AnimatorTest, SceneDataWithMissingStatesAndParametersIsReportedAndSkipped) {
    auto c = std::make_shared<AnimatorController>();
    c->Trigger("Go");
    c->initialState = "Missing";
    c->State("A", 1, true).State("B", 1, true);
    // The first two transitions are broken, one by its target and one by its parameter, and come
    // before the good one to show that they do not block it.
    c->On("A", "Nowhere", {AnimatorController::If("Go")});
    c->On("A", "B", {AnimatorController::If("Gone")});
    c->On("A", "B", {AnimatorController::If("Go")});
    PlayMachine(c);
    EXPECT_TRUE(log().Contains(plat::LogType::Error, "initial state \"Missing\""));
    EXPECT_TRUE(log().Contains(plat::LogType::Error, "unknown state \"Nowhere\""));
    EXPECT_TRUE(log().Contains(plat::LogType::Error, "unknown parameter \"Gone\""));
    // The start falls back to the first declared state. Staying in A also shows that the
    // transition with the unknown parameter was not kept as one without a condition.
    EXPECT_EQ(anim->currentState(), "A");
    anim->SetTrigger("Go");
    Step(1);
    EXPECT_EQ(anim->currentState(), "B");
}

// The reference to the animator is taken before the second scene loads and used after it, which
// works because the kept object is carried over and not made anew.
TEST_F(AnimatorTest, AnimatorOfAKeptObjectGoesOnInTheNextScene) {
    plat::SceneRegistry registry;
    auto machine = AttackMachine();
    registry.Register(1, "first", [machine](plat::Scene& s) {
        auto& o = s.CreateObject("Overlay");
        o.AddComponent<plat::Animator>().controller = machine;
        o.AddComponent<EventSink>();
    });
    registry.Register(2, "second", [](plat::Scene& s) { s.CreateObject("Ground"); });
    StartGame(std::move(registry));
    ASSERT_TRUE(game().LoadFirstScene(1));
    game().DontDestroyOnLoad(Get("Overlay"));
    auto& a = Get<plat::Animator>("Overlay");
    game().LoadScene(2);
    // The load is carried out in the next frame, so the scene index is checked after this step.
    Step(1);
    ASSERT_EQ(game().sceneIndex(), 2);
    a.SetTrigger("Attack");
    // The hit comes in the 30th frame, and at 31/60 the clip is still running, so the state is
    // Attack with one call recorded.
    Step(31);
    EXPECT_EQ(a.currentState(), "Attack");
    EXPECT_EQ(Get<EventSink>("Overlay").calls, std::vector<std::string>{"HitDangerTarget"});
}

}  // namespace
