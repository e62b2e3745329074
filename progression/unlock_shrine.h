#pragma once
// The shrine. Paying it ends the first-run tutorial of the lion and crocodile scenes: the finished
// shrine stands, the roaming dangers, the shop and what belongs to the rest of the game come on, and
// its zone glows for the map extensions still to buy.
#include <vector>

#include "progression/unlock_place.h"

// What the three animals' shrines switch, side by side.
struct ShrineRules {
    bool profile;                 // the experience display and the mission bar (lion, crocodile)
    bool rage;                    // the rage button (lion, bear)
    bool breedSensorAtLoad;       // the breeding trigger also comes on at load (lion)
    bool breedSensorWhenOpening;  // (lion, crocodile)
    bool guideOnlyInTutorial;     // the guide is put away only while the tutorial runs (crocodile)
    bool extensionButtons;        // the extension and upgrade buttons (bear)
};

inline constexpr ShrineRules kLionShrineRules{
    .profile = true,
    .rage = true,
    .breedSensorAtLoad = true,
    .breedSensorWhenOpening = true,
    .guideOnlyInTutorial = false,
    .extensionButtons = false,
};

inline constexpr ShrineRules kCrocShrineRules{
    .profile = true,
    .rage = false,
    .breedSensorAtLoad = false,
    .breedSensorWhenOpening = true,
    .guideOnlyInTutorial = true,
    .extensionButtons = false,
};

inline constexpr ShrineRules kBearShrineRules{
    .profile = false,
    .rage = true,
    .breedSensorAtLoad = false,
    .breedSensorWhenOpening = false,
    .guideOnlyInTutorial = false,
    .extensionButtons = true,
};

class ExtendShrineCore : public UnlockPlaceCore {
public:
    ExtendShrineCore(const GameManagerTraits& scene, const ShrineRules& rules);

    const ShrineRules& rules;
    plat::GameObject* unlockParticle = nullptr;
    plat::GameObject* zoneParticle = nullptr;
    plat::GameObject* realModel = nullptr;   // the finished shrine
    plat::GameObject* transModel = nullptr;  // its see-through placeholder
    plat::GameObject* dangerManager = nullptr;
    plat::GameObject* shopButton = nullptr;
    plat::GameObject* rageManager = nullptr;  // the rage button's timer
    plat::GameObject* breedSensor = nullptr;
    plat::GameObject* taskbarContainer = nullptr;
    plat::GameObject* xpContainer = nullptr;
    plat::GameObject* noXPcontainer = nullptr;
    std::vector<plat::GameObject*> stepTexts;
    plat::Component* arrowController = nullptr;  // lion: the guide, put away on opening
    plat::GameObject* tutArrow = nullptr;        // crocodile: the guide arrow
    plat::GameObject* extendMapButton = nullptr;
    plat::GameObject* upgradeButton = nullptr;

protected:
    void OpenLook() override { Show(false); }
    void OpeningSteps() override { Show(true); }

private:
    void Show(bool opening);
    void EndTutorial(bool opening);
};

class ExtendShrineManager : public ExtendShrineCore {
public:
    ExtendShrineManager() : ExtendShrineCore(kLionManager, kLionShrineRules) {}
};

class ExtendShrineManagerCroc : public CrocNamed<ExtendShrineCore> {
public:
    ExtendShrineManagerCroc() : CrocNamed(kCrocManager, kCrocShrineRules) {}
};

class ExtendShrineManagerBear : public BearNamed<ExtendShrineCore> {
public:
    ExtendShrineManagerBear();

    void ShrineGetsUnlocked() { PlaceGetsUnlocked(); }
    const plat::MethodTable* Methods() const override;

protected:
    // A bear scene that has never seen the shrine's flag writes it as locked.
    void FlagMissing() override;
};
