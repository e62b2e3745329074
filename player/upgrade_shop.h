#pragma once
// The upgrade shop's stats and what the lion's, the bear's and the crocodile's shops keep apart: the
// names of the ticket operations, whether speed, health and energy are paid with meat at fixed prices
// by level step, and the mission and guide steps of a strength upgrade. The operations themselves
// belong to the body sensor (PlayerSecondSensorCore, upgrade_shop.cpp).
#include <array>
#include <string_view>

#include "player/player_second_sensor_traits.h"

// The five stats the shop sells, in the order of its payment lists.
enum ShopStat : int { kShopSpeed, kShopCapacity, kShopStrength, kShopHealth, kShopEnergy, kShopStats };

// A meat price of one level step.
struct MeatPrice {
    int kind;  // 0, 1, 2: the wallet's first, second and third kind
    int amount;
};

// The fixed meat prices by level step (level 1 to 2 first): capacity in every scene, and in the bear
// scene speed, health and energy too.
inline constexpr std::array<MeatPrice, 4> kFixedMeatPrices{{{0, 3}, {0, 6}, {1, 10}, {2, 10}}};

struct ShopTraits {
    const char* ticketSuffix;  // what follows "UpgradeSpeed" (and the others) in the ticket operations
    // Speed, health and energy are paid with meat at the fixed prices by level step, and their reward
    // and ticket paths move the shown set on by the capacity's rule.
    bool fixedMeatPrices;
    // A strength upgrade to level 2 takes the guide's closing-hand step and this mission step; one to
    // level 3 this one.
    const char* strengthGuideAt2;
    const char* strengthMissionAt2;
    const char* strengthMissionAt3;
};

inline constexpr ShopTraits kLionShop{"WithTicket", false, "ShowCloseHandTut", "ProgressInTask2", "ProgressInTask12"};
inline constexpr ShopTraits kBearShop{"WithTicket", true, nullptr, nullptr, nullptr};
inline constexpr ShopTraits kCrocShop{"WithTicketIsClicked", false, "ShowCloseHandTut", "ProgressInTask2", "ProgressInTask15"};

inline const ShopTraits& ShopTraitsOf(const SecondSensorTraits& sensor) {
    const std::string_view animal = sensor.animal;
    if (animal == "Bear") return kBearShop;
    if (animal == "Croc") return kCrocShop;
    return kLionShop;
}
