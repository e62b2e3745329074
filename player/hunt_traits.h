#pragma once
// What the lion's, the bear's and the crocodile's hunts name apart, side by side: the kind words in
// the HUD's counters and offers, the meat pieces, the reward operations of the seven-fold offer, the
// HUD groups that hold the second and third kinds' counters, and the damage-number pool.
#include <array>

// The HUD groups that the map extensions show with the second and third kinds' counters.
inline constexpr const char* kOstrichMeatUI = "OstrichMeatUI";
inline constexpr const char* kBuffaloMeatUI = "BuffaloMeatUI";
inline constexpr const char* kMeatType2UI = "MeatType2UI";
inline constexpr const char* kMeatType3UI = "MeatType3UI";

struct HuntNames {
    std::array<const char*, 3> kinds;         // the kind words in counter and offer names
    std::array<const char*, 3> pieces;        // the meat pieces (their names carry the kind word)
    std::array<const char*, 3> offerMethods;  // the sensor's rewarded seven-fold offer, per kind
    // The HUD group of each kind's counter (null: the HUD itself).
    std::array<const char*, 3> counterGroups;
    int damageNumbers;  // the size of the damage-number pool
};

inline constexpr HuntNames kSavannaHunt{
    .kinds = {"Zebra", "Ostrich", "Buffalo"},
    .pieces = {"ZebraMeat", "OstrichMeat", "BuffaloMeat"},
    .offerMethods = {"MultipleZberaMeatWithRewardIsClicked", "MultipleOstrichMeatWithRewardIsClicked",
                     "MultipleBuffaloMeatWithRewardIsClicked"},
    .counterGroups = {nullptr, kOstrichMeatUI, kBuffaloMeatUI},
    .damageNumbers = 40,
};

inline constexpr HuntNames kBearHunt{
    .kinds = {"Type1", "Type2", "Type3"},
    .pieces = {"FishMeat", "ZebraMeat", "BuffaloMeat"},
    .offerMethods = {"MultipleMeatType1WithRewardIsClicked", "MultipleMeatType2WithRewardIsClicked",
                     "MultipleMeatType3WithRewardIsClicked"},
    .counterGroups = {nullptr, kMeatType2UI, kMeatType3UI},
    .damageNumbers = 20,
};
