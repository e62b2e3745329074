#pragma once
// The publisher layer's event tracker: it marks itself ready once the program's modules are loaded.
#include "platform/game.h"

namespace Quorvel {

class EventTracker {
public:
    // The module load hook.
    static void AfterAssembliesLoaded(plat::Game& game);
    static void Initialize(plat::Game& game);
    static bool IsInitialized(plat::Game& game);
};

}  // namespace Quorvel
