// The crocodile main scene (index 1), the first scene of every install.
#include "progression/game_manager_croc.h"
#include "scenes/main_scene_rigs.h"
#include "scenes/registry.h"
#include "scenes/scene_common.h"

namespace scenes {

void BuildCrocScene(plat::Scene& scene) {
    // The game manager comes first: every later creation call reads what it restores.
    auto& gm = scene.CreateObject("GameManagerCroc").AddComponent<GameManagerCroc>();
    gm.tutorial = true;   // the first-run guide runs until the shrine opens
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
    AddMainSceneRigs(scene, hud, gm, gm.ostriches, gm.buffalos);
}

}  // namespace scenes
