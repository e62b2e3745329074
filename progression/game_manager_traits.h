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

inline constexpr std::array<UnlockPlaceTraits, 6> kLionPlaces{{
    {"Stone", 0.05, "StoneUnlockedLion", "PlaceGetsUnlocked", false, false},
    {"Breed", 0.05, "BreedUnlockedLion", "PlaceGetsUnlocked", false, false},
    {"Shrine", 0.05, "ShrineUnlockedLion", "PlaceGetsUnlocked", false, false},
    {"Pond", 0.02, "PondUnlockedLion", "PlaceGetsUnlocked", false, true},
    {"DangerFighter", 0.05, "DangerFighterUnlockedLion", "PlaceGetsUnlocked", false, false},
    {"TribeHouse", 0.01, "TribeHouseUnlockedLion", "PlaceGetsUnlocked", false, false},
}};

inline constexpr std::array<UnlockPlaceTraits, 10> kCrocPlaces{{
    {"Stone", 0.05, "StoneUnlockedCroc", "PlaceGetsUnlocked", false, false},
    {"Breed", 0.05, "BreedUnlockedCroc", "PlaceGetsUnlocked", false, false},
    {"Shrine", 0.05, "ShrineUnlockedCroc", "PlaceGetsUnlocked", false, false},
    {"DangerFighter", 0.01, "DangerFighterUnlockedCroc", "PlaceGetsUnlocked", false, false},
    {"TribeHouse", 0.002, "TribeHouseUnlockedCroc", "PlaceGetsUnlocked", true, false},
    {"SnakeIsland", 0.0006, "SnakeIslandUnlockedCroc", "PlaceGetsUnlocked", true, false},
    {"Safari", 0.0006, "SafariUnlockedCroc", "PlaceGetsUnlocked", true, false},
    {"Dungeon", 0.0006, "DungeonUnlockedCroc", "PlaceGetsUnlocked", true, false},
    {"Village", 0.0006, "VillageUnlockedCroc", "PlaceGetsUnlocked", true, false},
    {"MonkeyLand", 0.0006, "MonkeyLandUnlockedCroc", "PlaceGetsUnlocked", true, false},
}};

// The bear's stone, breeding place and shrine write the crocodile's flags: a place opened in either
// scene loads open in the other.
inline constexpr std::array<UnlockPlaceTraits, 4> kBearPlaces{{
    {"Stone", 0.05, "StoneUnlockedCroc", "StoneGetsUnlocked", false, false},
    {"Breed", 0.05, "BreedUnlockedCroc", "BreedGetsUnlocked", false, false},
    {"Shrine", 0.05, "ShrineUnlockedCroc", "ShrineGetsUnlocked", false, false},
    {"DangerFighter", 0.05, "DangerFighterUnlockedBear", "DangerFighterGetsUnlocked", false, false},
}};

// ---- Map extensions ----

// What an extension switches on, and where its camera legs fly: the scene's objects by role.
enum class ExtensionArea : uint8_t {
    None,
    HugePrey0, HugePrey1, HugePrey2,
    Pond, Huntermans, PreyDangers, Vultures,
    Ostriches, OstrichGrowManager, OstrichMeatUI,
    Buffalos, BuffaloGrowManager, BuffaloMeatUI,
    SecondPreyGroup, SecondPreyGrowManager, MeatType2UI,
    ThirdPreyGroup, ThirdPreyGrowManager, MeatType3UI,
    DangerFighter, Tribes, AnimalChooser,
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
    "Lion",
    "PowerAmount", 125,
    "ChildLevelCost", "ChildCount", "ChildIndex", "GrownChildCount", "FirstChildEatenCount",
    {250, 600, 900},
    "ChildIsComingLion", {0, 0, 0}, {0, 0, 2},
    "ExtendShrineLevel", {150, 500, 1100},
    {"GiraffeBigBonus", "RhinoBigBonus", "CrocodileBigBonus", "ElephantBigBonus"},
    kLionPlaces, "Lion",
    "profileLevelLion", "xpAmountLion",
    false,
    &kLionExtensions,
};

inline constexpr GameManagerTraits kBearManager{
    "Bear",
    "PowerAmountBear", 0,
    "ChildLevelCostBear", "ChildCountBear", "ChildIndexBear", "GrownChildCountBear", "FirstChildEatenCountBear",
    {150, 400, 750},
    "ChildIsComingBear", {0, 0, 1}, {0, 0, 0},
    "ExtendShrineLevelBear", {150, 600, 1000},
    {"GiraffeBigBonusBear", "RhinoBigBonusBear", "CrocodileBigBonusBear", "ElephantBigBonusBear"},
    kBearPlaces, nullptr,
    nullptr, nullptr,
    true,
    &kBearExtensions,
};

inline constexpr GameManagerTraits kCrocManager{
    "Croc",
    "PowerAmountCroc", 150,
    "ChildLevelCostCroc", "ChildCountCroc", "ChildIndexCroc", "GrownChildCountCroc", "FirstChildEatenCountCroc",
    {250, 750, 1300},
    "ChildIsComingCroc", {2, 0, 0}, {4, 0, 0},
    "ExtendShrineLevelCroc", {50, 350, 750},
    {"GiraffeBigBonusCroc", "RhinoBigBonusCroc", "ElephantBigBonusCroc", nullptr},
    kCrocPlaces, "",
    "profileLevelCroc", "xpAmountCroc",
    true,
    &kCrocExtensions,
};

// The bear keeps four named places instead of slot lists, in the order of kBearPlaces; their labels
// end in fixed suffixes.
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
