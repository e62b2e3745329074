#pragma once
// The tribe house: once paid, the real house replaces its see-through placeholder and the tribe
// house's mission advances. The crocodile's tribe house closes its trigger after an unpaid visit.
#include "progression/unlock_place.h"

template <class Place>
class TribeHouse : public Place {
public:
    using Place::Place;

    plat::GameObject* realModel = nullptr;
    plat::GameObject* transModel = nullptr;
    plat::Component* taskbar = nullptr;  // the mission bar

protected:
    void OpenLook() override {
        plat::SetActive(realModel, true);
        plat::SetActive(transModel, false);
    }
    void OpeningSteps() override {
        OpenLook();
        AdvanceMission(taskbar, 9);
    }
};

class TribeUnlockerLion : public TribeHouse<UnlockPlaceCore> {
public:
    TribeUnlockerLion() : TribeHouse(kLionManager) {}
    plat::Component*& taskbarManager = taskbar;
};

class TribeUnlockerCroc : public CrocNamed<TribeHouse<SelfClosingPlace>> {
public:
    TribeUnlockerCroc() : CrocNamed(kCrocManager) {}
    plat::Component*& taskbarManagerCroc = taskbar;
};
