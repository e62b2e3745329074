// The reset that the death panel confirms when the player does not revive.
#include "player/player_controller_core.h"
#include "progression/game_manager_core.h"

void GameManagerCore::ResetTheGame() {
    gameIsRunning = true;
    SetActive(joystickCanvas, true);
    if (auto* player = FindObjectOfType<PlayerControllerCore>()) player->ResetPlayerController();
    ReducePowerForDeath();
}

void GameManagerCore::ReducePowerForDeath() {
    // A player too poor to pay is reset for free.
    PlayerGivesPower(deathCost, true);
}
