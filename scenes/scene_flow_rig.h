#pragma once
// Scene flow in an animal scene: the animal chooser's zone and buttons at the den, water to drink by
// the den, the death panel's reset, and the crocodile's travel panels through the portal.
#include "platform/mathx.h"
#include "platform/scene.h"

class GameManager;
class GameManagerBear;
class GameManagerCroc;

namespace scenes {

// Where the water to drink lies, from the den.
inline plat::Vec3 WaterFromDen() { return plat::Vec3(6, 0, -6); }

void AddSceneFlow(plat::Scene& scene, plat::GameObject& hud, GameManager& gm);
void AddSceneFlow(plat::Scene& scene, plat::GameObject& hud, GameManagerBear& gm);
void AddSceneFlow(plat::Scene& scene, plat::GameObject& hud, GameManagerCroc& gm);

}  // namespace scenes
