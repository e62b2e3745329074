// The lion scene (index 2).
#include "progression/game_manager.h"
#include "scenes/animals_rig.h"
#include "scenes/dangers_rig.h"
#include "scenes/extras_rig.h"
#include "scenes/family_rig.h"
#include "scenes/foraging_rig.h"
#include "scenes/big_game_rig.h"
#include "scenes/fighters_rig.h"
#include "scenes/guides_rig.h"
#include "scenes/herds.h"
#include "scenes/hunt_rig.h"
#include "scenes/missions_rig.h"
#include "scenes/player_rig.h"
#include "scenes/registry.h"
#include "scenes/scene_common.h"
#include "scenes/scene_flow_rig.h"
#include "scenes/service_glue_rig.h"
#include "scenes/unlock_places.h"
#include "scenes/vitals_ui.h"

namespace scenes {

void BuildLionScene(plat::Scene& scene) {
    // The game manager comes first: every later creation call reads what it restores.
    auto& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();
    gm.tutorial = true;  // the first-run guide runs until the shrine opens
    auto& hud = MakeSceneBase(scene, gm);
    AddTicketOffer(scene, hud, gm, "Breed");
    AddTicketOffer(scene, hud, gm, "Extend");
    MakeProfile(scene, hud, gm, ProfileTable());
    MakeSlots(scene, hud, gm,
              {{"Stone", 50}, {"Breed", 50}, {"Shrine", 100}, {"Pond", 300}, {"DangerFighter", 150}, {"TribeHouse", 400}});
    gm.needsCrocPowerPanel = &MakeOff(scene, "NeedsCrocPowerPanel", &hud);

    auto& animals = MakeAnimalButtons(scene, hud, gm);
    gm.crocPayButtons.push_back(&MakeButton(scene, "CrocPayButton", &animals).gameObject());
    gm.crocPlayButton = &MakeOff(scene, "CrocPlayButton", &animals);

    MakeShrine(scene, hud, gm);
    MakeSharedAreas(scene, hud, gm);
    gm.pond = &MakeOff(scene, "Pond");
    AddPlayerRig(scene, gm.animal, plat::Vec3(0), gm.joystickCanvas);
    const HerdObjects herds = PlaceHerds(scene, gm.animal, gm.ostriches, gm.buffalos);
    AddHunt(scene, gm, hud);
    AddVitalsUi(scene, hud, gm);
    AddServiceGlue(scene, hud);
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
