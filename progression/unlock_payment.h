#pragma once
// Showing a payment of power into an unlock place: the player's body sensor of each animal
// (PlayerSecondSensor, PlayerSecondSensorBear, PlayerSecondSensorCroc) is an UnlockPayer. The payment
// itself is the game manager's ledger (progression/power_ledger.h): a place that the player enters
// starts it there and leaving ends it; the sensor shows it with the icon stream, which sends a power
// icon from the mouth to the place every 0.1 s while it runs.
//
// The sensor's payment operations (GivePowerToUnlock, the bear's GivePowerFor..., StopGivingPower and
// the unit routines named "DecreasePowerAmountFor" + the place's name) stay for the callers that reach
// the sensor by name; each hands over to the ledger.
//
// A sensor class chains its name table to UnlockPayer::Table() and answers Manager() and PayMouth().
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

class GameManagerCore;

class UnlockPayer : public plat::Component {
public:
    bool givingPower = false;                    // while a payment that this sensor shows runs
    std::vector<plat::Transform*> powerIcons3D;  // scene data: the pool of 3D power icons
    // The pool entry used last. The power collection's icon stream goes on from the same index.
    int powerCollectingIndex = 0;

    // The scene's game manager, and where the icons start (the animal's mouth).
    virtual GameManagerCore* Manager() const = 0;
    virtual plat::Transform* PayMouth() const = 0;

    // Starts a payment toward `target` into the place of that name; with no power left, the no-power
    // message instead.
    void GivePowerToUnlock(plat::Transform* target, std::string placeName);
    // The bear's places, each with its own operation.
    void GivePowerForStone(plat::Transform* target) { GivePowerToUnlock(target, "Stone"); }
    void GivePowerForBreed(plat::Transform* target) { GivePowerToUnlock(target, "Breed"); }
    void GivePowerForShrine(plat::Transform* target) { GivePowerToUnlock(target, "Shrine"); }
    void GivePowerForDangerFighter(plat::Transform* target) { GivePowerToUnlock(target, "DangerFighter"); }
    // Ends the payment: the icons go, and what was paid is stored.
    void StopGivingPower();

    // What the ledger tells of the payment this sensor shows: it started (the icons fly toward
    // target) or ended (hideIcons: the icons shown so far go too).
    void PaymentStarted(plat::Transform* target);
    void PaymentEnded(bool hideIcons);

    void OnDisable() override;

    // The icon stream of a payment.
    plat::Routine GivePowerIcons(plat::Transform* target);
    // The unit steps of a payment into each place, without icons.
    plat::Routine DecreasePowerAmountForStone() { return PayUnits("Stone"); }
    plat::Routine DecreasePowerAmountForBreed() { return PayUnits("Breed"); }
    plat::Routine DecreasePowerAmountForShrine() { return PayUnits("Shrine"); }
    plat::Routine DecreasePowerAmountForPond() { return PayUnits("Pond"); }
    plat::Routine DecreasePowerAmountForDangerFighter() { return PayUnits("DangerFighter"); }
    plat::Routine DecreasePowerAmountForTribeHouse() { return PayUnits("TribeHouse"); }
    plat::Routine DecreasePowerAmountForSnakeIsland() { return PayUnits("SnakeIsland"); }
    plat::Routine DecreasePowerAmountForSafari() { return PayUnits("Safari"); }
    plat::Routine DecreasePowerAmountForDungeon() { return PayUnits("Dungeon"); }
    plat::Routine DecreasePowerAmountForVillage() { return PayUnits("Village"); }
    plat::Routine DecreasePowerAmountForMonkeyLand() { return PayUnits("MonkeyLand"); }

    const plat::MethodTable* Methods() const override { return &Table(); }
    static const plat::MethodTable& Table();

private:
    // Hands the unit steps to the ledger; the routine itself ends at once.
    plat::Routine PayUnits(std::string placeName);
    plat::RoutineHandle icons_;
};
