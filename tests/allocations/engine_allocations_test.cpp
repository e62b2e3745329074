// Heap allocations in steady play. This binary replaces operator new to count them (the main test
// binary keeps the sanitizer's own). The engine's own work in a frame makes no storage once a scene
// has run a while: contact pairs, tree walks, call lists, delayed calls, queries and the step reuse
// theirs. What game code makes (objects, routines, names) it makes for itself, and is counted apart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "tests/allocations/counting_new.h"
#include "tests/harness.h"

namespace {

using namespace plat::frame_cost;

constexpr Kind kEnginesOwn[] = {kEngine, kTransforms, kUpkeep, kDynamics, kContacts, kGround, kQueries, kNavigation};

counting_new::Counts PlayAutopilot(int scene, double seconds, uint64_t warmFrames) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vantaro-allocations-test-" + std::to_string(scene) + "-" + std::to_string(::getpid()));
    app::RunOptions options;
    options.scene = scene;
    options.seconds = seconds;
    options.seed = 5;
    options.clockStart = plat::DateTime::Make(2026, 6, 1, 9, 0, 0);
    options.fresh = true;
    options.quiet = true;
    options.saveDir = dir.string();
    const auto frames = static_cast<uint64_t>(seconds * 60.0 + 0.5);
    options.afterFirstLoad = [frames](plat::Game&) { Enable(true, frames); };
    std::ostringstream out, err;
    counting_new::Start(warmFrames);
    app::RunHeadless(options, out, err);
    const counting_new::Counts counts = counting_new::Stop();
    Enable(false);
    std::filesystem::remove_all(dir);
    return counts;
}

class SteadyPlay : public ::testing::TestWithParam<int> {};

// A minute of play after twenty seconds. The engine's own work allocates only where a list grows to a
// size it never had (a collider with more partners than ever, more live pairs than ever, a longer call
// list), some ten times in the minute. Routines, waits, delayed calls, tweens, objects, components and
// their engine parts reuse storage given back, and new blocks come out of slabs; store writes, ad
// settings lookups and herd steps take none. What is left (about 70 allocations in the minute for the
// lion and 115 for the crocodile, in some 25 of 3,600 frames) is the records the game keeps (the
// services' journal and the ad stand-ins' unit sets, played clips, haptic impacts, new store keys),
// part lists of each new corpse, the first search for a type in a scene, and a class's table when its
// first object comes to life in play. Those come in bursts: most frames allocate nothing at all.
TEST_P(SteadyPlay, TheEnginesOwnWorkMakesNoStorageFrameAfterFrame) {
    constexpr uint64_t kWarm = 1200, kFrames = 3600;
    const counting_new::Counts counts = PlayAutopilot(GetParam(), (kWarm + kFrames) / 60.0, kWarm);
    uint64_t own = 0;
    for (Kind k : kEnginesOwn) own += counts.byKind[k];
    EXPECT_LE(own, kFrames / 180);
    EXPECT_LE(counts.total(), kFrames / 15);
    EXPECT_LE(counts.framesWith, kFrames / 60);
    RecordProperty("game", static_cast<int>(counts.byKind[kGameCode]));
    RecordProperty("making", static_cast<int>(counts.byKind[kMaking]));
    RecordProperty("frames_with", static_cast<int>(counts.framesWith));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteadyPlay, ::testing::Values(2, 1),
                         [](const auto& info) { return info.param == 2 ? "Lion" : "Crocodile"; });

// Circles its object about a centre, writing its pose once a frame.
class Circler : public plat::Component {
public:
    plat::Vec3 centre{0.0f};
    float radius = 4.0f, speed = 1.0f, phase = 0.0f;
    void Update() override {
        phase += speed * static_cast<float>(time().deltaTime);
        transform().SetPositionAndRotation(centre +
                                               plat::Vec3(radius * std::cos(phase), 0.5f, radius * std::sin(phase)),
                                           plat::Euler(0, phase * 57.3f, 0));
    }
};

// Counts its contacts without keeping them.
class Toucher : public plat::Component {
public:
    int enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter(plat::Collider&) override { ++enters; }
    void OnTriggerStay(plat::Collider&) override { ++stays; }
    void OnTriggerExit(plat::Collider&) override { ++exits; }
};

class EngineAllocations : public testkit::GameTest {};

// Movers with sensors circle through zones (pairs form and end all the time), crates rest on a floor,
// rays are cast every frame, and a group of movers is switched off and on again and again: once the
// scene has run a while, a frame allocates nothing at all.
TEST_F(EngineAllocations, AMovingSceneWithContactChurnAllocatesNothingPerFrame) {
    Play([](plat::Scene& s) {
        auto& floor = s.CreateObject("Floor");
        floor.transform().SetPosition(plat::Vec3(0, -0.5f, 0));
        floor.AddComponent<plat::BoxCollider>().SetSize(plat::Vec3(60, 1, 60));
        for (int i = 0; i < 10; ++i) {
            auto& zone = s.CreateObject("Zone");
            zone.transform().SetPosition(plat::Vec3(8.0f * std::cos(0.63f * i), 0.5f, 8.0f * std::sin(0.63f * i)));
            auto& box = zone.AddComponent<plat::BoxCollider>();
            box.SetSize(plat::Vec3(2, 2, 2));
            box.SetTrigger(true);
        }
        for (int i = 0; i < 4; ++i) {
            auto& crate = s.CreateObject("Crate");
            crate.transform().SetPosition(plat::Vec3(-20.0f + 3.0f * i, 0.5f, -20));
            crate.AddComponent<plat::BoxCollider>().SetSize(plat::Vec3(1));
            crate.AddComponent<plat::Rigidbody>();
        }
        auto& group = s.CreateObject("Group");
        for (int i = 0; i < 30; ++i) {
            auto& mover = s.CreateObject("Mover", i % 3 == 0 ? &group : nullptr);
            auto& c = mover.AddComponent<Circler>();
            c.radius = 6.0f + 0.2f * static_cast<float>(i);
            c.speed = 0.8f + 0.05f * static_cast<float>(i);
            c.phase = 0.21f * static_cast<float>(i);
            mover.AddComponent<plat::SphereCollider>().SetRadius(0.6f);
            mover.GetComponent<plat::SphereCollider>()->SetTrigger(true);
            mover.AddComponent<plat::Rigidbody>().SetKinematic(true);
            mover.AddComponent<Toucher>();
        }
    });
    plat::GameObject& group = Get("Group");
    auto frame = [&](int i) {
        if (i % 50 == 25) group.SetActive(!group.activeSelf());
        plat::RaycastHit hit;
        for (int r = 0; r < 8; ++r)
            plat::Physics::Raycast(scene(), plat::Vec3(-12.0f + 3.0f * r, 5, 1), plat::Vec3(0, -1, 0), 10, hit);
        Step();
    };
    for (int i = 0; i < 600; ++i) frame(i);
    Enable(true);
    counting_new::Start(0);
    for (int i = 600; i < 1800; ++i) frame(i);
    const counting_new::Counts counts = counting_new::Stop();
    Enable(false);
    EXPECT_EQ(counts.total(), 0u);
    for (int k = 0; k < kKindCount; ++k) EXPECT_EQ(counts.byKind[k], 0u) << Name(static_cast<Kind>(k));
    int enters = 0;
    for (auto* t : scene().FindObjectsOfType<Toucher>()) enters += t->enters;
    EXPECT_GT(enters, 200);  // pairs did form and end
}

// Game code's own churn through the engine's services: routines started by value and by name, each
// waiting on frames, seconds and conditions that hold handles; tweens with completion calls; delayed
// calls under long names, some cancelled; routines stopped half-way. Frames, entries, waits, tween
// states and names all reuse their storage, so once this has run a while a frame allocates nothing.
class Busy : public plat::Component {
public:
    plat::Handle<plat::GameObject> partner;
    int steps = 0, tweened = 0, delayed = 0, frame = 0;
    plat::RoutineHandle last;

    void Update() override {
        ++frame;
        const int k = frame % 12;
        if (k == 0) last = StartRoutine(Walk(partner, 3 + frame % 5, 0.5 + 0.01 * (frame % 7)));
        if (k == 3) StartRoutine("WaitForThePartnerToSettleDown");
        if (k == 5) last.Stop();
        if (k == 6)
            plat::Tweens::Move(transform(), plat::Vec3(frame % 9, 0, 0), 0.1f)
                .SetEase(plat::Ease::InOutQuad)
                .OnComplete(this, [this, p = partner, where = transform().position(), again = frame] {
                    tweened += p ? again % 2 + static_cast<int>(where.y) + 1 : 0;
                });
        if (k == 7) Invoke("CountTheDelayedCallsOfThisBusyThing", 0.05 * (frame % 4));
        if (k == 8 && frame % 36 == 8) CancelInvoke("CountTheDelayedCallsOfThisBusyThing");
        if (k == 9 && IsInvoking("CountTheDelayedCallsOfThisBusyThing")) ++delayed;
    }
    plat::Routine Walk(plat::Handle<plat::GameObject> watched, int n, double seconds) {
        auto near = [this, watched, seconds] { return !watched || steps % 3 != 0 || seconds < 0; };
        for (int i = 0; i < n; ++i) {
            ++steps;
            if (i % 3 == 0)
                co_await plat::WaitSeconds(seconds * 0.1);
            else if (i % 3 == 1)
                co_await plat::WaitUntil(near);
            else
                co_await plat::WaitFrame{};
        }
        if (n > 1) co_await plat::WaitRoutine(StartRoutine(Walk(partner, n - 1, seconds)));
    }
    plat::Routine WaitForThePartnerToSettleDown() {
        plat::Handle<plat::GameObject> p = partner;
        auto settled = [p, this] { return !p || frame % 4 == 0; };
        co_await plat::WaitUntil(settled);
        co_await plat::WaitPhysicsStep{};
        ++steps;
    }
    void CountTheDelayedCallsOfThisBusyThing() { ++delayed; }
    static const plat::MethodTable& Table() {
        static const plat::MethodTable t =
            plat::MethodTable()
                .Add("CountTheDelayedCallsOfThisBusyThing", &Busy::CountTheDelayedCallsOfThisBusyThing)
                .AddRoutine("WaitForThePartnerToSettleDown", &Busy::WaitForThePartnerToSettleDown);
        return t;
    }
    const plat::MethodTable* Methods() const override { return &Table(); }
};

TEST_F(EngineAllocations, RoutinesTweensAndDelayedCallsReuseTheirStorage) {
    Play([](plat::Scene& s) {
        for (int i = 0; i < 12; ++i) {
            auto& o = s.CreateObject("Busy");
            o.transform().SetPosition(plat::Vec3(static_cast<float>(i), 0, 0));
            o.AddComponent<Busy>().frame = i;
        }
    });
    std::vector<Busy*> busy = scene().FindObjectsOfType<Busy>();
    for (size_t i = 0; i < busy.size(); ++i)
        busy[i]->partner = plat::Handle<plat::GameObject>(&busy[(i + 1) % busy.size()]->gameObject());
    Step(600);
    Enable(true);
    counting_new::Start(0);
    Step(1200);
    const counting_new::Counts counts = counting_new::Stop();
    Enable(false);
    for (int k = 0; k < kKindCount; ++k) EXPECT_EQ(counts.byKind[k], 0u) << Name(static_cast<Kind>(k));
    int steps = 0, tweened = 0, delayed = 0;
    for (const Busy* b : busy) {
        steps += b->steps;
        tweened += b->tweened;
        delayed += b->delayed;
    }
    EXPECT_GT(steps, 1000);  // the routines did run, wait and end
    EXPECT_GT(tweened, 500);
    EXPECT_GT(delayed, 500);
}

}  // namespace
