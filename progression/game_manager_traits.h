#pragma once
// What the three animals' game managers keep apart: save keys, first-run values and prices. The lion,
// the bear and the crocodile stand side by side so that a difference between them is seen at once.
#include <array>
#include <span>

// An unlock place of a scene, in slot order. Its name names the body sensor's unit routine
// ("DecreasePowerAmountFor" + name) and, with the scene's suffix, its flag key; the unit wait is the
// time between two units of a payment; the crocodile's self-closing places tell the player when the
// power runs out; the pond's opening is a routine that the game manager runs on itself.
struct UnlockPlaceTraits {
    const char* name;
    double unitWait;
    const char* flagKey;
    const char* openOperation;  // the place component's operation the manager calls on the last unit
    bool tellsNoPower;
    bool opensOnManager;
};

// clang-format off
inline constexpr std::array<UnlockPlaceTraits, 6> kLionPlaces{{
    {.name = "Stone", .unitWait = 0.05, .flagKey = "StoneUnlockedLion",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
    {.name = "Breed", .unitWait = 0.05, .flagKey = "BreedUnlockedLion",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
    {.name = "Shrine", .unitWait = 0.05, .flagKey = "ShrineUnlockedLion",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
    {.name = "Pond", .unitWait = 0.02, .flagKey = "PondUnlockedLion",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = false, .opensOnManager = true},
    {.name = "DangerFighter", .unitWait = 0.05, .flagKey = "DangerFighterUnlockedLion",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
    {.name = "TribeHouse", .unitWait = 0.01, .flagKey = "TribeHouseUnlockedLion",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
}};
// clang-format on

// clang-format off
inline constexpr std::array<UnlockPlaceTraits, 10> kCrocPlaces{{
    {.name = "Stone", .unitWait = 0.05, .flagKey = "StoneUnlockedCroc",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
    {.name = "Breed", .unitWait = 0.05, .flagKey = "BreedUnlockedCroc",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
    {.name = "Shrine", .unitWait = 0.05, .flagKey = "ShrineUnlockedCroc",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
    {.name = "DangerFighter", .unitWait = 0.01, .flagKey = "DangerFighterUnlockedCroc",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
    {.name = "TribeHouse", .unitWait = 0.002, .flagKey = "TribeHouseUnlockedCroc",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = true, .opensOnManager = false},
    {.name = "SnakeIsland", .unitWait = 0.0006, .flagKey = "SnakeIslandUnlockedCroc",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = true, .opensOnManager = false},
    {.name = "Safari", .unitWait = 0.0006, .flagKey = "SafariUnlockedCroc",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = true, .opensOnManager = false},
    {.name = "Dungeon", .unitWait = 0.0006, .flagKey = "DungeonUnlockedCroc",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = true, .opensOnManager = false},
    {.name = "Village", .unitWait = 0.0006, .flagKey = "VillageUnlockedCroc",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = true, .opensOnManager = false},
    {.name = "MonkeyLand", .unitWait = 0.0006, .flagKey = "MonkeyLandUnlockedCroc",
     .openOperation = "PlaceGetsUnlocked", .tellsNoPower = true, .opensOnManager = false},
}};
// clang-format on

// The bear's stone, breeding place and shrine write the crocodile's flags: a place opened in either
// scene loads open in the other.
// clang-format off
inline constexpr std::array<UnlockPlaceTraits, 4> kBearPlaces{{
    {.name = "Stone", .unitWait = 0.05, .flagKey = "StoneUnlockedCroc",
     .openOperation = "StoneGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
    {.name = "Breed", .unitWait = 0.05, .flagKey = "BreedUnlockedCroc",
     .openOperation = "BreedGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
    {.name = "Shrine", .unitWait = 0.05, .flagKey = "ShrineUnlockedCroc",
     .openOperation = "ShrineGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
    {.name = "DangerFighter", .unitWait = 0.05, .flagKey = "DangerFighterUnlockedBear",
     .openOperation = "DangerFighterGetsUnlocked", .tellsNoPower = false, .opensOnManager = false},
}};
// clang-format on

// ---- Map extensions ----

// What an extension switches on, and where its camera legs fly: the scene's objects by role.
enum class ExtensionArea : uint8_t {
    None,
    HugePrey0,
    HugePrey1,
    HugePrey2,
    Pond,
    Huntermans,
    PreyDangers,
    Vultures,
    Ostriches,
    OstrichGrowManager,
    OstrichMeatUI,
    Buffalos,
    BuffaloGrowManager,
    BuffaloMeatUI,
    SecondPreyGroup,
    SecondPreyGrowManager,
    MeatType2UI,
    ThirdPreyGroup,
    ThirdPreyGrowManager,
    MeatType3UI,
    DangerFighter,
    Tribes,
    AnimalChooser,
    RateUsPanel,  // the review offer: shown at the end of the flight, never part of the load state
};

// One camera leg of the fly-over: toward the area's object (or its first child) plus the offset.
struct ExtensionLeg {
    ExtensionArea target = ExtensionArea::None;  // None: no such leg
    bool firstChild = false;
    float x = 0, y = 0, z = 0;
    float seconds = 5;
};

// One extension: the columns of areas in the order the sequence switches them on (the load state is
// all of them but the review offer), its two legs and the mission its flight advances.
struct ExtensionStep {
    std::array<ExtensionArea, 6> atStart{};
    ExtensionArea beforeLeg2 = ExtensionArea::None;
    std::array<ExtensionArea, 3> atFinish{};
    ExtensionLeg leg1;
    ExtensionLeg leg2;
    int mission = 0;  // advanced at the finish while the mission level is at most it; 0: none
};

using ExtensionTable = std::array<ExtensionStep, 3>;

inline constexpr ExtensionTable kLionExtensions{{
    {.atStart = {ExtensionArea::Pond, ExtensionArea::Huntermans, ExtensionArea::PreyDangers, ExtensionArea::Vultures,
                 ExtensionArea::OstrichGrowManager, ExtensionArea::HugePrey0},
     .beforeLeg2 = ExtensionArea::Ostriches,
     .atFinish = {ExtensionArea::AnimalChooser, ExtensionArea::OstrichMeatUI},
     .leg1 = {.target = ExtensionArea::HugePrey0, .firstChild = true, .y = 12, .z = -8, .seconds = 5},
     .leg2 = {.target = ExtensionArea::Ostriches, .firstChild = true, .y = 10, .z = -8, .seconds = 6},
     .mission = 4},
    {.atStart = {ExtensionArea::DangerFighter, ExtensionArea::BuffaloGrowManager, ExtensionArea::HugePrey1},
     .beforeLeg2 = ExtensionArea::Buffalos,
     .atFinish = {ExtensionArea::BuffaloMeatUI},
     .leg1 = {.target = ExtensionArea::HugePrey1, .firstChild = true, .y = 10, .z = -8, .seconds = 5},
     .leg2 = {.target = ExtensionArea::Buffalos, .firstChild = true, .y = 10, .z = -8, .seconds = 6},
     .mission = 13},
    {.atStart = {ExtensionArea::HugePrey2},
     .leg1 = {.target = ExtensionArea::HugePrey2, .firstChild = true, .y = 11, .z = -8, .seconds = 5},
     .leg2 = {},
     .mission = 18},
}};

inline constexpr ExtensionTable kBearExtensions{{
    {.atStart = {ExtensionArea::Huntermans, ExtensionArea::PreyDangers, ExtensionArea::Vultures,
                 ExtensionArea::SecondPreyGrowManager, ExtensionArea::HugePrey0},
     .beforeLeg2 = ExtensionArea::SecondPreyGroup,
     .atFinish = {ExtensionArea::MeatType2UI},
     .leg1 = {.target = ExtensionArea::HugePrey0, .y = 18, .z = -15, .seconds = 5},
     .leg2 = {.target = ExtensionArea::SecondPreyGroup, .firstChild = true, .y = 14, .z = -12, .seconds = 6}},
    {.atStart = {ExtensionArea::DangerFighter, ExtensionArea::Tribes, ExtensionArea::ThirdPreyGrowManager,
                 ExtensionArea::HugePrey1},
     .beforeLeg2 = ExtensionArea::ThirdPreyGroup,
     .atFinish = {ExtensionArea::AnimalChooser, ExtensionArea::MeatType3UI},
     .leg1 = {.target = ExtensionArea::HugePrey1, .firstChild = true, .y = 15, .z = -13, .seconds = 5},
     .leg2 = {.target = ExtensionArea::ThirdPreyGroup, .firstChild = true, .y = 19, .z = -17, .seconds = 6}},
    {.atStart = {ExtensionArea::HugePrey2},
     .leg1 = {.target = ExtensionArea::HugePrey2, .y = 15, .z = -12, .seconds = 5},
     .leg2 = {}},
}};

inline constexpr ExtensionTable kCrocExtensions{{
    {.atStart = {ExtensionArea::Huntermans, ExtensionArea::PreyDangers, ExtensionArea::Vultures,
                 ExtensionArea::OstrichGrowManager, ExtensionArea::HugePrey0},
     .beforeLeg2 = ExtensionArea::Ostriches,
     .atFinish = {ExtensionArea::AnimalChooser, ExtensionArea::OstrichMeatUI, ExtensionArea::RateUsPanel},
     .leg1 = {.target = ExtensionArea::HugePrey0, .y = 12, .z = -8, .seconds = 5},
     .leg2 = {.target = ExtensionArea::Ostriches, .firstChild = true, .y = 15, .z = -12, .seconds = 6},
     .mission = 4},
    {.atStart = {ExtensionArea::DangerFighter, ExtensionArea::Tribes, ExtensionArea::BuffaloGrowManager,
                 ExtensionArea::HugePrey1},
     .beforeLeg2 = ExtensionArea::Buffalos,
     .atFinish = {ExtensionArea::BuffaloMeatUI},
     .leg1 = {.target = ExtensionArea::HugePrey1, .firstChild = true, .y = 12, .z = -10, .seconds = 5},
     .leg2 = {.target = ExtensionArea::Buffalos, .firstChild = true, .y = 15, .z = -11, .seconds = 6},
     .mission = 16},
    {.atStart = {ExtensionArea::HugePrey2},
     .leg1 = {.target = ExtensionArea::HugePrey2, .y = 12, .z = -12, .seconds = 5},
     .leg2 = {},
     .mission = 23},
}};

struct GameManagerTraits {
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
    // A breeding paid for whose cub is not born yet (1 from the payment to the birth).
    const char* pendingBirthKey;
    // Where re-created cubs and grown children stand, per index, from the waiting place (x, y, z).
    std::array<float, 3> childSpacing;
    std::array<float, 3> grownChildSpacing;

    // Map extensions.
    const char* extensionKey;
    std::array<int, 3> extensionCosts;

    // First-kill flags of the huge prey, written 0 on the first run (unused entries null).
    std::array<const char*, 4> hugePreyFlags;

    // The unlock places, and the slot progress keys of the lion and crocodile places:
    // "unlockAmounts" + slot + suffix.
    std::span<const UnlockPlaceTraits> places;
    const char* slotKeySuffix;

    // Experience profile (lion and crocodile; null for the bear).
    const char* profileLevelKey;
    const char* xpKey;

    // The coming-soon message shows without waiting for, or holding off, the other messages.
    bool comingSoonIgnoresFlag;

    // The three map extensions: what each switches on, its camera legs and its mission.
    const ExtensionTable* extensions;
};

inline constexpr GameManagerTraits kLionManager{
    .powerKey = "PowerAmount",
    .firstRunPower = 125,
    .childLevelKey = "ChildLevelCost",
    .childCountKey = "ChildCount",
    .childIndexKey = "ChildIndex",
    .grownChildCountKey = "GrownChildCount",
    .firstChildEatenKey = "FirstChildEatenCount",
    .breedingPrices = {250, 600, 900},
    .pendingBirthKey = "ChildIsComingLion",
    .childSpacing = {0, 0, 0},
    .grownChildSpacing = {0, 0, 2},
    .extensionKey = "ExtendShrineLevel",
    .extensionCosts = {150, 500, 1100},
    .hugePreyFlags = {"GiraffeBigBonus", "RhinoBigBonus", "CrocodileBigBonus", "ElephantBigBonus"},
    .places = kLionPlaces,
    .slotKeySuffix = "Lion",
    .profileLevelKey = "profileLevelLion",
    .xpKey = "xpAmountLion",
    .comingSoonIgnoresFlag = false,
    .extensions = &kLionExtensions,
};

inline constexpr GameManagerTraits kBearManager{
    .powerKey = "PowerAmountBear",
    .firstRunPower = 0,
    .childLevelKey = "ChildLevelCostBear",
    .childCountKey = "ChildCountBear",
    .childIndexKey = "ChildIndexBear",
    .grownChildCountKey = "GrownChildCountBear",
    .firstChildEatenKey = "FirstChildEatenCountBear",
    .breedingPrices = {150, 400, 750},
    .pendingBirthKey = "ChildIsComingBear",
    .childSpacing = {0, 0, 1},
    .grownChildSpacing = {0, 0, 0},
    .extensionKey = "ExtendShrineLevelBear",
    .extensionCosts = {150, 600, 1000},
    .hugePreyFlags = {"GiraffeBigBonusBear", "RhinoBigBonusBear", "CrocodileBigBonusBear", "ElephantBigBonusBear"},
    .places = kBearPlaces,
    .slotKeySuffix = nullptr,
    .profileLevelKey = nullptr,
    .xpKey = nullptr,
    .comingSoonIgnoresFlag = true,
    .extensions = &kBearExtensions,
};

inline constexpr GameManagerTraits kCrocManager{
    .powerKey = "PowerAmountCroc",
    .firstRunPower = 150,
    .childLevelKey = "ChildLevelCostCroc",
    .childCountKey = "ChildCountCroc",
    .childIndexKey = "ChildIndexCroc",
    .grownChildCountKey = "GrownChildCountCroc",
    .firstChildEatenKey = "FirstChildEatenCountCroc",
    .breedingPrices = {250, 750, 1300},
    .pendingBirthKey = "ChildIsComingCroc",
    .childSpacing = {2, 0, 0},
    .grownChildSpacing = {4, 0, 0},
    .extensionKey = "ExtendShrineLevelCroc",
    .extensionCosts = {50, 350, 750},
    .hugePreyFlags = {"GiraffeBigBonusCroc", "RhinoBigBonusCroc", "ElephantBigBonusCroc", nullptr},
    .places = kCrocPlaces,
    .slotKeySuffix = "",
    .profileLevelKey = "profileLevelCroc",
    .xpKey = "xpAmountCroc",
    .comingSoonIgnoresFlag = true,
    .extensions = &kCrocExtensions,
};

// The bear keeps four named places instead of slot lists, in the order of kBearPlaces; their labels
// end in fixed suffixes.
struct BearPlace {
    const char* key;
    int cost;
    const char* labelSuffix;
};
inline constexpr BearPlace kBearStone{.key = "StoneAmountBear", .cost = 50, .labelSuffix = "/50"};
inline constexpr BearPlace kBearBreed{.key = "BreedAmountBear", .cost = 50, .labelSuffix = "/50"};
inline constexpr BearPlace kBearShrine{.key = "ShrineAmountBear", .cost = 50, .labelSuffix = "/50"};
inline constexpr BearPlace kBearDangerFighter{.key = "DangerFighterAmountBear", .cost = 150, .labelSuffix = "/150"};

// Keys shared by every scene.
inline constexpr const char* kTicketsKey = "ticketsCount";
inline constexpr const char* kGemsKey = "gemAmount";
inline constexpr const char* kBearBoughtKey = "BearLevelIsUnlocked";
inline constexpr const char* kLionBoughtKey = "LionLevelIsUnlocked";
inline constexpr const char* kCrocBoughtKey = "CrocLevelIsUnlocked";

// The shrine tree's growth property on its shared material.
inline constexpr const char* kTreeGrowthProperty = "Vector1_d0a06acdc9684a7eaf3fbd33a30fde97";
