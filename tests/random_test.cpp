// The scene random source: fixed numbers for a seed on every platform, range rules, and seeding per
// scene load.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using plat::Random;

TEST(Random, KnownSequenceForASeed) {
    // xoshiro256** seeded through splitmix64, worked out independently of this code.
    Random zero(0), answer(42);
    // Draws advance the state, so the three values must come in this order. Seed 0 is worth
    // pinning because xoshiro would stay at zero forever from an all-zero state; splitmix64
    // spreads the seed first.
    for (uint64_t want : {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull})
        EXPECT_EQ(zero.NextU64(), want);
    for (uint64_t want : {0x15780b2e0c2ec716ull, 0x6104d9866d113a7eull, 0xae17533239e499a1ull})
        EXPECT_EQ(answer.NextU64(), want);
}

TEST(Random, SameSeedSameDrawsAndEachLoadItsOwn) {
    // Takes the generator by value and interleaves the three kinds of draw, so a kind that
    // consumed a varying amount of state would shift all that follow. Doubles hold these ints and
    // floats exactly, so comparing with == is sound.
    auto draws = [](Random r) {
        std::vector<double> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(r.Range(0, 1000));
            out.push_back(r.Range(-5.0f, 5.0f));
            out.push_back(r.Value());
        }
        return out;
    };
    EXPECT_EQ(draws(Random(7)), draws(Random(7)));
    EXPECT_NE(draws(Random(7)), draws(Random(8)));
    EXPECT_EQ(draws(Random::ForScene(123, 2)), draws(Random::ForScene(123, 2)));
    std::map<std::vector<double>, int> seen;
    // Three runs times four loads make twelve keys, and equal sequences share one. A scene seed of
    // plain run + load would fail here, since (0, 1) and (1, 0) would coincide.
    for (uint64_t run : {0ull, 1ull, 123ull})
        for (int load = 0; load < 4; ++load) ++seen[draws(Random::ForScene(run, load))];
    EXPECT_EQ(seen.size(), 12u) << "two (run, load) pairs gave the same draws";
}

TEST(Random, IntegerRangesExcludeTheUpperBound) {
    Random r(99);
    struct Case {
        int lo, hi;
    };
    // The INT_MIN to INT_MAX row has a width that does not fit in an int, so a range computed in
    // int would overflow.
    for (const Case& c : std::vector<Case>{{0, 1}, {-3, 3}, {1, 4}, {INT_MIN, INT_MAX}, {INT_MAX - 2, INT_MAX}}) {
        std::map<int, int> counts;
        for (int i = 0; i < 3000; ++i) {
            const int v = r.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            ++counts[v];
        }
        // Widened before subtracting for the same reason. Only narrow ranges must show every
        // value: {-3, 3} has six, -3 to 2, and 3000 draws practically cannot miss one.
        if (static_cast<int64_t>(c.hi) - c.lo <= 6) {
            EXPECT_EQ(counts.size(), static_cast<size_t>(c.hi - c.lo));
        }
    }
    // An empty or reversed range yields its first argument.
    for (const Case& c : std::vector<Case>{{5, 5}, {5, 3}, {INT_MAX, INT_MIN}, {-1, -1}})
        for (int i = 0; i < 10; ++i) EXPECT_EQ(r.Range(c.lo, c.hi), c.lo);
}

TEST(Random, DrawsAreRoughlyUniform) {
    Random r(2024);
    constexpr int kDraws = 70'000;
    std::vector<int> buckets(7);
    for (int i = 0; i < kDraws; ++i) ++buckets[r.Range(0, 7)];
    // Expects 10000 per bucket, give or take 500, over five standard deviations; the fixed seed
    // makes the outcome repeat.
    for (int count : buckets) EXPECT_NEAR(count, kDraws / 7, kDraws / 7 / 20);

    std::vector<int> tenths(10);
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        // Value() may return exactly 1, which would index slot 10; the clamp counts it in the last
        // tenth.
        ++tenths[std::min(static_cast<int>(v * 10), 9)];
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    for (int count : tenths) EXPECT_NEAR(count, kDraws / 10, kDraws / 10 / 20);
}

TEST(Random, FloatRangesIncludeBothEnds) {
    Random r(5);
    struct Case {
        float lo, hi;
    };
    // Reversed ends are allowed here, unlike for integers. For the widest row hi - lo overflows to
    // infinity, so a plain lo + t * (hi - lo) would leave the range.
    for (const Case& c : std::vector<Case>{{8, 10}, {10, 8}, {-1, 1}, {1, 1}, {-FLT_MAX, FLT_MAX}, {0, 1e-30f}}) {
        for (int i = 0; i < 2000; ++i) {
            const float v = r.Range(c.lo, c.hi);
            ASSERT_GE(v, std::min(c.lo, c.hi));
            ASSERT_LE(v, std::max(c.lo, c.hi));
        }
    }
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

}  // namespace
