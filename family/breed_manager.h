#pragma once
// The breeding place's unlock zone. It comes into view when the mate first falls asleep there; the
// player opens it by paying power into it unit by unit, as at every unlock place, and the open place
// then shows its built look. The bear's place and the crocodile's share one flag.
#include "progression/unlock_place.h"

class BreedManagerCore : public UnlockPlaceCore {
public:
    using UnlockPlaceCore::UnlockPlaceCore;

    plat::GameObject* unlockParticle = nullptr;  // the burst shown on opening
    plat::GameObject* zoneParticle = nullptr;    // the glow of the open place
    plat::GameObject* realModel = nullptr;       // the breeding place as built
    plat::GameObject* transModel = nullptr;      // its see-through placeholder

protected:
    void OpenLook() override;
    void OpeningSteps() override;
};

class BreedManager : public BreedManagerCore {
public:
    BreedManager() : BreedManagerCore(kLionManager) {}
};

class BreedManagerCroc : public CrocNamed<BreedManagerCore> {
public:
    BreedManagerCroc() : CrocNamed(kCrocManager) {}
};

class BreedManagerBear : public BearNamed<BreedManagerCore> {
public:
    BreedManagerBear();

    void BreedGetsUnlocked() { PlaceGetsUnlocked(); }
    const plat::MethodTable* Methods() const override;

protected:
    // A bear scene that has never seen the shared flag writes it as locked.
    void FlagMissing() override;
};
