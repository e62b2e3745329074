/*
 * Keeps the saved progress of the unlock slots and the experience profile, and draws both on
 * screen. Slots are read into unlockAmounts, which is the ledger's own list, so payments made
 * through the core and the labels drawn here see the same numbers. The overrides give the core
 * each place's price, key and label. Experience arrives in fives, turns into levels through
 * allMaxXP, and is stored after each gain. Lookups for the guide and the extension areas complete
 * the core's view of the scene.
 */
#include "progression/game_manager_profile.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/scene.h"
#include "platform/store.h"
#include "player/player_second_sensor_links.h"
#include "progression/amounts.h"

// ---- Unlock slots ----

static std::string SlotKey(const GameManagerTraits& traits, size_t i) {
    // The lion's slot 3 is kept under "unlockAmounts3Lion". Changing this form would lose the
    // progress already saved.
    return "unlockAmounts" + std::to_string(i) + traits.slotKeySuffix;
}

void GameManagerWithProfile::ShowSlot(size_t i) {
    // The label list may be shorter than the slot list; a slot without a label is still loaded and
    // paid, just not shown.
    if (i >= unlockAmountTexts.size()) return;
    int place = static_cast<int>(i);
    ShowText(unlockAmountTexts[i], std::to_string(PlaceAmount(place)) + "/" + std::to_string(PlaceCost(place)));
}

void GameManagerWithProfile::LoadSlots() {
    // The list must already have its size, because the loop fills existing entries and adds none.
    for (size_t i = 0; i < unlockAmounts.size(); ++i) {
        unlockAmounts[i] = ReadAmount(store(), log(), SlotKey(traits, i));
        ShowSlot(i);
    }
}

void GameManagerWithProfile::WriteFirstRunSlots() {
    for (size_t i = 0; i < unlockAmounts.size(); ++i) {
        unlockAmounts[i] = 0;
        store().SetInt(SlotKey(traits, i), 0);
        ShowSlot(i);
    }
}

int GameManagerWithProfile::PlaceCost(int place) const {
    // A slot that the scene gives no price can never be paid.
    return place >= 0 && static_cast<size_t>(place) < unlockCosts.size() ? unlockCosts[place]
                                                                         : std::numeric_limits<int>::max();
}

void GameManagerWithProfile::ShowPlaceAmount(int place) {
    if (place >= 0) ShowSlot(static_cast<size_t>(place));
}

// Must give the same key that LoadSlots reads, or a payment would be gone at the next load.
std::string GameManagerWithProfile::PlaceProgressKey(int place) const { return SlotKey(traits, place); }

// Found by name because the slot differs between scenes: TribeHouse is entry 5 in the lion's
// places and entry 4 in the crocodile's.
void GameManagerWithProfile::UpdatePowerLossForTribeHouse() { UpdatePowerLoss(PlaceIndex("TribeHouse")); }

void GameManagerWithProfile::SaveUnlockAmount(int n) { SavePlaceProgress(n); }

bool GameManagerWithProfile::CheckDangerFighterUnlock() const { return PlaceIsPaid(PlaceIndex("DangerFighter")); }
bool GameManagerWithProfile::CheckTribeHouseUnlock() const { return PlaceIsPaid(PlaceIndex("TribeHouse")); }

void GameManagerWithProfile::ShowBearBought() {
    // Presence alone counts: a stored 0 is a bought bear too.
    if (!store().HasKey(kBearBoughtKey)) return;
    SetActive(bearPayButtons, false);
    SetActive(bearPlayButton, true);
}

void GameManagerWithProfile::AddFiveToPowerAmount() { AddTwoUnitsToPower(); }

// ---- Experience profile ----

void GameManagerWithProfile::SetBadge(int level, bool on) {
    // Levels count from 1 and icons from 0, so level 1 lights icon 0. A level without an icon is
    // passed over.
    if (level >= 1 && static_cast<size_t>(level) <= profileIcons.size()) SetActive(profileIcons[level - 1], on);
}

void GameManagerWithProfile::ShowLevel() { ShowText(profileLevelText, "level " + std::to_string(profileLevel)); }

void GameManagerWithProfile::ShowExperience() {
    ShowText(xpAmountText, std::to_string(xpAmount) + "/" + std::to_string(currentMaxXP));
    // 30 of 100 fills the bar to 0.3. A maximum of 0 shows a full bar instead of dividing by zero.
    if (xpLine)
        xpLine->SetFillAmount(currentMaxXP > 0 ? static_cast<float>(xpAmount) / static_cast<float>(currentMaxXP) : 1.f);
}

// Sets the starting values and the first badge, but neither redraws the labels nor flushes the
// store.
void GameManagerWithProfile::FirstProfileLogin() {
    profileLevel = 1;
    store().SetInt(traits.profileLevelKey, 1);
    if (!allMaxXP.empty()) currentMaxXP = allMaxXP[0];
    xpAmount = 0;
    store().SetInt(traits.xpKey, 0);
    SetBadge(1, true);
}

void GameManagerWithProfile::LoadProfile() {
    // A save from before the profile (or a damaged one) may hold no level, or one the table does not
    // know: the first level is 1 and the last is the table's last entry.
    int stored = store().GetInt(traits.profileLevelKey);
    // At least 1 even for an empty table, because std::clamp needs its lower bound to be no
    // greater than its upper. With five entries, a stored 0 becomes 1 and a stored 9 becomes 5.
    int last = std::max<int>(1, static_cast<int>(allMaxXP.size()));
    profileLevel = std::clamp(stored, 1, last);
    ShowLevel();
    // An empty table leaves currentMaxXP as it was.
    if (!allMaxXP.empty()) currentMaxXP = allMaxXP[profileLevel - 1];
    xpAmount = ReadAmount(store(), log(), traits.xpKey);
    ShowExperience();
    SetBadge(profileLevel, true);
}

// Adds 5 and rises by one level at most per call. With 98 of 100, the sum 103 passes the maximum,
// the level goes up and 3 is carried over.
void GameManagerWithProfile::AddFiveToXP() {
    xpAmount = AddAmount(xpAmount, 5);
    ShowExperience();
    if (xpAmount >= currentMaxXP) {
        if (static_cast<size_t>(profileLevel) < allMaxXP.size()) {
            // The old badge goes off before profileLevel changes, since the level picks the icon.
            SetBadge(profileLevel, false);
            profileLevel += 1;
            ShowLevel();
            SaveProfileLevel();
            // The old maximum has to be taken off before the next line replaces it.
            xpAmount -= currentMaxXP;
            currentMaxXP = allMaxXP[profileLevel - 1];
            ShowExperience();
            SetBadge(profileLevel, true);
        } else {
            // The last level of the table: the bar stays full.
            xpAmount = currentMaxXP;
            ShowExperience();
        }
    }
    MakePowerSound(0.1f);
    SaveXPamount();
}

void GameManagerWithProfile::SaveProfileLevel() {
    store().SetInt(traits.profileLevelKey, profileLevel);
    store().Flush();
}

void GameManagerWithProfile::SaveXPamount() {
    store().SetInt(traits.xpKey, xpAmount);
    store().Flush();
}

void GameManagerWithProfile::EnableXPicons(int n) {
    // Lights the first n icons and stops at the end of the list if n is larger; an n of 0 or less
    // lights none.
    for (int i = 0; i < n && static_cast<size_t>(i) < xpIcons.size(); ++i) SetActive(xpIcons[i], true);
    LightHaptic();
}

const plat::MethodTable& GameManagerWithProfile::Table() {
    // Built once, on the first call, on top of the core's table.
    static const plat::MethodTable table =
        plat::MethodTable(&GameManagerCore::Table()).Add("EnableXPicons", &GameManagerWithProfile::EnableXPicons);
    return table;
}

namespace {

// Returns the first match in scene order, skipping destroyed or inactive objects and destroyed
// components. The dynamic_cast tests for the Answer type at run time, so the component's own class
// need not be known here.
template <class Answer>
plat::Component* FirstAnswering(const plat::Scene& scene) {
    for (const auto& obj : scene.objects()) {
        if (obj->destroyed() || !obj->activeInHierarchy()) continue;
        for (const auto& c : obj->components())
            if (!c->destroyed() && dynamic_cast<Answer*>(c.get())) return c.get();
    }
    return nullptr;
}

}  // namespace

// The search result is not kept: without a guideArrow each call walks the scene again, and the
// answer can change as objects turn active or inactive.
plat::Component* GameManagerWithProfile::Guide() const {
    return guideArrow ? guideArrow : FirstAnswering<HuntGuideFlags>(scene());
}
// Answers for the areas whose objects are fields of this class and passes the rest, such as Pond
// or HugePrey0, to the core. The result is null where the scene has set no object.
plat::GameObject* GameManagerWithProfile::ExtensionObject(ExtensionArea area) const {
    switch (area) {
        case ExtensionArea::Ostriches: return ostriches;
        case ExtensionArea::OstrichMeatUI: return ostrichMeatUI;
        case ExtensionArea::Huntermans: return huntermans;
        case ExtensionArea::PreyDangers: return preyDangers;
        case ExtensionArea::Vultures: return vultures;
        case ExtensionArea::OstrichGrowManager: return ostrichGrowManager;
        case ExtensionArea::AnimalChooser: return animalChooser;
        case ExtensionArea::Buffalos: return buffalos;
        case ExtensionArea::BuffaloMeatUI: return buffaloMeatUI;
        case ExtensionArea::DangerFighter: return dangerFighter;
        case ExtensionArea::BuffaloGrowManager: return buffaloGrowManager;
        default: return GameManagerCore::ExtensionObject(area);
    }
}
