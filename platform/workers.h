#pragma once
// Worker threads for the few jobs that run off the main thread (the review's polling, the analytics
// start-up check). A worker touches only the log and atomic flags; what it finds reaches game state
// through its main-thread continuation. In step 1 of every frame (after the posted callbacks) the
// running game waits for the workers started in earlier frames, then runs, in the order they were
// handed over, the continuations of those workers and what workers sent to the main thread. So a
// run stays deterministic however the threads are scheduled.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/game.h"

namespace plat {

// A started worker, seen from the main thread: done once it has been waited for in step 1 and its
// continuation has run. Routines wait for it with WaitUntil([task] { return task.Done(); }).
class WorkerTask {
public:
    WorkerTask() = default;
    explicit WorkerTask(std::shared_ptr<std::atomic<bool>> done) : done_(std::move(done)) {}
    bool Done() const { return !done_ || done_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> done_;
};

class Workers : public GameSystem {
public:
    explicit Workers(Game& game) : game_(game) {}
    ~Workers() override;

    // Runs the work on a new worker thread; `then` runs on the main thread in step 1 once the worker
    // has ended. An exception that escapes the work is written to the log as one exception line.
    WorkerTask Run(std::function<void()> work, std::function<void()> then = {});
    // Safe from any thread: the work runs on the main thread in step 1 of the next frame that waits
    // for workers (a worker's own hand-over comes before its continuation).
    void ToMainThread(std::function<void()> work);
    // Workers not yet waited for.
    size_t running() const;

    void AfterCallbacks() override;

private:
    struct Job {
        std::thread thread;
        int64_t startFrame;
        std::function<void()> then;
        std::shared_ptr<std::atomic<bool>> done;
        std::shared_ptr<std::string> error;
    };
    Game& game_;
    mutable std::mutex mutex_;
    std::vector<Job> jobs_;
    std::vector<std::function<void()>> handed_;
};

inline Workers& WorkersOf(Game& game) { return game.Get<Workers>(); }

}  // namespace plat
