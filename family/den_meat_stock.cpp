/*
 * Moves meat from the player into the stock of one kind and out again to the cubs. The zone asks
 * the player's sensor to send pieces to powerPlace; the catcher counts each one that arrives,
 * shows a display piece, updates its text and thereIsMeat, and saves. ReduceGrowMeat takes the
 * same steps backwards. The catcher's amount and the zone's meatIndex have to move together, both
 * between 0 and Capacity.
 */
#include "family/den_meat_stock.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/game.h"
#include "platform/null_safe.h"
#include "platform/store.h"
#include "player/player_second_sensor_core.h"

namespace {

using plat::SetActive;

}  // namespace

// ---- Feeding zone ----

bool GrowMeatManagerCore::IsPlayer(const plat::Collider& other) const {
    const plat::GameObject& o = other.gameObject();
    // Tag and name must both match, so another object with the same tag does not start the
    // feeding.
    return o.CompareTag("PlayerAttacker") && o.name().find("Player") != std::string::npos;
}

void GrowMeatManagerCore::OnTriggerEnter(plat::Collider& other) {
    if (!IsPlayer(other) || !playerSecondSensor) return;
    playerSecondSensor->GiveMeatForGrow(traits.kind, powerPlace);
}

void GrowMeatManagerCore::OnTriggerExit(plat::Collider& other) {
    if (!IsPlayer(other) || !playerSecondSensor) return;
    playerSecondSensor->StopGivingMeat(traits.kind);
}

void GrowMeatManagerCore::ActivateMeat() {
    if (meatIndex < 0 || meatIndex >= Capacity()) return;
    SetActive(meats[static_cast<size_t>(meatIndex)], true);
    meatIndex += 1;
}

void GrowMeatManagerCore::DisableMeat() {
    if (meatIndex <= 0) return;
    // meatIndex stands one past the last piece shown, so it steps back before hiding. The min
    // covers an index beyond the list: 5 with three pieces hides the one at position 2.
    meatIndex = std::min(meatIndex, Capacity()) - 1;
    SetActive(meats[static_cast<size_t>(meatIndex)], false);
}

void GrowMeatManagerCore::SetMeatsOnLoad(int meatAmount) {
    // Adds to the pieces already shown and stops at a full stack; SetMeatAgain clears first to
    // show an exact number.
    for (int i = 0; i < meatAmount && meatIndex < Capacity(); ++i) ActivateMeat();
}

void GrowMeatManagerCore::SetMeatAgain(int meatAmount) {
    meatIndex = 0;
    for (plat::GameObject* piece : meats) SetActive(piece, false);
    SetMeatsOnLoad(meatAmount);
}

// ---- Catcher ----

int MeatCatcherCore::Capacity() const { return growMeatManager ? growMeatManager->Capacity() : INT_MAX; }

void MeatCatcherCore::Show() {
    if (growMeatText) growMeatText->SetText(std::to_string(amount));
    // CheckMeatAmount of the cubs reads this flag, so Show has to follow each change of amount.
    thereIsMeat = amount > 0;
}

void MeatCatcherCore::Save() {
    store().SetInt(traits.key, amount);
    store().Flush();
}

void MeatCatcherCore::Awake() {
    if (store().HasKey(traits.key))
        SetGrowMeatAmountOnLoad();
    else
        thereIsMeat = false;
}

void MeatCatcherCore::SetGrowMeatAmountOnLoad() {
    // A damaged save may hold less than nothing or more than the place can show.
    amount = std::clamp(store().GetInt(traits.key), 0, Capacity());
    // A corrected amount is shown at once but reaches the store only with the next change.
    Show();
    if (growMeatManager) growMeatManager->SetMeatsOnLoad(amount);
}

void MeatCatcherCore::OnTriggerEnter(plat::Collider& other) {
    plat::GameObject& piece = other.gameObject();
    if (!piece.CompareTag("Meat")) return;
    // The piece belongs to the body sensor's pool and is used again; a full stock lets it vanish.
    piece.SetActive(false);
    // With nine display pieces a tenth is neither counted nor saved; without a zone the limit is
    // INT_MAX.
    if (amount >= Capacity()) return;
    if (growMeatManager) growMeatManager->ActivateMeat();
    amount += 1;
    Show();
    Save();
}

void MeatCatcherCore::ReduceGrowMeat() {
    if (amount <= 0) {
        thereIsMeat = false;
        return;
    }
    amount -= 1;
    if (growMeatManager) growMeatManager->DisableMeat();
    Show();
    Save();
}

void MeatCatcherCore::SetGrowMeatAmount(int n) {
    // With nine display pieces, asking for 12 gives 9, and a negative number gives 0.
    amount = std::clamp(n, 0, Capacity());
    if (growMeatManager) growMeatManager->SetMeatAgain(amount);
    Show();
    Save();
}

// ---- Meat place and the decorative piece ----

void MeatPlaceManager::MeetPlaceGetsUnlocked() {
    SetActive(unlockParticle, true);
    SetActive(growMeatManager, true);
    SetActive(realModel, true);
    SetActive(transModel, false);
    gameObject().SetActive(false);
}

void RandomMeat::Start() { firstPlace = transform().position(); }

void RandomMeat::Update() {
    if (!target) return;
    const plat::Vec3 to = target->position();
    transform().SetPosition(
        plat::MoveTowards(transform().position(), to, speed * static_cast<float>(time().deltaTime)));
    // Within one unit counts as arrived. The position goes back before the switch-off, so the next
    // flight starts from firstPlace.
    if (plat::Distance(transform().position(), to) < 1) {
        transform().SetPosition(firstPlace);
        gameObject().SetActive(false);
    }
}
