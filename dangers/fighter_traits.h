#pragma once
// What the lion's, the bear's and the crocodile's hunters, tribesmen and vultures differ in, side
// by side.
#include <array>

struct FighterTraits {
    // The mission that each tribesman's death advances while it is the current one (0: none).
    int tribeMission;
    // Health points a bullet takes from the player (the crocodile's bullet taker lets the scene set
    // its own).
    float bulletDamage;
    // The prey kinds a vulture eats from, in the order of its trips; a corpse's tag is the name and
    // "Corpse".
    std::array<const char*, 3> vulturePrey;
};

inline constexpr FighterTraits kLionFighters{
    .tribeMission = 17,
    .bulletDamage = 20,
    .vulturePrey = {"Zebra", "Ostrich", "Buffalo"},
};
inline constexpr FighterTraits kBearFighters{
    .tribeMission = 0,
    .bulletDamage = 20,
    .vulturePrey = {"Meat1", "Meat2", "Meat3"},
};
inline constexpr FighterTraits kCrocFighters{
    .tribeMission = 20,
    .bulletDamage = 20,
    .vulturePrey = {"Deer", "Ostrich", "Buffalo"},
};
