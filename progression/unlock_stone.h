#pragma once
// The upgrade stone: once paid, the stone takes its real look and the upgrade zone around it glows.
// In the lion and crocodile scenes the first-run guide then points at the zone.
#include <memory>

#include "platform/effects.h"
#include "progression/unlock_place.h"

class UpgradeStoneCore : public UnlockPlaceCore {
public:
    using UnlockPlaceCore::UnlockPlaceCore;

    plat::GameObject* unlockParticle = nullptr;  // the burst shown on opening
    plat::GameObject* zoneParticle = nullptr;    // the glow of the open upgrade zone
    plat::Renderer* stoneRenderer = nullptr;
    std::shared_ptr<plat::Material> realMaterial;
    plat::Component* arrowController = nullptr;  // the first-run guide (lion, crocodile)

protected:
    void OpenLook() override;
    void OpeningSteps() override;
};

class UpgradeStoneManager : public UpgradeStoneCore {
public:
    UpgradeStoneManager() : UpgradeStoneCore(kLionManager) {}
};

class UpgradeStoneManagerCroc : public CrocNamed<UpgradeStoneCore> {
public:
    UpgradeStoneManagerCroc() : CrocNamed(kCrocManager) {}
};

class UpgradeStoneManagerBear : public BearNamed<UpgradeStoneCore> {
public:
    UpgradeStoneManagerBear();

    void StoneGetsUnlocked() { PlaceGetsUnlocked(); }
    const plat::MethodTable* Methods() const override;
};
