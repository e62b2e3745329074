/*
 * Turns a payment into the icon stream and leaves the counting to the ledger. Control goes round:
 * GivePowerToUnlock hands this sensor to the ledger, which reports back through PaymentStarted and
 * PaymentEnded. The icon loop runs while givingPower, set by those two, stays true.
 */
#include "progression/unlock_payment.h"

#include "platform/log.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "progression/game_manager_core.h"

void UnlockPayer::GivePowerToUnlock(plat::Transform* target, std::string placeName) {
    // The last argument is null because no place component is known here; a visit through
    // UnlockPlaceCore passes the place itself.
    if (GameManagerCore* gm = Manager()) gm->ledger.GivePowerToUnlock(gm->PlaceIndex(placeName), target, this, nullptr);
}

// Without a manager there is no ledger to report the end, so the sensor ends its own show;
// otherwise the icon loop would go on.
void UnlockPayer::StopGivingPower() {
    if (GameManagerCore* gm = Manager())
        gm->ledger.StopGivingPower(this);
    else
        PaymentEnded(true);
}

void UnlockPayer::PaymentStarted(plat::Transform* target) {
    // Must be true by the time the routine first tests it, or the stream ends before its first
    // icon.
    givingPower = true;
    // One stream at a time: coming back into a place starts it afresh toward the place.
    icons_.Stop();
    icons_ = StartRoutine(GivePowerIcons(target));
}

void UnlockPayer::PaymentEnded(bool hideIcons) {
    // The loop is not stopped here; it sees the flag after its current 0.1 s wait. A payment
    // restarted within that wait would keep the old loop alive beside the new one, hence the Stop
    // in PaymentStarted.
    givingPower = false;
    if (!hideIcons) return;
    for (plat::Transform* icon : powerIcons3D)
        if (icon) icon->gameObject().SetActive(false);
}

void UnlockPayer::OnDisable() {
    // The payment ends with the sensor's object and keeps what it moved.
    if (givingPower) StopGivingPower();
}

plat::Routine UnlockPayer::GivePowerIcons(plat::Transform* target) {
    const plat::WaitSeconds iconDelay{0.1};
    while (givingPower) {
        if (!powerIcons3D.empty()) {
            powerCollectingIndex += 1;
            // Wraps the shared index: with 3 icons, 2 becomes 3 and then 0. It also catches an
            // index that the other stream left outside this pool.
            if (powerCollectingIndex < 0 || static_cast<size_t>(powerCollectingIndex) >= powerIcons3D.size())
                powerCollectingIndex = 0;
            if (plat::Transform* icon = powerIcons3D[powerCollectingIndex]) {
                if (plat::Transform* mouth = PayMouth()) icon->SetPosition(mouth->position());
                icon->gameObject().SetActive(true);
                // A flight lasts 0.3 s and a new one starts every 0.1 s, so a pool of fewer than
                // three icons reuses one in mid-flight.
                if (target) plat::Tweens::Move(*icon, target->position(), 0.3f);
            }
        }
        // Outside the pool check, so the sound plays even when there are no icons.
        if (GameManagerCore* gm = Manager()) gm->MakePowerSound(0);
        co_await iconDelay;
    }
}

plat::Routine UnlockPayer::PayUnits(std::string placeName) {
    if (GameManagerCore* gm = Manager()) gm->ledger.PayUnits(gm->PlaceIndex(placeName), this, nullptr);
    co_return;
}

const plat::MethodTable& UnlockPayer::Table() {
    static const plat::MethodTable table = [] {
        using P = UnlockPayer;
        plat::MethodTable t;
        // Callers find these routines by text, so a renamed method must keep its old string here.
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
