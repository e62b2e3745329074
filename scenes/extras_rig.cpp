#include "scenes/extras_rig.h"

#include "platform/physics.h"
#include "platform/ui.h"
#include "player/cam_cam.h"
#include "player/player_controller_croc.h"
#include "progression/portal.h"
#include "scenes/scene_common.h"

namespace scenes {

namespace {

using plat::GameObject;
using plat::Scene;
using plat::Vec3;

constexpr size_t kPortalTaskTarget = 15;

GameObject& At(Scene& scene, const std::string& name, const Vec3& local, GameObject* parent) {
    auto& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(local);
    return o;
}

// The portal stands on the snake island, so it shows once that area is open. Its entrance opens the
// travel panel; the barrier closes it during the cooldown, whose timer and skip offers sit on the HUD.
void AddPortal(Scene& scene, GameManagerCroc& gm, GameObject& hud) {
    GameObject* island = scene.Find("SnakeIslandEnv");
    auto& portal = At(scene, "Portal", Vec3(0, 0, -3), island);

    auto& entrance = At(scene, "PortalEntrance", Vec3(0), &portal);
    auto& trigger = entrance.AddComponent<plat::BoxCollider>();
    trigger.SetSize(Vec3(3, 4, 1.5f));
    trigger.SetCenter(Vec3(0, 2, 0));
    trigger.SetTrigger(true);
    auto& controller = entrance.AddComponent<PortalController>();
    controller.portalPanel = hud.FindChild("PortalPanel");
    controller.playerController = scene.FindObjectOfType<PlayerControllerCroc>();

    auto& barrier = At(scene, "PortalBarrier", Vec3(0, 0, 1), &portal);
    barrier.AddComponent<plat::BoxCollider>().SetSize(Vec3(4, 4, 0.5f));
    barrier.GetComponent<plat::BoxCollider>()->SetCenter(Vec3(0, 2, 0));
    barrier.SetActive(false);

    if (auto* cam = scene.FindObjectOfType<CamCam>()) {
        if (cam->taskTargets.size() <= kPortalTaskTarget) cam->taskTargets.resize(kPortalTaskTarget + 1, nullptr);
        cam->taskTargets[kPortalTaskTarget] = &portal.transform();
    }

    auto& timerObject = scene.CreateObject("PortalTimer", &hud);
    auto& timer = timerObject.AddComponent<PortalTimer>();
    timer.timerText = &MakeText(scene, "TimerText", &timerObject, "2:0:0");
    timer.portalController = &entrance;
    timer.portalCollider = &barrier;
    timer.gameManager = &gm;
    AddTicketOffer(scene, timerObject, gm, "Portal");
    auto* adSkip = timerObject.FindChild("PortalOffer/PortalRewardButton");
    adSkip->GetComponent<plat::Button>()->onClick.AddBinding(timer, "ResetTimerIsClicked");
    timerObject.FindChild("PortalOffer/PortalTicketButton")
        ->GetComponent<plat::Button>()
        ->onClick.AddBinding(timer, "ResetTimerWithTicket");
    timer.rewardButton = adSkip;
}

}  // namespace

void AddExtras(Scene&, GameManager&, GameObject&) {}

void AddExtras(Scene&, GameManagerBear&, GameObject&) {}

void AddExtras(Scene& scene, GameManagerCroc& gm, GameObject& hud) {
    if (!gm.notInMainScene) AddPortal(scene, gm, hud);
}

}  // namespace scenes
