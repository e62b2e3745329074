/*
 * Wires an animal scene's HUD and map to its game manager by finding objects by name and binding
 * their clicks to methods. The three public overloads each fill one slot of Managers and hand over
 * to AddFlow, which branches on the slot that is set and on whether the crocodile is in its
 * sub-scene. The zones are placed from the den, which is read off the player's sensor, so the
 * player, the ground and the HUD's panels have to be in the scene before the call. A panel or
 * button that isn't found is made here or passed over, depending on the animal.
 */
#include "scenes/scene_flow_rig.h"

#include <cmath>

#include "platform/ground.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"
#include "progression/scene_flow.h"
#include "scenes/registry.h"
#include "scenes/scene_common.h"

namespace scenes {

namespace {

using plat::GameObject;
using plat::Scene;
using plat::Vec3;

// Changes y only when the scene has a ground, the point lies on it and the height there is finite.
// Otherwise the point comes back as given, so a zone off the map keeps the den's own height.
Vec3 OnGround(Scene& scene, Vec3 at) {
    if (const auto* ground = scene.FindObjectOfType<plat::Ground>())
        if (ground->Contains(at.x, at.z)) {
            const float h = ground->HeightAt(at.x, at.z);
            if (std::isfinite(h)) at.y = h;
        }
    return at;
}

// The box is a trigger, so it reports who enters without blocking the way. An empty tag leaves the
// object's tag untouched, as for the chooser's zones, which are known by their component instead.
GameObject& Zone(Scene& scene, const std::string& name, const Vec3& at, const Vec3& size, const std::string& tag) {
    auto& o = scene.CreateObject(name);
    o.transform().SetPosition(OnGround(scene, at));
    if (!tag.empty()) o.SetTag(tag);
    auto& box = o.AddComponent<plat::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(size);
    return o;
}

// Binds a click of the named object's button (a button is added where the scene made a plain object).
void Bind(GameObject* object, plat::Component& target, const std::string& method, plat::Arg arg = {}) {
    // Lookups by name feed straight into this, so a panel that lacks a button simply goes without
    // that binding.
    if (!object) return;
    auto* button = object->GetComponent<plat::Button>();
    if (!button) button = &object->AddComponent<plat::Button>();
    button->onClick.AddBinding(target, method, std::move(arg));
}

GameObject* FindUnder(GameObject& root, const std::string& name) { return root.FindChild(name); }

// The scene's manager under its own named class: exactly one of the three is set.
struct Managers {
    GameManager* lion = nullptr;
    GameManagerCroc* croc = nullptr;
    GameManagerBear* bear = nullptr;
};

void AddFlow(Scene& scene, GameObject& hud, GameManagerCore& gm, const Managers& managers) {
    GameManager* lion = managers.lion;
    GameManagerCroc* croc = managers.croc;
    GameManagerBear* bear = managers.bear;
    // Only the crocodile has a sub-scene. With a lion or bear manager croc is null and this is
    // false, so they get the chooser and the water.
    const bool subScene = croc && croc->notInMainScene;
    auto* sensor = scene.FindObjectOfType<PlayerSecondSensorCore>();
    // Without a sensor or its meatHole the den counts as the origin, and the zones below are laid
    // out around that.
    const Vec3 den = sensor && sensor->meatHole ? sensor->meatHole->position() : Vec3(0);

    // The animal chooser: its panel of pay and play buttons shows while the animal stands in the zone.
    if (GameObject* panel = FindUnder(hud, "AnimalChooserPanel"); panel && !subScene) {
        if (lion) {
            Bind(FindUnder(*panel, "BearPayButton"), gm, kUnlockBearLevel);
            Bind(FindUnder(*panel, "BearPlayButton"), gm, kChooseLevel, kBearSceneIndex);
            Bind(FindUnder(*panel, "CrocPayButton"), gm, kUnlockCrocLevel);
            // The ad button is made here and joins the manager's list of pay buttons, so whatever
            // goes through that list reaches it as well.
            lion->crocPayButtons.push_back(
                &MakeButton(scene, "CrocAdButton", panel, &gm, kUnlockCrocLevelWithRewardIsClicked).gameObject());
            Bind(FindUnder(*panel, "CrocPlayButton"), gm, kChooseLevel, kCrocSceneIndex);
        } else if (croc) {
            Bind(FindUnder(*panel, "BearPayButton"), gm, kUnlockBearLevel);
            croc->bearPayButtons.push_back(
                &MakeButton(scene, "BearAdButton", panel, &gm, kUnlockBearLevelWithRewardIsClicked).gameObject());
            Bind(FindUnder(*panel, "BearPlayButton"), gm, kChooseLevelLevel, kBearSceneIndex);
            // The list is filled before the loop that binds it, so the loop serves both the
            // scene's own pay buttons and the one made here. The made one is a plain object and
            // gets its Button component in Bind.
            if (croc->lionPayButtons.empty()) croc->lionPayButtons.push_back(&MakeOff(scene, "LionPayButton", panel));
            for (GameObject* b : croc->lionPayButtons) Bind(b, gm, kUnlockLionLevel);
            if (!croc->lionPlayButton) croc->lionPlayButton = &MakeOff(scene, "LionPlayButton", panel);
            Bind(croc->lionPlayButton, gm, kChooseLevelLevel, kLionSceneIndex);
        }
        // The chooser lies 6 units to one side of the den and the water 6 to the other. With the
        // den at x = 0 their centres are at -6 and 6, so the two boxes, 4 wide, stay apart.
        auto& zone = Zone(scene, "AnimalChoser", den + Vec3(-6, 0, 0), Vec3(4, 3, 4), "");
        zone.AddComponent<AnimalChoser>().animalChoserButton = panel;
        // The zone comes with the map extension that brings the chooser.
        GameManagerWithProfile* profile = lion ? static_cast<GameManagerWithProfile*>(lion) : croc;
        // Without an animalChooser object the zone stays at the root of the scene and does not
        // wait for an extension.
        if (profile && profile->animalChooser) zone.transform().SetParent(profile->animalChooser, true);
    } else if (bear) {
        // The bear comes here when its HUD has no chooser panel. The panel made for it has play
        // buttons only, for the two other animals. A crocodile sub-scene also fails the first
        // test, but bear is null there, so it gets no chooser.
        auto& panel = MakeOff(scene, "AnimalChooserPanel", &hud);
        Bind(&scene.CreateObject("LionPlayButton", &panel), gm, kChooseLevel, kLionSceneIndex);
        Bind(&scene.CreateObject("CrocPlayButton", &panel), gm, kChooseLevel, kCrocSceneIndex);
        auto& zone = Zone(scene, "AnimalChoser", den + Vec3(-6, 0, 0), Vec3(4, 3, 4), "");
        zone.AddComponent<AnimalChoser>().animalChoserButton = &panel;
        if (bear->animalChooser) zone.transform().SetParent(bear->animalChooser, true);
    }

    // Water to drink, a little way from the den; the crocodile swims in it (swimming is how it refills).
    if (!subScene) {
        GameObject& water = Zone(scene, "Water", den + WaterFromDen(), Vec3(4, 2, 4), "Water");
        // A second zone of the same size at the same spot carries the Swim tag, so the crocodile
        // meets both tags in one place. As a child it goes wherever the water goes.
        if (croc)
            Zone(scene, "SwimWater", water.transform().position(), Vec3(4, 2, 4), "Swim")
                .transform()
                .SetParent(&water, true);
    }

    // The crocodile's portal and the sub-scene's way back.
    ChangeScenePanel* travel = nullptr;
    // In the main scene this makes PortalPanel, which leads to kCrocSubSceneIndex; in the
    // sub-scene it makes BackPanel, which leads to kCrocSceneIndex. It has to come before the
    // reset panel, whose crocodile manager takes the travel pointer; for the lion and the bear
    // that pointer stays null.
    if (croc) {
        auto& panel = MakeOff(scene, subScene ? "BackPanel" : "PortalPanel", &hud);
        travel = &panel.AddComponent<ChangeScenePanel>();
        travel->itsMainScene = !subScene;
        travel->sceneIndex = subScene ? kCrocSceneIndex : kCrocSubSceneIndex;
        MakeButton(scene, "TravelButton", &panel, travel, kChangeScene);
    }

    // The death panel's reset goes through its manager, which also switches the countdown on.
    if (GameObject* resetPanel = FindUnder(hud, "ResetPanel")) {
        // The panel and its unbound ResetButton come from AddVitalsUi, so that has to run on the
        // same HUD first. Otherwise this block is skipped and the button does nothing.
        ResetPanelManagerCore* manager = nullptr;
        if (lion) {
            auto& m = resetPanel->AddComponent<ResetPanelManager>();
            m.gameManager = lion;
            manager = &m;
        }
        if (bear) {
            auto& m = resetPanel->AddComponent<ResetPanelManagerBear>();
            m.gameManagerBear = bear;
            manager = &m;
        }
        if (croc) {
            auto& m = resetPanel->AddComponent<ResetPanelManagerCroc>();
            m.gameManagerCroc = croc;
            m.itsMainScene = !subScene;
            m.changeScenePanel = travel;
            manager = &m;
        }
        if (manager) {
            manager->interTimer = scene.Find("InterTimer");
            // The three managers share a base and the method is bound by name, so one binding
            // serves whichever was added above.
            Bind(FindUnder(*resetPanel, "ResetButton"), *manager, kResetTheGameInPanel);
        }
    }
}

}  // namespace

// The slots not named in the braces keep their null defaults, and AddFlow tells the animal by
// that.
void AddSceneFlow(Scene& scene, GameObject& hud, GameManager& gm) { AddFlow(scene, hud, gm, {.lion = &gm}); }
void AddSceneFlow(Scene& scene, GameObject& hud, GameManagerBear& gm) { AddFlow(scene, hud, gm, {.bear = &gm}); }
void AddSceneFlow(Scene& scene, GameObject& hud, GameManagerCroc& gm) { AddFlow(scene, hud, gm, {.croc = &gm}); }

}  // namespace scenes
