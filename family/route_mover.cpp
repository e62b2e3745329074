/*
 * Steers an object around a looping list of points. Update or FixedUpdate, whichever the traits
 * pick, runs RouteStep, and FollowRoute gives a derived class one move, turn and arrival check per
 * call.
 */
#include "family/route_mover.h"

#include "platform/game.h"
#include "platform/log.h"

RouteFollower::RouteFollower(const RouteTraits& r)
    : route(r),
      normalSpeed(r.normalSpeed),
      runSpeed(r.runSpeed),
      rotSpeedNormal(r.rotSpeedNormal),
      rotSpeedRunning(r.rotSpeedRunning) {}

void RouteFollower::MoveAndTurn(const plat::Vec3& aim, float speed, float rate, float dt, bool flat) {
    plat::Transform& t = transform();
    t.SetPosition(t.position() + t.forward() * (speed * dt));
    plat::Vec3 look = aim - t.position();
    if (flat) look.y = 0;
    // Closer than 0.0001 units the aim gives no usable direction, so the rotation stays.
    if (plat::Dot(look, look) < 1e-8f) return;
    t.SetRotation(plat::Slerp(t.rotation(), plat::LookRotation(look), rate * dt));
}

void RouteFollower::Update() {
    if (!route.physicsStep) RouteStep(static_cast<float>(time().deltaTime));
}

void RouteFollower::FixedUpdate() {
    if (route.physicsStep) RouteStep(static_cast<float>(time().deltaTime));
}

bool RouteFollower::HasRoute() {
    if (!points.empty()) return true;
    if (!warned_) log().Warning(gameObject().name() + " has no route to follow");
    warned_ = true;
    return false;
}

bool RouteFollower::FollowRoute(bool running, float dt) {
    if (!HasRoute()) return false;
    const int n = static_cast<int>(points.size());
    // An index outside the list restarts the route.
    if (pointIndex < 0 || pointIndex >= n) pointIndex = 0;
    plat::Transform* point = points[pointIndex];
    if (!point) return false;
    const bool flat = route.flatWhileCalm && !running;
    MoveAndTurn(point->position(), running ? runSpeed : normalSpeed, running ? rotSpeedRunning : rotSpeedNormal, dt,
                flat);
    if (plat::Distance(transform().position(), point->position()) >= kReachDistance) return false;
    // With 3 points, index 2 wraps to 0.
    pointIndex = (pointIndex + 1) % n;
    return true;
}
