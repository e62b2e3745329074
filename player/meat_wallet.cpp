/*
 * Keeps three meat counts, two levels and two gift slots in memory and mirrors them to labels and
 * the host's key-value store. Load either reads the saved wallet or writes a first one, then fills
 * the gift slots. After that a change usually runs in a fixed order: new count, den stock lowered
 * to fit, label, then save. Add, Multiply and Spend stop at the label, so their callers must save.
 * A refused Spend raises the not-enough-meat message through a routine on the game manager, with
 * panelIsShowing as the shared gate.
 */
#include "player/meat_wallet.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/null_safe.h"
#include "platform/store.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_links.h"
#include "progression/amounts.h"
#include "progression/game_manager_core.h"

using plat::SetActive;
using plat::ShowText;

// The traits are kept by reference and supply the keys on each load and save, so they must outlive
// the wallet. The two top levels are copied.
MeatWallet::MeatWallet(plat::Component& host, const SecondSensorTraits& traits)
    : capacityMaxLevel(traits.capacityMaxLevel),
      strengthMaxLevel(traits.strengthMaxLevel),
      host_(host),
      traits_(traits) {}

// ---- Loading ----

bool MeatWallet::Load() {
    // The first kind's count alone tells a wallet that has saved before.
    const bool saved = host_.store().HasKey(traits_.kinds[0].countKey);
    if (saved)
        LoadState();
    else
        WriteFirstRunState();
    return saved;
}

void MeatWallet::LoadState() {
    plat::KeyValueStore& s = host_.store();
    for (int k = 0; k < 3; ++k) {
        meatCounts[k] = ReadAmount(s, host_.log(), traits_.kinds[k].countKey);
        ShowCount(k);
    }
    // The upper bound is raised to at least 1, so a top level of 0 gives the range 1 to 1 instead
    // of an inverted one.
    capacityLevel = ReadClamped(s, host_.log(), traits_.capacityKey, 1, std::max(capacityMaxLevel, 1));
    strengthLevel = ReadClamped(s, host_.log(), traits_.strengthKey, 1, std::max(strengthMaxLevel, 1));
    ShowLevels();
}

void MeatWallet::WriteFirstRunState() {
    // Written without a flush: the next completed action makes them durable.
    plat::KeyValueStore& s = host_.store();
    for (int k = 0; k < 3; ++k) {
        meatCounts[k] = 0;
        // Writing the key of kind 0 is also what makes the next Load take the saved branch.
        s.SetInt(traits_.kinds[k].countKey, 0);
        ShowCount(k);
    }
    capacityLevel = 1;
    s.SetInt(traits_.capacityKey, 1);
    strengthLevel = 1;
    s.SetInt(traits_.strengthKey, 1);
    ShowLevels();
}

void MeatWallet::ShowLevels() {
    PlayerControllerCore::ShowLevel(capacityLevelText, capacityButtons, capacityLevel, capacityMaxLevel);
    PlayerControllerCore::ShowLevel(strengthLevelText, strengthButtons, strengthLevel, strengthMaxLevel);
}

void MeatWallet::LoadGiftSlots() {
    for (int slot = 0; slot < 2; ++slot) {
        // A slot whose key was never written keeps its initial 0.
        if (!host_.store().HasKey(traits_.stashKeys[slot])) continue;
        addingMeat[slot] = ReadAmount(host_.store(), host_.log(), traits_.stashKeys[slot]);
        // A claimed slot is stored as 0, so its key exists but its button is not switched on
        // again.
        if (addingMeat[slot] > 0) {
            ShowText(addingMeatTexts[slot], "+" + std::to_string(addingMeat[slot]));
            SetActive(claimMeatButtons[slot], true);
        }
    }
}

// ---- Counts ----

void MeatWallet::ShowCount(int kind) { ShowText(meatCountTexts[kind], std::to_string(meatCounts[kind])); }

void MeatWallet::SaveMeatCount(int kind) {
    host_.store().SetInt(traits_.kinds[kind].countKey, meatCounts[kind]);
    host_.store().Flush();
}

void MeatWallet::Add(int kind, int n) {
    meatCounts[kind] = AddAmount(meatCounts[kind], n);
    ShowCount(kind);
}

void MeatWallet::Multiply(int kind) {
    // With the multiplier at 7 and a capacity level of 4, this adds 4 × 6 = 24.
    Add(kind, capacityLevel * (meatMultiplier - 1));
    SetActive(multipleMeatCons[kind], false);
}

void MeatWallet::HoldDenStockAtCount(int kind) {
    meatCounts[kind] = std::max(meatCounts[kind], 0);
    DenMeatStock* stock = meatCatchers[kind];
    // The stock is only ever lowered here: a count of 3 cuts a stock of 5 to 3, while a stock of 2
    // stays at 2.
    if (stock && stock->GrowMeatStock() > meatCounts[kind]) stock->SetGrowMeatAmount(meatCounts[kind]);
}

bool MeatWallet::Spend(int kind, int amount) {
    // An exact payment passes: 5 of 5 leaves 0. The test comes before the subtraction, so a
    // refusal leaves the count unchanged.
    if (meatCounts[kind] < amount) {
        NoMeatPanelAppear();
        return false;
    }
    meatCounts[kind] -= amount;
    ShowCount(kind);
    return true;
}

void MeatWallet::PlayerLoseMeat() {
    if (meatCounts[0] <= 0) return;
    meatCounts[0] -= 1;
    // This must follow the subtraction, because the stock is compared with the count as it now
    // stands.
    HoldDenStockAtCount(0);
    ShowCount(0);
    SaveMeatCount(0);
}

void MeatWallet::PlayerReciveMeatAndPower(int kind) {
    Add(kind, 1);
    if (manager) manager->PlayerRecivePower(traits_.kinds[kind].grownChildPower);
    SaveMeatCount(kind);
}

void MeatWallet::SetMeatAndPowerForArrow(int meatAmount, int powerAmount) {
    // The given amount replaces the old count instead of adding to it.
    meatCounts[0] = AddAmount(meatAmount, 0);
    HoldDenStockAtCount(0);
    ShowCount(0);
    if (manager) manager->SetPowerForArrow(powerAmount);
    SaveMeatCount(0);
}

void MeatWallet::ChangeAllOfMeatsAmount(int amount, bool typeA) {
    // Written without a flush: the gem purchase that follows flushes.
    plat::KeyValueStore& s = host_.store();
    for (int k = 0; k < 3; ++k) {
        meatCounts[k] = AddAmount(meatCounts[k], amount);
        HoldDenStockAtCount(k);
        ShowCount(k);
        s.SetInt(traits_.kinds[k].countKey, meatCounts[k]);
    }
    const char* gift = traits_.giftKeys[typeA ? 0 : 1];
    // The purchase is added to what the gift key already holds, so earlier meat that is still
    // unclaimed is kept.
    s.SetInt(gift, AddAmount(amount, ReadAmount(s, host_.log(), gift)));
}

void MeatWallet::ClaimAddingMeat(int slot) {
    SetActive(claimMeatButtons[slot], false);
    plat::KeyValueStore& s = host_.store();
    for (int k = 0; k < 3; ++k) {
        Add(k, addingMeat[slot]);
        s.SetInt(traits_.kinds[k].countKey, meatCounts[k]);
    }
    // The slot is emptied in memory and in the store before the single flush, which covers the
    // raised counts and the zero together. A repeated claim then adds 0.
    addingMeat[slot] = 0;
    s.SetInt(traits_.stashKeys[slot], 0);
    s.Flush();
}

void MeatWallet::ChangeMeatAmount(int kind, int n) {
    // The arrays hold three kinds, so any other index is dropped before it can reach them.
    if (kind < 0 || kind > 2) return;
    meatCounts[kind] = AddAmount(meatCounts[kind], n);
    HoldDenStockAtCount(kind);
    ShowCount(kind);
    SaveMeatCount(kind);
}

// ---- The not-enough-meat message ----

void MeatWallet::NoMeatPanelAppear() {
    if (manager) manager->StartRoutine(NoMeatPanel(host_, *this));
}

plat::Routine MeatWallet::NoMeatPanel(plat::Component& sensor, MeatWallet& wallet) {
    (void)sensor;
    // A refusal 1.5 s after the first ends here and starts no second wait; the message still goes
    // at 2 s.
    if (wallet.panelIsShowing) co_return;
    wallet.panelIsShowing = true;
    SetActive(wallet.notEnoughMeatPanel, true);
    co_await wallet.twoSecondDelay_;
    SetActive(wallet.notEnoughMeatPanel, false);
    wallet.panelIsShowing = false;
}
