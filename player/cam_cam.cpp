/*
 * Moves the main camera by closing a share of the remaining gap on each step, both in the regular
 * follow of FixedUpdate and in the scripted flights. The target, portal, mate and first-danger
 * shots are one routine, Shot, steered by a plan; the huge-prey, egg and child flights have loops
 * of their own. They share two flags: notShowingPlayer turns the follow off while a flight owns
 * the camera, and showingTarget makes a second guarded shot end at once. Start has to measure the
 * offset before a flight begins, since the flights and the way back aim relative to it.
 */
#include "player/cam_cam.h"

#include <string>

#include "platform/effects.h"
#include "platform/game.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "player/player_controller.h"
#include "player/player_controller_croc.h"
#include "progression/guide_steps.h"

using plat::Vec3;

namespace {

const char* const kReturnIndexKey = "playerPositionIndexCroc";

// Where a shown object stands, or where it stood last if it is gone.
class Tracked {
public:
    // Reads the position at once, so an object destroyed during a shot's delay still leaves a
    // place to fly to. A handle that is empty from the start leaves the world origin.
    explicit Tracked(plat::Handle<plat::GameObject> object) : object_(std::move(object)) { Refresh(); }
    Vec3 position() {
        Refresh();
        return last_;
    }

private:
    void Refresh() {
        if (plat::GameObject* o = object_.get()) last_ = o->transform().position();
    }
    plat::Handle<plat::GameObject> object_;
    Vec3 last_{0, 0, 0};
};

// Routines run over many frames, so they keep a handle, which reads as null once the object is
// gone, instead of the raw pointer. Null gives an empty handle.
plat::Handle<plat::GameObject> ObjectOf(plat::Transform* t) {
    return t ? plat::Handle<plat::GameObject>(&t->gameObject()) : plat::Handle<plat::GameObject>();
}

}  // namespace

CamCam::CamCam() : cameraSpeed(3), joystickIson(true) {}

// ---- Creation, first frame, physics step, frame ----

void CamCam::Awake() {
    _camera = GetComponent<plat::Camera>();
    // The rig is moved here, before Start measures the offset between camera and target.
    if (!testing && itsMainScene) SetPlayerAndCamera();
}

void CamCam::Start() {
    // Without a target the offset stays zero and FollowPosition answers the camera's own position,
    // so the return legs end at once.
    if (target) offset = transform().position() - target->position();
    animalIsRunning = false;
}

void CamCam::FixedUpdate() {
    const float dt = Dt();
    if (_camera) {
        // Widening runs six times as fast as narrowing: with dt 0.02 a running animal takes the
        // view from 60 to 61.2 in one step, while stopping takes it from 70 to 69.8.
        _camera->fieldOfView = animalIsRunning ? plat::Lerp(_camera->fieldOfView, 70.0f, dt * 6)
                                               : plat::Lerp(_camera->fieldOfView, 60.0f, dt);
    }

    // The yaw stays 0 outside a fight and when the enemy is gone, so the same Slerp also turns the
    // view back to straight ahead at a 50 degree pitch.
    float yaw = 0;
    if (playerIsInFight && playerT && fightTarget)
        yaw = FightYaw(playerT->position().x, fightTarget->transform().position().x);
    transform().SetRotation(plat::Slerp(transform().rotation(), plat::Euler(50, yaw, 0), 2 * dt));

    if (!notShowingPlayer && target) FlyToward(FollowPosition(), 1);
}

void CamCam::Update() {
    // joystickIson remembers what was last applied, so the panels are switched only when camera
    // ownership changes, not on every frame.
    if (!notShowingPlayer && !joystickIson) {
        if (joystickPanel) joystickPanel->SetActive(true);
        joystickIson = true;
        // The joystick's back is shown again only if the pointer is already held when control
        // returns.
        if (joystickBack && game().Get<plat::Input>().PointerHeld()) joystickBack->SetActive(true);
    }
    if (notShowingPlayer && joystickIson) {
        if (joystickPanel) joystickPanel->SetActive(false);
        if (joystickBack) joystickBack->SetActive(false);
        joystickIson = false;
    }
}

// With the player at x 4 and the enemy at 0 the yaw is -6 degrees. A difference of 15 is cut to 10
// and gives -15, the largest turn to that side.
float CamCam::FightYaw(float playerX, float enemyX) { return plat::Clamp(playerX - enemyX, -10.0f, 10.0f) * -1.5f; }

float CamCam::Dt() const { return static_cast<float>(time().deltaTime); }

Vec3 CamCam::FollowPosition() const { return target ? target->position() + offset : transform().position(); }

void CamCam::FlyToward(const Vec3& point, float k) {
    // With dt 0.02, speed 3 and k 1, a step covers 6% of the gap. The clamp keeps a long frame
    // from overshooting: at dt 0.5 the factor 1.5 becomes 1 and the camera lands on the point. As
    // each step takes only a share, loops must stop at a distance, not at equality.
    const Vec3 p = transform().position();
    transform().SetPosition(p + (point - p) * plat::Clamp01(Dt() * static_cast<float>(cameraSpeed) * k));
}

// ---- Small operations ----

void CamCam::SetPlayerAndCamera() {
    if (!store().HasKey(kReturnIndexKey)) return;
    const int index = store().GetInt(kReturnIndexKey);
    // A stored index that names no return point leaves the rig where the scene put it.
    if (index >= 0 && index < static_cast<int>(posOnMap.size()) && posOnMap[index] && playerAndCamera)
        playerAndCamera->SetPosition(posOnMap[index]->position());
    // The key is reset, not deleted, so the next load still finds it and uses return point 0
    // unless another index was stored meanwhile.
    store().SetInt(kReturnIndexKey, 0);
}

void CamCam::ToggleNotShowingPlayer(bool value) { notShowingPlayer = value; }

void CamCam::SetFightTarget(plat::Transform* enemy) {
    // The flag stays up until it is written from outside. A null enemy still raises it, but the
    // view then keeps yaw 0.
    fightTarget = ObjectOf(enemy);
    playerIsInFight = true;
}

void CamCam::SetFirstDanger(plat::Transform* danger) { firstDanger = ObjectOf(danger); }
void CamCam::SetEnemyType1(plat::Transform* enemy) { enemyType1 = ObjectOf(enemy); }
void CamCam::SetEnemyType2(plat::Transform* enemy) { enemyType2 = ObjectOf(enemy); }

// The lion is stopped in any scene, the crocodile only in its main scene; for the bear this does
// nothing. ReleasePlayer tests the same conditions, so the two must change together.
void CamCam::HoldPlayer() {
    if (animal && animal->Is(AnimalKind::Lion)) {
        if (GuideSteps* guide = GuideStepsOf(arrowController)) guide->ArrowModelActivation(false);
        if (playerController) playerController->StopMovement();
    } else if (animal && animal->Is(AnimalKind::Croc) && itsMainScene) {
        if (GuideSteps* guide = GuideStepsOf(arrowControllerFullCroc)) guide->ArrowModelActivation(false);
        if (playerControllerCroc) playerControllerCroc->StopMovement();
    }
}

void CamCam::ReleasePlayer() {
    // Cleared for every animal, including those HoldPlayer did not stop: this is what restarts the
    // regular follow and brings the joystick back.
    notShowingPlayer = false;
    if (animal && animal->Is(AnimalKind::Lion)) {
        if (GuideSteps* guide = GuideStepsOf(arrowController)) guide->ArrowModelActivation(true);
        if (playerController) playerController->StartMovement();
    } else if (animal && animal->Is(AnimalKind::Croc) && itsMainScene) {
        if (GuideSteps* guide = GuideStepsOf(arrowControllerFullCroc)) guide->ArrowModelActivation(true);
        if (playerControllerCroc) playerControllerCroc->StartMovement();
    }
}

void CamCam::MediumHaptic() { game().Get<plat::Haptics>().MediumImpact(); }

// ---- Shots ----

plat::Routine CamCam::Shot(plat::Handle<plat::GameObject> shown, float delay, ShotPlan plan) {
    // The lion guide's first-danger shot is not guarded and keeps showingTarget as it is; its caller
    // has stopped the player.
    const bool guarded = !plan.firstDanger;
    // The flag is taken before the delay, so a request made while an earlier shot is still waiting
    // is dropped, not queued.
    if (guarded) {
        if (showingTarget) co_return;
        showingTarget = true;
    }
    // Stays null unless the plan asks for the portal and entry 15 exists; the later portal steps
    // depend on it.
    plat::GameObject* portalObject =
        plan.portal && taskTargets.size() > 15 && taskTargets[15] ? &taskTargets[15]->gameObject() : nullptr;
    if (portalObject) portalObject->SetActive(true);
    Tracked tracked(shown);
    // A first-danger shot skips the delay, whatever value was passed.
    if (!plan.firstDanger) co_await plat::WaitSeconds(delay);
    // The first-danger shot waits for a guarded shot under way (the lake's, asked for just before):
    // two shots flying the camera toward two points never end, and the player would never get it
    // back. The guarded shot gives the player back as it ends, so the lion is stopped again.
    if (plan.firstDanger && showingTarget) {
        while (showingTarget) co_await plat::WaitFrame{};
        if (playerController) playerController->StopMovement();
    }

    // Set only after the delay, so until then the camera keeps following and the player keeps
    // control.
    notShowingPlayer = true;
    if (plan.firstDanger) {
        if (GuideSteps* guide = GuideStepsOf(arrowController)) {
            guide->ArrowModelActivation(false);
            guide->HideHavenArrow();
        }
    } else {
        HoldPlayer();
    }

    // The goal is read anew each frame, so a moving target is chased. From 20 away, at 6% a frame,
    // it takes 38 frames to come within 2.
    while (plan.approach && plat::Distance(transform().position(), tracked.position() + offset) > 2) {
        FlyToward(tracked.position() + offset, 1);
        co_await plat::WaitFrame{};
    }
    // The hold follows the target as it moves; it ends on the first frame that finds it over.
    for (float t = 0; t <= 1; t += Dt() / plan.holdSeconds) {
        FlyToward(tracked.position() + offset, plan.holdRate);
        co_await plat::WaitFrame{};
    }

    // Records whether the return loop gave the player back. It may not have: the camera can start
    // within 0.5, or a long frame can jump the near zone, as when 2.1 shrinks to 0.21 at dt 0.3.
    bool released = false;
    auto release = [&] {
        released = true;
        if (!plan.firstDanger) {
            ReleasePlayer();
            return;
        }
        // notShowingPlayer is left set here, so the regular follow and the joystick stay off until
        // the return leg has ended.
        if (GuideSteps* guide = GuideStepsOf(arrowController)) guide->ArrowModelActivation(true);
        if (playerController) playerController->StartMovement();
        if (GuideSteps* guide = GuideStepsOf(arrowController)) guide->TargetIsFirstDanger();
    };
    while (plat::Distance(transform().position(), FollowPosition()) > 0.5f) {
        // Control returns within 2, before the camera has fully arrived. For a guarded shot the
        // regular follow then pulls as well, which helps catch a player who is already walking.
        // The release is repeated on each frame spent in this zone.
        if (plat::Distance(transform().position(), FollowPosition()) < 2) {
            release();
            // The portal is hidden again only when the crocodile is more than 30 from it; a nearer
            // player keeps seeing it.
            if (portalObject && playerControllerCroc &&
                plat::Distance(playerControllerCroc->transform().position(), portalObject->transform().position()) > 30)
                portalObject->SetActive(false);
        }
        FlyToward(FollowPosition(), 1);
        co_await plat::WaitFrame{};
    }
    // The guard falls only once the camera is within 0.5, so no other guarded shot can start
    // during the last stretch.
    if (guarded)
        showingTarget = false;
    else
        notShowingPlayer = false;
    if (!released) release();
}

plat::Routine CamCam::ShowTarget(plat::Transform* shown, float delay) {
    return Shot(ObjectOf(shown), delay, {.holdSeconds = 1.5f});
}

plat::Routine CamCam::ShowPortalIE(plat::Transform* shown, float delay) {
    return Shot(ObjectOf(shown), delay, {.holdSeconds = 1.5f, .portal = true});
}

plat::Routine CamCam::ShowFirstDangerInCroc(float delay) { return Shot(firstDanger, delay, {.holdSeconds = 7}); }

plat::Routine CamCam::FollowMother(plat::Transform* mate) {
    // Without an approach, the flight to the mate takes place inside the 3 second hold, which
    // starts wherever the camera is after the 2 second delay.
    return Shot(ObjectOf(mate), static_cast<float>(twoSecondDelay.seconds), {.approach = false, .holdSeconds = 3});
}

plat::Routine CamCam::FollowFirstDanger(plat::Transform* danger) {
    // The hold also has to cover the distance here, so it flies at double rate: 12% of the gap per
    // frame at dt 0.02.
    return Shot(ObjectOf(danger), 0, {.approach = false, .holdSeconds = 7, .holdRate = 2, .firstDanger = true});
}

plat::Routine CamCam::FollowMotherInCrocAndBear() {
    // Both are switched on before the delay, so they are already active when the camera sets off.
    if (mother) mother->gameObject().SetActive(true);
    if (familyDangers) familyDangers->gameObject().SetActive(true);
    Tracked tracked(ObjectOf(mother));
    co_await twoSecondDelay;
    notShowingPlayer = true;
    for (float t = 0; t <= 1; t += Dt() / 3) {
        FlyToward(tracked.position() + offset, 1);
        co_await plat::WaitFrame{};
    }
    // No return leg: the regular follow brings the camera back.
    if (arrowControllerCroc) arrowControllerCroc->gameObject().SetActive(true);
    notShowingPlayer = false;
}

plat::Routine CamCam::FollowEggInCroc(plat::Transform* egg) {
    Tracked tracked(ObjectOf(egg));
    // This flight has no end of its own: it goes on until something clears notShowingPlayer, for
    // example ToggleNotShowingPlayer(false).
    notShowingPlayer = true;
    while (notShowingPlayer) {
        FlyToward(tracked.position() + offset, 1);
        co_await plat::WaitFrame{};
    }
}

plat::Routine CamCam::FollowChild(plat::Transform* cub) {
    Tracked tracked(ObjectOf(cub));
    // Unlike the egg flight, this one does not set the flag. The caller must have set it before,
    // or the loop ends without moving the camera.
    while (notShowingPlayer) {
        FlyToward(tracked.position() + offset, 2);
        co_await plat::WaitFrame{};
    }
}

plat::Routine CamCam::HugePreyShot(int index) {
    if (showingTarget) co_return;
    showingTarget = true;
    co_await plat::WaitSeconds(1);
    notShowingPlayer = true;

    // An index without a prey skips approach and hold but still runs the return leg and clears
    // both flags. A missing offset entry falls back to the regular follow offset.
    const bool listed = index < static_cast<int>(hugePreysT.size()) && hugePreysT[index];
    Tracked tracked(listed ? ObjectOf(hugePreysT[index]) : plat::Handle<plat::GameObject>());
    const Vec3 shotOffset = index < static_cast<int>(hugePreyOffsets.size()) ? hugePreyOffsets[index] : offset;
    if (listed) {
        while (plat::Distance(transform().position(), tracked.position() + shotOffset) > 2) {
            FlyToward(tracked.position() + shotOffset, 1);
            co_await plat::WaitFrame{};
        }
        for (float t = 0; t <= 1; t += Dt() / 2.5f) {
            FlyToward(tracked.position() + shotOffset, 1);
            co_await plat::WaitFrame{};
        }
    }
    while (plat::Distance(transform().position(), FollowPosition()) > 0.5f) {
        // The way back is a little slower, 4.8% of the gap per frame at dt 0.02, and both flags
        // stay set until it is over, so the follow does not join in as it does in Shot.
        FlyToward(FollowPosition(), 0.8f);
        co_await plat::WaitFrame{};
    }
    notShowingPlayer = false;
    showingTarget = false;
}

plat::Routine CamCam::ShowFirstHugePrey() { return HugePreyShot(0); }
plat::Routine CamCam::ShowSecondHugePrey() { return HugePreyShot(1); }
plat::Routine CamCam::ShowThirdHugePrey() { return HugePreyShot(2); }

// ---- Operations that run a shot on the director ----

void CamCam::ShowUnlockPlace(plat::Transform* place) { StartRoutine(ShowTarget(place, 0.5f)); }

void CamCam::ShowTaskTarget(int n) {
    // Both flags are needed: showingTarget covers a guarded shot's delay and last stretch,
    // notShowingPlayer covers flights without a guard, such as the egg's. Testing them first also
    // avoids a haptic for a refused request.
    if (notShowingPlayer || showingTarget) return;
    if (n < 0 || n >= static_cast<int>(taskTargets.size()) || !taskTargets[n]) return;
    StartRoutine(ShowTarget(taskTargets[n], 0.5f));
    MediumHaptic();
}

void CamCam::ShowHugePreyButton(int n) {
    if (notShowingPlayer || showingTarget) return;
    // A level below the button's number shows task target 0 instead: with level 1, button 2 goes
    // there, while button 1 flies to the first huge prey.
    if (store().GetInt("ExtendShrineLevelBear") < n) {
        ShowTaskTarget(0);
        return;
    }
    if (n == 1)
        StartRoutine(ShowFirstHugePrey());
    else if (n == 2)
        StartRoutine(ShowSecondHugePrey());
    else if (n == 3)
        StartRoutine(ShowThirdHugePrey());
}

void CamCam::ShowPreyOf(plat::Transform* parent) {
    if (notShowingPlayer || !parent) return;
    // Only the first child tagged Prey, in child order, is shown; without one there is neither a
    // shot nor a haptic.
    for (int i = 0; i < parent->childCount(); ++i) {
        plat::GameObject* child = parent->GetChild(i);
        if (child && child->CompareTag("Prey")) {
            StartRoutine(ShowTarget(&child->transform(), 0.5f));
            MediumHaptic();
            return;
        }
    }
}

void CamCam::ShowFirstPrey() { ShowPreyOf(firstPreysParent); }
void CamCam::ShowSecondPrey() { ShowPreyOf(secoendPreysParent); }
void CamCam::ShowThirdPrey() { ShowPreyOf(thirdPreysParent); }

void CamCam::ShowEnemy(const plat::Handle<plat::GameObject>& enemy) {
    if (notShowingPlayer || !enemy) return;
    StartRoutine(ShowTarget(&enemy->transform(), 0.5f));
    MediumHaptic();
}

void CamCam::ShowEnemyType1() { ShowEnemy(enemyType1); }
void CamCam::ShowEnemyType2() { ShowEnemy(enemyType2); }

void CamCam::ShowPortal() {
    if (notShowingPlayer || taskTargets.size() <= 15 || !taskTargets[15]) return;
    StartRoutine(ShowPortalIE(taskTargets[15], 0.5f));
    MediumHaptic();
}

void CamCam::ShowHavenToChooseAnimal() {
    // Does nothing while the chooser button is already visible in the scene.
    if (notShowingPlayer || (animalChoserButton && animalChoserButton->activeInHierarchy())) return;
    if (taskTargets.size() <= 20 || !taskTargets[20]) return;
    StartRoutine(ShowTarget(taskTargets[20], 0.5f));
    MediumHaptic();
}

void CamCam::ShowFirstDanger() {
    if (notShowingPlayer || !haven || !playerT) return;
    // Starts only when the player is more than 15 from the haven; the shot then waits 3 seconds
    // before it takes the camera.
    if (plat::Distance(haven->position(), playerT->position()) > 15) StartRoutine(ShowFirstDangerInCroc(3));
}

const plat::MethodTable* CamCam::Methods() const {
    // Built once, on the first call, and shared by all instances. Scene data binds clicks by these
    // strings, so changing one breaks the bindings that use it even though the code still
    // compiles.
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.Add("SetPlayerAndCamera", &CamCam::SetPlayerAndCamera)
            .Add("ToggleNotShowingPlayer", &CamCam::ToggleNotShowingPlayer)
            .Add("ShowTaskTarget", &CamCam::ShowTaskTarget)
            .Add("ShowHugePreyButton", &CamCam::ShowHugePreyButton)
            .Add("ShowFirstPrey", &CamCam::ShowFirstPrey)
            .Add("ShowSecondPrey", &CamCam::ShowSecondPrey)
            .Add("ShowThirdPrey", &CamCam::ShowThirdPrey)
            .Add("ShowEnemyType1", &CamCam::ShowEnemyType1)
            .Add("ShowEnemyType2", &CamCam::ShowEnemyType2)
            .Add("ShowPortal", &CamCam::ShowPortal)
            .Add("ShowHavenToChooseAnimal", &CamCam::ShowHavenToChooseAnimal)
            .Add("ShowFirstDanger", &CamCam::ShowFirstDanger);
        return t;
    }();
    return &table;
}
