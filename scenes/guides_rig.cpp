#include "scenes/guides_rig.h"

#include <memory>
#include <string>

#include "platform/effects.h"
#include "platform/physics.h"
#include "progression/panel_manager.h"
#include "progression/taskbar_manager.h"
#include "scenes/scene_common.h"
#include "scenes/unlock_places.h"

namespace scenes {

namespace {

using plat::GameObject;
using plat::Scene;

void Bind(Scene& scene, const std::string& button, plat::Component& target, const char* method) {
    if (GameObject* o = scene.Find(button))
        if (auto* b = o->GetComponent<plat::Button>()) b->onClick.AddBinding(target, method);
}

// The offer of the next extension: the ticket offer made with the scene base, a power button beside
// its ad and ticket buttons. It waits closed until the shrine's zone or the bear's offer opens it.
void AddExtensionOffer(Scene& scene, GameManagerCore& gm, const char* ticketMethod) {
    GameObject* offer = scene.Find("HUD/ExtendOffer");
    if (!offer) return;
    gm.extensionPanel = offer;
    MakeButton(scene, "ExtendPowerButton", offer, &gm, "ExtendMap");
    Bind(scene, "HUD/ExtendOffer/ExtendRewardButton", gm, "ExtendWithRewardAdIsClicked");
    Bind(scene, "HUD/ExtendOffer/ExtendTicketButton", gm, ticketMethod);
    offer->SetActive(false);
}

// The shrine's look that the second extension makes glow.
void AddShrineLooks(Scene& scene, GameManagerCore& gm) {
    if (GameObject* shrine = scene.Find("Shrine")) gm.shrineT = &shrine->transform();
    gm.extendShrineMatNoEmission = std::make_shared<plat::Material>("ShrineNoEmission");
    gm.extendShrineMatNoEmission->SetFloat("_EmissionStrength", 0);
    gm.extendShrineMatWithEmission = std::make_shared<plat::Material>("ShrineWithEmission");
    gm.extendShrineMatWithEmission->SetFloat("_EmissionStrength", 1);
    if (gm.shrineWithOldMat)
        gm.shrineWithOldMat->AddComponent<plat::Renderer>().SetSharedMaterial(gm.extendShrineMatNoEmission);
}

// In the lion and crocodile scenes the open shrine's zone opens the offer while the player stands in
// it; the zone glows (and so is live) once the shrine is paid, while extensions are left to buy.
void AddShrineOfferZone(Scene& scene, GameManagerCore& gm) {
    GameObject* glow = scene.Find("ShrineZoneGlow");
    if (!glow || !gm.extensionPanel) return;
    auto& zone = scene.CreateObject("ShrineOfferZone", glow);
    auto& box = zone.AddComponent<plat::BoxCollider>();
    box.SetSize(kPlaceTriggerSize);
    box.SetCenter(plat::Vec3(0, 1, 0));
    box.SetTrigger(true);
    zone.AddComponent<OfferZone>().panel = gm.extensionPanel;
}

}  // namespace

void AddGuides(Scene& scene, GameObject&, GameManager& gm) {
    AddExtensionOffer(scene, gm, "ExtendWithTicket");
    AddShrineLooks(scene, gm);
    AddShrineOfferZone(scene, gm);
    gm.taskbarManager = scene.FindObjectOfType<TaskbarManagerLion>();
}

void AddGuides(Scene& scene, GameObject& hud, GameManagerBear& gm) {
    AddExtensionOffer(scene, gm, "ExtendWithTicket");
    AddShrineLooks(scene, gm);
    gm.shrineHandTut = &MakeOff(scene, "ShrineHandTut", &hud);
}

void AddGuides(Scene& scene, GameObject&, GameManagerCroc& gm) {
    if (gm.notInMainScene) return;
    AddExtensionOffer(scene, gm, "ExtendWithTicketIsClicked");
    if (gm.extensionPanel) MakeButton(scene, "ExtendCloseButton", gm.extensionPanel, &gm, "DisableExtendPanel");
    AddShrineLooks(scene, gm);
    AddShrineOfferZone(scene, gm);
}

}  // namespace scenes
