/*
 * Adds the tutorial guide's steps to the shared controller's movement starts for the lion. Each
 * step asks arrowController for its GuideSteps and is skipped when there are none, while the
 * movement start itself goes ahead regardless.
 */
#include "player/player_controller.h"

#include "progression/game_manager.h"
#include "progression/guide_steps.h"

GameManagerCore* PlayerController::FindGameManager() const { return FindObjectOfType<GameManager>(); }

void PlayerController::CheckMotherTut() {
    if (GuideSteps* guide = GuideStepsOf(arrowController); guide && !motherTutIsDone && damageParticleMinIdex == 4)
        guide->TargetIsMother();
}

void PlayerController::StartMovementWithTutorial() {
    StartMovement();
    CheckMotherTut();
}

void PlayerController::StartMovementAfterBirth() {
    // The cast relies on Awake having filled gameManager through FindGameManager, which here looks
    // up a GameManager.
    auto* gm = static_cast<GameManager*>(gameManager);
    if (gm && gm->tutorial && arrowController) {
        // The arrow is shown even after the first child is born; only its target depends on that.
        arrowController->gameObject().SetActive(true);
        if (GuideSteps* guide = GuideStepsOf(arrowController); guide && !firstChildIsBorn) guide->TargetIsMeatPlace();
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
