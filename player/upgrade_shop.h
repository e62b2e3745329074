#pragma once
// The upgrade shop (Shop), a part of the body sensor, with its fixed meat prices; what the lion's, the
// bear's and the crocodile's shops keep apart stands in shop_traits.h. The body sensor keeps the
// shop's operations under their names (upgrade_shop.cpp).
#include <array>
#include <vector>

#include "platform/object.h"
#include "player/player_second_sensor_traits.h"
#include "player/shop_traits.h"

// A meat price of one level step.
struct MeatPrice {
    int kind;  // 0, 1, 2: the wallet's first, second and third kind
    int amount;
};

// The fixed meat prices by level step (level 1 to 2 first): capacity in every scene, and in the bear
// scene speed, health and energy too.
inline constexpr std::array<MeatPrice, 4> kFixedMeatPrices{{{0, 3}, {0, 6}, {1, 10}, {2, 10}}};

// The names the shop's buttons call, by stat (ShopStat order), each written once for the body
// sensor's name table (upgrade_shop.cpp) and the scene's buttons; null where a stat has none. The
// ticket names stand in shop_traits.h.
using ShopStatNames = std::array<const char*, kShopStats>;
// The stat's word in the shop's object names ("SpeedPaySet1", "SpeedLevelText").
inline constexpr ShopStatNames kShopStatWords{"Speed", "Capacity", "Strength", "Health", "Energy"};
// The ad button of a payment set, and what the rewarded ad pays.
inline constexpr ShopStatNames kWithRewardIsClickedNames{"UpgradeSpeedWithRewardIsClicked",
                                                         "UpgradeCapacityWithRewardIsClicked",
                                                         "UpgradeStrengthWithRewardIsClicked",
                                                         "UpgradeHealthWithRewardIsClicked",
                                                         "UpgradeEnergyWithRewardIsClicked"};
inline constexpr ShopStatNames kWithRewardNames{"UpgradeSpeedWithReward", "UpgradeCapacityWithReward",
                                                "UpgradeStrengthWithReward", "UpgradeHealthWithReward",
                                                "UpgradeEnergyWithReward"};
// Shows the payment set of a level.
inline constexpr ShopStatNames kSetPayButtonForNames{"SetPayButtonForSpeed", "SetPayButtonForCapacity",
                                                     "SetPayButtonForStrength", "SetPayButtonForHealth",
                                                     "SetPayButtonForEnergy"};
// Meat of one kind (the first, second, third) at the button's price: speed, health and energy of the
// lion and the crocodile.
inline constexpr std::array<std::array<const char*, 3>, kShopStats> kWithMeatTypeNames{{
    {"UpgradeSpeedWithMeatType1", "UpgradeSpeedWithMeatType2", "UpgradeSpeedWithMeatType3"},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {"UpgradeHealthWithMeatType1", "UpgradeHealthWithMeatType2", "UpgradeHealthWithMeatType3"},
    {"UpgradeEnergyWithMeatType1", "UpgradeEnergyWithMeatType2", "UpgradeEnergyWithMeatType3"},
}};
// Meat at the fixed price of each level step (level 1 to 2 first): capacity in every scene, and the
// bear's speed, health and energy.
inline constexpr std::array<std::array<const char*, kFixedMeatPrices.size()>, kShopStats> kCheckMeatForUpgradeNames{{
    {"CheckMeatForUpgradeInSpeedLvl1", "CheckMeatForUpgradeInSpeedLvl2", "CheckMeatForUpgradeInSpeedLvl3",
     "CheckMeatForUpgradeInSpeedLvl4"},
    {"CheckMeatForUpgradeInCapacityLvl1", "CheckMeatForUpgradeInCapacityLvl2", "CheckMeatForUpgradeInCapacityLvl3",
     "CheckMeatForUpgradeInCapacityLvl4"},
    {nullptr, nullptr, nullptr, nullptr},
    {"CheckMeatForUpgradeInHealthLvl1", "CheckMeatForUpgradeInHealthLvl2", "CheckMeatForUpgradeInHealthLvl3",
     "CheckMeatForUpgradeInHealthLvl4"},
    {"CheckMeatForUpgradeInEnergyLvl1", "CheckMeatForUpgradeInEnergyLvl2", "CheckMeatForUpgradeInEnergyLvl3",
     "CheckMeatForUpgradeInEnergyLvl4"},
}};
// Strength for power at the button's price.
inline constexpr const char* kCheckPowerForUpgradeInStrength = "CheckPowerForUpgradeInStrength";

// The upgrade shop of the body sensor: one level at a time of speed, carrying capacity, strength,
// health and energy, paid by a rewarded ad, a ticket, meat of one kind or (strength) power. Speed,
// strength, health and energy are raised by the player controller; capacity and the strength level
// are the wallet's. The shop belongs to the body sensor (PlayerSecondSensorCore), which gives it the
// wallet, the guide and the mission bar when it is made, and the game manager and the player
// controller at its creation.
class GameManagerCore;
class MeatWallet;
class PlayerControllerCore;

class Shop {
public:
    Shop(plat::Component& host, const ShopTraits& traits, MeatWallet& wallet, plat::Component* const& guide,
         plat::Component* const& taskbar);
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;

    // Per stat, the payment sets in level order (the entry at level - 1 buys the step from that
    // level), and the entry shown now.
    std::array<std::vector<plat::GameObject*>, kShopStats> payButtons;
    std::array<int, kShopStats> payButtonIndices{};
    GameManagerCore* manager = nullptr;          // given at the sensor's creation
    PlayerControllerCore* controller = nullptr;  // given at the sensor's creation

    // Shows the payment set that buys the step from this level.
    void SetPayButtonFor(int stat, int level);
    // The three ways to pay, with the same result: a rewarded ad (the click hands the reward to the
    // ad service), a ticket, and meat or (strength) power.
    void UpgradeWithRewardIsClicked(int stat);
    void UpgradeWithReward(int stat);
    void UpgradeWithTicket(int stat);
    void UpgradeWithMeat(int stat, int kind, int price);
    // Meat at the fixed price of a level step (1 to 4).
    void CheckMeatForUpgrade(int stat, int step);
    void CheckPowerForUpgradeInStrength(int price);

private:
    enum class Payment { Reward, Ticket, Meat, Power };
    // Raises the stat after its payment was taken; `step` is the fixed-price step of a meat payment
    // (1 to 4), or -1.
    void Upgrade(int stat, Payment payment, int step);
    void PayMeat(int stat, MeatPrice price, int step);
    void RaiseCapacity(Payment payment);
    void RaiseStrength();
    // Moves the shown payment set on after a speed, health or energy upgrade.
    void MoveSetOn(int stat, Payment payment, int step);
    void SwapSet(int stat, bool showNext);

    plat::Component& host_;
    const ShopTraits& traits_;
    MeatWallet& wallet_;
    plat::Component* const& guide_;
    plat::Component* const& taskbar_;
};
