#pragma once
// What fish and bees share: they swim or fly along their own forward and turn toward the current
// point of their route by a rate, taking the next point (wrapping) once within 2 units of it. Where the
// two differ stands side by side in their traits.
#include <vector>

#include "platform/object.h"

struct RouteTraits {
    bool physicsStep;       // moves in the physics step (else each frame)
    bool flatWhileCalm;     // aims in the horizontal plane only while calm (in three dimensions when running)
    float pauseAtPoint;     // seconds of rest at each point reached, 0 for none
    float normalSpeed;      // units per second while calm
    float runSpeed;         // units per second while running or chasing
    float rotSpeedNormal;   // turn rate factor while calm
    float rotSpeedRunning;  // turn rate factor while running or chasing
};

inline constexpr RouteTraits kFishRoute{
    .physicsStep = false,
    .flatWhileCalm = true,
    .pauseAtPoint = 0,
    .normalSpeed = 1,
    .runSpeed = 3,
    .rotSpeedNormal = 0.5f,
    .rotSpeedRunning = 1.5f,
};

inline constexpr RouteTraits kBeeRoute{
    .physicsStep = true,
    .flatWhileCalm = false,
    .pauseAtPoint = 2,
    .normalSpeed = 1,
    .runSpeed = 3,
    .rotSpeedNormal = 0.5f,
    .rotSpeedRunning = 1.5f,
};

// The base of the fish and the bee: its route and speeds (scene data, defaults from its traits).
class RouteFollower : public plat::Component {
public:
    explicit RouteFollower(const RouteTraits& route);

    const RouteTraits& route;
    std::vector<plat::Transform*> points;  // scene data
    int pointIndex = 0;
    float normalSpeed;
    float runSpeed;
    float rotSpeedNormal;
    float rotSpeedRunning;

    // The point reached distance.
    static constexpr float kReachDistance = 2.0f;

    // Moves along the forward by speed x dt, then turns toward the aim by slerp at rate x dt (in the
    // horizontal plane when flat).
    void MoveAndTurn(const plat::Vec3& aim, float speed, float rate, float dt, bool flat);

    // Each runs the step when it is the route's step (frame or physics step).
    void Update() override;
    void FixedUpdate() override;

protected:
    // The follower's own step.
    virtual void RouteStep(float dt) = 0;
    // One step along the route (speed and rate chosen by `running`); true when the current point was
    // reached and the next one taken. An empty route does nothing and warns once.
    bool FollowRoute(bool running, float dt);
    // The route is usable; warns once when it is empty.
    bool HasRoute();

private:
    bool warned_ = false;
};
