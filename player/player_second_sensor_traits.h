#pragma once
// What the lion's, the bear's and the crocodile's body sensors keep apart: the three meat kinds with
// their keys, corpse tags and prices, the level keys and caps, the gift slots, and the few rules in
// which the animals differ. The three stand side by side so that a difference is seen at once.
#include <array>

struct MeatKindTraits {
    const char* countKey;   // the count of this kind in the store
    const char* corpseTag;  // the tag of a corpse that yields this kind
    const char* pieceWord;  // what a carried piece's object name contains
    int deliveryPower;      // power paid for a piece brought to the den hole
    int grownChildPower;    // power paid with a piece a grown child brings home
    int deliveryMission;    // the mission a delivery of this kind advances (0: none)
};

struct SecondSensorTraits {
    const char* animal;
    std::array<MeatKindTraits, 3> kinds;  // first, second, third kind
    const char* capacityKey;
    const char* strengthKey;
    int capacityMaxLevel;
    int strengthMaxLevel;
    std::array<const char*, 2> stashKeys;  // this scene's gift slots A and B
    std::array<const char*, 2> giftKeys;   // the other scene's slots that a gem purchase here fills
    float timeToShowInterstitial;          // length of the fight count, seconds
    bool deathBlocksPickUp;                // ResetEating leaves isEating set until the next meal
    bool leavingHoleNeedsPiece;            // leaving the den counts only once a piece was carried
    bool hitAtMouth;                       // the kill's hit effect plays at the mouth, not at hitPlaceT
    bool cameraOnMainCamera;               // the camera director is looked up, not scene data
};

inline constexpr SecondSensorTraits kLionSensor{
    "Lion",
    {{{"MeatCountZebra", "ZebraCorpse", "Zebra", 25, 25, 1},
      {"MeatCountOstrich", "OstrichCorpse", "Ostrich", 35, 30, 8},
      {"MeatCountBuffalo", "BuffaloCorpse", "Buffalo", 45, 35, 14}}},
    "CapacityLevel", "StrengthLevel", 5, 10,
    {"addingMeatAlion", "addingMeatBlion"},
    {"addingMeatAcroc", "addingMeatBcroc"},
    3, true, true, false, true,
};

inline constexpr SecondSensorTraits kBearSensor{
    "Bear",
    {{{"meatCountType1Bear", "Meat1Corpse", "Fish", 25, 25, 0},
      {"meatCountType2Bear", "Meat2Corpse", "Zebra", 35, 30, 0},
      {"meatCountType3Bear", "Meat3Corpse", "Buffalo", 45, 35, 0}}},
    "capacityLevelBear", "strengthLevelBear", 5, 5,
    {"addingMeatAbear", "addingMeatBbear"},
    {"addingMeatAcroc", "addingMeatBcroc"},
    3, true, false, false, false,
};

inline constexpr SecondSensorTraits kCrocSensor{
    "Croc",
    {{{"MeatCountZebraCroc", "DeerCorpse", "Zebra", 25, 25, 1},
      {"MeatCountOstrichCroc", "OstrichCorpse", "Ostrich", 35, 30, 8},
      {"MeatCountBuffaloCroc", "BuffaloCorpse", "Buffalo", 45, 35, 17}}},
    "CapacityLevelCroc", "StrengthLevelCroc", 5, 10,
    {"addingMeatAcroc", "addingMeatBcroc"},
    {"addingMeatAlion", "addingMeatBlion"},
    4, false, true, true, false,
};
