#pragma once
#include "platform/game.h"

namespace scenes {

// Every scene of the game, by index.
plat::SceneRegistry GameScenes();

// Scene 0: the loader.
inline constexpr int kLoaderSceneIndex = 0;
void BuildLoaderScene(plat::Scene& scene);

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
