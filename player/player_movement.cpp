/*
 * Eases the animal's speed, heading and animation from the joystick, one Steering call per step.
 * Steering ends in one of three ways: released or frozen, held with hardly any deflection, or
 * steered. The parts an animal may change go out through hooks_, which by default hand them back
 * to the functions of the same name here, so a direct call would bypass the animal's additions.
 * Speed, heading and the forward flag land in body_.
 */
#include "player/player_movement.h"

#include "platform/game.h"
#include "platform/input.h"
#include "player/cam_cam.h"
#include "player/ground_mover.h"
#include "player/joystick_manager.h"

using plat::Vec3;

Movement::Movement(plat::Component& host, const Animal& animal, const PlayerLinks& links, GroundMover& body,
                   MovementHooks& hooks)
    : PlayerPart(host, animal, links),
      maxSpeed(animal.player.maxSpeed),
      upgradeSpeedAmount(animal.player.upgradeSpeedAmount),
      body_(body),
      hooks_(hooks) {}

void Movement::Tire(bool exhausted) {
    HeCanRun = !exhausted;
    // Half the bought speed: a speed bought meanwhile is kept whole when running comes back.
    exhaustionFactor = exhausted ? 0.5f : 1.0f;
    // Must follow the new factor, since maxSpeed is computed from it. A bought speed of 6 gives 3
    // while exhausted; raised to 7 meanwhile, it gives 3.5, then 7 on recovery.
    ApplySpeed();
    // Scales the Magnitude target in Steering, not the speed: a full deflection animates toward
    // 0.4 while exhausted.
    slowFactor = exhausted ? 0.4f : 1.0f;
}

// ---- Steering ----

bool Movement::JoystickHeld() const {
    // A freeze counts as a released joystick, so Steering takes its slowing path even with a
    // finger down.
    if (stopMoving) return false;
    const plat::Input& input = host_.game().Get<plat::Input>();
    if (host_.game().platform() == plat::RuntimePlatform::Desktop) return input.GetMouseButton(0);
    return input.touchCount() > 0;
}

void Movement::SetMagnitude(float target, float rate) {
    if (plat::Animator* animator = links_.animator)
        animator->SetFloat("Magnitude", plat::Lerp(animator->GetFloat("Magnitude"), target, rate));
}

void Movement::SlowDown(float dt) {
    // Closes a share of the gap per step: at dt 0.02 and the default rate of 4 that is 8 percent,
    // so 5 becomes 4.6.
    body_.currentSpeed = plat::Lerp(body_.currentSpeed, 0.0f, dt * DecelerationSpeed);
    hooks_.SpeedChanged(false);
    SetMagnitude(0, dt * stopAnimSpeed);
    body_.MoveForward = false;
}

void Movement::SpeedChanged(bool steering) {
    if (steering && dustParticle) dustParticle->SetLocalScale(Vec3(1.0f) * body_.currentSpeed * 0.5f);
}

void Movement::StopRunEffects() {
    if (!traits_.runEffects) return;
    for (auto* trail : footTrails)
        if (trail) trail->emitting = false;
    if (windParticle) windParticle->Stop();
}

void Movement::RunOrWalk(bool running, float dt) {
    CamCam* camCam = links_.camCam;
    if (running) {
        SpineToward(1, 0, dt);
        if (traits_.runEffects) {
            if (windParticle && !windParticle->isPlaying()) windParticle->Play();
            for (auto* trail : footTrails)
                if (trail) trail->emitting = true;
        }
        hooks_.DrainEnergy(dt);
        if (camCam) camCam->animalIsRunning = true;
    } else {
        SpineToward(0, 1, dt);
        if (camCam) camCam->animalIsRunning = false;
        hooks_.StopRunEffects();
    }
}

void Movement::Steering(float dt) {
    if (!JoystickHeld()) {
        moving = false;
        hooks_.StopRunEffects();
        if (CamCam* camCam = links_.camCam) camCam->animalIsRunning = false;
        hooks_.SlowDown(dt);
        return;
    }

    body_.RotationOffset = 0;
    // Without a joystick manager the direction is zero, which falls into the branch below 0.1 and
    // slows the animal.
    dirrot = joystickManager ? joystickManager->mainDir : Vec3(0.0f);
    const float length = plat::Magnitude(dirrot);
    if (length < 0.1f) {
        // Standing with the finger down: trails, wind and the camera's running flag stay as they are.
        SpineToward(0, 1, dt);
        moving = false;
        hooks_.SlowDown(dt);
        return;
    }

    moving = true;
    body_.currentSpeed = plat::Lerp(body_.currentSpeed, maxSpeed * length, dt * AccelerationSpeed);
    hooks_.SpeedChanged(true);
    body_.RotationOffset = plat::SignedAngle(plat::WorldForward(), dirrot, plat::WorldUp());
    body_.MoveForward = true;
    SetMagnitude(length * slowFactor, dt * startAnimSpeed);
    hooks_.Steered(dt);
    // Running needs a deflection of 0.85 or more and HeCanRun; an exhausted animal walks even at
    // full push.
    hooks_.RunOrWalk(length >= 0.85f && HeCanRun, dt);
}

// ---- Stop and start ----

void Movement::StopMovement() {
    stopMoving = true;
    hooks_.StopRunEffects();
    if (CamCam* camCam = links_.camCam) camCam->animalIsRunning = false;
    // Zeroed outright rather than eased, and before SpeedChanged so that the hook sees the
    // standing speed.
    body_.currentSpeed = 0;
    hooks_.SpeedChanged(false);
    if (plat::Animator* animator = links_.animator) animator->SetFloat("Magnitude", 0);
    body_.MoveForward = false;
}

void Movement::StartMovement() {
    stopMoving = false;
    body_.MoveForward = true;
}

// ---- The spine ----

void Movement::SpineToward(float returnToPose, float slither, float dt) {
    // noSpine stops this easing but not HoldSpineStill or BendSpine, which set the pose outright.
    if (!traits_.drivesSpine || noSpine || !spineAnimator) return;
    spineAnimator->returnToPoseSpeed = plat::Lerp(spineAnimator->returnToPoseSpeed, returnToPose, dt);
    spineAnimator->slitherAmount = plat::Lerp(spineAnimator->slitherAmount, slither, dt);
}

void Movement::HoldSpineStill() {
    if (!traits_.drivesSpine || !spineAnimator) return;
    spineAnimator->returnToPoseSpeed = 1;
    spineAnimator->slitherAmount = 0;
}

void Movement::BendSpine() {
    if (!traits_.drivesSpine || !spineAnimator) return;
    spineAnimator->returnToPoseSpeed = 0;
    spineAnimator->slitherAmount = 1;
}

// Polls the flag that Steering sets; an animal already moving gets its bend without a frame's
// wait, and one that stays put keeps this waiting.
plat::Routine Movement::TurnOnSpineAnimator() {
    while (!moving) co_await plat::WaitFrame{};
    BendSpine();
}
