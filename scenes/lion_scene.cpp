// The lion scene (index 2).
#include "progression/game_manager.h"
#include "scenes/main_scene_rigs.h"
#include "scenes/registry.h"
#include "scenes/scene_common.h"

namespace scenes {

void BuildLionScene(plat::Scene& scene) {
    // The game manager comes first: every later creation call reads what it restores.
    auto& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();
    gm.tutorial = true;  // the first-run guide runs until the shrine opens
    auto& hud = MakeSceneBase(scene, gm);
    AddTicketOffer(scene, hud, gm, "Breed");
    AddTicketOffer(scene, hud, gm, "Extend");
    MakeProfile(scene, hud, gm, ProfileTable());
    MakeSlots(
        scene, hud, gm,
        {{"Stone", 50}, {"Breed", 50}, {"Shrine", 100}, {"Pond", 300}, {"DangerFighter", 150}, {"TribeHouse", 400}});
    gm.needsCrocPowerPanel = &MakeOff(scene, "NeedsCrocPowerPanel", &hud);

    auto& animals = MakeAnimalButtons(scene, hud, gm);
    gm.crocPayButtons.push_back(&MakeButton(scene, "CrocPayButton", &animals).gameObject());
    gm.crocPlayButton = &MakeOff(scene, "CrocPlayButton", &animals);

    MakeShrine(scene, hud, gm);
    MakeSharedAreas(scene, hud, gm);
    gm.pond = &MakeOff(scene, "Pond");
    AddMainSceneRigs(scene, hud, gm, gm.ostriches, gm.buffalos);
}

}  // namespace scenes
