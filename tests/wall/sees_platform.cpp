// Compiled as a file of the game's folders are: the platform's headers are in reach.
#include "platform/physics.h"
#include "player/player_controller_core.h"

int WallProbe() { return 0; }
