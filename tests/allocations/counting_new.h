#pragma once
// Counts heap allocations made inside frames, by the kind of work that made them (see
// platform/frame_cost.h), by replacing the global operator new. Include it in exactly one file of a
// binary, and only of a binary of its own: the sanitized test binary keeps the sanitizer's operators.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/frame_cost.h"

namespace counting_new {

struct Counts {
    uint64_t byKind[plat::frame_cost::kKindCount] = {};
    uint64_t framesWith = 0;  // frames in which anything was allocated
    uint64_t total() const {
        uint64_t t = 0;
        for (int k = 0; k < plat::frame_cost::kKindCount; ++k)
            if (k != plat::frame_cost::kOutside) t += byKind[k];
        return t;
    }
};

inline bool counting = false;
inline uint64_t warmFrames = 0;  // frames of the meter's run left out at the start
inline Counts counts;
inline uint64_t lastFrame = ~0ull;

// Counts from now on (the meter must be on for the frames to be told apart).
inline void Start(uint64_t warm) {
    counts = Counts{};
    lastFrame = ~0ull;
    warmFrames = warm;
    counting = true;
}
inline Counts Stop() {
    counting = false;
    return counts;
}

inline void Count() {
    const auto& m = plat::frame_cost::detail::meter;
    if (!counting || !m.on || m.current == plat::frame_cost::kOutside || m.totals.frames < warmFrames) return;
    ++counts.byKind[m.current];
    if (m.totals.frames != lastFrame) {
        lastFrame = m.totals.frames;
        ++counts.framesWith;
    }
}

}  // namespace counting_new

// The replacements hand out malloc's blocks and give them back to free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    counting_new::Count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    counting_new::Count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
    counting_new::Count();
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
