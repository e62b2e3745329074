// The crocodile's bite on the safari jeep and its breaking of props.
#include "player/player_controller_croc.h"

namespace {

// Switches on the entry at index, moves the index on round the list and returns the entry.
plat::GameObject* NextInRing(const std::vector<plat::GameObject*>& ring, int& index) {
    if (ring.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int>(ring.size())) index = 0;
    plat::GameObject* entry = ring[index];
    if (entry) entry->SetActive(true);
    index += 1;
    if (index >= static_cast<int>(ring.size())) index = 0;
    return entry;
}

}  // namespace

void PlayerControllerCroc::BiteSafari() {
    if (plat::GameObject* spark = NextInRing(metalParticles, metalParticleIndex); spark && hitPlaceT)
        spark->transform().SetPosition(hitPlaceT->position());
    // Each bite sets five power pickups flying.
    for (int i = 0; i < 5; ++i) NextInRing(randomPowers, randomPowerIndex);
}

void PlayerControllerCroc::SetProp(plat::GameObject* breakable) {
    prop = breakable;
    if (animator) animator->SetTrigger("break");
}

void PlayerControllerCroc::BreakProp() {
    if (plat::GameObject* held = prop.get()) held->SendMessage("Explode");
}

void PlayerControllerCroc::EnableSecondCollider() {
    if (secondCollider) secondCollider->SetEnabled(true);
}

void PlayerControllerCroc::AddCrocCombatMethods(plat::MethodTable& t) {
    using P = PlayerControllerCroc;
    t.Add("BiteSafari", &P::BiteSafari)
        .Add("SetProp", &P::SetProp)
        .Add("BreakProp", &P::BreakProp)
        .Add("EnableSecondCollider", &P::EnableSecondCollider);
}
