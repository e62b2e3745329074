#pragma once
// Routines: resumable activities written as C++20 coroutines. Starting one runs it at once up to its
// first wait; the running game resumes it in step 5 of the frame its wait ends (after the physics step
// for WaitPhysicsStep; in step 1 for the host-less routines of the running game).
//
// Write routines as member functions that take their arguments by value, e.g.
//   plat::Routine Walk(float speed) { while (true) { ...; co_await plat::WaitFrame{}; } }
// and start them with StartRoutine(Walk(2.f)) on the host component. Name a condition that captures
// more than `this` and plain values before awaiting it (auto ready = [h] {...}; co_await WaitUntil(ready);):
// our compiler destroys such a lambda twice when it is written inside the co_await.
#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/handle.h"
#include "platform/inline_function.h"
#include "platform/pool.h"

namespace plat {

class RoutineScheduler;
struct RoutineEntry;

enum class WaitKind { None, Frame, GameSeconds, RealSeconds, PhysicsStep, Condition };

class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::exception_ptr error;
        // The object whose member function this routine is (its first argument, for a free
        // function): once it is gone the routine ends, whichever component hosts it.
        std::weak_ptr<LifeState> owner;
        bool hasOwner = false;

        promise_type() = default;
        template <class Self, class... Rest>
        requires std::is_base_of_v<Lifetime, std::remove_cvref_t<Self>> promise_type(Self& self, Rest&...)
            : owner(self.LifeToken()), hasOwner(true) {}

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames are kept and reused: starting a routine in steady play takes no new storage.
        static void* operator new(std::size_t n) { return pool::Allocate(n); }
        static void operator delete(void* p, std::size_t n) noexcept { pool::Free(p, n); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() {
        auto h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

// What a routine is waiting for; set by the wait objects below.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    InlineFunction<bool()> condition;
};

// Internal: wait objects talk to the scheduler through this.
void SuspendRoutine(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait);

template <class Self>
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// One frame.
struct WaitFrame : WaitBase<WaitFrame> {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, {WaitKind::Frame, 0, {}});
    }
};
// Seconds of game time (scaled; stands still at time scale 0). In a host-less routine, real time.
struct WaitSeconds : WaitBase<WaitSeconds> {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, {WaitKind::GameSeconds, seconds, {}});
    }
};
// Seconds of real time (goes on at time scale 0).
struct WaitRealSeconds : WaitBase<WaitRealSeconds> {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, {WaitKind::RealSeconds, seconds, {}});
    }
};
// Until after the next physics step.
struct WaitPhysicsStep : WaitBase<WaitPhysicsStep> {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, {WaitKind::PhysicsStep, 0, {}});
    }
};
// Until the condition holds (checked from the next frame on).
struct WaitUntil : WaitBase<WaitUntil> {
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, WaitUntil>) explicit WaitUntil(F&& c)
        : condition(std::forward<F>(c)) {}
    InlineFunction<bool()> condition;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, {WaitKind::Condition, 0, condition});
    }
};
// While the condition holds.
template <class F>
WaitUntil WaitWhile(F&& c) {
    return WaitUntil([c = InlineFunction<bool()>(std::forward<F>(c))] { return !c(); });
}

// A running routine; empty when nothing was started. Reads as not running once it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineEntry> e) : entry_(std::move(e)) {}
    bool Running() const;
    void Stop() const;
    explicit operator bool() const { return !entry_.expired(); }
    bool Empty() const { return entry_.expired(); }

private:
    std::weak_ptr<RoutineEntry> entry_;
};

// Wait until another routine has ended.
inline WaitUntil WaitRoutine(RoutineHandle h) {
    return WaitUntil([h] { return !h.Running(); });
}

}  // namespace plat
