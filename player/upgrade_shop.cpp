// The upgrade shop of the body sensor: one level at a time of speed, carrying capacity, strength,
// health and energy, paid by a rewarded ad, a ticket, meat of one kind or (strength) power.
#include "player/upgrade_shop.h"

#include <string>

#include "platform/null_safe.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "player/meat_wallet.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"
#include "publisher/ads_manager.h"

using plat::SetActive;
using plat::ShowText;

namespace {

bool InList(const std::vector<plat::GameObject*>& list, int i) { return i >= 0 && i < static_cast<int>(list.size()); }

}  // namespace

Shop::Shop(plat::Component& host, const ShopTraits& traits, MeatWallet& wallet, plat::Component* const& guide,
           plat::Component* const& taskbar)
    : host_(host), traits_(traits), wallet_(wallet), guide_(guide), taskbar_(taskbar) {}

void Shop::SetPayButtonFor(int stat, int level) {
    const int entry = level - 1;
    if (!InList(payButtons[stat], entry)) return;  // at the top the whole group is hidden anyway
    payButtonIndices[stat] = entry;
    SetActive(payButtons[stat][entry], true);
}

void Shop::SwapSet(int stat, bool showNext) {
    std::vector<plat::GameObject*>& sets = payButtons[stat];
    int& index = payButtonIndices[stat];
    if (showNext && InList(sets, index)) SetActive(sets[index], false);
    index += 1;
    if (showNext && InList(sets, index)) SetActive(sets[index], true);
}

// ---- Paying ----

void Shop::UpgradeWithRewardIsClicked(int stat) {
    // The upgrade runs when the ad service reports the reward, on the shop as it is then.
    Quorvel::AdsManager::ShowRewarded(host_, [this, stat] { Upgrade(stat, Payment::Reward, 0); });
}

void Shop::UpgradeWithReward(int stat) { Upgrade(stat, Payment::Reward, 0); }

void Shop::UpgradeWithTicket(int stat) {
    // A ticket button left on screen with no ticket held gives nothing.
    if (!manager || manager->ticketsCount <= 0) return;
    Upgrade(stat, Payment::Ticket, 0);
    manager->ConsumeTicket();
}

void Shop::UpgradeWithMeat(int stat, int kind, int price) { PayMeat(stat, {kind, price}, -1); }

void Shop::CheckMeatForUpgrade(int stat, int step) { PayMeat(stat, kFixedMeatPrices[step - 1], step); }

void Shop::PayMeat(int stat, MeatPrice price, int step) {
    if (!wallet_.Spend(price.kind, price.amount)) return;
    Upgrade(stat, Payment::Meat, step);
    wallet_.SaveMeatCount(price.kind);  // with a flush, which also makes what the upgrade wrote durable
    // The den's stock of that kind never holds more than the wallet.
    wallet_.HoldDenStockAtCount(price.kind);
}

void Shop::CheckPowerForUpgradeInStrength(int price) {
    if (!manager) return;
    if (manager->powerAmount < price) {
        manager->NoPowerPanelAppear();
        return;
    }
    RaiseStrength();
    manager->PlayerGivesPower(price, false);
}

// ---- Raising the stat ----

void Shop::Upgrade(int stat, Payment payment, int step) {
    switch (stat) {
        case kShopCapacity: RaiseCapacity(payment); break;
        case kShopStrength: RaiseStrength(); break;
        case kShopSpeed:
            if (controller) controller->UpgradeSpeed();
            break;
        case kShopHealth:
            if (controller) controller->UpgradeHealth();
            break;
        case kShopEnergy:
            if (controller) controller->UpgradeEnergy();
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
    if (stat == kShopSpeed && payment == Payment::Reward) host_.store().Flush();
}

void Shop::MoveSetOn(int stat, Payment payment, int step) {
    if (!traits_.fixedMeatPrices) {
        // At the last entry the set stays: the controller hides the whole group at the top.
        if (payButtonIndices[stat] < static_cast<int>(payButtons[stat].size()) - 1) SwapSet(stat, true);
        return;
    }
    if (payment == Payment::Meat)
        SwapSet(stat, step < 4);
    else
        SwapSet(stat, payButtonIndices[stat] + 1 <= 3);
}

void Shop::RaiseCapacity(Payment payment) {
    int& level = wallet_.capacityLevel;
    level += 1;
    ShowText(wallet_.capacityLevelText, "Lvl. " + std::to_string(level));
    host_.store().SetInt(wallet_.Traits().capacityKey, level);
    if (payment == Payment::Reward) host_.store().Flush();
    if (level >= wallet_.capacityMaxLevel) {
        ShowText(wallet_.capacityLevelText, "Lvl. Max");
        for (plat::GameObject* group : wallet_.capacityButtons) SetActive(group, false);
    }
}

void Shop::RaiseStrength() {
    // The level is written before the upgrade's flush, so that a step bought (with power above all)
    // is never lost while its damage and price are kept, and cannot be bought twice.
    int& level = wallet_.strengthLevel;
    level += 1;
    host_.store().SetInt(wallet_.Traits().strengthKey, level);
    if (controller) controller->UpgradeStrength();
    host_.store().Flush();
    ShowText(wallet_.strengthLevelText, "Lvl. " + std::to_string(level));
    if (level >= wallet_.strengthMaxLevel) {
        ShowText(wallet_.strengthLevelText, "Lvl. Max");
        for (plat::GameObject* group : wallet_.strengthButtons) SetActive(group, false);
    }
    std::vector<plat::GameObject*>& sets = payButtons[kShopStrength];
    int& index = payButtonIndices[kShopStrength];
    if (InList(sets, index)) SetActive(sets[index], false);
    index += 1;
    if (index < wallet_.strengthMaxLevel - 1 && InList(sets, index)) SetActive(sets[index], true);
    MissionLevel* missions = MissionLevelOf(taskbar_);
    if (level == 3 && missions && traits_.strengthMissionAt3) missions->ProgressInTask(traits_.strengthMissionAt3);
    if (level == 2) {
        if (HuntGuideFlags* guide = HuntGuideOf(guide_); guide && traits_.closeHandAtStrength2)
            guide->ShowCloseHandTut();
        if (missions && traits_.strengthMissionAt2) missions->ProgressInTask(traits_.strengthMissionAt2);
    }
}

// ---- Names ----
// Every operation of the shop under the name its buttons call; the names stand once in
// upgrade_shop.h and shop_traits.h (the tickets), for this table and the scene's buttons. Every scene
// has the common ones; the ticket names and the meat payments of speed, health and energy differ.

namespace {

using S = PlayerSecondSensorCore;

// The rewarded ad of a stat: the button's and what the ad pays.
template <int Stat>
void AddRewardNames(plat::MethodTable& t) {
    t.Add(kWithRewardIsClickedNames[Stat], &S::UpgradeWithRewardIsClicked<Stat>)
        .Add(kWithRewardNames[Stat], &S::UpgradeWithReward<Stat>);
}

// Meat at the fixed price of each of a stat's four level steps.
template <int Stat>
void AddMeatByStepNames(plat::MethodTable& t) {
    const auto& names = kCheckMeatForUpgradeNames[Stat];
    t.Add(names[0], &S::CheckMeatForUpgrade<Stat, 1>)
        .Add(names[1], &S::CheckMeatForUpgrade<Stat, 2>)
        .Add(names[2], &S::CheckMeatForUpgrade<Stat, 3>)
        .Add(names[3], &S::CheckMeatForUpgrade<Stat, 4>);
}

// Meat of each kind at the button's price for one stat.
template <int Stat>
void AddMeatByKindNames(plat::MethodTable& t) {
    const auto& names = kWithMeatTypeNames[Stat];
    t.Add(names[0], &S::UpgradeWithMeat<Stat, 0>)
        .Add(names[1], &S::UpgradeWithMeat<Stat, 1>)
        .Add(names[2], &S::UpgradeWithMeat<Stat, 2>);
}

void AddCommonNames(plat::MethodTable& t) {
    AddRewardNames<kShopSpeed>(t);
    AddRewardNames<kShopHealth>(t);
    AddRewardNames<kShopEnergy>(t);
    AddRewardNames<kShopCapacity>(t);
    AddMeatByStepNames<kShopCapacity>(t);
    AddRewardNames<kShopStrength>(t);
    t.Add(kCheckPowerForUpgradeInStrength, &S::CheckPowerForUpgradeInStrength)
        .Add(kSetPayButtonForNames[kShopSpeed], &S::SetPayButtonForSpeed)
        .Add(kSetPayButtonForNames[kShopCapacity], &S::SetPayButtonForCapacity)
        .Add(kSetPayButtonForNames[kShopStrength], &S::SetPayButtonForStrength)
        .Add(kSetPayButtonForNames[kShopHealth], &S::SetPayButtonForHealth)
        .Add(kSetPayButtonForNames[kShopEnergy], &S::SetPayButtonForEnergy);
}

// The ticket operations under the shop's names for them.
void AddTicketNames(plat::MethodTable& t, const ShopTicketNames& names) {
    t.Add(names[kShopSpeed], &S::UpgradeWithTicket<kShopSpeed>)
        .Add(names[kShopCapacity], &S::UpgradeWithTicket<kShopCapacity>)
        .Add(names[kShopStrength], &S::UpgradeWithTicket<kShopStrength>)
        .Add(names[kShopHealth], &S::UpgradeWithTicket<kShopHealth>)
        .Add(names[kShopEnergy], &S::UpgradeWithTicket<kShopEnergy>);
}

}  // namespace

void PlayerSecondSensorCore::AddShopMethods(plat::MethodTable& t, const ShopTraits& shop) {
    AddCommonNames(t);
    AddTicketNames(t, *shop.ticketNames);
    // Speed, health and energy for meat: at the fixed price of each level step (bear), or of one kind
    // at the button's price (lion, crocodile).
    if (shop.fixedMeatPrices) {
        AddMeatByStepNames<kShopSpeed>(t);
        AddMeatByStepNames<kShopHealth>(t);
        AddMeatByStepNames<kShopEnergy>(t);
    } else {
        AddMeatByKindNames<kShopSpeed>(t);
        AddMeatByKindNames<kShopHealth>(t);
        AddMeatByKindNames<kShopEnergy>(t);
    }
}
