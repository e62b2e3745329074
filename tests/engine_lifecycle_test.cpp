// The order of lifecycle calls: load pass, activation, disabling, destroying, mid-frame arrivals.
#include <algorithm>

#include "tests/engine_recorder.h"
#include "tests/harness.h"

using namespace testkit;
using plat::GameObject;
using plat::Scene;

namespace {

// Each test builds a small scene, steps whole frames and compares the journal, joined into one
// line of text, with the exact sequence expected. Tests that care only about a later event clear
// the journal first, so start-up calls do not get into the comparison.
class LifecycleTest : public GameTest {
protected:
    // Shared by the recorders that Rec makes, so calls of different objects land in one list in
    // the order they happened. The framework constructs a new fixture for each test, so no entries
    // carry over.
    Journal journal = std::make_shared<std::vector<std::string>>();

    // The id is the prefix of the entries, as in "a1.Awake". In a builder the load pass comes
    // after this has run, so journal and id are already set when the creation call is recorded.
    CallRecorder& Rec(GameObject& o, const std::string& id) {
        auto& r = o.AddComponent<CallRecorder>();
        r.journal = journal;
        r.id = id;
        return r;
    }
    // The journal without per-frame calls, which would drown the order under test.
    std::string Calls(bool withFrames = false) const {
        std::vector<std::string> v;
        for (auto& s : *journal) {
            // Only the end of the entry is tested, so an id may be any text. The leading dot makes
            // the whole call name match.
            bool frame = s.ends_with(".Update") || s.ends_with(".FixedUpdate") || s.ends_with(".LateUpdate");
            if (withFrames || !frame) v.push_back(s);
        }
        return Join(v);
    }
};

TEST_F(LifecycleTest, LoadPassCallsCreationThenEnablePerComponentInBuilderOrderBeforeAnyFirstFrame) {
    Play([&](Scene& s) {
        auto& a = s.CreateObject("A");
        auto& b = s.CreateObject("B");
        Rec(b, "b1");  // components are ordered by their object's place in the builder, then their own
        Rec(a, "a1");
        Rec(a, "a2");
        auto& hidden = s.CreateObject("Hidden");
        Rec(hidden, "h");
        // Switched off while still in the builder, so the load pass skips it and "h" is missing
        // from the first two expectations.
        hidden.SetActive(false);
        auto& child = s.CreateObject("Child", &a);
        Rec(child, "c");
    });
    EXPECT_EQ(Calls(), "a1.Awake a1.OnEnable a2.Awake a2.OnEnable b1.Awake b1.OnEnable c.Awake c.OnEnable");
    Step();
    EXPECT_EQ(Calls(),
              "a1.Awake a1.OnEnable a2.Awake a2.OnEnable b1.Awake b1.OnEnable c.Awake c.OnEnable "
              "a1.Start a2.Start b1.Start c.Start");
    journal->clear();
    Get("Hidden").SetActive(true);  // created at its first activation, inside the call
    EXPECT_EQ(Calls(), "h.Awake h.OnEnable");
    Step();
    EXPECT_NE(Calls().find("h.Start"), std::string::npos);
}

TEST_F(LifecycleTest, CreationCallThatSwitchesItsObjectOffStopsTheRestUntilActivation) {
    Play([&](Scene& s) {
        auto& o = s.CreateObject("O");
        // The hook runs inside the recorded call, so the object goes inactive in the middle of its
        // own creation. It acts on "Awake" only. The later activation does not repeat that call
        // for x, so the object then stays on.
        Rec(o, "x").hook = [](CallRecorder& r, const std::string& call) {
            if (call == "Awake" && !r.gameObject().transform().parent()) r.gameObject().SetActive(false);
        };
        Rec(o, "y");
    });
    EXPECT_EQ(Calls(), "x.Awake");  // no enable for x, nothing for y
    Step(3);
    EXPECT_EQ(Calls(), "x.Awake");
    Get("O").SetActive(true);
    EXPECT_EQ(Calls(), "x.Awake x.OnEnable y.Awake y.OnEnable");
}

TEST_F(LifecycleTest, ActivationAndEnablingTwiceMakeNoSecondCall) {
    Play([&](Scene& s) { Rec(s.CreateObject("O"), "o"); });
    Step();
    journal->clear();
    auto& o = Get("O");
    auto& r = Get<CallRecorder>("O");
    o.SetActive(true);
    r.SetEnabled(true);
    EXPECT_EQ(Calls(), "");
    o.SetActive(false);
    o.SetActive(false);
    r.SetEnabled(false);  // already inactive: the flag changes without a call
    EXPECT_EQ(Calls(), "o.OnDisable");
    // The object is still inactive here, so enabling makes no call. The single OnEnable expected
    // below comes from the activation on the next line.
    r.SetEnabled(true);
    o.SetActive(true);
    EXPECT_EQ(Calls(), "o.OnDisable o.OnEnable");
}

TEST_F(LifecycleTest, SwitchingOffEndsRoutinesButNotDelayedCalls) {
    Play([&](Scene& s) {
        auto& parent = s.CreateObject("P");
        Rec(s.CreateObject("C", &parent), "c");
    });
    Step();
    auto& c = Get<CallRecorder>("P/C");
    c.StartRoutine("Ticker", 100);
    // Due after 0.1 s, which is 6 frames of 1/60 s. The 10 frames stepped below therefore pass the
    // due time while the parent is still off.
    c.Invoke("Ping", 0.1);
    journal->clear();
    Get("P").SetActive(false);  // a parent switched off ends the child's routines
    Step(10);
    EXPECT_EQ(Calls(), "c.OnDisable c.Ping");
    Get("P").SetActive(true);
    Step(3);
    EXPECT_EQ(Calls().find("tick"), std::string::npos);  // ended routines are not resumed
}

TEST_F(LifecycleTest, DisablingAComponentKeepsItsRoutinesAndStopsItsFrameCalls) {
    Play([&](Scene& s) { Rec(s.CreateObject("O"), "o"); });
    Step();
    auto& r = Get<CallRecorder>("O");
    r.StartRoutine("Ticker", 3);
    r.SetEnabled(false);
    // Clearing after the disable drops its OnDisable and anything the routine wrote when it
    // started. What remains was written while the component was off.
    journal->clear();
    Step(3);
    // Frame calls are included here, so a stray o.Update would fail the comparison.
    EXPECT_EQ(Calls(true), "o.tick1 o.tick2");
}

TEST_F(LifecycleTest, DestroyedObjectGetsNoCallsAndHandlesReadEmptyAfterTheFrame) {
    Play([&](Scene& s) {
        auto& o = s.CreateObject("O");
        Rec(o, "o");
        Rec(s.CreateObject("Kid", &o), "k");
    });
    Step();
    auto& r = Get<CallRecorder>("O");
    plat::Handle<GameObject> handle(Get("O"));
    plat::Handle<plat::Component> comp(&r);
    // A delayed call and a routine are both left pending, to show that destroying cancels both,
    // whereas switching off ends only routines.
    r.Invoke("Ping", 0);
    r.StartRoutine("Ticker", 10);
    journal->clear();
    scene().Destroy(Get("O"));
    EXPECT_TRUE(handle);  // still set until step 9
    Step();
    // The parent gets both of its calls before the child gets any. No Update appears even with
    // frame calls included, so the object is out of the frame as soon as Destroy is called. Past
    // this step only the handles may be asked about it, not the reference r.
    EXPECT_EQ(Calls(true), "o.OnDisable o.OnDestroy k.OnDisable k.OnDestroy");
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp);
    EXPECT_EQ(Find("O"), nullptr);
    Step(3);
    // The journal was not cleared, so an equal list means that three more frames added nothing.
    EXPECT_EQ(Calls(true), "o.OnDisable o.OnDestroy k.OnDisable k.OnDestroy");
}

// A component made during a step gets its first-frame call at the start of the next of steps 2, 3,
// 4 and 8, and then every later call of that frame.
struct MidFrameCase {
    // Must equal one of the strings Maker passes to Fire, or nothing is ever made. It also becomes
    // part of the test's name, so it has to be letters, digits or underscores.
    const char* madeIn;
    const char* expected;  // the new component's calls in the frame it was made
};

class MidFrameTest : public LifecycleTest, public ::testing::WithParamInterface<MidFrameCase> {};

// Runs a given function once, in frame 4, from the one step named in "when". The other steps call
// Fire as well but do not match.
class Maker : public plat::Component {
public:
    std::string when;
    std::function<void()> make;
    void FixedUpdate() override { Fire("FixedUpdate"); }
    void Update() override { Fire("Update"); }
    void LateUpdate() override { Fire("LateUpdate"); }
    void Start() override { StartRoutine(Wait()); }
    // Waits before each Fire, so "routine" is reported from a resumed routine and not from inside
    // Start.
    plat::Routine Wait() {
        while (true) {
            co_await plat::WaitFrame{};
            Fire("routine");
        }
    }
    void Fire(const std::string& step) {
        // Pinned to frame 4 because the FixedUpdate case needs a frame with a physics step.
        // Clearing make afterwards keeps a second matching call in that frame from making another
        // object.
        if (step == when && make && time().frameCount == 4) {
            make();
            make = nullptr;
        }
    }
};

TEST_P(MidFrameTest, NewComponentStartsBeforeItsFirstOtherCall) {
    Play([&](Scene& s) {
        auto& maker = s.CreateObject("Maker").AddComponent<Maker>();
        maker.when = GetParam().madeIn;
        maker.make = [this, &s] {
            auto& o = s.CreateObject("New");
            Rec(o, "n");
            // Rec has already set the journal and id, so nothing the new component does after
            // being spawned goes unrecorded.
            s.Spawn(o);
        };
    });
    Step(3);  // frame 4 carries a physics step
    // Stops at the end of frame 4. One more frame would add the new component's next calls, and
    // the LateUpdate case, which expects none, would fail.
    Step();
    std::vector<std::string> v;
    for (auto& e : *journal)
        if (!e.ends_with("Awake") && !e.ends_with("OnEnable")) v.push_back(e);
    EXPECT_EQ(Join(v), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Steps, MidFrameTest,
                         ::testing::Values(MidFrameCase{"FixedUpdate", "n.Start n.Update n.LateUpdate"},
                                           MidFrameCase{"Update", "n.Start n.LateUpdate"},
                                           MidFrameCase{"routine", "n.Start n.LateUpdate"},
                                           MidFrameCase{"LateUpdate", ""}),
                         [](const auto& info) { return std::string("MadeIn") + info.param.madeIn; });
// clang-format on

TEST_F(LifecycleTest, IdleComponentsAreOnNoCallListAndSearchesSeeOnlyActiveObjects) {
    Play([&](Scene& s) {
        s.CreateObject("Quiet").AddComponent<Idle>();
        auto& off = s.CreateObject("Off");
        off.AddComponent<Idle>();
        off.SetActive(false);
    });
    // The mask depends on the type alone: Idle has no per-frame call to be listed for, while
    // CallRecorder has all three.
    EXPECT_EQ(plat::detail::CallMaskOf<Idle>(), 0u);
    EXPECT_EQ(plat::detail::CallMaskOf<CallRecorder>(),
              plat::kCallUpdate | plat::kCallFixedUpdate | plat::kCallLateUpdate);
    EXPECT_EQ(scene().FindObjectsOfType<Idle>().size(), 1u);
    EXPECT_EQ(&scene().FindObjectOfType<Idle>()->gameObject(), &Get("Quiet"));
    Get("Quiet").SetActive(false);
    EXPECT_EQ(scene().FindObjectOfType<Idle>(), nullptr);
}

// Counts frames in a routine begun once, in Start. A count that keeps growing after a scene load
// shows that this same routine went on.
class Keeper : public plat::Component {
public:
    int ticks = 0;
    void Start() override { StartRoutine(Count()); }
    plat::Routine Count() {
        while (true) {
            ++ticks;
            co_await plat::WaitFrame{};
        }
    }
};

TEST_F(LifecycleTest, SceneLoadHappensInStepNineAndKeptObjectsGoOnWithTheirRoutines) {
    plat::SceneRegistry registry;
    registry.Register(1, "one", [&](Scene& s) {
        auto& k = s.CreateObject("Kept");
        k.AddComponent<Keeper>();
        s.game().DontDestroyOnLoad(k);
        Rec(s.CreateObject("Old"), "old");
    });
    registry.Register(2, "two", [&](Scene& s) { Rec(s.CreateObject("New"), "new"); });
    StartGame(std::move(registry));
    game().LoadFirstScene(1);
    Step(10);
    auto* keeper = scene().FindObjectOfType<Keeper>();
    int before = keeper->ticks;
    double timeBefore = game().time().time;
    store().SetInt("carried", 5);
    journal->clear();
    game().LoadScene(2);
    EXPECT_EQ(game().sceneIndex(), 1);  // not before step 9
    Step();
    EXPECT_EQ(game().sceneIndex(), 2);
    // The old scene finishes its whole frame before it is torn down, and the new one is created in
    // the same step. new.Start is not in the list yet, because it waits for the next frame.
    EXPECT_EQ(Calls(true),
              "old.FixedUpdate old.Update old.LateUpdate old.OnDisable old.OnDestroy new.Awake new.OnEnable");
    EXPECT_EQ(scene().FindObjectOfType<Keeper>(), keeper);
    Step(5);
    // One frame for the step that loaded the scene and five after it: the routine missed none.
    EXPECT_EQ(keeper->ticks, before + 6);
    EXPECT_EQ(store().GetInt("carried"), 5);
    EXPECT_NEAR(game().time().time, timeBefore + 6.0 / 60, 1e-9);  // game time carries over
    EXPECT_NE(Calls().find("new.Start"), std::string::npos);
}

TEST_F(LifecycleTest, SecondLoadRequestInOneFrameReplacesTheFirst) {
    plat::SceneRegistry registry;
    for (int i = 1; i <= 3; ++i) registry.Register(i, "s", [](Scene&) {});
    StartGame(std::move(registry));
    game().LoadFirstScene(1);
    game().LoadScene(2);
    game().LoadScene(3);
    // Being ignored also means that it leaves the pending request for scene 3 in place.
    game().LoadScene(42);  // unknown: logged and ignored
    Step();
    EXPECT_EQ(game().sceneIndex(), 3);
    EXPECT_TRUE(log().Contains(plat::LogType::Error, "No scene with index 42"));
}

TEST_F(LifecycleTest, TemplatesCopyAuthoredStateWithInternalReferencesRepointed) {
    struct Link : plat::Component {
        plat::Handle<GameObject> inside, outside;
        int value = 1;
    };
    plat::Template tpl;
    Play([&](Scene& s) {
        auto& outside = s.CreateObject("Outside");
        // The template's function runs again after the builder has returned, so it captures this
        // handle by value and not the local reference.
        plat::Handle<GameObject> out(outside);
        tpl = {"Critter", [out](Scene& sc) -> GameObject& {
                   auto& root = sc.CreateObject("CritterRoot");
                   auto& eye = sc.CreateObject("Eye", &root);
                   auto& link = root.AddComponent<Link>();
                   link.inside = eye;
                   link.outside = out;
                   return root;
               }};
    });
    auto& a = scene().Instantiate(tpl, plat::Vec3(1, 2, 3), plat::Identity());
    a.GetComponent<Link>()->value = 99;  // run-time state is not what a copy starts from
    auto& b = scene().Instantiate(tpl, plat::Vec3(4, 5, 6), plat::Identity());
    auto* la = a.GetComponent<Link>();
    auto* lb = b.GetComponent<Link>();
    EXPECT_EQ(b.name(), "Critter");
    EXPECT_EQ(lb->value, 1);
    EXPECT_EQ(lb->inside.get(), b.FindChild("Eye"));
    // Each copy's inner reference leads to its own Eye, while the reference to an object outside
    // the template stays shared.
    EXPECT_NE(lb->inside.get(), la->inside.get());
    EXPECT_EQ(lb->outside.get(), &Get("Outside"));
    EXPECT_EQ(b.transform().position(), plat::Vec3(4, 5, 6));
    EXPECT_EQ(b.transform().parent(), nullptr);
}

TEST_F(LifecycleTest, ExceptionInACallIsLoggedAndEndsOnlyThatCall) {
    struct Thrower : plat::Component {
        int updates = 0;
        void Update() override {
            // Counted before the throw, so the total of 2 after two frames shows that the
            // component is called again in the frame after an exception.
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    Play([&](Scene& s) {
        s.CreateObject("T").AddComponent<Thrower>();
        Rec(s.CreateObject("R"), "r");
    });
    Step(2);
    EXPECT_EQ(Get<Thrower>("T").updates, 2);
    EXPECT_EQ(log().Count(plat::LogType::Exception), 2u);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "r.Update"), 2);
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    Play([&](Scene& s) {
        auto& p = s.CreateObject("P");
        p.transform().SetLocalPosition({10, 0, 0});
        p.transform().SetLocalEulerAngles({0, 90, 0});
        auto& c = s.CreateObject("C", &p);
        c.transform().SetLocalPosition({0, 0, 1});
    });
    // The parent's yaw turns the local offset (0, 0, 1) into (1, 0, 0), and adding its position
    // (10, 0, 0) gives (11, 0, 0).
    auto& c = Get("P/C").transform();
    EXPECT_NEAR(c.position().x, 11, 1e-5);
    EXPECT_NEAR(c.position().z, 0, 1e-5);
    EXPECT_NEAR(c.forward().x, 1, 1e-5);  // yaw 90 turns +z to +x
    c.SetPosition({0, 0, 0});
    EXPECT_NEAR(c.localPosition().z, -10, 1e-4);  // the parent faces +x, so world -x lies behind it
    // Detaching keeps the world pose. The forward check proves it: had the local rotation been
    // kept instead, the object would face +z and forward().x would be 0.
    c.SetParent(nullptr);
    EXPECT_NEAR(c.position().x, 0, 1e-4);
    EXPECT_NEAR(c.forward().x, 1, 1e-5);
}

}  // namespace
