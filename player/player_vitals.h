#pragma once
// The player animal's health: hits and healing with the trailing red bar and the shown number, the
// white blink, the revive panel with its emptying ring, and the reset panel after it.
#include <memory>

#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "player/player_part.h"

// The revive panel's delayed call after a death (the controller's name table serves it).
inline constexpr const char* kShowRevivePanelWithDelay = "ShowRevivePanelWithDelay";

class Vitals : public PlayerPart {
public:
    Vitals(plat::Component& host, const Animal& animal, const PlayerLinks& links) : PlayerPart(host, animal, links) {}

    float healthAmount = 1;         // a fraction of maxHealth
    float currentHealthAmount = 1;  // where the red bar stands
    float maxHealth = 120;          // the live maximum: the bought one with rage's boost
    int healthNumberInBar = 0;
    bool isUpdating = false;  // a trailing-bar animation runs
    float reviveRingAmount = 0;
    plat::RoutineHandle fillReviveRing;

    // Scene data.
    plat::Image* healthLineImage = nullptr;
    plat::Image* redLine = nullptr;
    plat::Text* healthNumberText = nullptr;
    plat::Animator* heartAnimator = nullptr;
    plat::Renderer* modelRederer = nullptr;
    std::shared_ptr<plat::Material> shineMaterial;
    std::shared_ptr<plat::Material> normalMaterial;
    plat::ParticleSystem* healParticle = nullptr;
    plat::GameObject* revivePanel = nullptr;
    plat::GameObject* resetPanel = nullptr;
    plat::Image* reviveRing = nullptr;
    plat::GameObject* reviveParticle = nullptr;

    // A stored health below a twentieth reads as full: a player who died and closed the game comes
    // back whole.
    void LoadHealth(float stored);
    // The saved maximum, and the bar and number for it; or a first run's full health, written.
    void LoadMaximum();
    void WriteFirstRun();
    void SaveHealth();
    void ShowHealthNumber();
    // A hit of `amount` points: the bar and the heart; true when it kills (the health is then 0).
    bool TakeHit(float amount);
    // What follows every hit, the killing one too (so that a death stores 0): the number, the blink,
    // the save and the red bar's drain.
    void AfterHit();
    // Ten points back, to the full bar at most.
    void Heal();
    void FullHealth();
    plat::Routine BlinkWhite();
    plat::Routine UpdateHealthbar();

    // The revive panel two seconds after a death; its ring empties over about 6.7 s, then the reset
    // panel takes its place. Paying the death cost skips the wait.
    void ShowRevivePanelWithDelay();
    plat::Routine FillReviveRing();
    void LoseDeathCost();
    // Revived: the panels away, the revive effect on.
    void PanelsAway();
};
