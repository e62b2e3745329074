#pragma once
// The running game: what outlives scene loads (clock, store, services, kept objects, class-level
// state of the publisher layer) and the frame loop that drives the current scene.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/clock.h"
#include "platform/frame_cost.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/store.h"

namespace plat {

enum class RuntimePlatform { Android, IPhone, Desktop };

// What every call of a frame reads. deltaTime is 0.02 inside physics-step calls and contact events,
// the scaled frame time elsewhere.
struct TimeState {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double timeScale = 1;
    double time = 0;          // game time (scaled)
    double unscaledTime = 0;  // real time since the start
    double realtimeSinceStartup = 0;
    int64_t frameCount = 0;
    int64_t physicsStepCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

// An engine part of the running game (input, services, class-level state); made on first use.
class GameSystem : public Lifetime {
public:
    virtual ~GameSystem() = default;
    // Step 1, before posted callbacks run (input record fixed here).
    virtual void FrameBegin() {}
    // Step 1, after posted callbacks (e.g. waiting for workers started earlier).
    virtual void AfterCallbacks() {}
    // Step 4, before clicks and per-frame calls.
    virtual void BeforeUpdate() {}
    // After step 8 (e.g. a debug draw pass).
    virtual void FrameEnd() {}
    // A scene finished loading (after its load pass).
    virtual void SceneLoaded(Scene&) {}
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneRegistry {
public:
    void Register(int index, std::string name, SceneBuilder builder);
    bool Has(int index) const { return builders_.count(index) != 0; }
    const SceneBuilder* Find(int index) const;
    std::string Name(int index) const;
    std::vector<int> Indices() const;

private:
    std::map<int, std::pair<std::string, SceneBuilder>> builders_;
};

struct GameOptions {
    std::string savePath;  // empty: an in-memory store
    uint64_t seed = 1;
    std::unique_ptr<WallClock> clock;  // empty: the system clock
    RuntimePlatform platform = RuntimePlatform::Android;
    bool echoLog = false;
};

class RoutineScheduler;
class InvokeScheduler;

class Game {
public:
    Game(GameOptions options, SceneRegistry registry);
    ~Game();  // an orderly end: the scene is unloaded and the store flushed
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Log& log() { return log_; }
    KeyValueStore& store() { return *store_; }
    const TimeState& time() const { return time_; }
    WallClock& clock() { return *clock_; }
    SceneRegistry& scenes() { return registry_; }
    RuntimePlatform platform() const { return platform_; }
    void SetPlatform(RuntimePlatform p) { platform_ = p; }
    uint64_t seed() const { return seed_; }

    // The current scene (null before the first load).
    Scene* scene() { return scene_.get(); }
    int sceneIndex() const { return scene_ ? scene_->index() : -1; }
    int loadCount() const { return loadCount_; }

    // Load hooks: the module hooks run once, before the first scene is built; the first-scene hooks
    // run once, right after the first scene's load pass and before its first frame.
    void AddModuleHook(std::function<void(Game&)> hook) { moduleHooks_.push_back(std::move(hook)); }
    void AddFirstSceneHook(std::function<void(Game&)> hook) { firstSceneHooks_.push_back(std::move(hook)); }

    // Loads the first scene at once (before frame 1).
    bool LoadFirstScene(int index);
    // Asks for a scene load; it happens in step 9 (a second request in one frame replaces the first).
    void LoadScene(int index);
    bool LoadPending() const { return pendingLoad_ >= 0; }

    void SetTimeScale(double s);  // from the next frame
    double pendingTimeScale() const { return pendingTimeScale_; }
    void SetTargetFrameRate(int fps) { time_.targetFrameRate = fps; }

    // Runs one frame of 1/60 s.
    void StepFrame();
    void StepFrames(int64_t n);
    // Runs frames until this many seconds of real time have passed.
    void StepSeconds(double seconds);
    // Runs frames until the condition holds or the limit is reached; returns whether it held.
    bool StepUntil(const std::function<bool()>& condition, int64_t maxFrames);

    // Work for step 1 of the next frame, in the order posted; dropped without a call once its owner
    // is gone.
    void Post(Owner owner, std::function<void()> work);
    // A routine of the running game itself: no host, survives scene loads, real-time waits,
    // resumes in step 1.
    RoutineHandle StartAsync(Routine routine);

    // Keeps an object's whole tree across scene loads.
    void DontDestroyOnLoad(GameObject& obj);

    // The running game's system (or class-level state holder) of type T, made on first use.
    template <class T>
    T& Get() {
        const size_t slot = detail::kTypeSlot<T>;
        if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<T&>(*systemSlots_[slot]);
        auto made = MakeSystem<T>();
        T& ref = *made;
        systems_.push_back(std::move(made));
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1);
        systemSlots_[slot] = systems_.back().get();
        return ref;
    }
    template <class T>
    T* Find() const {
        const size_t slot = detail::kTypeSlot<T>;
        return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
    }

    // Engine internals used by components and systems.
    RoutineScheduler& routines() { return *routines_; }
    InvokeScheduler& invokes() { return *invokes_; }
    uint64_t NextOrder() { return ++orderCounter_; }
    int currentStep() const { return step_; }
    TimeState& mutableTime() { return time_; }
    // The one guard around every call the engine makes into game code: whatever escapes fn is
    // logged (an empty handle as one warning, anything else as one exception line with the call's
    // name and a stack trace) and the engine goes on with the next call.
    template <class F>
    void Guard(const char* what, F&& fn) {
        frame_cost::Scope cost(frame_cost::kGameCode);
        try {
            fn();
        } catch (...) {
            ReportEscaped(what, nullptr, std::current_exception());
        }
    }
    template <class F>
    void Guard(const char* what, const Component& who, F&& fn) {
        frame_cost::Scope cost(frame_cost::kGameCode);
        try {
            fn();
        } catch (...) {
            ReportEscaped(what, &who, std::current_exception());
        }
    }
    // Logs what escaped a call into game code (see Guard).
    void ReportEscaped(const std::string& what, const Component* who, std::exception_ptr error);

private:
    template <class T>
    std::unique_ptr<T> MakeSystem() {
        if constexpr (std::is_constructible_v<T, Game&>)
            return std::make_unique<T>(*this);
        else
            return std::make_unique<T>();
    }
    void DoLoad(int index);
    void RunPhysicsSteps();

    Log log_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<WallClock> clock_;
    SceneRegistry registry_;
    RuntimePlatform platform_;
    uint64_t seed_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<GameObject>> keptLimbo_;
    int loadCount_ = 0;
    int pendingLoad_ = -1;
    TimeState time_;
    double pendingTimeScale_ = 1;
    double scaleBaseTime_ = 0;
    int64_t scaleBaseFrame_ = 0;
    double accumulator_ = 0;  // in units of 1/300 s
    int step_ = 0;
    uint64_t orderCounter_ = 0;
    std::vector<std::pair<Owner, std::function<void()>>> posted_;
    std::vector<std::pair<Owner, std::function<void()>>> postedRunning_;  // storage reused by step 1
    std::vector<SceneSystem*> step7Order_;                                // storage reused by step 7
    std::vector<std::function<void(Game&)>> moduleHooks_, firstSceneHooks_;
    bool hooksRan_ = false;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeScheduler> invokes_;
    std::vector<std::unique_ptr<GameSystem>> systems_;
    std::vector<GameSystem*> systemSlots_;  // by detail::kTypeSlot
};

}  // namespace plat
