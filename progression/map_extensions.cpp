// The game managers' map extensions: bought once each, in order, with power, a rewarded ad or a
// ticket; the camera flies to the shrine, the shrine changes, the camera flies over the opened areas
// as they appear and comes back, and the extension's mission advances.
#include <algorithm>
#include <cmath>

#include "platform/game.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "progression/game_manager_core.h"
#include "progression/taskbar_manager.h"
#include "publisher/ads_manager.h"

namespace {

// The flight to the shrine ends above and behind it.
const plat::Vec3 kShrineView{0, 10, -8};
// The eased flights cover a fraction of the remaining distance each frame, so they end within this
// distance instead of waiting for an exact match.
constexpr float kCloseEnough = 0.5f;
constexpr float kGlowSeconds = 1.5f;

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

// ---- Purchases ----

void GameManagerCore::ExtendMap() { StartRoutine(UpgradeExtendShrine()); }

void GameManagerCore::ExtendWithRewardAdIsClicked() {
    // The extension is granted only in the callback handed to the ad call, not when the button is
    // pressed.
    Quorvel::AdsManager::ShowRewarded(*this, [this] { ExtendWithReward(); });
}

void GameManagerCore::ExtendWithReward() { StartRoutine(ExtendWithRewardIE()); }

void GameManagerCore::ExtendWithTicket() {
    // At the last level nothing is bought, so no ticket is spent; without a ticket nothing is given.
    if (extendShrineLevel < 0 || extendShrineLevel > 2) return;
    if (!ConsumeTicket()) return;
    StartRoutine(ExtendWithRewardIE());
}

// Shared start of every purchase. Levels 0 to 2 still have an extension to buy; anything else
// returns false with nothing changed. It must run before ShrineSequence moves the camera, because
// the position saved here is where FlyOver returns.
bool GameManagerCore::BeginExtension() {
    const int level = extendShrineLevel;
    if (level < 0 || level > 2) return false;
    SetActive(extensionPanel, false);
    BeforeExtension(level + 1);
    if (camCam) camCam->notShowingPlayer = true;
    if (cameraT) camPosBeforeExtension = cameraT->position();
    return true;
}

void GameManagerCore::RaiseExtensionLevel() {
    extendShrineLevel += 1;
    // This only sets the value; each caller flushes afterwards, through SavePower or directly.
    store().SetInt(traits.extensionKey, extendShrineLevel);
}

plat::Routine GameManagerCore::UpgradeExtendShrine() {
    const int level = extendShrineLevel;
    if (level < 0 || level > 2) co_return;
    // The price is indexed by the level before the raise: the first purchase, at level 0, costs
    // extensionCosts[0] and leads to level 1.
    const int price = traits.extensionCosts[level];
    if (powerAmount < price) {
        NoPowerPanelAppear();
        co_return;
    }
    // The result can be ignored because the same range was checked above.
    BeginExtension();
    powerAmount -= price;
    ShowPower();
    RaiseExtensionLevel();
    SavePower();  // flushes the level with the power
    co_await plat::WaitFrame{};
    // The level is already raised and saved here, so the sequence plays for the extension just
    // bought, and closing the game during it does not lose the purchase.
    StartRoutine(ShrineSequence(extendShrineLevel));
}

plat::Routine GameManagerCore::ExtendWithRewardIE() {
    if (!BeginExtension()) co_return;
    RaiseExtensionLevel();
    store().Flush();
    co_await plat::WaitFrame{};
    StartRoutine(ShrineSequence(extendShrineLevel));
}

// ---- The shrine ----

plat::Routine GameManagerCore::ShrineSequence(int level) {
    const plat::Vec3 view = (shrineT ? shrineT->position() : plat::Vec3(0)) + kShrineView;
    while (cameraT && plat::Distance(cameraT->position(), view) > kCloseEnough) {
        const plat::Vec3 at = cameraT->position();
        // A 0.02 s frame covers 6% of the remaining way. The clamp makes a frame longer than a
        // third of a second land on the view instead of overshooting it.
        cameraT->SetPosition(at + (view - at) * Clamp01(3 * static_cast<float>(time().deltaTime)));
        co_await plat::WaitFrame{};
    }
    if (level == 1) {
        SetActive(extendShrineArc, true);
        if (extendShrineArc) plat::Tweens::LocalMoveY(extendShrineArc->transform(), 0, 2);
        SetPanelForLevel(1);
        co_await twoSecondDelay;
    } else if (level == 2) {
        float t = 0;
        // Runs for about 1.5 seconds. Each frame blends the material from its current state by dt,
        // so the glow closes in on the target, roughly 78% of the way by the end, rather than
        // rising evenly.
        while (t <= 1) {
            const float dt = static_cast<float>(time().deltaTime);
            if (extendShrineMatNoEmission && extendShrineMatWithEmission)
                extendShrineMatNoEmission->Lerp(*extendShrineMatNoEmission, *extendShrineMatWithEmission, dt);
            t += dt / kGlowSeconds;
            co_await plat::WaitFrame{};
        }
        SetPanelForLevel(2);
        co_await twoSecondDelay;
    } else {
        SetTreeGrowth(0);
        growingTreeValue = 0;
        // Growth adds one per second, capped at 1, and the loop ends once the value reaches about
        // 0.95.
        while (std::abs(1 - growingTreeValue) > 0.05f) {
            growingTreeValue = std::min(growingTreeValue + static_cast<float>(time().deltaTime), 1.f);
            SetTreeGrowth(growingTreeValue);
            co_await plat::WaitFrame{};
        }
        SetActive(shrineZone, false);
        // No extension is left to offer: the last offer goes, as the load state of the level has it.
        SetPanelForLevel(3);
        co_await twoSecondDelay;
    }
    // The raised level is 1 to 3, so it picks slots 0 to 2.
    StartRoutine(kExtensionFlights[level - 1]);
}

// Hides the panel of the previous level and shows this one's. With three panels, level 3 hides
// slot 2 and shows nothing, since slot 3 is past the end.
void GameManagerCore::SetPanelForLevel(int level) {
    if (level - 1 >= 0 && static_cast<size_t>(level - 1) < panelForLevels.size())
        SetActive(panelForLevels[level - 1], false);
    if (static_cast<size_t>(level) < panelForLevels.size()) SetActive(panelForLevels[level], true);
}

// ---- The fly-over ----

plat::Routine GameManagerCore::SetExtensionCameraForGirOst() { return FlyOver(1); }
plat::Routine GameManagerCore::SetExtensionCameraForRhinoBuff() { return FlyOver(2); }
plat::Routine GameManagerCore::SetExtensionCameraForElph() { return FlyOver(3); }

// Gives the leg's offset from the area, or from its first child when the leg asks for it and one
// exists. Without an object the offset counts from the world origin.
plat::Vec3 GameManagerCore::LegTarget(const ExtensionLeg& leg) const {
    plat::GameObject* object = ExtensionObject(leg.target);
    if (object && leg.firstChild && object->transform().childCount() > 0) object = object->transform().GetChild(0);
    const plat::Vec3 base = object ? object->transform().position() : plat::Vec3(0);
    return base + plat::Vec3(leg.x, leg.y, leg.z);
}

// Takes the raised level, 1 to 3, and reads the step at level - 1. Areas open in three stages: at
// the start, before the second leg, and after the camera is back.
plat::Routine GameManagerCore::FlyOver(int level) {
    const ExtensionStep& step = traits.extensions->at(level - 1);
    SwitchOn(step.atStart);
    for (int legIndex = 0; legIndex < 2; ++legIndex) {
        const ExtensionLeg& leg = legIndex == 0 ? step.leg1 : step.leg2;
        // An empty leg ends the tour, so an empty first leg also skips the second one and its
        // area.
        if (leg.target == ExtensionArea::None) break;
        if (legIndex == 1) SetActive(ExtensionObject(step.beforeLeg2), true);
        // Fixed once per leg, so an area that moves during the flight does not drag the camera's
        // goal along.
        const plat::Vec3 to = LegTarget(leg);
        float t = 0;
        while (t <= 1) {
            const float dt = static_cast<float>(time().deltaTime);
            if (cameraT) {
                const plat::Vec3 at = cameraT->position();
                cameraT->SetPosition(at + (to - at) * Clamp01(dt));
            }
            // The leg is timed, not measured by distance: with 4 seconds the camera covers about
            // 98% of the way. Time also counts without a camera, so the later areas still open.
            t += dt / leg.seconds;
            co_await plat::WaitFrame{};
        }
    }
    while (cameraT && plat::Distance(cameraT->position(), camPosBeforeExtension) > kCloseEnough) {
        const plat::Vec3 at = cameraT->position();
        cameraT->SetPosition(at + (camPosBeforeExtension - at) * Clamp01(3 * static_cast<float>(time().deltaTime)));
        co_await plat::WaitFrame{};
    }
    SwitchOn(step.atFinish);
    // Undoes the flag set in BeginExtension, and only after the return flight, so the two do not
    // overlap.
    if (camCam) camCam->notShowingPlayer = false;
    SetActive(joystickCanvas, true);
    if (playerController) playerController->StartMovement();
    AdvanceExtensionMission(level);
}

void GameManagerCore::AdvanceExtensionMission(int level) {
    const int mission = traits.extensions->at(level - 1).mission;
    TaskbarManagerCore* bar = MissionBar();
    // A mission of 0 or less means the extension has none. A current mission beyond this one means
    // it is already behind the player, so no progress is added.
    if (mission > 0 && bar && bar->CurrentMission() <= mission) bar->ProgressInTask(mission);
}

void GameManagerCore::CountBoughtExtensionMissions() {
    // A flight cut short by closing the game never reached its mission step: count it once now.
    TaskbarManagerCore* bar = MissionBar();
    if (!bar) return;
    for (int level = 1; level <= extendShrineLevel && level <= 3; ++level) {
        const int mission = traits.extensions->at(level - 1).mission;
        // Missions are numbered from 1 and their amounts from 0. The amount test skips a mission
        // that already has progress, so running this again does not count it twice.
        if (mission > 0 && bar->CurrentMission() <= mission && bar->taskAmounts[mission - 1] < 1)
            bar->ProgressInTask(mission);
    }
}

void GameManagerCore::SwitchOn(std::span<const ExtensionArea> areas) {
    for (ExtensionArea a : areas) SetActive(ExtensionObject(a), true);
}

// Lists the objects an extension opens, in the order FlyOver opens them. The rate-us panel is left
// out, as are areas that resolve to no object.
std::vector<plat::GameObject*> GameManagerCore::AreasOfExtension(int level) const {
    std::vector<plat::GameObject*> out;
    const ExtensionStep& step = traits.extensions->at(level - 1);
    auto add = [&](ExtensionArea a) {
        if (a == ExtensionArea::None || a == ExtensionArea::RateUsPanel) return;
        if (plat::GameObject* o = ExtensionObject(a)) out.push_back(o);
    };
    for (ExtensionArea a : step.atStart) add(a);
    add(step.beforeLeg2);
    for (ExtensionArea a : step.atFinish) add(a);
    return out;
}

plat::GameObject* GameManagerCore::ExtensionObject(ExtensionArea area) const {
    const int prey = area == ExtensionArea::HugePrey0   ? 0
                     : area == ExtensionArea::HugePrey1 ? 1
                     : area == ExtensionArea::HugePrey2 ? 2
                                                        : -1;
    // Only the three huge prey resolve here, and a slot beyond the list gives null, as does any
    // other area.
    if (prey >= 0) return static_cast<size_t>(prey) < hugePreysT.size() ? hugePreysT[prey] : nullptr;
    return nullptr;
}
