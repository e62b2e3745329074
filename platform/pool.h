#pragma once
// Reused storage for what the running game makes and drops again and again (objects, components,
// routine frames and entries, delayed calls, tweens, callables too large to keep inline). Blocks are
// kept in free lists by size class, one set per thread; a block given back is handed out again for the
// next request of its class. New blocks are carved out of slabs, each one allocation for many blocks of
// one class (a class's slabs grow from 4 KiB to 64 KiB), so a growing scene takes new storage only now
// and then. Slabs are never given back.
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
// A class's first slab holds 4 KiB, each next one twice as much up to 64 KiB, and never fewer than
// four blocks.
inline constexpr std::size_t kFirstSlab = 4096, kLargestSlab = 65536, kFewestBlocks = 4;
static_assert(kSmallStep % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0 && kLargeStep % kSmallStep == 0,
              "every block of a slab keeps the global operator new's alignment");

inline std::size_t ClassOf(std::size_t n) {
    if (n <= kSmallMax) return (n + kSmallStep - 1) / kSmallStep;
    return kSmallMax / kSmallStep + (n - kSmallMax + kLargeStep - 1) / kLargeStep;
}
inline std::size_t BlockSize(std::size_t cls) {
    if (cls <= kSmallMax / kSmallStep) return cls * kSmallStep;
    return kSmallMax + (cls - kSmallMax / kSmallStep) * kLargeStep;
}
// The bytes of a class's next slab, after `taken` slabs of it.
inline std::size_t SlabSize(std::size_t block, std::size_t taken) {
    std::size_t bytes = taken < 5 ? kFirstSlab << taken : kLargestSlab;
    if (bytes > kLargestSlab) bytes = kLargestSlab;
    const std::size_t blocks = bytes / block;
    return (blocks < kFewestBlocks ? kFewestBlocks : blocks) * block;
}

struct FreeBlock {
    FreeBlock* next;
};
struct Class {
    FreeBlock* head;  // blocks given back, the last one first
    char* next;       // the part of the newest slab not handed out yet
    char* end;
    std::size_t slabs;  // slabs taken
};
// Trivially destructible, so nothing runs at thread exit: slabs taken stay allocated.
struct Classes {
    Class of[kClasses];
    std::size_t slabs;
};
inline thread_local Classes classes{};

// The class's free list is empty: a block from its newest slab, or from a new slab.
inline void* Carve(Class& c, std::size_t block) {
    if (static_cast<std::size_t>(c.end - c.next) < block) {
        const std::size_t bytes = SlabSize(block, c.slabs);
        c.next = static_cast<char*>(::operator new(bytes));
        c.end = c.next + bytes;
        ++c.slabs;
        ++classes.slabs;
    }
    void* p = c.next;
    c.next += block;
    return p;
}
}  // namespace detail

// A block of at least n bytes, aligned as the global operator new aligns.
inline void* Allocate(std::size_t n) {
    if (!kPooled || n > detail::kLargeMax) return ::operator new(n);
    const std::size_t cls = detail::ClassOf(n ? n : 1);
    detail::Class& c = detail::classes.of[cls];
    if (detail::FreeBlock* b = c.head) {
        c.head = b->next;
        return b;
    }
    return detail::Carve(c, detail::BlockSize(cls));
}

// Gives back a block from Allocate(n), with the same n.
inline void Free(void* p, std::size_t n) noexcept {
    if (!p) return;
    if (!kPooled || n > detail::kLargeMax) {
        ::operator delete(p);
        return;
    }
    detail::Class& c = detail::classes.of[detail::ClassOf(n ? n : 1)];
    c.head = ::new (p) detail::FreeBlock{c.head};
}

// How many slabs this thread has taken from the global allocator so far.
inline std::size_t SlabsTaken() { return detail::classes.slabs; }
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
