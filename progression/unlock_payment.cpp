#include "progression/unlock_payment.h"

#include "platform/log.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "progression/game_manager_core.h"

void UnlockPayer::GivePowerToUnlock(plat::Transform* target, std::string placeName) {
    GameManagerCore* gm = Manager();
    if (!gm) return;
    if (gm->powerAmount <= 0) {
        gm->NoPowerPanelAppear();
        return;
    }
    givingPower = true;
    payingPlace_ = gm->PlaceIndex(placeName);
    StartRoutine(GivePowerIcons(target));
    StartRoutine("DecreasePowerAmountFor" + placeName);
}

void UnlockPayer::StopGivingPower() {
    givingPower = false;
    for (plat::Transform* icon : powerIcons3D)
        if (icon) icon->gameObject().SetActive(false);
    if (GameManagerCore* gm = Manager()) gm->SavePayment(payingPlace_);
}

void UnlockPayer::LeavePlace(int place) {
    payingPlace_ = place;
    StopGivingPower();
}

void UnlockPayer::OnDisable() {
    // The routines end with the sensor's object; the payment ends with them and keeps what it moved.
    if (givingPower) StopGivingPower();
}

plat::Routine UnlockPayer::GivePowerIcons(plat::Transform* target) {
    const plat::WaitSeconds iconDelay{0.1};
    while (givingPower) {
        if (!powerIcons3D.empty()) {
            powerCollectingIndex += 1;
            if (powerCollectingIndex < 0 || static_cast<size_t>(powerCollectingIndex) >= powerIcons3D.size())
                powerCollectingIndex = 0;
            if (plat::Transform* icon = powerIcons3D[powerCollectingIndex]) {
                if (plat::Transform* mouth = PayMouth()) icon->SetPosition(mouth->position());
                icon->gameObject().SetActive(true);
                if (target) plat::Tweens::Move(*icon, target->position(), 0.3f);
            }
        }
        if (GameManagerCore* gm = Manager()) gm->MakePowerSound(0);
        co_await iconDelay;
    }
}

plat::Routine UnlockPayer::PayUnits(std::string placeName) {
    GameManagerCore* gm = Manager();
    int place = gm ? gm->PlaceIndex(placeName) : -1;
    if (place < 0) {
        log().Warning("No unlock place named " + placeName + " in this scene");
        co_return;
    }
    const UnlockPlaceTraits& row = gm->traits.places[place];
    const plat::WaitSeconds unitDelay{row.unitWait};
    while (true) {
        if (gm->powerAmount <= 0 || !givingPower) {
            // A place that opened with the last unit has nothing more to say.
            if (gm->powerAmount <= 0 && row.tellsNoPower && store().GetInt(row.flagKey) <= 0) gm->NoPowerPanelAppear();
            if (givingPower) {
                // The power ran out: the payment ends here, and what it moved is kept at once. The
                // icons shown so far stay until the player leaves.
                givingPower = false;
                gm->SavePayment(place);
            }
            co_return;
        }
        gm->UpdatePowerLoss(place);
        co_await unitDelay;
    }
}

const plat::MethodTable& UnlockPayer::Table() {
    static const plat::MethodTable table = [] {
        using P = UnlockPayer;
        plat::MethodTable t;
        t.AddRoutine("DecreasePowerAmountForStone", &P::DecreasePowerAmountForStone)
            .AddRoutine("DecreasePowerAmountForBreed", &P::DecreasePowerAmountForBreed)
            .AddRoutine("DecreasePowerAmountForShrine", &P::DecreasePowerAmountForShrine)
            .AddRoutine("DecreasePowerAmountForPond", &P::DecreasePowerAmountForPond)
            .AddRoutine("DecreasePowerAmountForDangerFighter", &P::DecreasePowerAmountForDangerFighter)
            .AddRoutine("DecreasePowerAmountForTribeHouse", &P::DecreasePowerAmountForTribeHouse)
            .AddRoutine("DecreasePowerAmountForSnakeIsland", &P::DecreasePowerAmountForSnakeIsland)
            .AddRoutine("DecreasePowerAmountForSafari", &P::DecreasePowerAmountForSafari)
            .AddRoutine("DecreasePowerAmountForDungeon", &P::DecreasePowerAmountForDungeon)
            .AddRoutine("DecreasePowerAmountForVillage", &P::DecreasePowerAmountForVillage)
            .AddRoutine("DecreasePowerAmountForMonkeyLand", &P::DecreasePowerAmountForMonkeyLand);
        return t;
    }();
    return table;
}
