#pragma once
#include "platform/game.h"

namespace scenes {

// Every scene of the game, by index.
plat::SceneRegistry GameScenes();

// The engine's demonstration scene (index 0 until the game's own loader exists).
void BuildDemoScene(plat::Scene& scene);

// The animal scenes.
inline constexpr int kCrocSceneIndex = 1;
inline constexpr int kLionSceneIndex = 2;
inline constexpr int kBearSceneIndex = 3;
inline constexpr int kCrocSubSceneIndex = 4;
void BuildCrocScene(plat::Scene& scene);
void BuildLionScene(plat::Scene& scene);
void BuildBearScene(plat::Scene& scene);
void BuildCrocSubScene(plat::Scene& scene);

}  // namespace scenes
