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

// A minute of play after twenty seconds: the engine's own work allocates only where a list grows to a
// size it never had (a collider with more partners than ever, more live pairs than ever), some
// fifteen times in the minute; never frame after frame (it was about one allocation in two frames).
TEST_P(SteadyPlay, TheEnginesOwnWorkMakesNoStorageFrameAfterFrame) {
    constexpr uint64_t kWarm = 1200, kFrames = 3600;
    const counting_new::Counts counts = PlayAutopilot(GetParam(), (kWarm + kFrames) / 60.0, kWarm);
    uint64_t own = 0;
    for (Kind k : kEnginesOwn) own += counts.byKind[k];
    EXPECT_LE(own, kFrames / 120);
    // For the record: what game code and the making of objects allocated in the same minute.
    RecordProperty("game", static_cast<int>(counts.byKind[kGameCode]));
    RecordProperty("making", static_cast<int>(counts.byKind[kMaking]));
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
        transform().SetPositionAndRotation(centre + plat::Vec3(radius * std::cos(phase), 0.5f, radius * std::sin(phase)),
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

}  // namespace
