// Rigid body components: switching kinds, velocities, forces and sleep.
#include <cmath>

#include "engine/physics_world.h"
#include "platform/game.h"

namespace plat {

using physics_detail::BodyState;
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace physics_detail {

// The quiet form of BodyOff: it runs no upkeep and does not offer the colliders to another body,
// so no transform is read while the owner is being torn down.
BodyState::~BodyState() {
    if (world) world->BodyOff(*this, true);
}

// Compares what the hierarchy asks for with whether a world holds the body, and acts only on a
// difference, so the lifecycle hooks below may call it repeatedly and in different orders. The
// component's own enabled flag is not asked about here.
static void Sync(Rigidbody& rb) {
    BodyState& s = *rb.engineState();
    const bool want = ShouldBeOn(rb, false);
    if (want && !s.world)
        rb.scene().System<PhysicsWorld>().BodyOn(rb);
    else if (!want && s.world)
        s.world->BodyOff(s);
}

// Holds are counted, so two holds and one release still leave the body held. The floor at 0 keeps
// an unmatched release from cancelling a later hold. While the count is above 0, the step zeroes
// the body's velocities and gravity.
void HoldForAgent(Rigidbody& rb, bool hold) {
    BodyState& s = *rb.engineState();
    s.agentHolds = std::max(0, s.agentHolds + (hold ? 1 : -1));
}

static bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace physics_detail

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>(*this)) {}
Rigidbody::~Rigidbody() = default;

void Rigidbody::EngineLive() { physics_detail::Sync(*this); }
void Rigidbody::EngineActiveChanged(bool) { physics_detail::Sync(*this); }
void Rigidbody::EngineDestroyed() { physics_detail::Sync(*this); }
void Rigidbody::EngineRevived() { physics_detail::Sync(*this); }
// Leaves without asking ShouldBeOn: a kept object may still be active, and the next scene's world
// takes its body in when it is constructed.
void Rigidbody::EngineSceneLeft() {
    if (state_->world) state_->world->BodyOff(*state_);
}
// BodyMoved queues the body for the next upkeep, so several writes in a row cost one update. It
// ignores a dynamic body's transform while the step is writing poses back.
void Rigidbody::EngineTransformWritten() {
    if (state_->world) state_->world->BodyMoved(*state_);
}

bool Rigidbody::isLive() const { return state_->world != nullptr; }

// The body that forces act on: live and dynamic, or nothing.
static btRigidBody* Dynamic(const Rigidbody& rb) {
    // Every velocity, force and sleep call goes through this test, so on a kinematic or
    // switched-off body the writes do nothing and the reads give zero or false.
    const BodyState& s = *rb.engineState();
    return s.world && !s.kinematic ? s.body.get() : nullptr;
}

void Rigidbody::SetMass(float m) {
    // Written as a negated comparison so that NaN is refused too; infinity passes it and needs the
    // second test.
    if (!(m > 0.0f) || !std::isfinite(m)) {
        log().Warning(physics_detail::Describe(*this) + ": mass must be above 0; keeping " + std::to_string(mass_));
        return;
    }
    mass_ = m;
    // The world works out the inertia again for the new mass and wakes the body. A body that is
    // off has its mass read when it goes on.
    if (state_->world) state_->world->BodyMassChanged(*state_);
}

// The step divides velocity by 1 + drag * dt, so a drag of at least 0 can only slow the body: drag
// 2 with dt 0.02 leaves 1 / 1.04, about 96 percent.
void Rigidbody::SetDrag(float d) { drag_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f; }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f; }
void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    // The step reads the flag and sets the gravity, but a sleeping body would not start to fall
    // without being woken.
    if (btRigidBody* b = Dynamic(*this)) b->activate(true);
}
void Rigidbody::SetMaxAngularVelocity(float w) {
    maxAngularVelocity_ = std::isfinite(w) ? std::max(0.0f, w) : maxAngularVelocity_;
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // The world also clears the velocities and pending forces, so no motion carries over from one
    // kind to the other.
    if (state_->world) state_->world->BodyKindChanged(*state_);
}

Vec3 Rigidbody::velocity() const {
    const btRigidBody* b = Dynamic(*this);
    return b ? FromBt(b->getLinearVelocity()) : Vec3(0.0f);
}

Vec3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = Dynamic(*this);
    return b ? FromBt(b->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    btRigidBody* b = Dynamic(*this);
    if (!b) return;
    if (!physics_detail::Finite(v)) {
        log().Warning(physics_detail::Describe(*this) + ": velocity is not a finite vector; ignored");
        return;
    }
    b->setLinearVelocity(ToBt(v));
    b->activate(true);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    btRigidBody* b = Dynamic(*this);
    if (!b) return;
    if (!physics_detail::Finite(w)) {
        log().Warning(physics_detail::Describe(*this) + ": angular velocity is not a finite vector; ignored");
        return;
    }
    btVector3 v = ToBt(w);
    // With a limit of 7, a spin of (0, 10, 0) becomes (0, 7, 0). The step applies the limit again,
    // before and after the solver.
    if (v.length() > maxAngularVelocity_) v = v.normalized() * maxAngularVelocity_;
    b->setAngularVelocity(v);
    b->activate(true);
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    btRigidBody* b = Dynamic(*this);
    if (!b) return;
    if (!physics_detail::Finite(f)) {
        log().Warning(physics_detail::Describe(*this) + ": force is not a finite vector; ignored");
        return;
    }
    // Force and Acceleration are summed until the next step, which scales them by dt and clears
    // them; the other two change the velocity now. For mass 2, f = 10 and dt = 0.02 the speed
    // gained is 0.1 for Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange.
    switch (mode) {
        case ForceMode::Force: state_->force += f; break;
        case ForceMode::Acceleration: state_->acceleration += f; break;
        case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f)); break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& point, ForceMode mode) {
    btRigidBody* b = Dynamic(*this);
    if (!b) return;
    if (!physics_detail::Finite(f) || !physics_detail::Finite(point)) {
        log().Warning(physics_detail::Describe(*this) + ": force or point is not a finite vector; ignored");
        return;
    }
    // The lever arm runs from the object's position, which is the body's centre of mass here. A
    // push of (0, 0, 2) at arm (1, 0, 0) turns by (0, -2, 0); one aimed through the centre does
    // not turn it.
    const Vec3 arm = point - transform().position();
    const Vec3 turn = glm::cross(arm, f);
    switch (mode) {
        case ForceMode::Force:
            state_->force += f;
            state_->torque += turn;
            break;
        case ForceMode::Acceleration:
            state_->acceleration += f;
            state_->angularAcceleration += turn;
            break;
        case ForceMode::Impulse:
            // The impulse is divided by the inertia in world axes, which depends on the body's
            // rotation, so that is brought up to date first.
            b->updateInertiaTensor();
            b->applyImpulse(ToBt(f), ToBt(arm));
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(f));
            // The turn is added as angular velocity directly; neither mass nor inertia scales it.
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(turn));
            break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    btRigidBody* b = Dynamic(*this);
    if (!b) return;
    if (!physics_detail::Finite(t)) {
        log().Warning(physics_detail::Describe(*this) + ": torque is not a finite vector; ignored");
        return;
    }
    switch (mode) {
        case ForceMode::Force: state_->torque += t; break;
        case ForceMode::Acceleration: state_->angularAcceleration += t; break;
        case ForceMode::Impulse:
            b->updateInertiaTensor();
            b->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + ToBt(t)); break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) { AddTorque(transform().rotation() * t, mode); }

void Rigidbody::Sleep() {
    btRigidBody* b = Dynamic(*this);
    if (!b) return;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // Forces still waiting must go as well, or the next step would count the body as pushed and
    // wake it.
    state_->force = state_->acceleration = state_->torque = state_->angularAcceleration = Vec3(0.0f);
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Dynamic(*this)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = Dynamic(*this);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

}  // namespace plat
