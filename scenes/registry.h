#pragma once
#include "platform/game.h"

namespace scenes {

// Every scene of the game, by index.
plat::SceneRegistry GameScenes();

// The engine's demonstration scene (index 0 until the game's own loader exists).
void BuildDemoScene(plat::Scene& scene);

}  // namespace scenes
