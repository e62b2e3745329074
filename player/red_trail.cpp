/*
 * Runs the trailing bar as one coroutine that works through pointers to its owner's values, so a
 * change made during the hold or between frames counts at the next step.
 */
#include "player/red_trail.h"

#include "platform/game.h"
#include "player/player_vitals_ui.h"

namespace vitals {

plat::Routine DrainRedTrail(plat::Component* host, bool* isUpdating, float* trail, const float* health,
                            plat::Image* redLine, double holdSeconds) {
    // A second call can leave, since the running drain follows *health.
    if (*isUpdating) co_return;
    *isUpdating = true;
    co_await plat::WaitSeconds(holdSeconds);
    while (*isUpdating) {
        *trail -= static_cast<float>(host->time().deltaTime) * 0.8f;
        SetFill(redLine, *trail);
        if (*trail < *health) {
            *trail = *health;
            SetFill(redLine, *trail);
            *isUpdating = false;
        }
        co_await plat::WaitFrame{};
    }
}

}  // namespace vitals
