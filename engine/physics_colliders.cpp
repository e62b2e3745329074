// Collider components: switching on and off, following their objects, and their volumes' geometry.
#include <cmath>

#include "engine/physics_world.h"
#include "platform/game.h"

namespace plat {

using physics_detail::ColliderState;

namespace physics_detail {

// One destroyed or inactive object anywhere from the component's own object up to the root is
// enough to keep it off. Colliders also need their enabled flag; bodies pass false and skip that
// test.
bool ShouldBeOn(const Component& c, bool needEnabled) {
    if (c.destroyed() || (needEnabled && !c.enabled())) return false;
    const GameObject& o = c.gameObject();
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroyed() || !p->activeSelf()) return false;
    return true;
}

// The nearest body wins, starting with the collider's own object. A body that is off still ends
// the search, so the collider is not handed to one further up.
Rigidbody* ResolveBody(const Collider& c) {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

// Scale is left out because a btTransform is meant to hold only rotation and position; it goes
// into the sizes of the volumes instead.
btTransform ObjectPose(const GameObject& o) {
    const Transform& t = o.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

bool Finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

std::string Describe(const Component& c) { return c.TypeName() + " on '" + c.gameObject().name() + "'"; }

static float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Works out the volume in world space from the component and its transform. Absolute values keep
// sizes at or above 0 under mirrored scales. A mesh gets only its position and rotation.
Volume VolumeOf(const Collider& c) {
    Volume v;
    v.kind = c.kind();
    const Transform& t = c.transform();
    v.position = t.TransformPoint(c.center());
    v.rotation = t.rotation();
    const Vec3 s = glm::abs(t.lossyScale());
    switch (c.kind()) {
        case ColliderKind::Box: v.half = glm::abs(static_cast<const BoxCollider&>(c).size()) * s * 0.5f; break;
        case ColliderKind::Sphere:
            // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 2, 3) becomes 1.5.
            v.radius = std::fabs(static_cast<const SphereCollider&>(c).radius()) * std::max(s.x, std::max(s.y, s.z));
            break;
        case ColliderKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            v.axis = cap.direction();
            const float along = s[v.axis];
            // The two axes across the capsule, wrapping round: for axis 1 they are 2 and 0.
            const float across = MaxAbs(s[(v.axis + 1) % 3], s[(v.axis + 2) % 3]);
            v.radius = std::fabs(cap.radius()) * across;
            // The height includes both round caps, so height 2 and radius 0.5 leave a half segment
            // of 0.5. A height below twice the radius gives 0, which is a sphere.
            v.halfSegment = std::max(0.0f, std::fabs(cap.height()) * along * 0.5f - v.radius);
            break;
        }
        case ColliderKind::Mesh: break;
    }
    return v;
}

// The comparisons are strict, so a point on the surface is outside. Raycast uses this to pass over
// convex colliders that the ray starts within; a mesh never contains a point.
bool Contains(const Volume& v, const Vec3& p) {
    const Vec3 l = glm::inverse(v.rotation) * (p - v.position);
    switch (v.kind) {
        case ColliderKind::Box:
            return std::fabs(l.x) < v.half.x && std::fabs(l.y) < v.half.y && std::fabs(l.z) < v.half.z;
        case ColliderKind::Sphere: return glm::dot(l, l) < v.radius * v.radius;
        case ColliderKind::Capsule: {
            Vec3 q(0.0f);
            // The nearest point of the capsule's inner segment; from there on the test is that of
            // a sphere.
            q[v.axis] = Clamp(l[v.axis], -v.halfSegment, v.halfSegment);
            const Vec3 d = l - q;
            return glm::dot(d, d) < v.radius * v.radius;
        }
        case ColliderKind::Mesh: return false;
    }
    return false;
}

// Solves in the volume's own frame and turns the answer back. A point inside comes back as itself,
// apart from rounding, and so does any point given with a mesh.
Vec3 ClosestPoint(const Volume& v, const Vec3& p) {
    const Vec3 l = glm::inverse(v.rotation) * (p - v.position);
    Vec3 out = l;
    switch (v.kind) {
        case ColliderKind::Box: out = glm::clamp(l, -v.half, v.half); break;
        case ColliderKind::Sphere: {
            const float m = glm::length(l);
            // Being further out than the radius also means m is above 0, so the division holds. A
            // point at (3, 0, 0) with radius 1 gives (1, 0, 0).
            if (m > v.radius) out = l / m * v.radius;
            break;
        }
        case ColliderKind::Capsule: {
            Vec3 q(0.0f);
            q[v.axis] = Clamp(l[v.axis], -v.halfSegment, v.halfSegment);
            const Vec3 d = l - q;
            const float m = glm::length(d);
            if (m > v.radius) out = q + d / m * v.radius;
            break;
        }
        case ColliderKind::Mesh: break;
    }
    return v.position + v.rotation * out;
}

Bounds BoundsOf(const Volume& v) {
    const glm::mat3 r = glm::mat3_cast(v.rotation);
    // The absolute rotation matrix adds up how far each local axis reaches along each world axis.
    // A cube with half size 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x and
    // z.
    const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
    Bounds b;
    b.center = v.position;
    switch (v.kind) {
        case ColliderKind::Box: b.extents = a * v.half; break;
        case ColliderKind::Sphere: b.extents = Vec3(v.radius); break;
        case ColliderKind::Capsule: {
            Vec3 seg(0.0f);
            seg[v.axis] = v.halfSegment;
            b.extents = a * seg + Vec3(v.radius);
            break;
        }
        case ColliderKind::Mesh: break;
    }
    return b;
}

ColliderState::~ColliderState() {
    // Quietly, so the world drops the collider's pairs and shape without upkeep or a body rebuild,
    // both of which read transforms.
    if (world) world->ColliderOff(*this, true);
}

// Brings the collider's part in line with its component: on when it should be, off otherwise.
static void Sync(Collider& c) {
    ColliderState& s = *c.engineState();
    const bool want = ShouldBeOn(c, true);
    if (want && !s.world)
        c.scene().System<PhysicsWorld>().ColliderOn(c);
    else if (!want && s.world)
        s.world->ColliderOff(s);
}

}  // namespace physics_detail

// ---- Bounds ----

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Two boxes meet when, on each axis, their centres are no further apart than the sum of their
// extents; boxes that only touch count.
bool Bounds::Intersects(const Bounds& o) const {
    const Vec3 d = glm::abs(center - o.center);
    const Vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Vec3 Bounds::ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }

// ---- Collider ----

Collider::Collider(ColliderKind kind) : kind_(kind), state_(std::make_unique<ColliderState>(*this)) {}
Collider::~Collider() = default;

void Collider::EngineLive() { physics_detail::Sync(*this); }
void Collider::EngineActiveChanged(bool) { physics_detail::Sync(*this); }
void Collider::EngineDestroyed() { physics_detail::Sync(*this); }
void Collider::EngineRevived() { physics_detail::Sync(*this); }
void Collider::OnEnable() { physics_detail::Sync(*this); }
void Collider::OnDisable() { physics_detail::Sync(*this); }

// Queued until the next upkeep, which takes the final pose once however often the transform was
// written.
void Collider::EngineTransformWritten() {
    if (state_->world) state_->world->ColliderWritten(*state_);
}

void Collider::EngineSceneLeft() {
    // The new scene has a fresh world; this one forgets the collider.
    if (state_->world) state_->world->ColliderOff(*state_);
}

bool Collider::isLive() const { return state_->world != nullptr; }

// Being a trigger decides which layer list, fixed object and compound the collider belongs in, so
// it leaves and joins again. ColliderOff still works from the state's old flag to find the right
// list, and ColliderOn then reads the new one. Pairs it had are dropped on the way, without exit
// events.
void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (PhysicsWorld* w = state_->world) {
        w->ColliderOff(*state_);
        w->ColliderOn(*this);
    }
}

void Collider::SetCenter(const Vec3& c) {
    center_ = c;
    // The centre shifts the volume but not its size, so this takes the same route as a moved
    // transform and rebuilds no shape.
    if (state_->world) state_->world->ColliderWritten(*state_);
}

void Collider::ShapeChanged() {
    // Unlike a move, this is not queued: the shape is built again during the call, and a body
    // holding the collider is rebuilt with it.
    if (state_->world) state_->world->ColliderReshaped(*state_);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (state_->world) {
        state_->world->Upkeep();  // a parent written since may have brought another body
        return state_->body ? &state_->body->owner : nullptr;
    }
    // While off, the answer comes straight from the hierarchy, whether or not that body is live.
    return physics_detail::ResolveBody(*this);
}

Bounds Collider::bounds() const {
    if (kind_ != ColliderKind::Mesh) return physics_detail::BoundsOf(physics_detail::VolumeOf(*this));
    const auto& mesh = static_cast<const MeshCollider&>(*this);
    // Without vertices the loop would leave lo and hi at their inverted starting values, so the
    // result is a box of no size at the object.
    if (mesh.vertices().empty()) return Bounds{transform().position(), Vec3(0.0f)};
    const Mat4 m = transform().localToWorld();
    // Starts inside out so that the first vertex sets both corners. The upper one needs the
    // negated max, as min() is the smallest positive float.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& v : mesh.vertices()) {
        const Vec3 w(m * Vec4(v, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
    // For a mesh the answer lies on or in its bounding box, not on its triangles.
    if (kind_ == ColliderKind::Mesh) return ClosestPointOnBounds(p);
    return physics_detail::ClosestPoint(physics_detail::VolumeOf(*this), p);
}

Vec3 Collider::ClosestPointOnBounds(const Vec3& p) const { return bounds().ClosestPoint(p); }

void BoxCollider::SetSize(const Vec3& s) {
    size_ = s;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // The direction is used as an index into three-part vectors in VolumeOf, so other values are
    // refused and the old direction stays.
    if (axis < 0 || axis > 2) {
        if (gameObject().alive())
            log().Warning(physics_detail::Describe(*this) + ": capsule direction must be 0, 1 or 2");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

// The arrays are not checked here. BuildShape requires a non-empty index count divisible by 3 and
// indices below the vertex count; otherwise it warns and the collider stays out of physics.
void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

// ---- RaycastHit ----

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    // Looks up the body at the time of the call, so it can differ from the one the collider had
    // when the ray hit.
    return c ? c->attachedRigidbody() : nullptr;
}

}  // namespace plat
