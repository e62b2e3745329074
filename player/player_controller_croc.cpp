/*
 * Gives the crocodile its sideways turn animation, its swimming state and its tutorial steps.
 * Steering blends VelocityX toward the signed turn still to be made, while slowing down and
 * stopping bring it back to zero. The swimming flag decides whether physics steps consume energy
 * and whether a water explosion is possible.
 */
#include "player/player_controller_croc.h"

#include "player/cam_cam.h"
#include "progression/game_manager_croc.h"
#include "progression/guide_steps.h"

using plat::Vec3;

GameManagerCore* PlayerControllerCroc::FindGameManager() const { return FindObjectOfType<GameManagerCroc>(); }

void PlayerControllerCroc::BeforeFitting() {
    // Runs in each unfrozen physics step, so energy is spent on land whether or not the animal
    // moves.
    if (!swimming) ConsumeEnergy();
}

void PlayerControllerCroc::VitalsLoaded() {
    // The hit receiver takes its place for the loaded size.
    if (recieverSensor) recieverSensor->CallByName(kSetMinHeight);
}

void PlayerControllerCroc::LoadHealth() {
    // Behind the portal the crocodile starts with full health; its maximum and levels still load.
    if (itsMainScene) PlayerControllerCore::LoadHealth();
}

// Turns the angle between the facing and the wanted direction into a share of a half turn,
// positive to the right. A target 90 degrees to the right gives 0.5, one 90 degrees to the left
// gives -0.5.
float PlayerControllerCroc::TurnValue(const plat::Quat& rotation, const Vec3& direction) {
    const Vec3 d = plat::Normalize(direction);
    const float angle = plat::QuatAngle(rotation, plat::LookRotation(d));
    return plat::Dot(plat::Right(rotation), d) < 0 ? angle / -180.0f : angle / 180.0f;
}

void PlayerControllerCroc::SlowDown(float dt) {
    PlayerControllerCore::SlowDown(dt);
    // Fades the turn out at the same rate setting as the stop animation.
    VelocityX = plat::Lerp(VelocityX, 0.0f, dt * stopAnimSpeed);
    if (animator) animator->SetFloat("VelocityX", VelocityX);
}

void PlayerControllerCroc::Steered(float dt) {
    valueRot = TurnValue(transform().rotation(), dirrot);
    // Covers a fraction dt * 3 of the gap per step: with dt = 0.02 that is 6 percent, so the turn
    // eases in.
    VelocityX = plat::Lerp(VelocityX, valueRot, dt * 3);
    if (animator) animator->SetFloat("VelocityX", VelocityX);
}

void PlayerControllerCroc::RunOrWalk(bool running, float) {
    // Replaces the movement's own RunOrWalk without calling it; only the camera is told.
    if (camCam) camCam->animalIsRunning = running;
}

void PlayerControllerCroc::StopMovement() {
    PlayerControllerCore::StopMovement();
    // Set to zero at once, unlike the gradual fade in SlowDown.
    VelocityX = 0;
    if (animator) animator->SetFloat("VelocityX", 0);
}

void PlayerControllerCroc::CheckMotherTut() {
    if (GuideSteps* guide = GuideStepsOf(arrowControllerFullCroc);
        guide && !motherTutIsDone && damageParticleMinIdex == 4)
        guide->TargetIsMother();
}

void PlayerControllerCroc::StartMovementAfterBirth() {
    // The cast relies on FindGameManager, which looks up a GameManagerCroc for this animal.
    auto* gm = static_cast<GameManagerCroc*>(gameManager);
    if (gm && gm->tutorial && arrowControllerFullCroc) {
        arrowControllerFullCroc->gameObject().SetActive(true);
        if (GuideSteps* guide = GuideStepsOf(arrowControllerFullCroc); guide && !firstChildIsBorn)
            guide->TargetIsMeatPlace();
    }
    PlayerControllerCore::StartMovementAfterBirth();
}

void PlayerControllerCroc::Swimming() {
    // Repeated calls while in the water stop here; otherwise each would start another DrinkWater
    // routine.
    if (swimming) return;
    swimming = true;
    if (animator) animator->SetBool("IsSwimming", true);
    StartRoutine(DrinkWater());
}

void PlayerControllerCroc::NotSwimming() {
    if (!swimming) return;
    // From the next unfrozen step on, BeforeFitting consumes energy again.
    swimming = false;
    if (animator) animator->SetBool("IsSwimming", false);
}

void PlayerControllerCroc::ExplodeWater() {
    if (!swimming || !gameManager) return;
    static_cast<GameManagerCroc*>(gameManager)
        ->ExplodeWaterMain(waterExplosionPlace ? &waterExplosionPlace->gameObject() : nullptr);
}

const plat::MethodTable* PlayerControllerCroc::Methods() const {
    static const plat::MethodTable table = [] {
        // Begins with the shared table; the combat and card names are added by their own helpers.
        plat::MethodTable t(&PlayerControllerCore::Table());
        t.Add("CheckMotherTut", &PlayerControllerCroc::CheckMotherTut)
            .Add("Swimming", &PlayerControllerCroc::Swimming)
            .Add("NotSwimming", &PlayerControllerCroc::NotSwimming)
            .Add("ExplodeWater", &PlayerControllerCroc::ExplodeWater)
            .Add("ConsumeEnergy", &PlayerControllerCroc::ConsumeEnergy)
            .AddRoutine("DrinkWater", &PlayerControllerCroc::DrinkWater);
        AddCrocCombatMethods(t);
        AddCardMethods(t);
        return t;
    }();
    return &table;
}
