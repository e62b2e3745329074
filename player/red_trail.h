#pragma once
// The red bar that trails behind a health bar: after a hold it drains at 0.8 of the bar per second
// until it reaches the health, which it reads anew each frame, so that later hits join the running
// drain. One drain at a time per bar (`isUpdating`). The routine runs on the component that owns the
// three values.
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace vitals {

plat::Routine DrainRedTrail(plat::Component* host, bool* isUpdating, float* trail, const float* health,
                            plat::Image* redLine, double holdSeconds);

}  // namespace vitals
