// The body sensor at the cubs' grow places: the carried piece dropped onto the place, meat icons
// flying from the mouth while the count is ahead of the den stock, and the count's changes.
#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "player/player_second_sensor_core.h"
#include "progression/amounts.h"

void PlayerSecondSensorCore::GiveMeatForGrow(int kind, plat::Transform* target) {
    if (kind < 0 || kind > 2 || !target) return;
    if (hasMeat) {
        // A piece of another kind blocks both the drop and the icons.
        plat::GameObject* piece = meatIns.get();
        if (!piece || piece->name().find(traits.kinds[kind].pieceWord) == std::string::npos) return;
        hasMeat = false;
        if (auto* collider = piece->GetComponent<plat::Collider>()) {
            collider->SetTrigger(true);
            collider->SetEnabled(true);
        }
        piece->transform().SetParent(nullptr, true);
        plat::Handle<plat::GameObject> dropped(piece);
        // The catcher takes the piece on its way; at the end it is free for the next meal.
        plat::Tweens::Move(piece->transform(), target->position(), 0.3f).OnComplete(this, [this, dropped] {
            PieceLanded(dropped);
        });
        ChangeMeatAmount(kind, 1);
        return;
    }
    const DenMeatStock* stock = meatCatchers[kind];
    if (meatCounts[kind] - (stock ? stock->GrowMeatStock() : 0) <= 0) return;
    givingMeat[kind] = true;
    StartRoutine(DecreaseMeatAmountForGrow(kind, plat::Handle<plat::GameObject>(&target->gameObject())));
}

void PlayerSecondSensorCore::StopGivingMeat(int kind) {
    if (kind < 0 || kind > 2) return;
    givingMeat[kind] = false;
    SaveMeatCount(kind);
}

int PlayerSecondSensorCore::MeatIconsInFlight(int kind) const {
    // An icon is shown only from the mouth until the catcher takes it or its flight ends.
    return static_cast<int>(
        std::count_if(meatForGrow[kind].begin(), meatForGrow[kind].end(),
                      [](plat::Transform* icon) { return icon && icon->gameObject().activeSelf(); }));
}

plat::Routine PlayerSecondSensorCore::DecreaseMeatAmountForGrow(int kind, plat::Handle<plat::GameObject> target) {
    std::vector<plat::Transform*>& pool = meatForGrow[kind];
    while (true) {
        const DenMeatStock* stock = meatCatchers[kind];
        // Icons on their way count as laid down: the place never fills past the count.
        const int uncovered = meatCounts[kind] - (stock ? stock->GrowMeatStock() : 0) - MeatIconsInFlight(kind);
        if (uncovered <= 0 || !givingMeat[kind] || !target) break;
        if (pool.empty()) {
            log().Warning("The " + std::string(animal.name) + " sensor has no meat icons for kind " +
                          std::to_string(kind + 1));
            break;
        }
        int& index = meatCollectingIndices[kind];
        index += 1;
        if (index < 0 || index >= static_cast<int>(pool.size())) index = 0;
        if (plat::Transform* icon = pool[static_cast<size_t>(index)]) {
            icon->SetPosition(mouth ? mouth->position() : transform().position());
            icon->gameObject().SetActive(true);
            plat::Handle<plat::GameObject> shown(&icon->gameObject());
            plat::Tweens::Move(*icon, target->transform().position(), 0.3f).OnComplete(this, [shown] {
                if (shown) shown->SetActive(false);
            });
        }
        co_await pointThreeSecondDelay;
    }
    givingMeat[kind] = false;
}
