#include "player/player_controller.h"

#include "progression/game_manager.h"

GameManagerCore* PlayerController::FindGameManager() const { return FindObjectOfType<GameManager>(); }

void PlayerController::CheckMotherTut() {
    if (!motherTutIsDone && damageParticleMinIdex == 4 && arrowController) arrowController->CallByName("TargetIsMother");
}

void PlayerController::StartMovementWithTutorial() {
    StartMovement();
    CheckMotherTut();
}

void PlayerController::StartMovementAfterBirth() {
    auto* gm = static_cast<GameManager*>(gameManager);
    if (gm && gm->tutorial && arrowController) {
        arrowController->gameObject().SetActive(true);
        if (!firstChildIsBorn) arrowController->CallByName("TargetIsMeatPlace");
    }
    PlayerControllerCore::StartMovementAfterBirth();
}

const plat::MethodTable* PlayerController::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t(&PlayerControllerCore::Table());
        t.Add("CheckMotherTut", &PlayerController::CheckMotherTut);
        return t;
    }();
    return &table;
}
