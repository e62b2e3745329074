/*
 * Adds the goals and bonus offers of a scene: the mission bar or the bear's milestone line, the
 * countdown with its network guard, the upgrade zone and the bonus power offer. The overload of
 * AddMissions is chosen by the game manager's class and calls the helpers above it with that
 * animal's types. It has to run after the player, its body sensor and the unlockers exist, because
 * it finds them by name or type and stores pointers both ways. Where a lookup finds nothing, the
 * link or the whole part is left out.
 */
#include "scenes/missions_rig.h"

#include <string>

#include "dangers/danger_spawner.h"
#include "dangers/tribes.h"
#include "platform/animator.h"
#include "platform/physics.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "progression/inter_timer.h"
#include "progression/more_bonus_canvas.h"
#include "progression/panel_manager.h"
#include "progression/taskbar_manager.h"
#include "progression/taskbar_manager_bear.h"
#include "progression/unlock_areas.h"
#include "progression/unlock_gate.h"
#include "progression/unlock_tribe.h"
#include "publisher/internet_check.h"
#include "scenes/scene_common.h"
#include "scenes/unlock_places.h"

namespace scenes {

namespace {

using plat::GameObject;
using plat::Scene;

// Every component of a type in the scene, switched-off objects included.
template <class T>
std::vector<T*> AllOfType(const Scene& scene) {
    // Goes through the scene's full object list and keeps its order, taking several components
    // from one object if it has them. The pointers own nothing.
    std::vector<T*> out;
    for (const auto& o : scene.objects())
        for (T* c : o->GetComponents<T>()) out.push_back(c);
    return out;
}

// The first component on a named object that answers a call by name (a spawner of a later rig).
template <class T>
T* ComponentOn(const Scene& scene, const char* object) {
    // Gives null both when no object has the name and when the object lacks the component, so
    // callers have a single case to test.
    GameObject* o = scene.Find(object);
    return o ? o->GetComponent<T>() : nullptr;
}

// ---- Bonus offers ----

void BindOfferButtons(Scene& scene, GameObject& panel, GameManagerCore& gm, MoreBonusCanvasCore& offer,
                      const std::string& prefix) {
    // Adds one entry to each of the manager's offer lists per call, as the hunt's wallet does for
    // its meat offers. The prefix keeps the names of different offers apart.
    gm.allRewardButtons.push_back(
        &MakeButton(scene, prefix + "RewardButton", &panel, &offer, kMorePowerWithRewardIsClicked).gameObject());
    auto& ticket =
        MakeButton(scene, prefix + "TicketButton", &panel, &offer, kPlayerTakesMorePowerWithTicket).gameObject();
    // The ticket way starts hidden, and the count text, being its child, hides with it.
    ticket.SetActive(false);
    gm.allTicketButtons.push_back(&ticket);
    gm.ticketCountTexts.push_back(&MakeText(scene, prefix + "TicketCount", &ticket, "x0"));
}

// The hidden panel carries the offer component itself and also serves as the place the power is
// taken from. The sensor and manager fields are left to the caller, because the offer classes name
// the sensor field differently.
template <class Offer>
Offer& AddBonusOffer(Scene& scene, GameObject& hud, GameManagerCore& gm) {
    auto& panel = MakeOff(scene, kMoreBonusCanvas, &hud);
    auto& offer = panel.AddComponent<Offer>();
    offer.takingPowerPlaceT = &panel.transform();
    BindOfferButtons(scene, panel, gm, offer, "MoreBonus");
    return offer;
}

// The sub-scene's offer panel and its buttons were made with its ticket offers; it carries the offer
// and its buttons call it.
MoreBonusCanvasCroc* AddSubSceneBonusOffer(Scene& scene) {
    // Without the panel there is nothing to carry the offer, and the null result makes the
    // crocodile's AddMissions stop before it links anything.
    GameObject* panel = scene.Find("BonusOffer");
    if (!panel) return nullptr;
    auto& offer = panel->AddComponent<MoreBonusCanvasCroc>();
    offer.takingPowerPlaceT = &panel->transform();
    const struct {
        const char* button;
        const char* method;
    } bindings[] = {{"BonusOffer/BonusRewardButton", kMorePowerWithRewardIsClicked},
                    {"BonusOffer/BonusTicketButton", kPlayerTakesMorePowerWithTicket}};
    // A button that is not found is skipped, so one of the two can be absent. Only the click is
    // bound here; unlike BindOfferButtons, nothing is registered with the manager.
    for (const auto& b : bindings)
        if (GameObject* o = scene.Find(b.button))
            if (auto* button = o->GetComponent<plat::Button>()) button->onClick.AddBinding(offer, b.method);
    return &offer;
}

// ---- The countdown, the network guard and the upgrade zone ----

void AddCountdown(Scene& scene, GameObject& hud) {
    // The hunt made the countdown's object; a scene without the hunt (the sub-scene) gets its own.
    GameObject* timerObject = scene.Find("InterTimer");
    if (!timerObject) timerObject = &MakeOff(scene, "InterTimer");
    auto& timer = timerObject->AddComponent<InterTimerController>();
    timer.timerText = &MakeText(scene, "TimerText", timerObject, "0:03");

    // The guard sits on an object of its own, outside the panel, so it does not go off together
    // with the hidden panel. The retry button inside the panel calls back to it.
    auto& guard = scene.CreateObject("InternetCheck").AddComponent<InternetCheck>();
    guard.noInternetPanel = &MakeOff(scene, "NoInternetPanel", &hud);
    MakeButton(scene, "RetryButton", guard.noInternetPanel, &guard, kCheckInternetButton);
    timer.internetCheck = &guard;
}

// The zone is a child of the glow, so it stands where the glow stands; a scene without the glow
// gets no zone and the result is null.
template <class Zone>
Zone* AddUpgradeZone(Scene& scene) {
    GameObject* glow = scene.Find("UpgradeZoneGlow");
    if (!glow) return nullptr;
    auto& zone = scene.CreateObject("UpgradeZone", glow);
    auto& box = zone.AddComponent<plat::BoxCollider>();
    box.SetSize(kPlaceTriggerSize);
    box.SetCenter(plat::Vec3(0, 1, 0));
    box.SetTrigger(true);
    auto& panel = zone.AddComponent<Zone>();
    panel.UpgradePanel = scene.Find("HUD/UpgradeShop");
    // Found by name, so the countdown's object must already exist. Each AddMissions overload calls
    // AddCountdown first for this reason.
    panel.interTimer = scene.Find("InterTimer");
    return &panel;
}

// ---- The mission bar ----

plat::GameObject& MakeHand(Scene& scene, GameObject& hud, const char* name) { return MakeOff(scene, name, &hud); }

// Idle loops until the Warn trigger, which plays the half-second Warn state from any state and
// falls back to Idle at its end.
std::shared_ptr<const plat::AnimatorController> TaskbarMachine() {
    using C = plat::AnimatorController;
    auto c = std::make_shared<C>();
    c->name = "Taskbar";
    c->Trigger("Warn").State("Idle", 1, true).State("Warn", 0.5f).On("", "Warn", {C::If("Warn")}).AtEnd("Warn", "Idle");
    return c;
}

// Fills any animal's bar through its core type. The bar's traits must already hold the mission
// table, since the rows read their targets from it. Each round adds one row, text, line and
// reward, so index n - 1 in those lists means mission n.
TaskbarManagerCore& AddTaskbar(Scene& scene, GameObject& hud, TaskbarManagerCore& bar) {
    bar.thisAnimator = &bar.gameObject().AddComponent<plat::Animator>();
    bar.thisAnimator->controller = TaskbarMachine();
    GameObject* container = scene.Find("HUD/TaskbarContainer");
    if (!container) container = &MakeOff(scene, "TaskbarContainer", &hud);
    for (int n = 1; n <= kMissionCount; ++n) {
        const std::string number = std::to_string(n);
        auto& row = MakeOff(scene, "Task" + number, container);
        bar.tasks.push_back(&row);
        // Names count from 1 and the table from 0: Task1 reads missions[0], and with a target of 5
        // its text starts as "0 / 5".
        const int target = bar.traits.missions[n - 1].target;
        bar.taskAmountTexts.push_back(
            &MakeText(scene, "TaskAmountText" + number, &row, "0 / " + std::to_string(target)));
        auto& line = scene.CreateObject("TaskLine" + number, &row).AddComponent<plat::Image>();
        line.type = plat::Image::Type::Filled;
        line.SetFillAmount(0);
        bar.taskLines.push_back(&line);
        // Taking the reward shows the next mission.
        auto& reward = MakeButton(scene, "TaskReward" + number, container, &bar, kEnableTask).gameObject();
        // The reward hangs under the container, not under its row, so it can be shown while the
        // row is hidden. It starts off like the row.
        reward.SetActive(false);
        bar.taskRewards.push_back(&reward);
    }
    auto& places = scene.CreateObject("MissionPlaces");
    for (int k = 0; k < kMissionPlaces; ++k) {
        // Both lists share the index k, and each place starts locked: its unlock object is off
        // while its lock panel is on.
        bar.unlockPlaces.push_back(&MakeOff(scene, "MissionPlace" + std::to_string(k), &places));
        bar.lockPanels.push_back(&scene.CreateObject("LockPanel" + std::to_string(k), &places));
    }
    bar.breedHandTut = &MakeHand(scene, hud, "BreedHandTut");
    bar.strengthHandTut = &MakeHand(scene, hud, "StrengthHandTut");
    bar.healthHandTut = &MakeHand(scene, hud, "HealthHandTut");
    bar.extendHandTut = &MakeHand(scene, hud, "ExtendHandTut");
    bar.dangerManager = ComponentOn<DangerManagerCore>(scene, "DangerManager");
    bar.tribesManager = ComponentOn<TribesManager>(scene, "TribesManager");

    // Everything that advances a mission or reads the level.
    if (auto* sensor = scene.FindObjectOfType<PlayerSecondSensorCore>()) sensor->taskbar = &bar;
    // The link back to the bar is set for whichever animal's controller the scene has, as it was
    // for the sensor above. One created after this point would not know the bar.
    if (auto* pc = scene.FindObjectOfType<PlayerControllerCore>()) pc->taskbarManager = &bar;
    return bar;
}

// Returns the concrete class, so the crocodile's caller can go on to set the fields that only its
// bar has.
template <class Bar>
Bar& MakeTaskbar(Scene& scene, GameObject& hud) {
    auto& bar = scene.CreateObject("Taskbar", &hud).AddComponent<Bar>();
    AddTaskbar(scene, hud, bar);
    return bar;
}

// ---- The bear's milestone line ----

void AddMilestoneLine(Scene& scene, GameObject& hud) {
    // The bear has no mission rows, so AddTaskbar is not used. Two versions of the line are made,
    // and the two-headed one is visible at first.
    auto& bar = scene.CreateObject("TaskbarBear", &hud).AddComponent<TaskbarManagerBear>();
    GameObject& object = bar.gameObject();
    bar.taskbarWithTwoHead = &scene.CreateObject("TaskbarWithTwoHead", &object);
    bar.taskbarWithThreeHead = &MakeOff(scene, "TaskbarWithThreeHead", &object);
    // The line field is a reference to a pointer, so the assignment in the loop below lands in the
    // bar's own member. The two-headed line starts empty and the three-headed one filled to 0.16.
    const struct {
        const char* name;
        GameObject* bar;
        plat::Image*& line;
        float fill;
    } lines[] = {{"TaskbarLineWithTwoHead", bar.taskbarWithTwoHead, bar.taskbarLineWithTwoHead, 0.f},
                 {"TaskbarLineWithThreeHead", bar.taskbarWithThreeHead, bar.taskbarLineWithThreeHead, 0.16f}};
    for (const auto& l : lines) {
        auto& image = scene.CreateObject(l.name, l.bar).AddComponent<plat::Image>();
        image.type = plat::Image::Type::Filled;
        image.SetFillAmount(l.fill);
        l.line = &image;
    }
    bar.firstCirlceFilled = &MakeOff(scene, "FirstCircleFilled", &object);
    bar.secondCirlceFilled = &MakeOff(scene, "SecondCircleFilled", &object);
    bar.thirdCirlceFilled = &MakeOff(scene, "ThirdCircleFilled", &object);
    for (int k = 1; k <= 3; ++k)
        bar.hugePreyWarningPanels.push_back(&MakeOff(scene, "HugePreyWarningPanel" + std::to_string(k), &hud));
    bar.upgradeWarningPanel = &scene.CreateObject("UpgradeWarningPanel", &hud);
    // The two hands point at the first upgrades inside the shop.
    GameObject* shop = scene.Find("HUD/UpgradeShop");
    // As children of the shop the hands are hidden whenever it is; without a shop they go on the
    // HUD.
    bar.handTut1 = &scene.CreateObject("HandTut1", shop ? shop : &hud);
    bar.handTut2 = &scene.CreateObject("HandTut2", shop ? shop : &hud);
    if (auto* pc = scene.FindObjectOfType<PlayerControllerCore>()) pc->taskbarManager = &bar;
}

}  // namespace

void AddMissions(Scene& scene, GameObject& hud, GameManager& gm) {
    auto& bar = MakeTaskbar<TaskbarManagerLion>(scene, hud);
    // The unlockers must already exist here, since only those found now learn of the bar.
    for (auto* tribe : AllOfType<TribeUnlockerLion>(scene)) tribe->taskbarManager = &bar;
    AddCountdown(scene, hud);
    AddUpgradeZone<PanelManager>(scene);
    auto& offer = AddBonusOffer<MoreBonusCanvas>(scene, hud, gm);
    offer.playerSecondSensor = scene.FindObjectOfType<PlayerSecondSensorCore>();
    offer.gameManager = &gm;
}

void AddMissions(Scene& scene, GameObject& hud, GameManagerBear& gm) {
    AddMilestoneLine(scene, hud);
    AddCountdown(scene, hud);
    AddUpgradeZone<PanelManagerBear>(scene);
    auto& offer = AddBonusOffer<MoreBonusCanvasBear>(scene, hud, gm);
    offer.playerSecondSensorBear = scene.FindObjectOfType<PlayerSecondSensorCore>();
    offer.gameManager = &gm;
}

// The notInMainScene flag decides the extent: the sub-scene gets only the countdown and an offer
// on its existing panel, the main scene also the bar, its links and the upgrade zone.
void AddMissions(Scene& scene, GameObject& hud, GameManagerCroc& gm) {
    AddCountdown(scene, hud);
    MoreBonusCanvasCroc* offer = nullptr;
    if (gm.notInMainScene) {
        offer = AddSubSceneBonusOffer(scene);
    } else {
        auto& bar = MakeTaskbar<TaskbarManagerCroc>(scene, hud);
        bar.handTut = &MakeHand(scene, hud, "HandTut");
        bar.animalButtonHand = gm.animalChoserHandTut;
        // The manager, tribes, areas and gates all hold the same bar, so progress made at any of
        // them reaches one place.
        gm.taskbarManagerCroc = &bar;
        for (auto* tribe : AllOfType<TribeUnlockerCroc>(scene)) tribe->taskbarManagerCroc = &bar;
        for (auto* area : AllOfType<AreaUnlockerCore>(scene)) area->taskbarManagerCroc = &bar;
        for (auto* gate : AllOfType<FreeUnlocker>(scene)) gate->taskbarManagerCroc = &bar;
        AddUpgradeZone<PanelManagerCroc>(scene);
        offer = &AddBonusOffer<MoreBonusCanvasCroc>(scene, hud, gm);
    }
    // Null is possible only on the sub-scene path, when it has no "BonusOffer" panel; the main
    // path always makes an offer.
    if (!offer) return;
    offer->playerSecondSensorCroc = scene.FindObjectOfType<PlayerSecondSensorCore>();
    offer->gameManager = &gm;
}

}  // namespace scenes
