// The bear scene (index 3).
#include "progression/game_manager_bear.h"
#include "scenes/main_scene_rigs.h"
#include "scenes/registry.h"
#include "scenes/scene_common.h"

namespace scenes {

void BuildBearScene(plat::Scene& scene) {
    // The game manager comes first: every later creation call reads what it restores.
    auto& gm = scene.CreateObject("GameManagerBear").AddComponent<GameManagerBear>();
    // The HUD returned here is the parent of the labels and is passed to nearly every later call,
    // so this has to come right after the manager.
    auto& hud = MakeSceneBase(scene, gm);
    AddTicketOffer(scene, hud, gm, "Breed");
    AddTicketOffer(scene, hud, gm, "Extend");
    auto& labels = scene.CreateObject("UnlockLabels", &hud);
    // These strings are only the opening text; the manager keeps pointers to the labels and can
    // rewrite them.
    gm.upgradeStoneAmountText = &MakeText(scene, "StoneAmountText", &labels, "0/50");
    gm.breedAmountText = &MakeText(scene, "BreedAmountText", &labels, "0/50");
    gm.shrineAmountText = &MakeText(scene, "ShrineAmountText", &labels, "0/50");
    gm.dangerFighterAmountText = &MakeText(scene, "DangerFighterAmountText", &labels, "0/150");
    gm.extendMapButton = &MakeButton(scene, "ExtendMapButton", &hud).gameObject();

    MakeShrine(scene, hud, gm);
    // From here on the manager receives a pointer to each object it may need later. Only the two
    // meat panels are also given the HUD.
    gm.secondPreyGroup = &MakeOff(scene, "SecondPreyGroup");
    gm.meatType2UI = &MakeOff(scene, kMeatType2UI, &hud);
    gm.huntermans = &MakeOff(scene, "Huntermans");
    gm.preyDangers = &MakeOff(scene, "PreyDangers");
    gm.vultures = &MakeOff(scene, "Vultures");
    gm.secondPreyGrowManager = &MakeOff(scene, "SecondPreyGrowManager");
    gm.thirdPreyGroup = &MakeOff(scene, "ThirdPreyGroup");
    gm.meatType3UI = &MakeOff(scene, kMeatType3UI, &hud);
    gm.dangerFighter = &MakeOff(scene, "DangerFighter");
    gm.animalChooser = &MakeOff(scene, "AnimalChooser");
    gm.tribes = &MakeOff(scene, "Tribes");
    gm.thirdPreyGrowManager = &MakeOff(scene, "ThirdPreyGrowManager");
    // Comes last because it reads secondPreyGroup and thirdPreyGroup, which are assigned above.
    AddMainSceneRigs(scene, hud, gm, gm.secondPreyGroup, gm.thirdPreyGroup);
}

}  // namespace scenes
