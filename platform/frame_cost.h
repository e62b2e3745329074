#pragma once
// Where a frame's time goes: an off-by-default meter that splits the time of every frame between a
// few kinds of work. Each piece of work opens a scope of its kind; time always belongs to the innermost
// open scope, so the kinds add up to the whole (a game call inside the contact pass counts as game
// code, a ground ray made by game code as a ground query). Switched off, a scope costs one test.
#include <cstdint>

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace plat::frame_cost {

enum Kind : int {
    kOutside,     // between frames (the app's own work)
    kEngine,      // the frame's own bookkeeping: call lists, schedulers, animators, tweens, ...
    kGameCode,    // calls into game components, routines and delayed calls
    kTransforms,  // world matrices worked out afresh
    kUpkeep,      // engine parts following written transforms (colliders, bodies, agents)
    kDynamics,    // the bodies' step and the write-back of their poses
    kContacts,    // the overlap pass, pair bookkeeping and event order
    kGround,      // rays and overlaps answered by the ground's grid
    kQueries,     // other rays and overlap queries
    kNavigation,  // agents' steps, paths and mesh queries
    kMaking,      // objects and components made and brought to life (their own calls are game code)
    kKindCount
};

inline const char* Name(Kind k) {
    static const char* names[kKindCount] = {"outside",  "engine", "game",    "transforms", "upkeep", "dynamics",
                                            "contacts", "ground", "queries", "navigation", "making"};
    return k >= 0 && k < kKindCount ? names[k] : "?";
}

struct Totals {
    uint64_t ticks[kKindCount] = {};
    uint64_t frames = 0;
    // Wall time from the start to the last frame counted (or to the reading), for ticks to seconds.
    double seconds = 0;
    uint64_t total() const {
        uint64_t t = 0;
        for (uint64_t x : ticks) t += x;
        return t;
    }
};

namespace detail {
struct Meter {
    bool on = false;
    Kind current = kOutside;
    uint64_t last = 0;
    uint64_t frameLimit = 0;
    std::chrono::steady_clock::time_point start;
    Totals totals;
};
inline Meter meter;
inline uint64_t Now() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}
inline Kind Switch(Kind to) {
    Meter& m = meter;
    const uint64_t now = Now();
    m.totals.ticks[m.current] += now - m.last;
    m.last = now;
    const Kind from = m.current;
    m.current = to;
    return from;
}
}  // namespace detail

// Starts (from zero) or stops the meter. With a frame limit it stops by itself at the end of that
// many frames, so that what follows the last frame (a teardown) is not counted.
inline void Enable(bool on, uint64_t frameLimit = 0) {
    detail::Meter& m = detail::meter;
    m = detail::Meter{};
    m.on = on;
    m.frameLimit = frameLimit;
    m.start = std::chrono::steady_clock::now();
    m.last = detail::Now();
}
inline bool Enabled() { return detail::meter.on; }
namespace detail {
inline void Bank() {
    Switch(meter.current);
    meter.totals.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - meter.start).count();
}
}  // namespace detail
// The split so far (the open scope's time up to now included).
inline Totals Read() {
    if (detail::meter.on) detail::Bank();
    return detail::meter.totals;
}
// The end of a frame.
inline void FrameDone() {
    detail::Meter& m = detail::meter;
    if (!m.on) return;
    if (++m.totals.frames == m.frameLimit) {
        detail::Bank();
        m.on = false;
    }
}

// Time from here to the end of the scope belongs to kind k (less what inner scopes take).
class Scope {
public:
    explicit Scope(Kind k) {
        if (detail::meter.on) {
            outer_ = detail::Switch(k);
            open_ = true;
        }
    }
    ~Scope() {
        if (open_ && detail::meter.on) detail::Switch(outer_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Kind outer_ = kOutside;
    bool open_ = false;
};

}  // namespace plat::frame_cost
