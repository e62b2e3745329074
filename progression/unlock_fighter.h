#pragma once
// The allied fighter's place: once paid, the ally stands by the marker stone, whose own look goes.
#include "platform/effects.h"
#include "progression/unlock_place.h"

class DangerFighterCore : public UnlockPlaceCore {
public:
    using UnlockPlaceCore::UnlockPlaceCore;

    plat::GameObject* unlockParticle = nullptr;
    plat::GameObject* dangerFighterCon = nullptr;  // the allied fighter
    plat::Renderer* stoneRenderer = nullptr;       // the place's marker stone

protected:
    void OpenLook() override;
    void OpeningSteps() override;
};

class DangerFighterUnlocker : public DangerFighterCore {
public:
    DangerFighterUnlocker() : DangerFighterCore(kLionManager) {}
};

class DangerFighterUnlockerCroc : public CrocNamed<DangerFighterCore> {
public:
    DangerFighterUnlockerCroc() : CrocNamed(kCrocManager) {}
};

class DangerFighterUnlockerBear : public BearNamed<DangerFighterCore> {
public:
    DangerFighterUnlockerBear();

    void DangerFighterGetsUnlocked() { PlaceGetsUnlocked(); }
    const plat::MethodTable* Methods() const override;
};
