#pragma once
// What the lion's, the bear's and the crocodile's upgrade shops keep apart, side by side: the names
// of the ticket operations, whether speed, health and energy are paid with meat at fixed prices by
// level step, and the mission and guide steps of a strength upgrade.
#include <array>

// The five stats the shop sells, in the order of its payment lists.
enum ShopStat : int { kShopSpeed, kShopCapacity, kShopStrength, kShopHealth, kShopEnergy, kShopStats };

// The ticket operations of a shop by stat, as its ticket buttons name them.
using ShopTicketNames = std::array<const char*, kShopStats>;
inline constexpr ShopTicketNames kWithTicketNames{"UpgradeSpeedWithTicket", "UpgradeCapacityWithTicket",
                                                  "UpgradeStrengthWithTicket", "UpgradeHealthWithTicket",
                                                  "UpgradeEnergyWithTicket"};
inline constexpr ShopTicketNames kWithTicketIsClickedNames{"UpgradeSpeedWithTicketIsClicked",
                                                           "UpgradeCapacityWithTicketIsClicked",
                                                           "UpgradeStrengthWithTicketIsClicked",
                                                           "UpgradeHealthWithTicketIsClicked",
                                                           "UpgradeEnergyWithTicketIsClicked"};

struct ShopTraits {
    const ShopTicketNames* ticketNames;  // the names of the ticket operations
    // Speed, health and energy are paid with meat at the fixed prices by level step, and their reward
    // and ticket paths move the shown set on by the capacity's rule.
    bool fixedMeatPrices;
    // A strength upgrade to level 2 shows the guide's hand that closes the shop and advances this
    // mission (counted from 1; 0: none); one to level 3 this one.
    bool closeHandAtStrength2;
    int strengthMissionAt2;
    int strengthMissionAt3;
};

inline constexpr ShopTraits kLionShop{
    .ticketNames = &kWithTicketNames,
    .fixedMeatPrices = false,
    .closeHandAtStrength2 = true,
    .strengthMissionAt2 = 2,
    .strengthMissionAt3 = 12,
};

inline constexpr ShopTraits kBearShop{
    .ticketNames = &kWithTicketNames,
    .fixedMeatPrices = true,
    .closeHandAtStrength2 = false,
    .strengthMissionAt2 = 0,
    .strengthMissionAt3 = 0,
};

inline constexpr ShopTraits kCrocShop{
    .ticketNames = &kWithTicketIsClickedNames,
    .fixedMeatPrices = false,
    .closeHandAtStrength2 = true,
    .strengthMissionAt2 = 2,
    .strengthMissionAt3 = 15,
};
