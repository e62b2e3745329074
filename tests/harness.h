#pragma once
// The test harness: a running game with a store in a fresh temporary folder, a fake wall clock and a
// fixed seed; scenes loaded by index or built in the test; frames stepped; objects found by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/game.h"
#include "platform/methods.h"
#include "platform/mathx.h"
#include "player/animal.h"
#include "player/player_second_sensor_links.h"
#include "scenes/registry.h"

namespace plat {
class Input;
class EventSystem;
}  // namespace plat

namespace testkit {

// A temporary folder removed when the value goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// How many warning lines of the log hold the fragment.
inline int WarningsWith(const plat::Log& log, const std::string& fragment) {
    int n = 0;
    for (const plat::LogLine& line : log.Lines())
        n += line.type == plat::LogType::Warning && line.text.find(fragment) != std::string::npos;
    return n;
}

// Names each case of a parameterised suite after its parameter's `name` field.
struct ParamName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return std::string(info.param.name);
    }
};

// The animal a test plays in one of its scenes: the game's Animal value, the scene's index and what
// the tests read of the animal by name. Made from the Animal, so each animal's keys are written once.
// The flag key of the shrine in an animal's scene (the bear's shrine writes the crocodile's).
inline const char* ShrineKeyOf(const Animal& a) {
    for (const UnlockPlaceTraits& place : a.manager.places)
        if (std::string_view(place.name) == "Shrine") return place.flagKey;
    return "";
}

struct AnimalScene {
    AnimalScene(const Animal& a, int sceneIndex, const char* caseName = nullptr)
        : of(&a),
          index(sceneIndex),
          name(caseName ? caseName : a.name),
          animal(a.name),
          suffix(a.keySuffix),
          powerKey(a.manager.powerKey),
          extensionKey(a.manager.extensionKey),
          shrineKey(ShrineKeyOf(a)) {}
    const Animal* of;
    int index;                 // of the scene
    const char* name;          // names the cases (the animal's name unless told)
    const char* animal;        // "Lion", "Bear" or "Croc"
    const char* suffix;        // of the player's save keys
    const char* powerKey;      // the power total's key
    const char* extensionKey;  // the map extensions' key
    const char* shrineKey;     // the shrine's flag
};
inline const AnimalScene kLionScene{kLion, scenes::kLionSceneIndex};
inline const AnimalScene kBearScene{kBear, scenes::kBearSceneIndex};
inline const AnimalScene kCrocScene{kCroc, scenes::kCrocSceneIndex};

// Names each case after its animal's scene: the parameter's own `scene` if it has one, else the
// parameter itself.
struct AnimalName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        if constexpr (requires { info.param.scene->name; })
            return info.param.scene->name;
        else if constexpr (requires { info.param.scene.name; })
            return info.param.scene.name;
        else
            return info.param.name;
    }
};

// Stands in for a component that others call by name: it answers each name it was made with and
// records the calls in order, each as the name followed by its int argument, if any ("InvokeMission14").
class NameRecorder : public plat::Component {
public:
    explicit NameRecorder(const std::vector<std::string>& names);
    std::vector<std::string> calls;
    int Count(const std::string& call) const;
    const plat::MethodTable* Methods() const override { return &table_; }

protected:
    // Runs after each call is recorded.
    virtual void Recorded(const std::string& /*call*/) {}

private:
    plat::MethodTable table_;
};

// A mission bar at a given mission that records each advance under the bar's operation name
// ("ProgressInTask7", "InvokeMission14"), when that name is in its list.
class MissionRecorder : public NameRecorder, public MissionLevel {
public:
    using NameRecorder::NameRecorder;
    int mission = 1;
    int CurrentMission() const override { return mission; }
    void ProgressInTask(int n) override;
    void InvokeMission(int n) override;
};

// The instant the fake clock starts at, unless a test chooses another.
plat::DateTime DefaultStart();

struct GameSetup {
    uint64_t seed = 7;
    plat::DateTime start = DefaultStart();
    plat::TimeZone zone = plat::TimeZone::Utc();
    plat::RuntimePlatform platform = plat::RuntimePlatform::Android;
    bool persistent = true;  // a SQLite file in the temp folder; false: in memory
};

class GameTest : public ::testing::Test {
protected:
    static constexpr int kTestScene = 100;

    // Starts a running game whose registry holds the given scenes (plus whatever the test registers).
    void StartGame(plat::SceneRegistry registry = {}, GameSetup setup = {});
    // Starts a game (if none) and loads a scene built by the given function as the first scene.
    plat::Scene& Play(const plat::SceneBuilder& builder);
    // Ends the running game in order (flushing the store) and starts a new one on the same save.
    void Restart(plat::SceneRegistry registry = {});
    void EndGame() { game_.reset(); }
    // Ends the running game, if any, and deletes its save, so that the next game starts on a new one.
    void DeleteSave();

    plat::Game& game() { return *game_; }
    plat::Scene& scene() { return *game_->scene(); }
    plat::KeyValueStore& store() { return game_->store(); }
    plat::Log& log() { return game_->log(); }
    plat::FakeClock& clock() { return *clock_; }
    std::string savePath() const { return dir_.File("save.db"); }
    const TempDir& dir() const { return dir_; }

    void Step(int64_t frames = 1) { game_->StepFrames(frames); }
    void StepSeconds(double s) { game_->StepSeconds(s); }
    bool StepUntil(const std::function<bool()>& cond, int64_t maxFrames = 60 * 60) {
        return game_->StepUntil(cond, maxFrames);
    }
    // Steps frames until n more physics steps have run (false if they did not within 10 n + 10 frames).
    bool PhysicsSteps(int n = 1) {
        const int64_t target = game_->time().physicsStepCount + n;
        return StepUntil([&] { return game_->time().physicsStepCount >= target; }, 10 * static_cast<int64_t>(n) + 10);
    }

    plat::GameObject* Find(const std::string& nameOrPath) { return scene().Find(nameOrPath); }
    plat::GameObject& Get(const std::string& nameOrPath);
    template <class T>
    T& Get(const std::string& nameOrPath) {
        T* c = Get(nameOrPath).GetComponent<T>();
        if (!c) throw std::runtime_error("object " + nameOrPath + " has no such component");
        return *c;
    }

    // --- Input as a finger would give it (changes show in the record of the next frame) ---
    plat::Input& input();
    // The primary pointer of the platform (touch 0 on phones, the left mouse button on the desktop).
    void Press(const plat::Vec2& screen);
    void DragTo(const plat::Vec2& screen);
    void Release();
    // Press, one frame, release, one frame.
    void Tap(const plat::Vec2& screen);
    // Holds the joystick deflected by `pixels` in the screen direction that steers from `from` toward
    // `to` on the ground as the main camera looks (screen up is the camera's forward, flattened).
    // If no press is held it first presses at `anchor` and steps one frame, as a thumb lands first.
    void HoldJoystickToward(const plat::Vec3& from, const plat::Vec3& to, float pixels = 100,
                            const plat::Vec2& anchor = plat::Vec2(540, 500));
    // The screen pixel where the main camera sees a world point (x, y).
    plat::Vec2 ScreenPointOf(const plat::Vec3& world);

    // --- Buttons and clip events ---
    plat::EventSystem& events();
    // Queues a click on the button found by object name or path (runs at the next step 4).
    bool QueueClick(const std::string& nameOrPath);
    // Queues the click and steps one frame; false (and a warning in the log) for an unknown button.
    bool ClickButton(const std::string& nameOrPath);
    // Fires an animation-clip event on an object as its clip would; returns how many components got it.
    int FireClipEvent(const std::string& objectNameOrPath, const std::string& event, const plat::Arg& arg = {});

    // --- Reading the interface ---
    std::string TextOf(const std::string& nameOrPath);
    float FillOf(const std::string& nameOrPath);
    bool IsActive(const std::string& nameOrPath);  // active in the scene

    plat::Vec2 pressAnchor_{540, 500};

    GameSetup setup_;
    TempDir dir_;
    plat::FakeClock* clock_ = nullptr;
    std::unique_ptr<plat::Game> game_;
};

}  // namespace testkit
