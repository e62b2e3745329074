#pragma once
// The player animal's stamina: the lion and the bear spend energy while they run, the crocodile all
// the time it is on land. Low energy shows a panel with a rewarded refill offer; exhausted energy
// halves the top speed and forbids running until the animal drinks, swims, takes the refill, or is
// revived or reset.
#include "platform/animator.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "player/player_movement.h"
#include "player/player_vitals_traits.h"

class Energy : public PlayerPart {
public:
    Energy(plat::Component& host, const Animal& animal, const PlayerLinks& links, Movement& movement);

    float energyAmount = 1;  // a fraction of maxEnergy
    float maxEnergy = 120;
    int energyNumberInBar = 0;
    float cunsumingEnergySpeed;  // points per second
    float gettingEnergySpeed;    // bar fractions per second
    float pondFactor = 1;
    bool energyCanvasIsShowing = false;

    // Scene data.
    plat::Image* energyLineImage = nullptr;
    plat::Image* energyRingImage = nullptr;
    plat::GameObject* energyCanvas = nullptr;
    plat::GameObject* fullEnergyCanvas = nullptr;
    plat::GameObject* lowEnergyParticle = nullptr;
    plat::Animator* energyBarAnimator = nullptr;
    plat::Text* energyNumberText = nullptr;

    void ShowEnergy();
    // The saved maximum and the number for it; or a first run's full energy, written.
    void LoadMaximum();
    void WriteFirstRun();
    // The running drain of `dt` seconds, and what follows every drain: the low-energy panel (with the
    // offer when `offer`), the number, exhaustion below 0.05.
    void DrainEnergy(float dt, bool offer);
    // The crocodile's drain on land, never below 0; nothing once exhausted.
    void ConsumeEnergy(float dt);
    void AfterDrain(bool offer);
    void Exhaust();
    void RestoreRunning();
    // One frame of a drink or a swim; false when the energy was topped up to full instead.
    bool RefillEnergy(float amount);
    // The lion's and the bear's drink at a water trigger, which the body sensor switched off.
    plat::Routine DrinkWater(plat::Handle<plat::GameObject> waterCollider);
    // The crocodile's refill while it swims; ends where it is once `swimming` goes false.
    plat::Routine RefillWhileSwimming(const bool& swimming);
    // Switches a water trigger on again after a drink; with no argument, the drink under way.
    void ReArmWater(plat::Handle<plat::GameObject> water);
    void ReArmWater() { ReArmWater(drinkingWater); }
    // The rewarded refill.
    void MakeEnergyFull();
    // What a revive and a reset give: full energy, the low-energy panel put away, running again.
    void EnergyFull();

private:
    Movement& movement_;
    const VitalsTraits& vitals_;
    plat::Handle<plat::GameObject> drinkingWater;  // the water trigger of the drink under way
    const plat::WaitSeconds walkedThroughDelay;
    const plat::WaitSeconds firstSipDelay{1};
};
