// The crocodile sub-scene behind the portal (index 4). Its manager restores the crocodile's power,
// profile and cards; everything else keeps the look this scene gives it.
#include "progression/game_manager_croc.h"
#include "scenes/extras_rig.h"
#include "scenes/family_rig.h"
#include "scenes/fighters_rig.h"
#include "scenes/guides_rig.h"
#include "scenes/hunt_rig.h"
#include "scenes/missions_rig.h"
#include "scenes/player_rig.h"
#include "scenes/registry.h"
#include "scenes/scene_common.h"
#include "scenes/scene_flow_rig.h"
#include "scenes/vitals_ui.h"

namespace scenes {

void BuildCrocSubScene(plat::Scene& scene) {
    // The game manager comes first: every later creation call reads what it restores.
    auto& gm = scene.CreateObject("GameManagerCroc").AddComponent<GameManagerCroc>();
    gm.notInMainScene = true;
    auto& hud = MakeSceneBase(scene, gm);
    AddTicketOffer(scene, hud, gm, "Bonus");
    MakeProfile(scene, hud, gm, ProfileTable());
    AddPlayerRig(scene, gm.animal, plat::Vec3(0), gm.joystickCanvas, /*itsMainScene=*/false);
    AddFightingBody(scene, gm, hud);
    AddVitalsUi(scene, hud, gm);
    AddFamily(scene, gm);
    AddMissions(scene, hud, gm);
    MakeAt(scene, "VillageEnv", plat::Vec3(-12, 0, -8));  // the village, open from the start, a walk from the start
    AddFighters(scene, gm, hud);
    AddGuides(scene, hud, gm);
    AddSceneFlow(scene, hud, gm);
    AddExtras(scene, gm, hud);
}

}  // namespace scenes
