/*
 * Runs jobs on threads of their own and brings the results back to the thread that calls
 * AfterCallbacks. Run starts the thread and files the job under mutex_; AfterCallbacks later joins
 * it, runs the work handed over through ToMainThread, then the job's continuation, and last marks
 * the task done.
 */
#include "platform/workers.h"

#include <exception>
#include <string>

namespace plat {

Workers::~Workers() {
    // Continuations and handed-over work still waiting at this point are not run.
    for (Job& job : jobs_)
        if (job.thread.joinable()) job.thread.join();
}

WorkerTask Workers::Run(std::function<void()> work, std::function<void()> then) {
    Job job;
    job.startFrame = game_.time().frameCount;
    job.then = std::move(then);
    job.done = std::make_shared<std::atomic<bool>>(false);
    job.error = std::make_shared<std::string>();
    job.thread = std::thread([work = std::move(work), error = job.error] {
        try {
            if (work) work();
        } catch (const std::exception& e) {
            *error = std::string("worker: ") + e.what();
        } catch (...) {
            *error = "worker: unknown exception";
        }
    });
    WorkerTask task(job.done);
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    return task;
}

void Workers::ToMainThread(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    handed_.push_back(std::move(work));
}

size_t Workers::running() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void Workers::AfterCallbacks() {
    std::vector<Job> finished;
    {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < jobs_.size();) {
            // A job started in frame 10 is collected in frame 11 at the earliest; the join then
            // waits as long as it still needs.
            if (jobs_[i].startFrame < game_.time().frameCount) {
                finished.push_back(std::move(jobs_[i]));
                jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // Joined without the lock, because a running job may itself be waiting for mutex_ in
    // ToMainThread.
    for (Job& job : finished) job.thread.join();
    std::vector<std::function<void()>> handed;
    {
        // Taken after the joins, so what the finished jobs handed over runs before their
        // continuations.
        std::lock_guard lock(mutex_);
        handed.swap(handed_);
    }
    for (auto& work : handed) game_.Guard("worker hand-over", work);
    for (Job& job : finished) {
        // A failed job still gets its continuation and its done flag.
        if (!job.error->empty()) game_.log().Exception(*job.error);
        if (job.then) game_.Guard("worker continuation", job.then);
        job.done->store(true);
    }
}

}  // namespace plat
