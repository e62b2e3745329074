// Lifetime: nothing the game destroys, keeps or loads is touched after it is freed. One small probe
// scene per way that game code can change the object store while the engine walks it: what the code
// does, in which step, and what must follow (calls made, lines logged, objects left, the store).
#include <algorithm>
#include <functional>
#include <string>

#include "platform/physics.h"
#include "platform/store.h"
#include "tests/engine_recorder.h"
#include "tests/harness.h"

using namespace testkit;
using plat::GameObject;
using plat::Scene;

namespace {

// Runs its hooks from its own calls; which call does what is the probe.
class Actor : public plat::Component {
public:
    // Shared list that the calls are written to. It is null until Act sets it, and Note writes
    // nothing while it is null.
    Journal journal;
    std::string id;
    // A hook left empty means its call is recorded and nothing more happens.
    std::function<void(Actor&)> onAwake, onEnable, onUpdate, onDisable, onDestroy;
    std::function<void(Actor&, plat::Collider&)> onTrigger;
    // Lives in the component, so a Tick routine that was resumed after its Actor was freed would
    // write to freed memory here.
    int ticks = 0;

    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Update() override { Run("Update", onUpdate); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }
    // The call is noted before the hook runs, so it counts even when the hook destroys or switches
    // off one side of the pair.
    void OnTriggerEnter(plat::Collider& other) override {
        Note("TriggerEnter(" + other.gameObject().name() + ")");
        if (onTrigger) onTrigger(*this, other);
    }
    // Counts before it waits, and StartRoutine runs the first step at once. So ticks is 1 right
    // after the start and grows by one with each frame: a start followed by Step(2) gives 3.
    plat::Routine Tick() {
        while (true) {
            ++ticks;
            co_await plat::WaitFrame{};
        }
    }
    void Note(const std::string& call) {
        if (journal) journal->push_back(id + "." + call);
    }

private:
    // Notes the call first, so a hook that throws still leaves its call in the journal. The
    // exception is not caught here but passes on to the engine.
    void Run(const char* call, const std::function<void(Actor&)>& hook) {
        Note(call);
        if (hook) hook(*this);
    }
};

// Counts what its object's engine parts are told, as an animator or a particle effect would hear it.
class EnginePartProbe : public plat::Component {
public:
    int live = 0, on = 0, off = 0;
    void EngineLive() override { ++live; }
    // The conditional picks the counter itself, not a copy, so the increment lands in on or off.
    void EngineActiveChanged(bool active) override { ++(active ? on : off); }
};

class LifetimeProbe : public GameTest {
public:
    // The probes are rows of a table: they drive the fixture from outside.
    using GameTest::Find;
    using GameTest::game;
    using GameTest::Get;
    using GameTest::log;
    using GameTest::Restart;
    using GameTest::scene;
    using GameTest::Step;
    using GameTest::store;
    // Each Actor made by Act holds a share of this list, so calls made while the game is torn down
    // still have somewhere to go.
    Journal journal = std::make_shared<std::vector<std::string>>();
    // Kept as members because the registered scenes call them later, when a scene loads.
    // PlayScenes calls first without a check, so a probe must set it beforehand.
    std::function<void(Scene&)> first, second;

    // The journal and id are set once AddComponent has returned, so a call made from inside
    // AddComponent would go unrecorded. Several actors may sit on one object; their ids tell them
    // apart.
    Actor& Act(GameObject& o, const std::string& id) {
        auto& a = o.AddComponent<Actor>();
        a.journal = journal;
        a.id = id;
        return a;
    }
    // Plays `first` as scene 1; scene 2 is `second` (empty unless set).
    void PlayScenes() {
        plat::SceneRegistry registry;
        // The scene functions capture the fixture, so it has to outlive the game that holds them.
        registry.Register(1, "first", [this](Scene& s) { first(s); });
        registry.Register(2, "second", [this](Scene& s) {
            if (second) second(s);
        });
        StartGame(std::move(registry));
        // A failed assert leaves PlayScenes but not the probe that called it.
        ASSERT_TRUE(game().LoadFirstScene(1));
        Step();
        // Drops the calls of the load and the first frame, so a probe counts from zero. The
        // actors' ticks are not reset and already include that frame.
        journal->clear();
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(journal->begin(), journal->end(), call));
    }
    // Pass the id with its dot: "late." does not match an actor called "later".
    bool Called(const std::string& prefix) const {
        return std::any_of(journal->begin(), journal->end(),
                           [&](const std::string& s) { return s.starts_with(prefix); });
    }
    // PlayScenes clears the journal but not the log, so warnings from the load count too.
    size_t Warnings() { return log().Count(plat::LogType::Warning); }
    size_t Exceptions() { return log().Count(plat::LogType::Exception); }
};

struct Probe {
    const char* name;
    std::function<void(LifetimeProbe&)> play;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failure would show
// the raw bytes of the row.
void PrintTo(const Probe& p, std::ostream* os) { *os << p.name; }

// Probe names LifetimeProbe and this class names Probe, so splitting the fixture in two lets each
// type be declared before it is used.
class LifetimeTest : public LifetimeProbe, public ::testing::WithParamInterface<Probe> {};

TEST_P(LifetimeTest, GameCodeCannotMakeTheEngineTouchWhatIsFreed) { GetParam().play(*this); }

// clang-format off
const Probe kProbes[] = {
    {"CreatingDuringAnUnloadLeavesNothingInTheNewScene",
     [](LifetimeProbe& t) {
         t.first = [&t](Scene& s) {
             auto& a = t.Act(s.CreateObject("Dropper"), "dropper");
             a.onDisable = [&t](Actor& self) {
                 // Loot and an effect, made while the scene unloads.
                 auto& loot = self.scene().CreateObject("Loot");
                 t.Act(loot, "loot");
                 self.scene().Spawn(loot);
                 // A child of the dying object, where Loot is a root, so both places in the tree
                 // are tried.
                 self.scene().CreateObject("Effect", &self.gameObject());
             };
             a.onDestroy = [&t](Actor& self) {
                 t.Act(self.gameObject(), "late");  // a component added inside the destroy call
                 self.StartRoutine(self.Tick());     // refused: its object goes
             };
         };
         t.second = [](Scene& s) { s.CreateObject("Fresh"); };
         t.PlayScenes();
         // Unloading scene 1 is what fires the two hooks above; the results are read after the
         // step.
         t.game().LoadScene(2);
         t.Step();
         EXPECT_EQ(t.game().sceneIndex(), 2);
         EXPECT_EQ(t.Find("Loot"), nullptr);
         EXPECT_EQ(t.Find("Dropper"), nullptr);
         EXPECT_NE(t.Find("Fresh"), nullptr);
         EXPECT_FALSE(t.Called("loot."));  // no calls on what the unload made
         EXPECT_FALSE(t.Called("late."));
         EXPECT_TRUE(t.log().Contains(plat::LogType::Warning, "\"Loot\" was made while its scene unloaded"));
         // One object means Fresh alone. Effect is not looked up by name, so this count is what
         // covers it.
         EXPECT_EQ(t.scene().objects().size(), 1u);
         // Extra frames give a leftover call or routine the chance to show up as an exception.
         t.Step(3);
         EXPECT_EQ(t.Exceptions(), 0u);
     }},
    {"TheGamesEndFlushesTheStoreEvenWhenAnUnloadCallThrows",
     [](LifetimeProbe& t) {
         t.first = [&t](Scene& s) {
             auto& a = t.Act(s.CreateObject("Saver"), "saver");
             a.onDisable = [](Actor& self) {
                 // Writes first and throws after, so the value is in the store although the call
                 // never ends normally.
                 self.store().SetInt("savedOnTheWayOut", 7);
                 throw std::runtime_error("after the write");
             };
             // A second object, whose write checks that the throw in Saver stops neither the
             // unload nor the flush.
             t.Act(s.CreateObject("Later"), "later").onDestroy = [](Actor& self) {
                 self.store().SetInt("laterToo", 1);
             };
         };
         t.PlayScenes();
         t.Restart();  // ends the running game in order, then opens the same save
         EXPECT_EQ(t.store().GetInt("savedOnTheWayOut"), 7);
         EXPECT_EQ(t.store().GetInt("laterToo"), 1);
     }},
    {"KeepingBelongsToTheRootAtTheLoad",
     [](LifetimeProbe& t) {
         t.first = [&t](Scene& s) {
             auto& kept = s.CreateObject("Kept");
             s.game().DontDestroyOnLoad(kept);
             auto& wanderer = s.CreateObject("Wanderer");  // kept, then moved under a parent that is not
             s.game().DontDestroyOnLoad(wanderer);
             t.Act(wanderer, "wanderer");
             s.CreateObject("Plain");
         };
         t.PlayScenes();
         // A child attached after the keep call goes with its root, routines and all.
         auto& late = t.scene().CreateObject("LateChild", &t.Get("Kept"));
         auto& actor = t.Act(late, "late");
         t.scene().Spawn(late);
         auto routine = actor.StartRoutine(actor.Tick());
         // From here Wanderer's root is Plain, which was never kept, so the earlier keep call on
         // Wanderer no longer saves it.
         t.Get("Wanderer").transform().SetParent(&t.Get("Plain"));
         t.game().LoadScene(2);
         t.Step();
         // Stops here if the child is gone, because the lines below read through actor, which sits
         // on it.
         ASSERT_NE(t.Find("Kept/LateChild"), nullptr);
         EXPECT_EQ(t.Find("Wanderer"), nullptr);  // its root was not kept at the load
         EXPECT_EQ(t.Count("wanderer.OnDestroy"), 1);
         // Compared as a difference, since ticks already holds the start and the loading frame.
         const int ticks = actor.ticks;
         t.Step(3);
         EXPECT_EQ(actor.ticks, ticks + 3);
         EXPECT_TRUE(routine.Running());
         EXPECT_EQ(t.Get("Kept").transform().childCount(), 1);
     }},
    {"ActingThroughAnEmptyHandleIsOneWarning",
     [](LifetimeProbe& t) {
         t.first = [&t](Scene& s) {
             auto& a = t.Act(s.CreateObject("A"), "a");
             auto* target = &s.CreateObject("Target");
             // Captured as a handle, which turns empty when the object is freed; a raw pointer
             // would dangle.
             a.onUpdate = [target = plat::Handle<GameObject>(target)](Actor&) { target->SetActive(false); };
         };
         t.PlayScenes();
         // Destroy marks the object, and it is freed later in the step, after the updates. So the
         // first Update still reaches it without a warning, and the next two warn once each.
         t.scene().Destroy(t.Get("Target"));
         t.Step();  // reaches the destroyed object, which is still there
         EXPECT_EQ(t.Warnings(), 0u);
         t.Step(2);
         EXPECT_EQ(t.Warnings(), 2u);
         EXPECT_TRUE(t.log().Contains(plat::LogType::Warning, "Update of Actor (A): acted through an empty handle"));
     }},
    {"AWaitConditionThatThrowsEndsItsRoutineWithOneLine",
     [](LifetimeProbe& t) {
         struct Waiter : plat::Component {
             plat::Routine Wait() {
                 // The return type is spelled out because the body returns no value and would be
                 // deduced as void.
                 co_await plat::WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); });
             }
         };
         t.first = [](Scene& s) { s.CreateObject("W").AddComponent<Waiter>(); };
         t.PlayScenes();
         auto& w = t.Get<Waiter>("W");
         auto routine = w.StartRoutine(w.Wait());
         // Ten frames for one exception: a condition asked again after throwing would log more
         // than one line.
         t.Step(10);
         EXPECT_EQ(t.Exceptions(), 1u);
         EXPECT_TRUE(t.log().Contains(plat::LogType::Exception, "wait condition of routine"));
         EXPECT_FALSE(routine.Running());
     }},
    {"StepNineRemovesTheTreeAsItStandsThen",
     [](LifetimeProbe& t) {
         t.first = [&t](Scene& s) {
             auto& root = s.CreateObject("Root");
             t.Act(root, "root");
             t.Act(s.CreateObject("Leaver", &root), "leaver");
             t.Act(s.CreateObject("Comer"), "comer");
         };
         t.PlayScenes();
         auto& comer = t.Get<Actor>("Comer");
         auto comerRoutine = comer.StartRoutine(comer.Tick());
         auto& leaver = t.Get<Actor>("Root/Leaver");
         auto leaverRoutine = leaver.StartRoutine(leaver.Tick());
         // The reference leaver cannot tell whether its object was freed; the handle can.
         plat::Handle<GameObject> leaverHandle(&leaver.gameObject());
         GameObject& root = t.Get("Root");
         t.scene().Destroy(root);
         // True through the parent, since Destroy was called on Root alone.
         EXPECT_TRUE(leaver.destroyed());
         t.Get("Comer").transform().SetParent(&root);  // attached after the call: goes too
         leaver.transform().SetParent(nullptr);                 // moved out before step 9: lives on
         // The answer follows the present parent, so leaving the doomed tree takes the mark away.
         EXPECT_FALSE(leaver.destroyed());
         t.Step();
         EXPECT_EQ(t.Find("Root"), nullptr);
         EXPECT_EQ(t.Find("Comer"), nullptr);
         EXPECT_EQ(t.Count("comer.OnDisable"), 1);
         EXPECT_EQ(t.Count("comer.OnDestroy"), 1);
         EXPECT_FALSE(comerRoutine.Running());
         // Must hold before leaver is read again below.
         ASSERT_TRUE(leaverHandle);
         EXPECT_EQ(t.Count("leaver.OnDestroy"), 0);
         // Taken after the removal, so the next two frames must add exactly two to both counts.
         const int updates = t.Count("leaver.Update"), ticks = leaver.ticks;
         t.Step(2);
         EXPECT_EQ(t.Count("leaver.Update"), updates + 2);
         EXPECT_EQ(leaver.ticks, ticks + 2);
         EXPECT_TRUE(leaverRoutine.Running());
         // The actors on Root and Comer are gone, so a search by type must come up with this one.
         EXPECT_EQ(t.scene().FindObjectOfType<Actor>(), &leaver);
     }},
    {"ARoutineOfAGoneComponentEndsOnItsHost",
     [](LifetimeProbe& t) {
         t.first = [&t](Scene& s) {
             t.Act(s.CreateObject("Manager"), "manager");
             t.Act(s.CreateObject("Sensor"), "sensor");
         };
         t.PlayScenes();
         auto& sensor = t.Get<Actor>("Sensor");
         auto routine = t.Get<Actor>("Manager").StartRoutine(sensor.Tick());  // the sensor's code, on the manager
         t.Step(2);
         // One tick at the start and one for each of the two frames.
         EXPECT_EQ(sensor.ticks, 3);
         t.scene().Destroy(t.Get("Sensor"));
         // The routine's code belongs to the freed sensor, so resuming it would write ticks in
         // freed memory even though its host lives on. From here sensor must not be read; the
         // checks use the handle and the log.
         t.Step(3);
         EXPECT_FALSE(routine.Running());
         EXPECT_EQ(t.Exceptions(), 0u);
     }},
    {"AComponentAndItsObjectDestroyedInOneFrameGetOneDestroyCall",
     [](LifetimeProbe& t) {
         t.first = [&t](Scene& s) { t.Act(s.CreateObject("O"), "o"); };
         t.PlayScenes();
         // The component first, then its object, in the same frame: both requests reach the same
         // Actor, and its calls must not be doubled.
         t.scene().Destroy(t.Get<Actor>("O"));
         t.scene().Destroy(t.Get("O"));
         t.Step();
         EXPECT_EQ(t.Count("o.OnDestroy"), 1);
         EXPECT_EQ(t.Count("o.OnDisable"), 1);
     }},
    {"AContactHandlerThatBreaksThePairEndsItsEventsInThatPass",
     [](LifetimeProbe& t) {
         t.first = [&t](Scene& s) {
             for (const char* name : {"Destroys", "SwitchesOff", "GoesInactive"}) {
                 auto& zone = s.CreateObject(std::string(name) + "Zone");
                 // Spreads the pairs by the code of the first letter: 680 for D, 710 for G and 830
                 // for S, so no pair meets another. The names must therefore start with different
                 // letters.
                 zone.transform().SetPosition(plat::Vec3(name[0] * 10.f, 0, 0));
                 zone.AddComponent<plat::BoxCollider>().SetTrigger(true);
                 auto& first = t.Act(zone, std::string(name) + "1");
                 // This second Actor would hear the same contact after the first one, which has
                 // broken the pair by then.
                 t.Act(zone, std::string(name) + "2");
                 auto& visitor = s.CreateObject(std::string(name) + "Visitor");
                 visitor.transform().SetPosition(zone.transform().position());
                 visitor.AddComponent<plat::SphereCollider>();
                 visitor.AddComponent<plat::Rigidbody>().SetKinematic(true);
                 t.Act(visitor, std::string(name) + "V");
                 // A string rather than the pointer, so the handler compares text and not
                 // addresses.
                 const std::string kind = name;
                 // Each kind breaks the pair in its own way: destroying the visitor, switching off
                 // the zone's own collider, or making the zone inactive.
                 first.onTrigger = [kind](Actor& self, plat::Collider& other) {
                     if (kind == "Destroys") self.scene().Destroy(other.gameObject());
                     if (kind == "SwitchesOff") self.GetComponent<plat::Collider>()->SetEnabled(false);
                     if (kind == "GoesInactive") self.gameObject().SetActive(false);
                 };
             }
         };
         t.PlayScenes();
         t.Step(3);
         for (const char* name : {"Destroys", "SwitchesOff", "GoesInactive"}) {
             const std::string n = name;
             // The first handler hears the contact once. After that neither the zone's second
             // Actor nor the visitor may be told of it, in that pass or in the other frames
             // stepped.
             EXPECT_EQ(t.Count(n + "1.TriggerEnter(" + n + "Visitor)"), 1) << n;
             EXPECT_EQ(t.Count(n + "2.TriggerEnter(" + n + "Visitor)"), 0) << n;
             EXPECT_EQ(t.Count(n + "V.TriggerEnter(" + n + "Zone)"), 0) << n;
         }
     }},
    {"AManagersCreationCallCanStartARoutineOnALaterActiveObject",
     [](LifetimeProbe& t) {
         // Filled from the Awake hook while PlayScenes runs, so these locals are still alive when
         // they are written.
         plat::RoutineHandle onLater, onHidden;
         t.first = [&](Scene& s) {
             auto& manager = t.Act(s.CreateObject("Manager"), "manager");
             auto& later = t.Act(s.CreateObject("Later"), "later");
             auto& hidden = t.Act(s.CreateObject("Hidden"), "hidden");
             hidden.gameObject().SetActive(false);
             // Manager is created first, so its hook acts on objects created after it. The
             // captured references name the actors themselves and stay good after the scene
             // function returns.
             manager.onAwake = [&later, &hidden, &onLater, &onHidden](Actor&) {
                 onLater = later.StartRoutine(later.Tick());
                 onHidden = hidden.StartRoutine(hidden.Tick());
             };
         };
         t.PlayScenes();
         EXPECT_TRUE(onLater.Running());
         EXPECT_FALSE(onHidden);  // only an inactive object refuses
         EXPECT_TRUE(t.log().Contains(plat::LogType::Warning, "because its object Hidden is not active"));
         // One tick at the start, inside Awake, and one in the single frame that PlayScenes steps.
         EXPECT_EQ(t.Get<Actor>("Later").ticks, 2);
     }},
    {"AComponentAddedInsideADestroyCallGoesWithItsObject",
     [](LifetimeProbe& t) {
         plat::Handle<Actor> added;
         t.first = [&](Scene& s) {
             auto& a = t.Act(s.CreateObject("O"), "o");
             a.onDestroy = [&t, &added](Actor& self) {
                 // Eight additions, so the object gains components again and again while the
                 // engine is still inside its destroy call. The handle keeps the last one.
                 for (int i = 0; i < 8; ++i) added = &t.Act(self.gameObject(), "added");
             };
         };
         t.PlayScenes();
         t.scene().Destroy(t.Get("O"));
         t.Step();
         // Tells an emptied handle from one never set, which proves that the destroy hook ran.
         EXPECT_TRUE(added.WasSet());
         EXPECT_FALSE(added);
         EXPECT_FALSE(t.Called("added."));
         EXPECT_EQ(t.Find("O"), nullptr);
     }},
    {"AnEnableCallThatSwitchesAChildOffAndOnTellsItsEnginePartsOnce",
     [](LifetimeProbe& t) {
         t.first = [&t](Scene& s) {
             auto& parent = s.CreateObject("Parent");
             auto& child = s.CreateObject("Child", &parent);
             child.AddComponent<EnginePartProbe>();
             // Runs at the load and again when Parent is switched back on, toggling Child inside
             // the enable call both times.
             t.Act(parent, "parent").onEnable = [&child](Actor&) {
                 child.SetActive(false);
                 child.SetActive(true);
             };
         };
         t.PlayScenes();
         auto& part = t.Get<EnginePartProbe>("Parent/Child");
         t.Get("Parent").SetActive(false);
         // A single off here means that the toggle during the load reported none.
         EXPECT_EQ(part.off, 1);
         t.Get("Parent").SetActive(true);
         // One on and still one off: the child's parts hear the net change, not the toggle inside
         // the enable call. The load was told as live, not as on.
         EXPECT_EQ(part.on, 1);
         EXPECT_EQ(part.off, 1);
         EXPECT_EQ(part.live, 1);
     }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Probes, LifetimeTest, ::testing::ValuesIn(kProbes), testkit::ParamName());

}  // namespace
