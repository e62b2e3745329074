#pragma once
// What the three animals' game managers keep apart: save keys, first-run values and prices. The lion,
// the bear and the crocodile stand side by side so that a difference between them is seen at once.
#include <array>

struct GameManagerTraits {
    const char* animal;

    // Power: the key's presence marks a scene that has run before.
    const char* powerKey;
    int firstRunPower;

    // Breeding level and the family roster.
    const char* childLevelKey;
    const char* childCountKey;
    const char* childIndexKey;
    const char* grownChildCountKey;
    const char* firstChildEatenKey;
    std::array<int, 3> breedingPrices;  // at breeding level 2, 3, and 4 or more; 50 below

    // Map extensions.
    const char* extensionKey;
    std::array<int, 3> extensionCosts;

    // First-kill flags of the huge prey, written 0 on the first run (unused entries null).
    std::array<const char*, 4> hugePreyFlags;

    // Slot progress keys of the lion and crocodile places: "unlockAmounts" + slot + suffix.
    const char* slotKeySuffix;

    // Experience profile (lion and crocodile; null for the bear).
    const char* profileLevelKey;
    const char* xpKey;

    // The coming-soon message shows without waiting for, or holding off, the other messages.
    bool comingSoonIgnoresFlag;
};

inline constexpr GameManagerTraits kLionManager{
    "Lion",
    "PowerAmount", 125,
    "ChildLevelCost", "ChildCount", "ChildIndex", "GrownChildCount", "FirstChildEatenCount",
    {250, 600, 900},
    "ExtendShrineLevel", {150, 500, 1100},
    {"GiraffeBigBonus", "RhinoBigBonus", "CrocodileBigBonus", "ElephantBigBonus"},
    "Lion",
    "profileLevelLion", "xpAmountLion",
    false,
};

inline constexpr GameManagerTraits kBearManager{
    "Bear",
    "PowerAmountBear", 0,
    "ChildLevelCostBear", "ChildCountBear", "ChildIndexBear", "GrownChildCountBear", "FirstChildEatenCountBear",
    {150, 400, 750},
    "ExtendShrineLevelBear", {150, 600, 1000},
    {"GiraffeBigBonusBear", "RhinoBigBonusBear", "CrocodileBigBonusBear", "ElephantBigBonusBear"},
    nullptr,
    nullptr, nullptr,
    true,
};

inline constexpr GameManagerTraits kCrocManager{
    "Croc",
    "PowerAmountCroc", 150,
    "ChildLevelCostCroc", "ChildCountCroc", "ChildIndexCroc", "GrownChildCountCroc", "FirstChildEatenCountCroc",
    {250, 750, 1300},
    "ExtendShrineLevelCroc", {50, 350, 750},
    {"GiraffeBigBonusCroc", "RhinoBigBonusCroc", "ElephantBigBonusCroc", nullptr},
    "",
    "profileLevelCroc", "xpAmountCroc",
    true,
};

// The bear keeps four named places instead of slot lists; their labels end in fixed suffixes.
struct BearPlace {
    const char* key;
    int cost;
    const char* labelSuffix;
};
inline constexpr BearPlace kBearStone{"StoneAmountBear", 50, "/50"};
inline constexpr BearPlace kBearBreed{"BreedAmountBear", 50, "/50"};
inline constexpr BearPlace kBearShrine{"ShrineAmountBear", 50, "/50"};
inline constexpr BearPlace kBearDangerFighter{"DangerFighterAmountBear", 150, "/150"};

// Keys shared by every scene.
inline constexpr const char* kTicketsKey = "ticketsCount";
inline constexpr const char* kGemsKey = "gemAmount";
inline constexpr const char* kBearBoughtKey = "BearLevelIsUnlocked";
inline constexpr const char* kLionBoughtKey = "LionLevelIsUnlocked";
inline constexpr const char* kCrocBoughtKey = "CrocLevelIsUnlocked";

// The shrine tree's growth property on its shared material.
inline constexpr const char* kTreeGrowthProperty = "Vector1_d0a06acdc9684a7eaf3fbd33a30fde97";
