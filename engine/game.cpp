/*
 * Runs the game as a fixed order of numbered steps, with one StepFrame for each sixtieth of a
 * second. LoadFirstScene builds a scene at once, and the step functions then drive it. Scene loads
 * asked for with LoadScene, time scale changes and posted work are only noted when asked for, and
 * each is applied at its own point in StepFrame, so running callbacks do not see the scene or the
 * clock's scale replaced under them by such a request.
 */
#include "platform/game.h"

#include <algorithm>
#include <cstdlib>

#include <execinfo.h>

#include "engine/scheduler.h"

namespace plat {

void SceneRegistry::Register(int index, std::string name, SceneBuilder builder) {
    // Registering an index again replaces its earlier name and builder.
    builders_[index] = {std::move(name), std::move(builder)};
}
const SceneBuilder* SceneRegistry::Find(int index) const {
    auto it = builders_.find(index);
    return it == builders_.end() ? nullptr : &it->second.second;
}
std::string SceneRegistry::Name(int index) const {
    auto it = builders_.find(index);
    return it == builders_.end() ? std::string() : it->second.first;
}
std::vector<int> SceneRegistry::Indices() const {
    std::vector<int> out;
    for (auto& [k, v] : builders_) out.push_back(k);
    return out;
}

Game::Game(GameOptions options, SceneRegistry registry)
    : registry_(std::move(registry)), platform_(options.platform), seed_(options.seed) {
    log_.SetEcho(options.echoLog);
    clock_ = options.clock ? std::move(options.clock) : std::make_unique<SystemClock>();
    store_ = options.savePath.empty() ? KeyValueStore::InMemory(log_) : KeyValueStore::Open(options.savePath, log_);
    routines_ = std::make_unique<RoutineScheduler>(*this);
    invokes_ = std::make_unique<InvokeScheduler>(*this);
}

Game::~Game() {
    // An orderly end: every object goes with its calls, then the store is flushed whatever happened.
    try {
        if (scene_) {
            std::vector<std::unique_ptr<GameObject>> kept;
            // Clearing the mark set by DontDestroyOnLoad makes these roots ordinary again, so the
            // last unload treats them like the rest.
            for (auto& o : scene_->objects()) o->keptRoot_ = false;
            scene_->UnloadAll(kept);
        }
        routines_->StopAll();
        scene_.reset();
        systems_.clear();
        systemSlots_.clear();
    } catch (...) {
        log_.Error("The game's end did not finish in order; the store is flushed all the same");
    }
    if (store_) store_->Flush();
}

namespace {
std::string StackTrace() {
    void* frames[32];
    int n = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, n);
    std::string out;
    // Frame 0 is this function itself, so the trace starts at its caller. backtrace_symbols may
    // return null when memory runs out, hence the "?"; its one block holds all the strings, so a
    // single free is enough.
    for (int i = 1; i < n; ++i) {
        out += names ? names[i] : "?";
        out += '\n';
    }
    std::free(names);
    return out;
}
}  // namespace

void Game::ReportEscaped(const std::string& what, const Component* who, std::exception_ptr error) {
    std::string where = what;
    if (who) where += " of " + who->TypeName() + " (" + who->gameObject().name() + ")";
    // Rethrowing lets the catch clauses sort the error by type. An empty handle is only a warning;
    // the rest are logged with a trace, which shows where the error was reported, as the stack has
    // already unwound from the throw.
    try {
        std::rethrow_exception(error);
    } catch (const EmptyHandleError& e) {
        log_.Warning(where + ": acted through an empty handle (" + e.what() + "); the rest of the call was skipped");
    } catch (const std::exception& e) {
        log_.Exception(where + ": " + e.what(), StackTrace());
    } catch (...) {
        log_.Exception(where + ": unknown exception", StackTrace());
    }
}

bool Game::LoadFirstScene(int index) {
    if (!registry_.Has(index)) {
        log_.Error("No scene with index " + std::to_string(index));
        return false;
    }
    // An unknown index returns above, so the hooks still wait for the first valid load. The flag
    // is set before they run, so a hook that calls LoadFirstScene does not start them again.
    bool first = !hooksRan_;
    if (first) {
        hooksRan_ = true;
        for (auto& hook : moduleHooks_) Guard("module hook", [&] { hook(*this); });
    }
    DoLoad(index);
    if (first)
        for (auto& hook : firstSceneHooks_) Guard("first-scene hook", [&] { hook(*this); });
    return true;
}

void Game::LoadScene(int index) {
    if (!registry_.Has(index)) {
        log_.Error("No scene with index " + std::to_string(index));
        return;
    }
    // Only noted here. A later call in the same frame replaces the index, and StepFrame loads the
    // last one after step 9's destroys.
    pendingLoad_ = index;
}

void Game::DoLoad(int index) {
    const SceneBuilder* builder = registry_.Find(index);
    // Holds the roots that outlive the load between the end of the old scene and AdoptKept on the
    // new one.
    std::vector<std::unique_ptr<GameObject>> kept;
    if (scene_) scene_->UnloadAll(kept);
    scene_.reset();
    ++loadCount_;
    // Each load gets its own stream of draws from the run's seed.
    scene_ = std::make_unique<Scene>(*this, index, Random::ForScene(seed_, loadCount_));
    scene_->AdoptKept(kept);
    Guard("scene builder", [&] { (*builder)(*scene_); });
    // Loops over systems go by index and read the size each time, because a call may add a system
    // and the growing vector would invalidate iterators.
    for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->OnSceneBuilt();
    scene_->LoadPass();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneLoaded(*scene_);
}

void Game::SetTimeScale(double s) {
    // Written this way round so that NaN, which fails every comparison, is refused too.
    if (!(s >= 0)) {
        log_.Warning("Time scale must be 0 or more");
        return;
    }
    pendingTimeScale_ = s;
}

void Game::Post(Owner owner, std::function<void()> work) { posted_.emplace_back(std::move(owner), std::move(work)); }

RoutineHandle Game::StartAsync(Routine routine) {
    if (!routine.Valid()) return {};
    return routines_->Start(nullptr, std::move(routine), {});
}

void Game::DontDestroyOnLoad(GameObject& obj) {
    // Being kept belongs to the root: whatever its tree holds at a load goes with it.
    GameObject* root = &obj;
    while (root->parent()) root = root->parent();
    root->keptRoot_ = true;
}

void Game::RunPhysicsSteps() {
    // A frame adds 5 units and a step costs 6, which at scale 1 gives 50 steps a second from 60
    // frames. From zero, the first frame reaches 5 and runs none; the second reaches 10, runs one
    // and leaves 4; the next four run one each and end at 0.
    accumulator_ += 5.0 * time_.timeScale;
    int steps = 0;
    while (accumulator_ >= 6.0 - 1e-9 && steps < 8) {
        accumulator_ -= 6.0;
        ++steps;
        ++time_.physicsStepCount;
        // Code running in a physics step reads the fixed delta from deltaTime, so the frame's
        // value is put back after each step.
        double frameDelta = time_.deltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        if (scene_) {
            scene_->CallList(kCallFixedUpdate);
            for (size_t i = 0; i < scene_->systems().size(); ++i)
                scene_->systems()[i]->PhysicsStep(time_.fixedDeltaTime);
        }
        routines_->ResumePhysics();
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    // After the cap of 8 steps, a backlog beyond one step is dropped. At scale 20 a frame adds 100
    // units, 8 steps use 48, and the 52 left become 6, so the game slows down instead of falling
    // ever further behind.
    if (steps == 8) accumulator_ = std::min(accumulator_, 6.0);
}

void Game::StepFrame() {
    frame_cost::Scope cost(frame_cost::kEngine);
    // Time advances once, at the start of the frame.
    if (pendingTimeScale_ != time_.timeScale) {
        // Time is computed from a base, not summed, so rounding does not build up. Moving the base
        // on a scale change keeps it continuous: a change to 0.5 at frame 600 and time 10 gives
        // 10.5 at frame 660.
        scaleBaseTime_ = time_.time;
        scaleBaseFrame_ = time_.frameCount;
        time_.timeScale = pendingTimeScale_;
    }
    ++time_.frameCount;
    time_.unscaledDeltaTime = 1.0 / 60.0;
    time_.deltaTime = time_.timeScale / 60.0;
    time_.time = scaleBaseTime_ + static_cast<double>(time_.frameCount - scaleBaseFrame_) * time_.timeScale / 60.0;
    time_.unscaledTime = static_cast<double>(time_.frameCount) / 60.0;
    time_.realtimeSinceStartup = time_.unscaledTime;
    clock_->OnFrame();

    step_ = 1;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameBegin();
    if (!posted_.empty()) {
        auto& work = postedRunning_;
        // After the swap posted_ is empty, so work posted by a running call waits for the next
        // frame and does not disturb this loop.
        work.swap(posted_);
        for (auto& [owner, w] : work)
            if (!owner.Gone()) Guard("posted call", w);
        work.clear();
    }
    routines_->ResumeAsync();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterCallbacks();

    if (scene_) {
        step_ = 2;
        scene_->RunStarts();
        step_ = 3;
        scene_->RunStarts();
    }
    step_ = 3;
    RunPhysicsSteps();

    step_ = 4;
    // Run again so that objects made during the physics steps can start before the update calls.
    if (scene_) scene_->RunStarts();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeUpdate();
    if (scene_) {
        for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->BeforeUpdate();
        scene_->CallList(kCallUpdate);
    }

    step_ = 5;
    routines_->ResumeFrame();

    step_ = 6;
    invokes_->Run();

    step_ = 7;
    if (scene_) {
        // In ascending order, systems of one order as they were made (an insertion sort: a handful
        // of systems, and no storage made per frame).
        std::vector<SceneSystem*>& order = step7Order_;
        order.clear();
        for (auto& s : scene_->systems()) {
            order.push_back(s.get());
            for (size_t i = order.size() - 1; i > 0 && order[i - 1]->Step7Order() > order[i]->Step7Order(); --i)
                std::swap(order[i - 1], order[i]);
        }
        for (size_t i = 0; i < order.size(); ++i) order[i]->Step7();
        order.clear();
    }

    step_ = 8;
    if (scene_) {
        scene_->RunStarts();
        scene_->CallList(kCallLateUpdate);
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameEnd();

    step_ = 9;
    if (scene_) {
        for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->BeforeDestroys();
        scene_->RunDestroys();
    }
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        // Cleared before the load, so a LoadScene made while the new scene is being built is kept
        // for the next frame.
        pendingLoad_ = -1;
        DoLoad(index);
    }
    step_ = 0;
    frame_cost::FrameDone();
}

void Game::StepFrames(int64_t n) {
    for (int64_t i = 0; i < n; ++i) StepFrame();
}

void Game::StepSeconds(double seconds) {
    // Rounds to the nearest frame: 0.03 seconds is 1.8 frames, and 1.8 + 0.5 truncates to 2.
    int64_t frames = static_cast<int64_t>(seconds * 60.0 + 0.5);
    StepFrames(frames);
}

bool Game::StepUntil(const std::function<bool()>& condition, int64_t maxFrames) {
    // The condition is tested before each frame and once after the last, so with maxFrames 0 it is
    // still tested once and no frame runs.
    for (int64_t i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        StepFrame();
    }
    return condition();
}

}  // namespace plat
