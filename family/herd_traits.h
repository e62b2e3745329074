#pragma once
// The prey herds of the lion's, the bear's and the crocodile's scenes, side by side: per herd, first
// kind first, the manager it runs under, its animals' name, the tag of their corpses and what a
// rival's bite of one of those corpses costs the player.
#include <array>
#include <cstdint>

// The herd managers, by the animals they keep.
enum class HerdType : uint8_t { Zebras, Ostriches, Buffalos, Deers, Preys };

struct SceneHerd {
    HerdType type;
    const char* animal;     // the animals' name
    const char* corpseTag;  // the tag a killed animal's corpse carries
    int meatPower;          // what a rival's bite of one of its corpses costs the player
};

using HerdPlan = std::array<SceneHerd, 3>;

inline constexpr HerdPlan kLionHerds{{
    {.type = HerdType::Zebras, .animal = "Zebra", .corpseTag = "ZebraCorpse", .meatPower = 25},
    {.type = HerdType::Ostriches, .animal = "Ostrich", .corpseTag = "OstrichCorpse", .meatPower = 30},
    {.type = HerdType::Buffalos, .animal = "Buffalo", .corpseTag = "BuffaloCorpse", .meatPower = 35},
}};

inline constexpr HerdPlan kBearHerds{{
    {.type = HerdType::Preys, .animal = "Prey", .corpseTag = "Meat1Corpse", .meatPower = 25},
    {.type = HerdType::Zebras, .animal = "Zebra", .corpseTag = "Meat2Corpse", .meatPower = 30},
    {.type = HerdType::Buffalos, .animal = "Buffalo", .corpseTag = "Meat3Corpse", .meatPower = 35},
}};

inline constexpr HerdPlan kCrocHerds{{
    {.type = HerdType::Deers, .animal = "Deer", .corpseTag = "DeerCorpse", .meatPower = 25},
    {.type = HerdType::Ostriches, .animal = "Ostrich", .corpseTag = "OstrichCorpse", .meatPower = 30},
    {.type = HerdType::Buffalos, .animal = "Buffalo", .corpseTag = "BuffaloCorpse", .meatPower = 35},
}};
