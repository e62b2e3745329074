/*
 * Counts down and, once the player is far enough away, switches the jeep on and itself off.
 */
#include "progression/safari_manager.h"

#include "dangers/safari_jeep.h"
#include "platform/game.h"
#include "platform/mathx.h"

void SafariManagerCroc::Start() { nextJeepDelta = nextJeepTime; }

void SafariManagerCroc::Update() {
    nextJeepDelta -= static_cast<float>(time().deltaTime);
    if (nextJeepDelta >= 0) return;
    const bool playerAway = playerT && plat::Distance(transform().position(), playerT->position()) > kPlayerDistance;
    if (!playerAway || !jeepController) {
        nextJeepDelta = kRetryTime;
        return;
    }
    // Start does not run again at the next switch-on, so the wait is renewed here.
    nextJeepDelta = nextJeepTime;
    jeepController->gameObject().SetActive(true);
    gameObject().SetActive(false);
}
