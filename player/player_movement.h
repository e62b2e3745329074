#pragma once
// The player animal's way of moving: steering from the joystick relative to the camera's yaw,
// walking and running with their effects, the top speed (the bought one, halved while exhausted),
// the acceleration and animation rates, whether it may run, the freezes, and the spine bender that
// steering and body contacts drive. What an animal adds to a step it is told through its hooks.
#include <vector>

#include "platform/effects.h"
#include "platform/mathx.h"
#include "platform/routine.h"
#include "player/player_part.h"

class GroundMover;
class JoystickManager;

// What each animal changes in its steering; the controller answers, and by default hands each back
// to the movement's own step of the same name.
class MovementHooks {
public:
    // Speed and animation fall toward standing.
    virtual void SlowDown(float dt) = 0;
    // The effects of the present speed (the dust).
    virtual void SpeedChanged(bool steering) = 0;
    // What steering with a deflection of at least 0.1 adds for this animal.
    virtual void Steered(float dt) = 0;
    virtual void RunOrWalk(bool running, float dt) = 0;
    virtual void StopRunEffects() = 0;
    // The running drain of `dt` seconds.
    virtual void DrainEnergy(float dt) = 0;

protected:
    ~MovementHooks() = default;
};

class Movement : public PlayerPart {
public:
    // `body` is the mover that carries the animal; `hooks` the animal's additions.
    Movement(plat::Component& host, const Animal& animal, const PlayerLinks& links, GroundMover& body,
             MovementHooks& hooks);

    float maxSpeed;              // the live top speed
    float upgradeSpeedAmount;    // added per bought speed level
    float baseMaxSpeed = 0;      // the bought top speed
    float exhaustionFactor = 1;  // 0.5 while energy is exhausted
    float AccelerationSpeed = 10;
    float DecelerationSpeed = 4;
    float startAnimSpeed = 2;
    float stopAnimSpeed = 3;
    float slowFactor = 1;
    bool HeCanRun = true;
    bool moving = false;
    bool stopMoving = false;  // frozen: camera shots, cut-scenes, the portal
    bool autoRun = false;     // joystick steering skipped (the breeding walk steers)
    plat::Vec3 dirrot{0, 0, 0};
    bool noSpine = false;
    plat::SpineBender* spineAnimator = nullptr;  // found at creation (the crocodile's is its tail card's)

    // Scene data.
    JoystickManager* joystickManager = nullptr;
    plat::Transform* dustParticle = nullptr;
    plat::ParticleSystem* windParticle = nullptr;
    std::vector<plat::TrailRenderer*> footTrails;  // exactly four, switched together

    // The bought top speed is what was loaded; the live one follows it.
    void KeepBoughtSpeed() { baseMaxSpeed = maxSpeed; }
    void ApplySpeed() { maxSpeed = baseMaxSpeed * exhaustionFactor; }
    void RaiseTopSpeed() {
        baseMaxSpeed += upgradeSpeedAmount;
        ApplySpeed();
    }
    // Exhausted: no running, half the bought speed and a slow walk; or all of it back.
    void Tire(bool exhausted);

    // One physics step of steering from the joystick.
    void Steering(float dt);
    // Whether the joystick counts as held: a touch on the screen on phones, the primary mouse button
    // elsewhere; never while stopped.
    bool JoystickHeld() const;
    // The steps the hooks hand back by default.
    void SlowDown(float dt);
    void SpeedChanged(bool steering);
    void RunOrWalk(bool running, float dt);
    void StopRunEffects();
    // Frozen where it stands, or free to move again.
    void StopMovement();
    void StartMovement();
    void SetMagnitude(float target, float rate);

    // The spine bender: eased toward a pose, held still (contacts, meals, drinks), or bent again.
    void SpineToward(float returnToPose, float slither, float dt);
    void HoldSpineStill();
    void BendSpine();
    // Waits for the next step the animal moves in, then bends the spine again.
    plat::Routine TurnOnSpineAnimator();

private:
    GroundMover& body_;
    MovementHooks& hooks_;
};
