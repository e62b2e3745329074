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
    .kinds = {{
        {.countKey = "MeatCountZebra",
         .corpseTag = "ZebraCorpse",
         .pieceWord = "Zebra",
         .deliveryPower = 25,
         .grownChildPower = 25,
         .deliveryMission = 1},
        {.countKey = "MeatCountOstrich",
         .corpseTag = "OstrichCorpse",
         .pieceWord = "Ostrich",
         .deliveryPower = 35,
         .grownChildPower = 30,
         .deliveryMission = 8},
        {.countKey = "MeatCountBuffalo",
         .corpseTag = "BuffaloCorpse",
         .pieceWord = "Buffalo",
         .deliveryPower = 45,
         .grownChildPower = 35,
         .deliveryMission = 14},
    }},
    .capacityKey = "CapacityLevel",
    .strengthKey = "StrengthLevel",
    .capacityMaxLevel = 5,
    .strengthMaxLevel = 10,
    .stashKeys = {"addingMeatAlion", "addingMeatBlion"},
    .giftKeys = {"addingMeatAcroc", "addingMeatBcroc"},
    .timeToShowInterstitial = 3,
    .deathBlocksPickUp = true,
    .leavingHoleNeedsPiece = true,
    .hitAtMouth = false,
    .cameraOnMainCamera = true,
};

inline constexpr SecondSensorTraits kBearSensor{
    .kinds = {{
        {.countKey = "meatCountType1Bear",
         .corpseTag = "Meat1Corpse",
         .pieceWord = "Fish",
         .deliveryPower = 25,
         .grownChildPower = 25,
         .deliveryMission = 0},
        {.countKey = "meatCountType2Bear",
         .corpseTag = "Meat2Corpse",
         .pieceWord = "Zebra",
         .deliveryPower = 35,
         .grownChildPower = 30,
         .deliveryMission = 0},
        {.countKey = "meatCountType3Bear",
         .corpseTag = "Meat3Corpse",
         .pieceWord = "Buffalo",
         .deliveryPower = 45,
         .grownChildPower = 35,
         .deliveryMission = 0},
    }},
    .capacityKey = "capacityLevelBear",
    .strengthKey = "strengthLevelBear",
    .capacityMaxLevel = 5,
    .strengthMaxLevel = 5,
    .stashKeys = {"addingMeatAbear", "addingMeatBbear"},
    .giftKeys = {"addingMeatAcroc", "addingMeatBcroc"},
    .timeToShowInterstitial = 3,
    .deathBlocksPickUp = true,
    .leavingHoleNeedsPiece = false,
    .hitAtMouth = false,
    .cameraOnMainCamera = false,
};

inline constexpr SecondSensorTraits kCrocSensor{
    .kinds = {{
        {.countKey = "MeatCountZebraCroc",
         .corpseTag = "DeerCorpse",
         .pieceWord = "Zebra",
         .deliveryPower = 25,
         .grownChildPower = 25,
         .deliveryMission = 1},
        {.countKey = "MeatCountOstrichCroc",
         .corpseTag = "OstrichCorpse",
         .pieceWord = "Ostrich",
         .deliveryPower = 35,
         .grownChildPower = 30,
         .deliveryMission = 8},
        {.countKey = "MeatCountBuffaloCroc",
         .corpseTag = "BuffaloCorpse",
         .pieceWord = "Buffalo",
         .deliveryPower = 45,
         .grownChildPower = 35,
         .deliveryMission = 17},
    }},
    .capacityKey = "CapacityLevelCroc",
    .strengthKey = "StrengthLevelCroc",
    .capacityMaxLevel = 5,
    .strengthMaxLevel = 10,
    .stashKeys = {"addingMeatAcroc", "addingMeatBcroc"},
    .giftKeys = {"addingMeatAlion", "addingMeatBlion"},
    .timeToShowInterstitial = 4,
    .deathBlocksPickUp = false,
    .leavingHoleNeedsPiece = true,
    .hitAtMouth = true,
    .cameraOnMainCamera = false,
};
