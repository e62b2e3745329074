/*
 * Ties each scene index to a readable name and to the function that fills the scene, in a table
 * built afresh on each call.
 */
#include "scenes/registry.h"

namespace scenes {

plat::SceneRegistry GameScenes() {
    plat::SceneRegistry registry;
    registry.Register(kLoaderSceneIndex, "loader", BuildLoaderScene);
    registry.Register(kCrocSceneIndex, "crocodile", BuildCrocScene);
    registry.Register(kLionSceneIndex, "lion", BuildLionScene);
    registry.Register(kBearSceneIndex, "bear", BuildBearScene);
    registry.Register(kCrocSubSceneIndex, "crocodile sub-scene", BuildCrocSubScene);
    return registry;
}

}  // namespace scenes
