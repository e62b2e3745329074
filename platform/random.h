#pragma once
// A scene's random source: xoshiro256** seeded through splitmix64, the same numbers on every
// platform and standard library for the same seed.
#include <cstdint>

namespace plat {

class Random {
public:
    explicit Random(uint64_t seed);
    // The generator of a scene: seeded from the run's seed and the number of scene loads so far.
    static Random ForScene(uint64_t runSeed, int loadCount);

    uint64_t NextU64();
    // A whole number in [lo, hi), every value equally likely; lo when hi <= lo.
    int Range(int lo, int hi);
    // A number between lo and hi, both ends included (either order).
    float Range(float lo, float hi);
    // A number in [0, 1], both ends included.
    float Value();

private:
    uint64_t state_[4];
};

}  // namespace plat
