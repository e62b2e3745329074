#pragma once
// One prey animal (a zebra, ostrich, buffalo or deer, or a scene's generic prey) on its root object.
// It grazes at grazing points, walks its loop of waypoints, runs the same loop while its herd is
// alarmed and stops for good when it is killed. It moves on the shared ground-fitting mover in its
// frame call; a dead animal stays fitted to the ground without moving.
#include <vector>

#include "platform/animator.h"
#include "platform/object.h"
#include "player/ground_mover.h"

// The delayed call that walks a grazing prey on to its next eating point (its name table serves it).
inline constexpr const char* kGoToNextEatingPoint = "GoToNextEatingPoint";

class PreyController : public FrameGroundMover {
public:
    PreyController();

    // Scene data.
    float maxSpeed = 3;                          // running speed; walking aims at a quarter of it
    float AccelerationSpeed = 10;                // rate factor of speed changes
    std::vector<plat::Transform*> targetPoints;  // the loop; a point whose name contains "eat" is grazed at
    plat::GameObject* hunterSensor = nullptr;    // the herd-alarm trigger the animal carries

    int pointIndex = 0;
    bool eating = false;
    bool walking = false;  // neither flag: running
    bool preyIsDead = false;

    void Awake() override;
    void Start() override;

    // Called by the herd.
    void PreysWalk();
    void PreysRunAway();
    // Called by the hit sensor at the kill.
    void MakePreyDead();

    // Called by name when grazing is over.
    void GoToNextEatingPoint();

    const plat::MethodTable* Methods() const override;

protected:
    void HandleInput() override;
    bool MovementAllowed() const override { return !preyIsDead; }

private:
    void PreyEats();
    void ShowGait(bool isWalking, bool isRunning);
    // Heads for the current waypoint while it is farther than reach; true once it is reached.
    bool HeadForWaypoint(float reach);
    void NextWaypoint();

    plat::Animator* animator_ = nullptr;
};
