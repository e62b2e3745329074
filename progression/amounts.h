#pragma once
// Currencies and counts (power, gems, tickets, meat, paid progress, experience) are held between 0 and
// one maximum: an addition saturates there instead of running past the largest int, and a stored value
// outside the range (a damaged save) reads as the nearest end of it, told once with its key.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/log.h"
#include "platform/store.h"

// The largest amount of any currency or count.
inline constexpr int kMaxAmount = 1'000'000'000;

// a + b, held within 0 and kMaxAmount.
inline int AddAmount(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    return static_cast<int>(std::clamp<int64_t>(sum, 0, kMaxAmount));
}

// A value held within lowest and highest; one outside is told once, naming its key.
inline int ReadClamped(const plat::KeyValueStore& store, plat::Log& log, const std::string& key, int lowest,
                       int highest, int def = 0) {
    const int stored = store.GetInt(key, def);
    const int held = std::clamp(stored, lowest, highest);
    if (held != stored)
        log.Warning("The stored \"" + key + "\" was " + std::to_string(stored) + "; it reads as " +
                    std::to_string(held));
    return held;
}

// The stored amount under key, held within 0 and kMaxAmount.
inline int ReadAmount(const plat::KeyValueStore& store, plat::Log& log, const std::string& key, int def = 0) {
    return ReadClamped(store, log, key, 0, kMaxAmount, def);
}
