// Scene 0: the loader, whose one component opens the scene the player was last in.
#include "progression/scene_flow.h"
#include "scenes/registry.h"
#include "scenes/service_glue_rig.h"

namespace scenes {

void BuildLoaderScene(plat::Scene& scene) {
    scene.CreateObject("FirstSceneManager").AddComponent<FirstSceneManager>();
    AddServiceGlue(scene);
}

}  // namespace scenes
