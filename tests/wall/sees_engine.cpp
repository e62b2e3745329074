// Compiled as a file of the game's folders are: the engine's headers are out of reach, so this file
// must not build.
#include "platform/physics.h"
#include "engine/scheduler.h"

int WallProbe() { return 0; }
