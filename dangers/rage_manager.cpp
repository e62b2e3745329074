/*
 * Two countdowns take turns, one while the button is hidden and one while it shows; each is
 * refilled to its full length as it runs out, so a frame's overshoot is dropped.
 */
#include "dangers/rage_manager.h"

#include "platform/game.h"

void RageManager::Start() {
    appearDelta = appearTime;
    disappearDelta = disappearTime;
}

void RageManager::Update() {
    const float dt = static_cast<float>(time().deltaTime);
    if (!itsShowing) {
        appearDelta -= dt;
        if (appearDelta >= 0) return;
        appearDelta = appearTime;
        itsShowing = true;
        if (rageButton) rageButton->SetActive(true);
        return;
    }
    disappearDelta -= dt;
    if (disappearDelta >= 0) return;
    disappearDelta = disappearTime;
    itsShowing = false;
    if (rageButton) rageButton->SetActive(false);
}
