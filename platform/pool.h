#pragma once
// Reused storage for what the running game makes and drops again and again (routine frames and
// entries, delayed calls, tweens, callables too large to keep inline). Blocks are kept in free lists by
// size class, one set per thread; a block given back is handed out again for the next request of its
// class, so steady play takes no new storage once each class has reached its high-water mark.
// Sanitized builds hand every block straight to the global operator new and delete, so that the
// sanitizer sees each one and still finds a use after it was given back.
#include <cstddef>
#include <new>
#include <vector>

namespace plat::pool {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif

namespace detail {
// Classes of 16 bytes up to 1 KiB, then of 256 bytes up to 16 KiB; larger blocks are not kept.
inline constexpr std::size_t kSmallStep = 16, kSmallMax = 1024, kLargeStep = 256, kLargeMax = 16384;
inline constexpr std::size_t kClasses = kSmallMax / kSmallStep + (kLargeMax - kSmallMax) / kLargeStep + 1;

inline std::size_t ClassOf(std::size_t n) {
    if (n <= kSmallMax) return (n + kSmallStep - 1) / kSmallStep;
    return kSmallMax / kSmallStep + (n - kSmallMax + kLargeStep - 1) / kLargeStep;
}
inline std::size_t BlockSize(std::size_t cls) {
    if (cls <= kSmallMax / kSmallStep) return cls * kSmallStep;
    return kSmallMax + (cls - kSmallMax / kSmallStep) * kLargeStep;
}

struct FreeBlock {
    FreeBlock* next;
};
// Trivially destructible, so nothing runs at thread exit: blocks still listed then stay allocated.
struct FreeLists {
    FreeBlock* heads[kClasses];
};
inline thread_local FreeLists lists{};
}  // namespace detail

// A block of at least n bytes, aligned as the global operator new aligns.
inline void* Allocate(std::size_t n) {
    if (!kPooled || n > detail::kLargeMax) return ::operator new(n);
    const std::size_t cls = detail::ClassOf(n ? n : 1);
    detail::FreeBlock*& head = detail::lists.heads[cls];
    if (detail::FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    return ::operator new(detail::BlockSize(cls));
}

// Gives back a block from Allocate(n), with the same n.
inline void Free(void* p, std::size_t n) noexcept {
    if (!p) return;
    if (!kPooled || n > detail::kLargeMax) {
        ::operator delete(p);
        return;
    }
    detail::FreeBlock*& head = detail::lists.heads[detail::ClassOf(n ? n : 1)];
    head = ::new (p) detail::FreeBlock{head};
}

// For std::allocate_shared and containers.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned types are not pooled");
        return static_cast<T*>(Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using Vector = std::vector<T, Allocator<T>>;

}  // namespace plat::pool
