#include "scenes/guides_rig.h"

#include <memory>
#include <string>

#include "family/mother_controller.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "player/cam_cam.h"
#include "player/player_controller.h"
#include "player/player_controller_croc.h"
#include "player/player_second_sensor.h"
#include "player/player_second_sensor_croc.h"
#include "progression/arrow_controller.h"
#include "progression/guide_pointers.h"
#include "progression/panel_manager.h"
#include "progression/taskbar_manager.h"
#include "progression/unlock_shrine.h"
#include "progression/unlock_stone.h"
#include "scenes/scene_common.h"
#include "scenes/scene_flow_rig.h"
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
    MakeButton(scene, "ExtendPowerButton", offer, &gm, kExtendMap);
    Bind(scene, "HUD/ExtendOffer/ExtendRewardButton", gm, kExtendWithRewardAdIsClicked);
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

// ---- The first-run guides ----

// An object of the scene found by name, or a placeholder under that name that later work replaces
// in place.
GameObject& FoundOr(Scene& scene, const std::string& name, bool on, const plat::Vec3& at = plat::Vec3(0),
                    GameObject* parent = nullptr) {
    if (GameObject* o = scene.Find(name)) return *o;
    GameObject& o = on ? scene.CreateObject(name, parent) : MakeOff(scene, name, parent);
    o.transform().SetPosition(at);
    return o;
}

plat::Transform* TransformOf(Scene& scene, const std::string& name) {
    GameObject* o = scene.Find(name);
    return o ? &o->transform() : nullptr;
}

plat::Vec3 DenOf(Scene& scene) {
    plat::Transform* den = TransformOf(scene, "Den/Haven");
    return den ? den->position() : plat::Vec3(0);
}

// Where each scene's course points, by target slot, and which slot each marker hovers over.
struct GuideLayout {
    const char* guideName;
    const char* herd;       // the herd's root; its first prey is the herd target
    const char* firstPrey;  // the lone prey of the first hunt
    int herdSlot;
    int texts;
    std::vector<const char*> targets;  // null: unused slot (the lion's lake is placed by the rig)
    std::vector<int> markerSlots;      // -1: the first danger
};

const GuideLayout kLionLayout{"ArrowController",
                              "Zebras",
                              "FirstZebra",
                              9,
                              18,
                              {"FirstZebra", "Den/Haven", nullptr, nullptr, "UpgradeStonePlace", "UpgradeZoneGlow",
                               "Mother", "BreedPlace", "MeatPlace", nullptr, "MeatPlace", "ShrinePlace"},
                              {0, 1, 2, -1, 4, 5, 7, 8, 11}};
const GuideLayout kCrocLayout{"ArrowControllerFullCroc",
                              "Deers",
                              "FirstDeer",
                              7,
                              13,
                              {"FirstDeer", "Den/Haven", "UpgradeStonePlace", "UpgradeZoneGlow", "Mother", "BreedPlace",
                               "MeatPlace", nullptr, "MeatPlace", "ShrinePlace"},
                              {0, 1, 2, 3, 5, 6, 9}};

// The guide's arrow over the player, its step texts, targets and markers, and what it reads and
// switches in the scene; the scene's callers of its steps are pointed at it.
template <class Guide>
Guide& MakeGuide(Scene& scene, GameObject& hud, GameManagerWithProfile& gm, const GuideLayout& layout) {
    GameObject* player = scene.Find("PlayerAndCamera/Player");
    auto& object = scene.CreateObject(layout.guideName, player);
    object.transform().SetLocalPosition(plat::Vec3(0, 3, 0));
    auto& guide = object.template AddComponent<Guide>();
    guide.arrowModel = &scene.CreateObject("ArrowModel", &object);
    guide.stepTextParent = &scene.CreateObject("StepTexts", &hud);
    for (int i = 0; i < layout.texts; ++i)
        guide.stepTexts.push_back(&MakeOff(scene, "StepText" + std::to_string(i), guide.stepTextParent));

    const plat::Vec3 den = DenOf(scene);
    GameObject* herd = scene.Find(layout.herd);
    GameObject* herdPrey = herd && !herd->children().empty() ? herd->children().front() : herd;
    // The lone prey stands by the herd until the hunt has a lone animal of its own.
    const plat::Vec3 preyAt = herd ? herd->transform().position() : den + plat::Vec3(0, 0, 20);
    GameObject& lone = FoundOr(scene, layout.firstPrey, true, preyAt);
    for (size_t slot = 0; slot < layout.targets.size(); ++slot) {
        const char* name = layout.targets[slot];
        if (static_cast<int>(slot) == layout.herdSlot) {
            guide.targets.push_back(herdPrey ? &herdPrey->transform() : nullptr);
        } else if (name) {
            guide.targets.push_back(TransformOf(scene, name));
        } else {
            guide.targets.push_back(nullptr);
        }
    }
    guide.firstPrey = &lone.transform();
    guide.firstPreyObject = &lone;
    guide.herd = guide.targets[static_cast<size_t>(layout.herdSlot)];
    if (GameObject* mother = scene.Find("Mother")) {
        guide.mother = &mother->transform();
        guide.motherController = mother->GetComponent<MotherController>();
    }
    guide.firstFamilyDangers = scene.Find("FamilyDangers");
    guide.upgradeStone = scene.Find("UpgradeStonePlace");
    guide.extendedShrineManager = scene.Find("ShrinePlace");
    guide.breedSensor = scene.Find("BreedSensor");
    guide.interTimer = scene.Find("InterTimer");
    guide.breedHandTut = &FoundOr(scene, "HUD/BreedHandTut", false, plat::Vec3(0), &hud);
    guide.strengthHandTut = &FoundOr(scene, "HUD/StrengthHandTut", false, plat::Vec3(0), &hud);
    GameObject* shop = scene.Find("HUD/UpgradeShop");
    guide.closeHandTut = &MakeOff(scene, "CloseHandTut", shop ? shop : &hud);
    guide.camCam = scene.FindObjectOfType<CamCam>();
    guide.sensor = scene.FindObjectOfType<SavannaSensorCore>();
    guide.controller = scene.FindObjectOfType<PlayerControllerCore>();
    guide.manager = &gm;
    gm.guideArrow = &guide;

    // The callers of its steps.
    if (guide.sensor) guide.sensor->guide = &guide;
    if (guide.controller) guide.controller->arrowController = &guide;
    if (auto* stone = guide.upgradeStone ? guide.upgradeStone->template GetComponent<UpgradeStoneCore>() : nullptr)
        stone->arrowController = &guide;
    if (auto* shrine = guide.extendedShrineManager
                           ? guide.extendedShrineManager->template GetComponent<ExtendShrineCore>()
                           : nullptr) {
        shrine->stepTexts = guide.stepTexts;
    }
    return guide;
}

// The markers over the goals, each over its slot's target (or the first danger).
void AddMarkers(Scene& scene, ArrowControllerCore& guide, const GuideLayout& layout) {
    auto& markers = scene.CreateObject("VerticalArrows");
    for (size_t k = 0; k < layout.markerSlots.size(); ++k) {
        auto& marker = MakeOff(scene, "VerticalArrow" + std::to_string(k), &markers);
        auto& hover = marker.AddComponent<VerticalArrow>();
        const int slot = layout.markerSlots[k];
        hover.target = slot < 0                                           ? guide.firstDanger
                       : static_cast<size_t>(slot) < guide.targets.size() ? guide.targets[static_cast<size_t>(slot)]
                                                                          : nullptr;
        if (hover.target) marker.transform().SetPosition(hover.target->position() + plat::Vec3(0, 4, 0));
        guide.verticalArrows.push_back(&marker);
    }
}

}  // namespace

void AddGuides(Scene& scene, GameObject& hud, GameManager& gm) {
    AddExtensionOffer(scene, gm, kExtendWithTicket);
    AddShrineLooks(scene, gm);
    AddShrineOfferZone(scene, gm);
    gm.taskbarManager = scene.FindObjectOfType<TaskbarManagerLion>();

    const plat::Vec3 den = DenOf(scene);
    GameObject& danger = FoundOr(scene, "FirstDanger", false, den + plat::Vec3(10, 0, 6));
    auto& guide = MakeGuide<ArrowController>(scene, hud, gm, kLionLayout);
    guide.targets[2] = &FoundOr(scene, "LakeTarget", true, den + WaterFromDen()).transform();
    guide.firstDanger = &danger.transform();
    AddMarkers(scene, guide, kLionLayout);
    guide.playerSecondSensor = scene.FindObjectOfType<PlayerSecondSensor>();
    guide.crocodiles = &FoundOr(scene, "Crocodiles", false);
    guide.breedCam = TransformOf(scene, "BreedPlace");
    if (guide.camCam) guide.camCam->arrowController = &guide;
    if (guide.motherController) guide.motherController->arrowController = &guide;
    if (auto* shrine = guide.extendedShrineManager ? guide.extendedShrineManager->GetComponent<ExtendShrineCore>()
                                                   : nullptr)
        shrine->arrowController = &guide;
    // The stone and the shrine wait for the guide's steps that bring them.
    if (guide.upgradeStone) guide.upgradeStone->SetActive(false);
    if (guide.extendedShrineManager) guide.extendedShrineManager->SetActive(false);

    // The first-danger warner on the way from the water to the den; the water step switches it on.
    auto& warnerObject = MakeOff(scene, "FirstDangerWarner");
    warnerObject.transform().SetPosition(den + WaterFromDen() * 0.5f);
    auto& box = warnerObject.AddComponent<plat::BoxCollider>();
    box.SetSize(plat::Vec3(3, 4, 3));
    box.SetTrigger(true);
    auto& warner = warnerObject.AddComponent<FirstDangerWarner>();
    warner.firstDanger = &danger;
    warner.camCam = guide.camCam;
    if (guide.playerSecondSensor) guide.playerSecondSensor->firstDangerWarner = &warnerObject;
}

void AddGuides(Scene& scene, GameObject& hud, GameManagerBear& gm) {
    AddExtensionOffer(scene, gm, kExtendWithTicket);
    AddShrineLooks(scene, gm);
    gm.shrineHandTut = &MakeOff(scene, "ShrineHandTut", &hud);

    // The mate's arrow: the mate switches it between herself and the breeding place.
    auto& arrowObject = MakeOff(scene, "ArrowControllerCroc", scene.Find("PlayerAndCamera/Player"));
    arrowObject.transform().SetLocalPosition(plat::Vec3(0, 3, 0));
    auto& arrow = arrowObject.AddComponent<ArrowControllerCroc>();
    arrow.mother = TransformOf(scene, "Mother");
    arrow.breedPlace = TransformOf(scene, "BreedPlace");
    if (auto* cam = scene.FindObjectOfType<CamCam>()) cam->arrowControllerCroc = &arrow;
    if (GameObject* mother = scene.Find("Mother"))
        if (auto* mc = mother->GetComponent<MotherController>()) mc->arrowControllerCroc = &arrow;
}

void AddGuides(Scene& scene, GameObject& hud, GameManagerCroc& gm) {
    if (gm.notInMainScene) {
        // The sub-scene's guide is not used: it puts itself and its texts away and touches no key.
        auto& guide = scene.CreateObject("ArrowControllerFullCroc").AddComponent<ArrowControllerFullCroc>();
        guide.notInMainScene = true;
        guide.stepTextParent = &scene.CreateObject("StepTexts", &hud);
        return;
    }
    AddExtensionOffer(scene, gm, kExtendWithTicketIsClicked);
    if (gm.extensionPanel) MakeButton(scene, "ExtendCloseButton", gm.extensionPanel, &gm, kDisableExtendPanel);
    AddShrineLooks(scene, gm);
    AddShrineOfferZone(scene, gm);

    auto& guide = MakeGuide<ArrowControllerFullCroc>(scene, hud, gm, kCrocLayout);
    AddMarkers(scene, guide, kCrocLayout);
    guide.meatPlaceSensor = scene.Find("MeatPlace");
    gm.arrowControllerFullCroc = &guide;
    if (auto* pc = scene.FindObjectOfType<PlayerControllerCroc>()) pc->arrowControllerFullCroc = &guide;
    if (guide.camCam) guide.camCam->arrowControllerFullCroc = &guide;
    if (guide.motherController) guide.motherController->arrowControllerFullCroc = &guide;
    if (auto* shrine = guide.extendedShrineManager ? guide.extendedShrineManager->GetComponent<ExtendShrineCore>()
                                                   : nullptr)
        shrine->tutArrow = &guide.gameObject();
    // The stone and the shrine wait for the guide's steps that bring them.
    if (guide.upgradeStone) guide.upgradeStone->SetActive(false);
    if (guide.extendedShrineManager) guide.extendedShrineManager->SetActive(false);

    // The first mission's arrow toward the den, and the warning of a danger coming for the den.
    if (auto* sensor = scene.FindObjectOfType<PlayerSecondSensorCroc>(); sensor && sensor->missionArrow)
        sensor->missionArrow->AddComponent<MissionArrow>().target = TransformOf(scene, "Den/Haven");
    auto& warningObject = MakeOff(scene, "BaseWarning", &hud);
    auto& warning = warningObject.AddComponent<BaseWarning>();
    warning.camCam = guide.camCam;
    // The first warning's shot measures the player's way from the den.
    if (guide.camCam && !guide.camCam->haven) guide.camCam->haven = TransformOf(scene, "Den/Haven");
    using C = plat::AnimatorController;
    auto machine = std::make_shared<C>();
    machine->name = "BaseWarning";
    machine->Trigger("warning")
        .State("Idle", 1, true)
        .State("Warn", 0.5f)
        .On("", "Warn", {C::If("warning")})
        .AtEnd("Warn", "Idle");
    warning.animator = &warningObject.AddComponent<plat::Animator>();
    warning.animator->controller = machine;
}

}  // namespace scenes
