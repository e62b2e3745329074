#pragma once
// The player animal's way of moving: its top speed (the bought one, halved while exhausted), the
// acceleration and animation rates, whether it may run, the freezes, and the spine bender that
// steering and body contacts drive.
#include "platform/effects.h"
#include "platform/mathx.h"
#include "platform/routine.h"
#include "player/player_part.h"

class Movement : public PlayerPart {
public:
    Movement(plat::Component& host, const PlayerTraits& traits, const PlayerLinks& links);

    float maxSpeed;            // the live top speed
    float upgradeSpeedAmount;  // added per bought speed level
    float baseMaxSpeed = 0;    // the bought top speed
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

    // The bought top speed is what was loaded; the live one follows it.
    void KeepBoughtSpeed() { baseMaxSpeed = maxSpeed; }
    void ApplySpeed() { maxSpeed = baseMaxSpeed * exhaustionFactor; }
    void RaiseTopSpeed() {
        baseMaxSpeed += upgradeSpeedAmount;
        ApplySpeed();
    }
    // Exhausted: no running, half the bought speed and a slow walk; or all of it back.
    void Tire(bool exhausted);

    // The spine bender: eased toward a pose, held still (contacts, meals, drinks), or bent again.
    void SpineToward(float returnToPose, float slither, float dt);
    void HoldSpineStill();
    void BendSpine();
    // Waits for the next step the animal moves in, then bends the spine again.
    plat::Routine TurnOnSpineAnimator();
};
