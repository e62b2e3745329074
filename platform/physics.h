#pragma once
// Physics: colliders, rigid bodies, contact events and scene queries (rays, overlap sphere).
//
// Colliders and rigid bodies are engine parts: add them to an object, set their fields in the scene
// builder, and they take part from the moment the object comes to life. The rules they keep are
// those of docs/engine.md "Contacts": a collider belongs to the rigid body on its own object, else to the
// body on its nearest ancestor; contact pairs need a body on one side; events come after each physics
// step in three passes (stay, exit, enter); switching a collider off removes its pairs without events.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace plat {

class Rigidbody;
class Scene;

namespace physics_detail {
struct ColliderState;
struct BodyState;
}  // namespace physics_detail

inline constexpr unsigned kAllLayers = 0xffffffffu;

// Whether a query counts trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// How a force or torque is applied: Force and Acceleration over the next physics step (the first
// divided by the mass or inertia), Impulse and VelocityChange at once (likewise).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  // half the size

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& other) const;
    // The point of the box nearest p (p itself when inside).
    Vec3 ClosestPoint(const Vec3& p) const;
};

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

// A collision volume: a trigger or solid. A collider is "on" while it is enabled, its object is active
// in the scene and neither is destroyed; only then does it pair, block and answer rays. Sizes are in
// the object's local units and follow its scale.
class Collider : public Component {
public:
    ~Collider() override;

    ColliderKind kind() const { return kind_; }
    bool isTrigger() const { return trigger_; }
    // Changing the flag of a collider that is on counts as switching it off and on.
    void SetTrigger(bool trigger);
    // The volume's centre in the object's local space.
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& c);

    // Switched on and taking part in physics.
    bool isLive() const;
    // The rigid body this collider belongs to (its own object's, else its nearest ancestor's).
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the volume.
    Bounds bounds() const;
    // The point of the volume nearest a world point (the point itself when inside). A mesh answers
    // with the nearest point of its bounds.
    Vec3 ClosestPoint(const Vec3& worldPoint) const;
    Vec3 ClosestPointOnBounds(const Vec3& worldPoint) const;

    void EngineLive() override;
    void EngineActiveChanged(bool active) override;
    void EngineTransformWritten() override;
    void EngineDestroyed() override;
    void EngineRevived() override;
    void EngineSceneLeft() override;
    void OnEnable() override;
    void OnDisable() override;

    physics_detail::ColliderState* engineState() const { return state_.get(); }

protected:
    explicit Collider(ColliderKind kind);
    // A size field changed: the engine rebuilds the volume.
    void ShapeChanged();

private:
    ColliderKind kind_;
    bool trigger_ = false;
    Vec3 center_{0.0f};
    std::unique_ptr<physics_detail::ColliderState> state_;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderKind::Box) {}
    Vec3 size() const { return size_; }
    void SetSize(const Vec3& s);

private:
    Vec3 size_{1.0f, 1.0f, 1.0f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderKind::Sphere) {}
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    float radius_ = 0.5f;
};

// A capsule along one local axis (0 x, 1 y, 2 z); its height includes both caps.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderKind::Capsule) {}
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A triangle mesh in the object's local space, for static geometry such as the ground. Rays hit its
// triangles from their front only (counter-clockwise seen from the front). On a dynamic body it takes
// no part in the body's motion.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderKind::Mesh) {}
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
};

// A rigid body: dynamic (moved by the physics) or kinematic (moved by code; it carries its colliders
// so that triggers see them). Mass 1, drag 0, angular drag 0.05 and gravity on unless scene data says
// otherwise. Forces and torques added by code are applied over the next physics step; impulses change
// the velocity at once. A transform written by code moves the body at once, keeping its velocity.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    // Switches at once, keeping the pose; the velocities start from zero.
    void SetKinematic(bool kinematic);
    // In radians per second; the body's spin never exceeds it.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // World velocities (angular in radians per second); zero for a kinematic or inactive body.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point: also turns the body about its centre (the object's origin).
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A torque about the body's own axes.
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    Vec3 position() const;
    Quat rotation() const;
    bool isLive() const;

    void EngineLive() override;
    void EngineActiveChanged(bool active) override;
    void EngineTransformWritten() override;
    void EngineDestroyed() override;
    void EngineRevived() override;
    void EngineSceneLeft() override;

    physics_detail::BodyState* engineState() const { return state_.get(); }

private:
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    float maxAngularVelocity_ = 7.0f;
    std::unique_ptr<physics_detail::BodyState> state_;
};

// What a collision event tells about the other side.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the body it belongs to, if any
    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
};

// The closest hit of a ray. The collider reads empty when nothing was hit (or it is gone since).
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Handle<Collider> collider;

    bool hit() const { return collider.get() != nullptr; }
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

Vec3 Gravity();

// The closest collider hit by a ray from origin along direction within maxDistance, among the layers
// of layerMask (the layer-pair table plays no part), counting triggers unless told otherwise. A
// negative distance hits nothing; a collider that contains the origin is not hit; rays reach at most
// 10 000 units. A zero or non-finite direction logs a line and hits nothing. On a miss hit is cleared
// and the result is false.
bool Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
             unsigned layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
bool Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
             unsigned layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);

// Every collider that is on and overlaps the sphere, in creation order.
std::vector<Collider*> OverlapSphere(Scene& scene, const Vec3& center, float radius, unsigned layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);

}  // namespace Physics

}  // namespace plat
