/*
 * Runs coroutines and delayed calls by name, both timed by the game's clock. Starting a routine
 * wraps its coroutine in a shared entry and takes the first step at once; each suspension records
 * what to wait for, and the frame, async and physics passes resume the entries whose wait is over.
 * Stopping marks an entry done, and Compact later drops it from the list. Delayed calls are queued
 * by InvokeScheduler, whose Run fires the due ones in time order. Life tokens tell both schedulers
 * when a raw component pointer is no longer usable.
 */
#include <algorithm>

#include "engine/scheduler.h"
#include "platform/game.h"
#include "platform/pool.h"

namespace plat {

void SuspendRoutine(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait) {
    RoutineEntry* e = h.promise().entry;
    e->scheduler->Suspend(*e, std::move(wait));
}

bool RoutineHandle::Running() const {
    auto e = entry_.lock();
    return e && !e->done;
}

void RoutineHandle::Stop() const {
    if (auto e = entry_.lock(); e && !e->done) e->scheduler->Stop(*e);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

// Takes the coroutine handle over from the Routine; from here on Finish destroys it. A null host
// makes the routine async, to be resumed by ResumeAsync.
RoutineHandle RoutineScheduler::Start(Component* host, Routine routine, std::string_view name) {
    auto e = std::allocate_shared<RoutineEntry>(pool::Allocator<RoutineEntry>{});
    e->h = routine.Release();
    e->host = host;
    if (host) e->hostToken = host->LifeToken();
    e->name = name;
    e->scheduler = this;
    // Must be set before the first step, since SuspendRoutine finds the scheduler through the
    // promise.
    e->h.promise().entry = e.get();
    entries_.push_back(e);
    Resume(e);  // the first step runs at once
    return RoutineHandle(e);
}

void RoutineScheduler::Suspend(RoutineEntry& e, RoutineWait wait) {
    const auto& t = game_.time();
    bool async = e.host == nullptr;
    // The frame and physics counts mark when the wait began, so the routine cannot resume again
    // within the same frame or physics step.
    e.sinceFrame = t.frameCount;
    e.sinceStep = t.physicsStepCount;
    e.until = 0;
    // Routines without a host wait in real time even when they ask for game seconds.
    if (wait.kind == WaitKind::GameSeconds && async) wait.kind = WaitKind::RealSeconds;
    // The microsecond of slack absorbs rounding in the clock: waiting 0.5 from time 2.0 gives
    // 2.499999, so a frame at 2.5 counts as due.
    if (wait.kind == WaitKind::GameSeconds) e.until = t.time + wait.seconds - 1e-6;
    if (wait.kind == WaitKind::RealSeconds) e.until = t.realtimeSinceStartup + wait.seconds - 1e-6;
    e.wait = std::move(wait);
}

// A coroutine frame cannot be destroyed while its own code is executing. A routine stopped during
// its step is therefore only marked here, and Resume calls Finish again once the step has
// returned.
void RoutineScheduler::Finish(RoutineEntry& e) {
    e.done = true;
    if (!e.running && e.h) {
        e.h.destroy();
        e.h = {};
    }
}

void RoutineScheduler::Stop(RoutineEntry& e) { Finish(e); }

RoutineScheduler::Standing RoutineScheduler::StandingOf(const RoutineEntry& e) const {
    // A destroyed host or owner takes no steps; once it is freed the routine ends.
    if (e.host) {
        // The token comes first, because host may be dereferenced only while it has not expired.
        if (e.hostToken.expired()) return Standing::Gone;
        if (e.host->destroyed()) return Standing::Paused;
    }
    // hasOwner separates a routine that never had an owner from one whose owner has been freed;
    // the weak pointer is empty in both cases.
    if (e.h && e.h.promise().hasOwner) {
        auto owner = e.h.promise().owner.lock();
        if (!owner) return Standing::Gone;
        if (owner->ended.load(std::memory_order_relaxed)) return Standing::Paused;
    }
    return Standing::Live;
}

std::string RoutineScheduler::Describe(const RoutineEntry& e) const {
    return "routine " + (e.name.empty() ? std::string("(unnamed)") : std::string(e.name));
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineEntry>& e) {
    if (e->done) return;
    switch (StandingOf(*e)) {
        case Standing::Live: break;
        // The wait is left as it was, so a later pass tries again; a timed wait keeps its original
        // deadline and runs on during the pause.
        case Standing::Paused: return;
        case Standing::Gone: Finish(*e); return;  // ends without another step
    }
    e->running = true;
    // Cleared before the step, because a suspension inside it stores the next wait here.
    e->wait = {};
    ++resumeDepth_;
    {
        frame_cost::Scope cost(frame_cost::kGameCode);
        e->h.resume();
    }
    --resumeDepth_;
    e->running = false;
    if (e->h.done()) {
        // An exception that left the coroutine is held in its promise, so it must be reported
        // before Finish destroys the frame.
        if (auto err = e->h.promise().error) game_.ReportEscaped(Describe(*e), e->host, err);
        Finish(*e);
    } else if (e->done) {
        Finish(*e);  // stopped during its own step
    }
}

// Decides for the frame and async passes; async selects the entries without a host. It can also
// end a routine, when a condition throws or its host or owner is gone.
bool RoutineScheduler::Due(RoutineEntry& e, bool async) {
    if (e.done || (e.host == nullptr) != async) return false;
    const auto& t = game_.time();
    if (t.frameCount <= e.sinceFrame) return false;
    switch (e.wait.kind) {
        case WaitKind::None:
        case WaitKind::Frame: return true;
        case WaitKind::GameSeconds: return t.time >= e.until;
        case WaitKind::RealSeconds: return t.realtimeSinceStartup >= e.until;
        // Left to ResumePhysics, which compares step counts and takes entries with and without a
        // host.
        case WaitKind::PhysicsStep: return false;
        case WaitKind::Condition: {
            // Its condition may read what is destroyed or gone.
            if (Standing st = StandingOf(e); st != Standing::Live) {
                if (st == Standing::Gone) Finish(e);
                return false;
            }
            bool holds = false;
            try {
                frame_cost::Scope cost(frame_cost::kGameCode);
                holds = !e.wait.condition || e.wait.condition();
            } catch (...) {
                // One line, and the routine ends: it would throw again every frame.
                game_.ReportEscaped("wait condition of " + Describe(e), e.host, std::current_exception());
                Finish(e);
                return false;
            }
            return holds;
        }
    }
    return false;
}

void RoutineScheduler::ResumeFrame() {
    // Steps may start routines and grow entries_. The fixed count leaves newcomers for a later
    // pass, and indexing with a copied pointer survives reallocation.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        auto e = entries_[i];
        if (Due(*e, false)) Resume(e);
    }
    Compact();
}

void RoutineScheduler::ResumeAsync() {
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        auto e = entries_[i];
        if (Due(*e, true)) Resume(e);
    }
    Compact();
}

void RoutineScheduler::ResumePhysics() {
    const auto& t = game_.time();
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        auto e = entries_[i];
        if (!e->done && e->wait.kind == WaitKind::PhysicsStep && t.physicsStepCount > e->sinceStep) Resume(e);
    }
    Compact();
}

// Only marks entries and frees their coroutines; the list itself shrinks at the next Compact, so
// this can be called from a step while a pass is looping.
void RoutineScheduler::StopHost(const Component* host) {
    for (auto& e : entries_)
        if (e->host == host && !e->done) Finish(*e);
}

void RoutineScheduler::StopHostNamed(const Component* host, std::string_view name) {
    for (auto& e : entries_)
        if (e->host == host && !e->done && e->name == name) Finish(*e);
}

void RoutineScheduler::StopObject(const GameObject& obj) {
    for (auto& e : entries_)
        if (e->host && !e->done && &e->host->gameObject() == &obj) Finish(*e);
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_)
        if (!e->done) Finish(*e);
    Compact();
}

void RoutineScheduler::Compact() {
    // Erasing during a step would shift the entries under the pass that is still indexing them;
    // that pass compacts when it ends.
    if (resumeDepth_ > 0) return;
    std::erase_if(entries_, [](const std::shared_ptr<RoutineEntry>& e) { return e->done && !e->running; });
}

size_t RoutineScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->done; });
}

// ---- delayed calls ----

void InvokeScheduler::Schedule(Component& target, std::string_view name, double delay) {
    const auto& t = game_.time();
    // The last field records whether the call was queued in step 6 or later, which Run uses to
    // hold it back until the next frame.
    auto e = std::allocate_shared<InvokeEntry>(pool::Allocator<InvokeEntry>{},
                                               InvokeEntry{&target, target.LifeToken(), name, t.time + delay - 1e-6,
                                                           ++seq_, t.frameCount, game_.currentStep() >= 6});
    entries_.push_back(std::move(e));
}

// A null name cancels every call on the target. Entries are only flagged, so a call made from
// within Run may cancel others that are already in its due list.
void InvokeScheduler::Cancel(const Component& target, const std::string_view* name) {
    for (auto& e : entries_)
        if (e->target == &target && !e->token.expired() && (!name || e->name == *name)) e->cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component& target, const std::string_view* name) const {
    if (target.destroyed()) return false;
    return std::any_of(entries_.begin(), entries_.end(), [&](const std::shared_ptr<InvokeEntry>& e) {
        // A freed target's entry (it goes in the next run) is not this one's, even at its address.
        return !e->cancelled && !e->ran && e->target == &target && !e->token.expired() && (!name || e->name == *name);
    });
}

void InvokeScheduler::Run() {
    const auto& t = game_.time();
    // The due list is kept between runs (a run cannot start inside another: step 6 comes once a frame).
    std::vector<std::shared_ptr<InvokeEntry>>& due = due_;
    due.clear();
    for (auto& e : entries_) {
        // A destroyed target's calls wait (it may be moved out of its destroyed tree before step 9);
        // they go once it is freed.
        if (e->cancelled || e->token.expired() || e->target->destroyed()) continue;
        // A call queued in step 3 of frame 10 with no delay can run in frame 10; one queued in
        // step 6 waits for frame 11.
        bool eligible = e->frame < t.frameCount || !e->late;
        if (eligible && t.time >= e->due) due.push_back(e);
    }
    // Every entry has its own number, so the order is total and the sort needs no storage of its own.
    std::sort(due.begin(), due.end(),
              [](auto& a, auto& b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
    for (auto& e : due) {
        // A call of this step may cancel or destroy what comes after it.
        if (e->cancelled || e->token.expired() || e->target->destroyed()) continue;
        // Set before the call, so IsInvoking no longer counts this entry while it runs, and the
        // target may queue the same name again as a new entry.
        e->ran = true;
        e->target->CallByName(e->name);
    }
    due.clear();
    // Calls queued during this run have not been marked as ran, so they stay for a later one.
    std::erase_if(entries_, [](auto& e) { return e->cancelled || e->ran || e->token.expired(); });
}

}  // namespace plat
