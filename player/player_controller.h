/*
 * Builds the shared controller with the lion's constants and overrides its hooks for the game
 * manager, the tutorial and the name table.
 */
#pragma once
// The lion's player controller (the lion scene).
#include "player/player_controller_core.h"

class GameManager;

class PlayerController : public PlayerControllerCore {
public:
    PlayerController() : PlayerControllerCore(kLion) {}

    // A second name for the base's thirdDelay, not a delay of its own.
    const plat::WaitSeconds& pointFiveSecondDelay = thirdDelay;

    void StartMovementWithTutorial() override;
    void StartMovementAfterBirth() override;
    void CheckMotherTut();

    const plat::MethodTable* Methods() const override;

protected:
    GameManagerCore* FindGameManager() const override;
};
