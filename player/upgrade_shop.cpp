// The upgrade shop of the body sensor: one level at a time of speed, carrying capacity, strength,
// health and energy, paid by a rewarded ad, a ticket, meat of one kind or (strength) power. Speed,
// strength, health and energy are raised by the player controller; capacity and the strength level
// are kept here.
#include "platform/game.h"
#include "platform/store.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"
#include "publisher/ads_manager.h"

namespace {

bool InList(const std::vector<plat::GameObject*>& list, int i) { return i >= 0 && i < static_cast<int>(list.size()); }

void Call(plat::Component* target, const char* step) {
    if (target && step) target->CallByName(step);
}

}  // namespace

void PlayerSecondSensorCore::SetPayButtonFor(int stat, int level) {
    const int entry = level - 1;
    if (!InList(payButtons[stat], entry)) return;  // at the top the whole group is hidden anyway
    payButtonIndices[stat] = entry;
    SetActive(payButtons[stat][entry], true);
}

void PlayerSecondSensorCore::SwapSet(int stat, bool showNext) {
    std::vector<plat::GameObject*>& sets = payButtons[stat];
    int& index = payButtonIndices[stat];
    if (showNext && InList(sets, index)) SetActive(sets[index], false);
    index += 1;
    if (showNext && InList(sets, index)) SetActive(sets[index], true);
}

// ---- Paying ----

template <int Stat>
void PlayerSecondSensorCore::UpgradeWithRewardIsClicked() {
    // The upgrade runs when the ad service reports the reward, on the shop as it is then.
    Quorvel::AdsManager::ShowRewarded(*this, [this] { Upgrade(Stat, Payment::Reward, 0); });
}

template <int Stat>
void PlayerSecondSensorCore::UpgradeWithTicket() {
    // A ticket button left on screen with no ticket held gives nothing.
    GameManagerCore* gm = Manager();
    if (!gm || gm->ticketsCount <= 0) return;
    Upgrade(Stat, Payment::Ticket, 0);
    gm->ConsumeTicket();
}

void PlayerSecondSensorCore::PayMeat(int stat, MeatPrice price, int step) {
    const int kind = price.kind;
    if (meatCounts[kind] < price.amount) {
        NoMeatPanelAppear();
        return;
    }
    meatCounts[kind] -= price.amount;
    ShowCount(kind);
    Upgrade(stat, Payment::Meat, step);
    SaveMeatCount(kind);  // with a flush, which also makes what the upgrade wrote durable
    // The den's stock of that kind never holds more than the wallet.
    HoldDenStockAtCount(kind);
}

void PlayerSecondSensorCore::CheckPowerForUpgradeInStrength(int price) {
    GameManagerCore* gm = Manager();
    if (!gm) return;
    if (gm->powerAmount < price) {
        gm->NoPowerPanelAppear();
        return;
    }
    RaiseStrength();
    gm->PlayerGivesPower(price, false);
}

// ---- Raising the stat ----

void PlayerSecondSensorCore::Upgrade(int stat, Payment payment, int step) {
    PlayerControllerCore* pc = Controller();
    switch (stat) {
        case kShopCapacity: RaiseCapacity(payment); break;
        case kShopStrength: RaiseStrength(); break;
        case kShopSpeed:
            if (pc) pc->UpgradeSpeed();
            break;
        case kShopHealth:
            if (pc) pc->UpgradeHealth();
            break;
        case kShopEnergy:
            if (pc) pc->UpgradeEnergy();
            break;
    }
    if (stat == kShopCapacity) {
        // Capacity's meat steps 1 to 3 show the next set; the last leaves the sets as they are.
        if (payment == Payment::Meat) {
            if (step < 4) SwapSet(stat, true);
        } else {
            SwapSet(stat, payButtonIndices[stat] + 1 <= 3);
        }
    } else if (stat != kShopStrength) {
        MoveSetOn(stat, payment, step);
    }
    // Speed's own write waits for a flush; the ticket path flushes with the ticket.
    if (stat == kShopSpeed && payment == Payment::Reward) store().Flush();
}

void PlayerSecondSensorCore::MoveSetOn(int stat, Payment payment, int step) {
    if (!shop.fixedMeatPrices) {
        // At the last entry the set stays: the controller hides the whole group at the top.
        if (payButtonIndices[stat] < static_cast<int>(payButtons[stat].size()) - 1) SwapSet(stat, true);
        return;
    }
    if (payment == Payment::Meat)
        SwapSet(stat, step < 4);
    else
        SwapSet(stat, payButtonIndices[stat] + 1 <= 3);
}

void PlayerSecondSensorCore::RaiseCapacity(Payment payment) {
    capacityLevel += 1;
    ShowText(capacityLevelText, "Lvl. " + std::to_string(capacityLevel));
    store().SetInt(traits.capacityKey, capacityLevel);
    if (payment == Payment::Reward) store().Flush();
    if (capacityLevel >= capacityMaxLevel) {
        ShowText(capacityLevelText, "Lvl. Max");
        for (plat::GameObject* group : capacityButtons) SetActive(group, false);
    }
}

void PlayerSecondSensorCore::RaiseStrength() {
    // The level is written before the upgrade's flush, so that a step bought (with power above all)
    // is never lost while its damage and price are kept, and cannot be bought twice.
    strengthLevel += 1;
    store().SetInt(traits.strengthKey, strengthLevel);
    if (PlayerControllerCore* pc = Controller()) pc->UpgradeStrength();
    store().Flush();
    ShowText(strengthLevelText, "Lvl. " + std::to_string(strengthLevel));
    if (strengthLevel >= strengthMaxLevel) {
        ShowText(strengthLevelText, "Lvl. Max");
        for (plat::GameObject* group : strengthButtons) SetActive(group, false);
    }
    std::vector<plat::GameObject*>& sets = payButtons[kShopStrength];
    int& index = payButtonIndices[kShopStrength];
    if (InList(sets, index)) SetActive(sets[index], false);
    index += 1;
    if (index < strengthMaxLevel - 1 && InList(sets, index)) SetActive(sets[index], true);
    if (strengthLevel == 3) Call(taskbar, shop.strengthMissionAt3);
    if (strengthLevel == 2) {
        Call(guide, shop.strengthGuideAt2);
        Call(taskbar, shop.strengthMissionAt2);
    }
}

// ---- Names ----

namespace {

using S = PlayerSecondSensorCore;

template <int Stat>
void AddStat(plat::MethodTable& t, const std::string& name, const ShopTraits& shop) {
    t.Add("Upgrade" + name + "WithRewardIsClicked", &S::UpgradeWithRewardIsClicked<Stat>)
        .Add("Upgrade" + name + "WithReward", &S::UpgradeWithReward<Stat>)
        .Add("Upgrade" + name + shop.ticketSuffix, &S::UpgradeWithTicket<Stat>);
}

template <int Stat>
void AddFixedMeat(plat::MethodTable& t, const std::string& name) {
    const std::string prefix = "CheckMeatForUpgradeIn" + name + "Lvl";
    t.Add(prefix + "1", &S::CheckMeatForUpgrade<Stat, 1>)
        .Add(prefix + "2", &S::CheckMeatForUpgrade<Stat, 2>)
        .Add(prefix + "3", &S::CheckMeatForUpgrade<Stat, 3>)
        .Add(prefix + "4", &S::CheckMeatForUpgrade<Stat, 4>);
}

template <int Stat>
void AddMeatAtPrice(plat::MethodTable& t, const std::string& name) {
    const std::string prefix = "Upgrade" + name + "WithMeatType";
    t.Add(prefix + "1", &S::UpgradeWithMeat<Stat, 0>)
        .Add(prefix + "2", &S::UpgradeWithMeat<Stat, 1>)
        .Add(prefix + "3", &S::UpgradeWithMeat<Stat, 2>);
}

template <int Stat>
void AddBoughtWithMeat(plat::MethodTable& t, const std::string& name, const ShopTraits& shop) {
    AddStat<Stat>(t, name, shop);
    if (shop.fixedMeatPrices)
        AddFixedMeat<Stat>(t, name);
    else
        AddMeatAtPrice<Stat>(t, name);
}

}  // namespace

void PlayerSecondSensorCore::AddShopMethods(plat::MethodTable& t, const SecondSensorTraits& traits) {
    const ShopTraits& shop = ShopTraitsOf(traits);
    AddBoughtWithMeat<kShopSpeed>(t, "Speed", shop);
    AddBoughtWithMeat<kShopHealth>(t, "Health", shop);
    AddBoughtWithMeat<kShopEnergy>(t, "Energy", shop);
    AddStat<kShopCapacity>(t, "Capacity", shop);
    AddFixedMeat<kShopCapacity>(t, "Capacity");
    AddStat<kShopStrength>(t, "Strength", shop);
    t.Add("CheckPowerForUpgradeInStrength", &S::CheckPowerForUpgradeInStrength)
        .Add("SetPayButtonForSpeed", &S::SetPayButtonForSpeed)
        .Add("SetPayButtonForCapacity", &S::SetPayButtonForCapacity)
        .Add("SetPayButtonForStrength", &S::SetPayButtonForStrength)
        .Add("SetPayButtonForHealth", &S::SetPayButtonForHealth)
        .Add("SetPayButtonForEnergy", &S::SetPayButtonForEnergy);
}
