// The bear scene (index 3).
#include "progression/game_manager_bear.h"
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

void BuildBearScene(plat::Scene& scene) {
    // The game manager comes first: every later creation call reads what it restores.
    auto& gm = scene.CreateObject("GameManagerBear").AddComponent<GameManagerBear>();
    auto& hud = MakeSceneBase(scene, gm);
    AddTicketOffer(scene, hud, gm, "Breed");
    AddTicketOffer(scene, hud, gm, "Extend");
    auto& labels = scene.CreateObject("UnlockLabels", &hud);
    gm.upgradeStoneAmountText = &MakeText(scene, "StoneAmountText", &labels, "0/50");
    gm.breedAmountText = &MakeText(scene, "BreedAmountText", &labels, "0/50");
    gm.shrineAmountText = &MakeText(scene, "ShrineAmountText", &labels, "0/50");
    gm.dangerFighterAmountText = &MakeText(scene, "DangerFighterAmountText", &labels, "0/150");
    gm.extendMapButton = &MakeButton(scene, "ExtendMapButton", &hud).gameObject();

    MakeShrine(scene, hud, gm);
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
    AddPlayerRig(scene, gm.animal, plat::Vec3(0), gm.joystickCanvas);
    const HerdObjects herds = PlaceHerds(scene, gm.animal, gm.secondPreyGroup, gm.thirdPreyGroup);
    AddHunt(scene, gm, hud);
    AddVitalsUi(scene, hud, gm);
    AddServiceGlue(scene, hud);
    AddUnlockPlaces(scene, gm);
    AddFamily(scene, gm, herds);
    AddFighters(scene, gm, hud);
    AddMissions(scene, hud, gm);
    AddForaging(scene, gm, hud);
    AddBigGame(scene, gm, hud);
    AddDangers(scene, gm, hud);
    AddGuides(scene, hud, gm);
    AddSceneFlow(scene, hud, gm);
    AddExtras(scene, gm, hud);
}

}  // namespace scenes
