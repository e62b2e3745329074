// The crocodile main scene (index 1), the first scene of every install.
#include "progression/game_manager_croc.h"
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

void BuildCrocScene(plat::Scene& scene) {
    // The game manager comes first: every later creation call reads what it restores.
    auto& gm = scene.CreateObject("GameManagerCroc").AddComponent<GameManagerCroc>();
    gm.tutorial = true;  // the first-run guide runs until the shrine opens
    gm.ticketsCount = 0;  // the starting ticket stock of a new install
    auto& hud = MakeSceneBase(scene, gm);
    AddTicketOffer(scene, hud, gm, "Breed");
    AddTicketOffer(scene, hud, gm, "Extend");
    MakeProfile(scene, hud, gm, ProfileTable());
    MakeSlots(scene, hud, gm,
              {{"Stone", 50},
               {"Breed", 50},
               {"Shrine", 100},
               {"DangerFighter", 150},
               {"TribeHouse", 300},
               {"SnakeIsland", 500},
               {"Safari", 700},
               {"Dungeon", 900},
               {"Village", 1200},
               {"MonkeyLand", 1500}});
    gm.needsLionPowerPanel = &MakeOff(scene, "NeedsLionPowerPanel", &hud);

    auto& animals = MakeAnimalButtons(scene, hud, gm);
    gm.lionPayButtons.push_back(&MakeButton(scene, "LionPayButton", &animals).gameObject());
    gm.lionPlayButton = &MakeOff(scene, "LionPlayButton", &animals);
    gm.animalChoserHandTut = &MakeOff(scene, "AnimalChoserHandTut", &animals);

    MakeShrine(scene, hud, gm);
    gm.dangerManager = &MakeOff(scene, "DangerManager");
    MakeSharedAreas(scene, hud, gm);
    gm.tribes = &MakeOff(scene, "Tribes");
    AddPlayerRig(scene, gm.animal, plat::Vec3(0), gm.joystickCanvas);
    const HerdObjects herds = PlaceHerds(scene, gm.animal, gm.ostriches, gm.buffalos);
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
