/*
 * Runs one game at a time for a test, on a save in a temporary folder and with a clock the test
 * controls. StartGame or Play has to come first, because the accessors use the game without
 * checking for it. Input and clicks take effect only as frames are stepped, so helpers such as Tap
 * and ClickButton step frames themselves. The recorders take calls by name through a method table
 * and keep them as strings for the test to compare.
 */
#include "tests/harness.h"

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "progression/taskbar_manager.h"

#include <cstdlib>
#include <stdexcept>

namespace testkit {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vantaro-test-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so the path may be copied only
    // after this call.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, and an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

NameRecorder::NameRecorder(const std::vector<std::string>& names) {
    // Each handler copies its name, since it outlives the list passed in, and gets its recorder as
    // an argument instead of capturing it.
    for (const std::string& name : names)
        table_.AddFunction(name, [name](plat::Component& c, const plat::Arg& arg) {
            auto& self = static_cast<NameRecorder&>(c);
            const int* n = std::get_if<int>(&arg);
            self.calls.push_back(n ? name + std::to_string(*n) : name);
            self.Recorded(self.calls.back());
        });
}

void MissionRecorder::ProgressInTask(int n) {
    // Missions count from 1 and the table from 0, so mission 7 uses entry 6. Numbers outside the
    // range are dropped without a record.
    if (n >= 1 && n <= kMissionCount) CallByName(kProgressInTask[n - 1]);
}

void MissionRecorder::InvokeMission(int n) { CallByName(kInvokeMission, n); }

int NameRecorder::Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
}

plat::DateTime DefaultStart() { return plat::DateTime::Make(2026, 6, 1, 9, 0, 0); }

void GameTest::StartGame(plat::SceneRegistry registry, GameSetup setup) {
    setup_ = setup;
    // The old game has to close before a new one opens the same save.
    game_.reset();
    auto clock = std::make_unique<plat::FakeClock>(setup.start, setup.zone);
    // Taken before the clock moves into the game, which then owns it, so the pointer is good only
    // while that game lives.
    clock_ = clock.get();
    plat::GameOptions options;
    options.savePath = setup.persistent ? savePath() : std::string();
    options.seed = setup.seed;
    options.clock = std::move(clock);
    options.platform = setup.platform;
    game_ = std::make_unique<plat::Game>(std::move(options), std::move(registry));
}

plat::Scene& GameTest::Play(const plat::SceneBuilder& builder) {
    if (!game_) StartGame();
    game_->scenes().Register(kTestScene, "test", builder);
    if (!game_->LoadFirstScene(kTestScene)) throw std::runtime_error("test scene did not load");
    return scene();
}

void GameTest::Restart(plat::SceneRegistry registry) {
    game_.reset();
    // The saved data carries over but the time does not: the new fake clock begins at the setup's
    // start again.
    StartGame(std::move(registry), setup_);
}

void GameTest::DeleteSave() {
    EndGame();
    std::error_code ec;
    // The database and the journal files SQLite keeps beside it.
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(savePath() + end, ec);
}

plat::GameObject& GameTest::Get(const std::string& nameOrPath) {
    plat::GameObject* o = scene().Find(nameOrPath);
    if (!o) throw std::runtime_error("no object named " + nameOrPath);
    return *o;
}

// ---- Input ----

plat::Input& GameTest::input() { return game_->Get<plat::Input>(); }
void GameTest::Press(const plat::Vec2& p) { input().PointerPress(p); }
void GameTest::DragTo(const plat::Vec2& p) { input().PointerMove(p); }
void GameTest::Release() { input().PointerRelease(); }

void GameTest::Tap(const plat::Vec2& p) {
    Press(p);
    Step(1);
    Release();
    Step(1);
}

void GameTest::HoldJoystickToward(const plat::Vec3& from, const plat::Vec3& to, float pixels,
                                  const plat::Vec2& anchor) {
    // A held press keeps its first anchor, so later calls only move the finger and ignore a
    // different anchor.
    if (!input().SourcePointerDown()) {
        Press(anchor);
        Step(1);
        pressAnchor_ = anchor;
    }
    plat::Vec3 forward(0, 0, 1), right(1, 0, 0);
    if (plat::Camera* cam = plat::Camera::main(scene())) {
        plat::Vec3 f = cam->transform().forward();
        f.y = 0;
        // A camera looking straight down has no direction on the ground, so the world's z and x
        // axes stand in.
        if (plat::Magnitude(f) > 1e-5f) {
            forward = plat::Normalize(f);
            right = plat::Vec3(forward.z, 0, -forward.x);
        }
    }
    plat::Vec3 d = to - from;
    // With the camera facing (1, 0, 0), right is (0, 0, -1). A goal 5 units along -z gives (5, 0),
    // then (1, 0), so the default anchor (540, 500) is dragged to (640, 500).
    plat::Vec2 dir(plat::Dot(d, right), plat::Dot(d, forward));
    float len = glm::length(dir);
    dir = len > 1e-5f ? dir / len : plat::Vec2(0, 0);
    DragTo(pressAnchor_ + dir * pixels);
}

plat::Vec2 GameTest::ScreenPointOf(const plat::Vec3& world) {
    plat::Camera* cam = plat::Camera::main(scene());
    if (!cam) throw std::runtime_error("the scene has no main camera");
    plat::Vec3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// ---- Buttons and clip events ----

plat::EventSystem& GameTest::events() { return scene().System<plat::EventSystem>(); }
bool GameTest::QueueClick(const std::string& nameOrPath) { return events().QueueClick(nameOrPath); }

bool GameTest::ClickButton(const std::string& nameOrPath) {
    bool found = QueueClick(nameOrPath);
    Step(1);
    return found;
}

int GameTest::FireClipEvent(const std::string& objectNameOrPath, const std::string& event, const plat::Arg& arg) {
    return Get(objectNameOrPath).SendMessage(event, arg, /*warnIfNone=*/true);
}

// ---- Reading the interface ----

std::string GameTest::TextOf(const std::string& nameOrPath) { return Get<plat::Text>(nameOrPath).text(); }
float GameTest::FillOf(const std::string& nameOrPath) { return Get<plat::Image>(nameOrPath).fillAmount(); }
bool GameTest::IsActive(const std::string& nameOrPath) { return Get(nameOrPath).activeInHierarchy(); }

}  // namespace testkit
