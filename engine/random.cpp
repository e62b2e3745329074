/*
 * Produces a repeatable stream of pseudo-random numbers: SplitMix64 expands one 64-bit seed into
 * the four state words, and each draw advances them by one xoshiro256** step.
 */
#include "platform/random.h"

#include <algorithm>

namespace plat {

namespace {

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(uint64_t seed) {
    for (uint64_t& word : state_) word = SplitMix64(seed);
}

// The same run seed and load count give the same stream, while a second mixing round separates
// neighbouring counts.
Random Random::ForScene(uint64_t runSeed, int loadCount) {
    uint64_t mix = runSeed;
    mix = SplitMix64(mix) ^ static_cast<uint64_t>(static_cast<int64_t>(loadCount));
    return Random(SplitMix64(mix));
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened to 64 bits because hi - lo can overflow int. hi is exclusive: lo -2 and hi 3 give
    // span 5 and results -2 to 2.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Draws below 2^64 mod span would favour the small values; throw them away.
    const uint64_t threshold = (0 - span) % span;
    uint64_t x = NextU64();
    while (x < threshold) x = NextU64();
    return static_cast<int>(lo + static_cast<int64_t>(x % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so that 0 and 1 both occur.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float lo, float hi) {
    const float v = Value();
    const float r = lo * (1.0f - v) + hi * v;
    // Rounding in the blend can step just past an end, and lo may be the larger bound.
    return std::clamp(r, std::min(lo, hi), std::max(lo, hi));
}

}  // namespace plat
