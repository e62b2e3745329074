#pragma once
// The rigs every animal's main scene places after its own objects, in one order for all three: the
// player first (the herds watch its distance), then what finds the player, its body sensor and the
// places, the guides after everything they point at, the scene flow and the extras last.
#include "scenes/animals_rig.h"
#include "scenes/big_game_rig.h"
#include "scenes/dangers_rig.h"
#include "scenes/extras_rig.h"
#include "scenes/family_rig.h"
#include "scenes/fighters_rig.h"
#include "scenes/foraging_rig.h"
#include "scenes/guides_rig.h"
#include "scenes/herds.h"
#include "scenes/hunt_rig.h"
#include "scenes/missions_rig.h"
#include "scenes/player_rig.h"
#include "scenes/scene_flow_rig.h"
#include "scenes/service_glue_rig.h"
#include "scenes/unlock_places.h"
#include "scenes/vitals_ui.h"

namespace scenes {

// Manager is the scene's named game manager; the typed overloads of the rigs pick what is its own.
// The second and third herds go into the given areas.
template <class Manager>
void AddMainSceneRigs(plat::Scene& scene, plat::GameObject& hud, Manager& gm, plat::GameObject* secondHerdArea,
                      plat::GameObject* thirdHerdArea) {
    AddPlayerRig(scene, gm.animal, plat::Vec3(0), gm.joystickCanvas);
    const HerdObjects herds = PlaceHerds(scene, gm.animal, secondHerdArea, thirdHerdArea);
    AddHunt(scene, gm, hud);
    AddVitalsUi(scene, hud, gm);
    AddServiceGlue(scene, hud, gm);
    AddUnlockPlaces(scene, gm);
    AddFamily(scene, gm, herds);
    AddFighters(scene, gm, hud);
    AddMissions(scene, hud, gm);
    AddForaging(scene, gm, hud);
    AddBigGame(scene, gm, hud);
    AddAnimals(scene, gm);
    AddDangers(scene, gm, hud);
    AddGuides(scene, hud, gm);
    AddSceneFlow(scene, hud, gm);
    AddExtras(scene, gm, hud);
}

}  // namespace scenes
