// Reused storage: the pool's blocks by size class, and the callable that keeps small callables in place
// and large ones in pooled blocks. Lifetimes are counted so that a copy, move or drop that destroys
// twice or never shows (the sanitized build checks the storage itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/inline_function.h"
#include "platform/pool.h"

namespace {

using plat::InlineFunction;

// Counts the live copies of a callable's capture.
struct Tally {
    int live = 0, made = 0;
};
struct Counted {
    Tally* tally;
    explicit Counted(Tally* t) : tally(t) { ++tally->live, ++tally->made; }
    Counted(const Counted& o) : tally(o.tally) { ++tally->live, ++tally->made; }
    Counted(Counted&& o) noexcept : tally(o.tally) { ++tally->live, ++tally->made; }
    ~Counted() { --tally->live; }
};

template <size_t Pad>
InlineFunction<int(int)> Adder(Tally& tally, int base) {
    std::array<char, Pad> pad{};
    pad[0] = 1;
    return [c = Counted(&tally), base, pad](int x) mutable { return base + x + pad[0]++; };
}

class InlineCallable : public ::testing::TestWithParam<bool> {
protected:
    InlineFunction<int(int)> Make(Tally& t, int base) { return GetParam() ? Adder<200>(t, base) : Adder<8>(t, base); }
};

// Copies, moves, assignments and drops of one callable, small (in place) and large (pooled).
TEST_P(InlineCallable, CopiesMovesAndDropsKeepEveryCaptureOnce) {
    Tally t;
    {
        InlineFunction<int(int)> f = Make(t, 10);
        EXPECT_EQ(t.live, 1);
        EXPECT_EQ(f(5), 16);
        EXPECT_EQ(f(5), 17);  // its own state goes on
        InlineFunction<int(int)> g = f;
        EXPECT_EQ(t.live, 2);
        EXPECT_EQ(g(0), 13);  // the copy took the state as it was, and goes on apart
        EXPECT_EQ(f(0), 13);
        InlineFunction<int(int)> h = std::move(g);
        EXPECT_FALSE(g);
        EXPECT_EQ(t.live, 2);
        EXPECT_EQ(h(0), 14);
        g = h;
        EXPECT_EQ(t.live, 3);
        g = Make(t, 100);  // the old capture goes, the new one stays
        EXPECT_EQ(t.live, 3);
        EXPECT_EQ(g(1), 102);
        h = std::move(g);
        EXPECT_EQ(t.live, 2);
        EXPECT_EQ(h(1), 103);
        h = h;  // NOLINT: a self-assignment keeps it
        EXPECT_EQ(h(1), 104);
        f = nullptr;
        EXPECT_FALSE(f);
        EXPECT_EQ(t.live, 1);
        std::vector<InlineFunction<int(int)>> many(50, h);
        many.resize(200);  // moves the ones there when the storage grows
        EXPECT_EQ(t.live, 51);
        EXPECT_EQ(many[49](0), 104);
        EXPECT_FALSE(many[199]);
    }
    EXPECT_EQ(t.live, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InlineCallable, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Pooled" : "InPlace"; });

TEST(InlineCallableEmpty, EmptyCallablesReadAsEmptyAndThrowWhenCalled) {
    InlineFunction<void()> a;
    InlineFunction<void()> b = std::function<void()>();
    void (*none)() = nullptr;
    InlineFunction<void()> c = none;
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_THROW(a(), std::bad_function_call);
    int calls = 0;
    InlineFunction<void()> d = std::function<void()>([&] { ++calls; });
    d();
    EXPECT_EQ(calls, 1);
    InlineFunction<bool()> thrower = []() -> bool { throw std::runtime_error("no"); };
    EXPECT_THROW(thrower(), std::runtime_error);
}

// Blocks of one class are handed out again once given back; live blocks never share storage.
TEST(Pool, BlocksAreReusedByClassAndNeverShared) {
    std::vector<std::pair<void*, size_t>> live;
    std::set<char*> starts;
    for (size_t n : {1u, 16u, 17u, 100u, 1024u, 1025u, 5000u, 16384u, 16385u, 70000u}) {
        for (int i = 0; i < 3; ++i) {
            auto* p = static_cast<char*>(plat::pool::Allocate(n));
            std::memset(p, 0x5a, n);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
            EXPECT_TRUE(starts.insert(p).second);
            live.emplace_back(p, n);
        }
    }
    for (auto [p, n] : live) plat::pool::Free(p, n);
    if (!plat::pool::kPooled) GTEST_SKIP() << "the sanitized build hands blocks to the global allocator";
    // The last block of a class given back is the first handed out again, for any size of the class.
    void* a = plat::pool::Allocate(90);
    void* b = plat::pool::Allocate(100);
    plat::pool::Free(a, 90);
    EXPECT_EQ(plat::pool::Allocate(96), a);
    plat::pool::Free(b, 100);
    plat::pool::Free(a, 96);
    void* big = plat::pool::Allocate(3000);
    plat::pool::Free(big, 3000);
    EXPECT_EQ(plat::pool::Allocate(2900), big);
    plat::pool::Free(big, 2900);
}

// New blocks are carved out of slabs: across the end of a slab and across classes every block is
// aligned, wholly usable and shares no byte with another live block. Thousands of small blocks take a
// handful of slabs, and blocks given back are handed out again before another slab is taken. Each
// part runs on a thread of its own, whose free lists start empty.
TEST(Pool, SlabsHandOutEachByteOnceAndFewSlabsServeManyBlocks) {
    std::thread([] {
        struct Block {
            unsigned char* p;
            size_t n;
        };
        std::vector<Block> live;
        const size_t taken = plat::pool::SlabsTaken();
        // Enough blocks of each size to run through several slabs of its class.
        for (size_t n : {1u, 16u, 48u, 250u, 1024u, 1025u, 4000u, 16384u})
            for (size_t i = 0; i < 40000 / n + 6; ++i) {
                auto* p = static_cast<unsigned char*>(plat::pool::Allocate(n));
                EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
                std::memset(p, static_cast<int>(live.size() % 251), n);
                live.push_back({p, n});
            }
        for (size_t i = 0; i < live.size(); ++i) {
            const Block& b = live[i];
            EXPECT_EQ(b.p[0], i % 251);
            EXPECT_EQ(b.p[b.n - 1], i % 251);
        }
        std::vector<Block> byAddress = live;
        std::sort(byAddress.begin(), byAddress.end(), [](const Block& a, const Block& b) { return a.p < b.p; });
        for (size_t i = 1; i < byAddress.size(); ++i)
            EXPECT_LE(byAddress[i - 1].p + byAddress[i - 1].n, byAddress[i].p);
        if (plat::pool::kPooled) {
            // 2,000 blocks of a class not used yet take a few slabs, not 2,000 allocations.
            const size_t before = plat::pool::SlabsTaken();
            std::vector<void*> small;
            for (int i = 0; i < 2000; ++i) small.push_back(plat::pool::Allocate(64));
            EXPECT_LE(plat::pool::SlabsTaken() - before, 6u);
            for (void* p : small) plat::pool::Free(p, 64);
            for (auto& b : live) plat::pool::Free(b.p, b.n);
            const size_t after = plat::pool::SlabsTaken();
            for (auto& b : live) b.p = static_cast<unsigned char*>(plat::pool::Allocate(b.n));
            for (void*& p : small) p = plat::pool::Allocate(64);
            EXPECT_EQ(plat::pool::SlabsTaken(), after);
            for (void* p : small) plat::pool::Free(p, 64);
        } else {
            EXPECT_EQ(plat::pool::SlabsTaken(), taken);  // the sanitized build takes none
        }
        for (auto& b : live) plat::pool::Free(b.p, b.n);
    }).join();
}

}  // namespace
