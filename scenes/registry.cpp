#include "scenes/registry.h"

namespace scenes {

plat::SceneRegistry GameScenes() {
    plat::SceneRegistry registry;
    registry.Register(0, "demo", BuildDemoScene);
    return registry;
}

}  // namespace scenes
