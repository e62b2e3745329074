#pragma once
// Paying power into an unlock place, unit by unit, while the player's attack collider stands in it.
//
// The player's body sensor of each animal (PlayerSecondSensor, PlayerSecondSensorBear,
// PlayerSecondSensorCroc) is an UnlockPayer: a place that the player enters calls GivePowerToUnlock
// (the bear's places their GivePowerFor... operation) and leaving calls StopGivingPower. A payment is
// two routines on the sensor: the icon stream, which sends a power icon from the mouth to the place
// every 0.1 s, and the unit routine named "DecreasePowerAmountFor" + the place's name in the sensor's
// name table, which moves one unit into the place at the place's wait until the power runs out, the
// player leaves or the last unit opens the place. The game manager keeps what each place has been
// paid (its UpdatePowerLoss steps).
//
// A payment that ends for any reason stores the place's progress together with the power total: on
// leaving, on the last unit, when the power runs out, and when the sensor's object is switched off
// (the animal died inside the place, which gives no leaving contact).
//
// A sensor class chains its name table to UnlockPayer::Table() and answers Manager() and PayMouth().
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

class GameManagerCore;

class UnlockPayer : public plat::Component {
public:
    bool givingPower = false;
    std::vector<plat::Transform*> powerIcons3D;  // scene data: the pool of 3D power icons
    // The pool entry used last. The power collection's icon stream goes on from the same index.
    int powerCollectingIndex = 0;

    // The scene's game manager, and where the icons start (the animal's mouth).
    virtual GameManagerCore* Manager() const = 0;
    virtual plat::Transform* PayMouth() const = 0;

    // Starts a payment toward `target` into the place of that name; with no power left, the no-power
    // message instead.
    virtual void GivePowerToUnlock(plat::Transform* target, std::string placeName);
    // The bear's places, each with its own operation.
    void GivePowerForStone(plat::Transform* target) { GivePowerToUnlock(target, "Stone"); }
    void GivePowerForBreed(plat::Transform* target) { GivePowerToUnlock(target, "Breed"); }
    void GivePowerForShrine(plat::Transform* target) { GivePowerToUnlock(target, "Shrine"); }
    void GivePowerForDangerFighter(plat::Transform* target) { GivePowerToUnlock(target, "DangerFighter"); }
    // Ends the payment: the routines stop at their next step, the icons go, and what was paid is stored.
    virtual void StopGivingPower();
    // The player leaves an unpaid place: the payment stops, and the place's paid amount and the power
    // are stored in one flush.
    void LeavePlace(int place);

    void OnDisable() override;

    // The routines of a payment.
    plat::Routine GivePowerIcons(plat::Transform* target);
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
    // Moves units into the place while power is left and the payment runs.
    plat::Routine PayUnits(std::string placeName);

    int payingPlace_ = -1;  // the place of the payment started last
};
