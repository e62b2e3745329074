// The physics world of a scene: registration of colliders and bodies, the step, and contact events.
#include "engine/physics_world.h"

#include "engine/height_grid.h"
#include "engine/overlap.h"
#include "engine/tree.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "platform/game.h"

namespace plat {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::Finite;
using physics_detail::FromBt;
using physics_detail::ObjectPose;
using physics_detail::ToBt;

namespace {

constexpr float kGravity = -9.81f;
constexpr float kFriction = 0.6f;
// Solid colliders within this distance count as touching (resting contact does not flicker).
constexpr float kTouchDistance = 0.01f;
constexpr float kMaxRayLength = 1e4f;

const btVector3 kZero(0, 0, 0);

bool Earlier(const ColliderState& a, const ColliderState& b) {
    const uint64_t oa = a.owner.order(), ob = b.owner.order();
    return oa != ob ? oa < ob : a.seq < b.seq;
}

// Whether a collider's place on its body is still the one the body was built with. The place is
// worked out from world poses and carries their rounding (a few float steps of the world position's
// size), so the origin may differ by about ten such steps and the rotation by 1e-5 in each part (as q
// or -q): a collider that keeps its place never rebuilds its body, one moved by more always does.
// (A dot product of unit quaternions cannot tell a turn of a thousandth of a radian from none.)
bool Near(const btTransform& a, const btTransform& b, btScalar worldSize) {
    const btScalar reach = 1e-5f + 1e-6f * worldSize;
    if ((a.getOrigin() - b.getOrigin()).length2() > reach * reach) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    const btScalar same = (qa - qb).length2(), opposite = (qa + qb).length2();
    return std::min(same, opposite) <= 1e-10f;
}

// Whether an object's ancestry is still the one recorded; records it afresh if not.
bool SameLineage(pool::Vector<const GameObject*>& lineage, const GameObject& o) {
    size_t i = 0;
    const GameObject* p = &o;
    for (; p && i < lineage.size(); p = p->parent(), ++i)
        if (lineage[i] != p) break;
    if (!p && i == lineage.size()) return true;
    lineage.clear();
    for (p = &o; p; p = p->parent()) lineage.push_back(p);
    return false;
}

int Depth(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

// The closed-form test of a pair: two convex volumes, or one against the triangles of a mesh that lie
// within its reach. Empty where only the general search can tell.
static std::optional<bool> ExactOverlap(const ColliderState& x, const ColliderState& y, float reach,
                                        const ColliderState* gridState, const Ground* grid) {
    const bool meshX = x.owner.kind() == ColliderKind::Mesh, meshY = y.owner.kind() == ColliderKind::Mesh;
    if (!meshX && !meshY) return physics_detail::Overlap(x.volume, y.volume, reach);
    if (meshX && meshY) return std::nullopt;
    const ColliderState& mesh = meshX ? x : y;
    physics_detail::Volume v = (meshX ? y : x).volume;
    // The volume in the mesh's own frame, where its triangles are.
    const Quat back = glm::inverse(mesh.volume.rotation);
    v.position = back * (v.position - mesh.volume.position);
    v.rotation = back * v.rotation;
    struct Triangles : btTriangleCallback {
        const physics_detail::Volume* volume = nullptr;
        float reach = 0.0f;
        bool touching = false, unsure = false;
        void processTriangle(btVector3* t, int, int) override {
            if (touching) return;
            switch (physics_detail::AgainstTriangle(*volume, FromBt(t[0]), FromBt(t[1]), FromBt(t[2]), reach)) {
                case physics_detail::Closeness::Touching: touching = true; break;
                case physics_detail::Closeness::Unsure: unsure = true; break;
                case physics_detail::Closeness::Apart: break;
            }
        }
    } triangles;
    triangles.volume = &v;
    triangles.reach = reach;
    const Bounds bounds = physics_detail::BoundsOf(v);
    const Vec3 grow = bounds.extents + Vec3(reach);
    const Vec3 lo = bounds.center - grow, hi = bounds.center + grow;
    // The ground's grid gives the triangles under the volume's bounds at once.
    const bool fromGrid = &mesh == gridState &&
                          physics_detail::ForTrianglesUnder(*grid, lo.x, lo.z, hi.x, hi.z, 256,
                                                            [&](const Vec3& a, const Vec3& b, const Vec3& c) {
                                                                if (triangles.touching) return;
                                                                btVector3 t[3] = {ToBt(a), ToBt(b), ToBt(c)};
                                                                triangles.processTriangle(t, 0, 0);
                                                            });
    if (!fromGrid)
        static_cast<const btConcaveShape*>(mesh.shape.get())->processAllTriangles(&triangles, ToBt(lo), ToBt(hi));
    if (triangles.touching) return true;
    if (triangles.unsure) return std::nullopt;
    return false;
}

// Pairs in the broad phase: what the dynamics handles, and what may give contact events.
struct PhysicsWorld::Filter : btOverlapFilterCallback {
    explicit Filter(PhysicsWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // (A new object's proxy is not yet its object's while the broad phase forms its first pairs.)
        return world.DynamicsPair(p0, p1) || world.ContactsPair(world.CarrierOf(o0), world.CarrierOf(o1));
    }
    PhysicsWorld& world;
};

// The pairs the dynamics handles, kept as the broad phase forms and drops them, in the order they were
// formed (a dropped pair's place takes the last one), so that the step walks these few and never the
// pairs of the loose colliders.
struct PhysicsWorld::DynamicsPairs : btOverlappingPairCallback {
    explicit DynamicsPairs(PhysicsWorld& w) : world(w) {
        list.reserve(256);
        places.assign(1024, Place{});
    }
    struct Entry {
        btBroadphaseProxy* a;
        btBroadphaseProxy* b;
    };
    struct Place {
        uint64_t key = 0;  // 0: empty (a proxy's unique id is above 0)
        uint32_t index = 0;
    };
    static uint64_t KeyOf(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
        const auto x = static_cast<uint64_t>(a->getUid()), y = static_cast<uint64_t>(b->getUid());
        return x < y ? x << 32 | y : y << 32 | x;
    }
    size_t Home(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (places.size() - 1);
    }
    // The place holding the key, or the empty place where it would go.
    size_t Seek(uint64_t key) const {
        const size_t mask = places.size() - 1;
        size_t i = Home(key);
        while (places[i].key != 0 && places[i].key != key) i = (i + 1) & mask;
        return i;
    }
    void Grow() {
        std::vector<Place> old(places.size() * 2);
        old.swap(places);
        for (const Place& p : old)
            if (p.key) places[Seek(p.key)] = p;
    }
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        if (!world.DynamicsPair(a, b)) return nullptr;
        if ((list.size() + 1) * 2 > places.size()) Grow();
        const uint64_t key = KeyOf(a, b);
        const size_t i = Seek(key);
        if (places[i].key == key) return nullptr;
        places[i] = Place{key, static_cast<uint32_t>(list.size())};
        list.push_back(Entry{a, b});
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) override {
        const uint64_t key = KeyOf(a, b);
        size_t i = Seek(key);
        if (places[i].key != key) return nullptr;
        const uint32_t index = places[i].index;
        if (index + 1 != list.size()) {
            list[index] = list.back();
            places[Seek(KeyOf(list[index].a, list[index].b))].index = index;
        }
        list.pop_back();
        // Close the gap: later keys of the same run move back unless their home lies after the gap.
        const size_t mask = places.size() - 1;
        for (size_t j = (i + 1) & mask; places[j].key != 0; j = (j + 1) & mask) {
            const size_t home = Home(places[j].key);
            const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (between) continue;
            places[i] = places[j];
            i = j;
        }
        places[i] = Place{};
        return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
    PhysicsWorld& world;
    std::vector<Entry> list;
    std::vector<Place> places;
};

// The dynamics works only on the pairs it handles; the others are the contact pass's alone.
struct PhysicsWorld::Dispatcher : btCollisionDispatcher {
    Dispatcher(PhysicsWorld& w, btCollisionConfiguration* config) : btCollisionDispatcher(config), world(w) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return world.DynamicsPair(a->getBroadphaseHandle(), b->getBroadphaseHandle()) &&
               btCollisionDispatcher::needsCollision(a, b);
    }
    // The step's narrow phase: the dynamics' own pairs, not every pair of the broad phase.
    void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                   btDispatcher*) override {
        for (const DynamicsPairs::Entry& e : world.dynamicsPairs_->list)
            if (btBroadphasePair* pair = cache->findPair(e.a, e.b)) (*getNearCallback())(*pair, *this, info);
    }
    PhysicsWorld& world;
};

// The dynamics' islands are joined over its own pairs only (Bullet's pass walks every pair of the
// broad phase); the objects are numbered as Bullet numbers them.
struct PhysicsWorld::Islands : btSimulationIslandManager {
    explicit Islands(const DynamicsPairs& p) : pairs(p) {}
    void updateActivationState(btCollisionWorld* world, btDispatcher*) override {
        int index = 0;
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(btScalar(1));
        }
        initUnionFind(index);
        for (const DynamicsPairs::Entry& e : pairs.list) {
            const auto* a = static_cast<const btCollisionObject*>(e.a->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(e.b->m_clientObject);
            if (a && b && a->mergesSimulationIslands() && b->mergesSimulationIslands())
                getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
        }
    }
    const DynamicsPairs& pairs;
};

// The one Bullet world, with the island pass above in place of its own.
struct PhysicsWorld::Dynamics : btDiscreteDynamicsWorld {
    Dynamics(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
             Islands& islands)
        : btDiscreteDynamicsWorld(d, b, s, c) {
        if (m_ownsIslandManager) {
            m_islandManager->~btSimulationIslandManager();
            btAlignedFree(m_islandManager);
        }
        m_islandManager = &islands;
        m_ownsIslandManager = false;
    }
};

namespace {
// What an object of the world carries, in its third index; its state is its user pointer.
constexpr int kCarriesBody = -1, kCarriesFixed = 1, kCarriesLoose = 2;
}  // namespace

PhysicsWorld::Carrier PhysicsWorld::CarrierOf(const btCollisionObject* o) const {
    Carrier c;
    switch (o->getUserIndex3()) {
        case kCarriesLoose: c.loose = true; [[fallthrough]];
        case kCarriesFixed: c.single = static_cast<ColliderState*>(o->getUserPointer()); break;
        case kCarriesBody: c.body = static_cast<BodyState*>(o->getUserPointer()); break;
        default: break;
    }
    return c;
}

bool PhysicsWorld::DynamicsPair(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1) const {
    if (!p0 || !p1 || p0->m_collisionFilterGroup == btBroadphaseProxy::SensorTrigger ||
        p1->m_collisionFilterGroup == btBroadphaseProxy::SensorTrigger)
        return false;
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    return scene_.LayersCollide(static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex(),
                                static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex());
}

bool PhysicsWorld::ContactsPair(const Carrier& x, const Carrier& y) const {
    if (x.single && y.single) return MayPair(*x.single, *y.single);
    if (x.body && y.body) {
        if (x.body == y.body) return false;
        for (const ColliderState* a : x.body->colliders)
            for (const ColliderState* b : y.body->colliders)
                if (a->inCompound && b->inCompound && MayPair(*a, *b)) return true;
        return false;
    }
    // One collider against a body's compound. The layers of the compound's colliders are judged per
    // pair (a fixed or loose object never joins a body's island, so an extra pair costs only a test).
    const Carrier& one = x.single ? x : y;
    const BodyState* body = x.single ? y.body : x.body;
    if (!one.single || !body || !body->hasSolid || one.single->body == body) return false;
    return one.loose || !body->kinematic;
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
    filter_ = std::make_unique<Filter>(*this);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(*this, config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    dynamicsPairs_ = std::make_unique<DynamicsPairs>(*this);
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(dynamicsPairs_.get());
    islands_ = std::make_unique<Islands>(*dynamicsPairs_);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<Dynamics>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(), *islands_);
    world_->setGravity(btVector3(0, kGravity, 0));
    // Bounds are refreshed for moving bodies only; fixed colliders are refreshed when code moves them.
    world_->setForceUpdateAllAabbs(false);

    // Room for a scene's pairs, events and written parts, made with the world rather than in its steps.
    pairs_.Reserve(1024);
    stamps_.Reserve(2048);
    current_.reserve(1024);
    liveTriggers_.reserve(1024);
    liveCollisions_.reserve(256);
    for (auto* list : {&stays_, &exits_, &enters_}) list->reserve(1024);
    began_.reserve(256);
    moving_.reserve(128);
    writtenColliders_.reserve(512);
    writtenBodies_.reserve(128);

    // Objects kept from the last scene bring their bodies and colliders into this scene's world.
    for (const auto& o : scene.objects()) {
        if (!o->kept() || !o->alive()) continue;
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && physics_detail::ShouldBeOn(*rb, false)) BodyOn(*rb);
        for (const auto& c : o->components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && physics_detail::ShouldBeOn(*col, true))
                ColliderOn(*col);
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every part has left already; whatever remains forgets this world.
    for (ColliderState* s : slots_) {
        if (!s) continue;
        RemoveQuery(*s);
        RemoveFixed(*s);
        s->body = nullptr;
        s->partners.clear();
        s->world = nullptr;
        s->id = -1;
    }
    for (BodyState* b : bodies_) {
        RemoveFromDynamics(*b);
        b->colliders.clear();
        b->body.reset();
        b->world = nullptr;
    }
}

size_t PhysicsWorld::colliderCount() const {
    return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(), [](auto* s) { return s != nullptr; }));
}

uint64_t PhysicsWorld::Key(int a, int b) {
    const auto lo = static_cast<uint64_t>(std::min(a, b)), hi = static_cast<uint64_t>(std::max(a, b));
    return lo << 32 | hi;
}

bool PhysicsWorld::MayPair(const ColliderState& a, const ColliderState& b) const {
    if (a.body && a.body == b.body) return false;
    if (a.trigger || b.trigger) {
        if (!a.body && !b.body) return false;
    } else if (!(a.body && !a.body->kinematic) && !(b.body && !b.body->kinematic)) {
        return false;
    }
    return scene_.LayersCollide(a.layer, b.layer);
}

// ---- Colliders ----

void PhysicsWorld::BuildShape(ColliderState& s) {
    s.shape.reset();
    s.meshArray.reset();
    s.meshVertices.clear();
    s.meshIndices.clear();
    s.shapeValid = false;
    const Collider& c = s.owner;
    s.shapeScale = glm::abs(c.transform().lossyScale());
    s.version = ++versions_;
    s.volume = physics_detail::VolumeOf(c);
    s.pose = btTransform(ToBt(s.volume.rotation), ToBt(s.volume.position));
    const physics_detail::Volume& v = s.volume;
    auto usable = [](float x) { return std::isfinite(x) && x > 1e-6f; };
    switch (c.kind()) {
        case ColliderKind::Box:
            if (usable(v.half.x) && usable(v.half.y) && usable(v.half.z)) {
                auto box = std::make_unique<btBoxShape>(ToBt(v.half));
                box->setMargin(std::min(0.01f, 0.5f * std::min(v.half.x, std::min(v.half.y, v.half.z))));
                s.shape = std::move(box);
            }
            break;
        case ColliderKind::Sphere:
            if (usable(v.radius)) s.shape = std::make_unique<btSphereShape>(v.radius);
            break;
        case ColliderKind::Capsule:
            if (usable(v.radius) && std::isfinite(v.halfSegment)) {
                const float h = 2.0f * v.halfSegment;
                if (v.axis == 0)
                    s.shape = std::make_unique<btCapsuleShapeX>(v.radius, h);
                else if (v.axis == 2)
                    s.shape = std::make_unique<btCapsuleShapeZ>(v.radius, h);
                else
                    s.shape = std::make_unique<btCapsuleShape>(v.radius, h);
            }
            break;
        case ColliderKind::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(c);
            const auto& idx = mesh.indices();
            const auto& verts = mesh.vertices();
            bool ok = !idx.empty() && idx.size() % 3 == 0 && usable(s.shapeScale.x) && usable(s.shapeScale.y) &&
                      usable(s.shapeScale.z);
            for (uint32_t i : idx) ok = ok && i < verts.size();
            if (!ok) break;
            for (const Vec3& p : verts) {
                const Vec3 q = p * c.transform().lossyScale();
                s.meshVertices.insert(s.meshVertices.end(), {q.x, q.y, q.z});
            }
            s.meshIndices.assign(idx.begin(), idx.end());
            s.meshArray =
                std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(idx.size() / 3), s.meshIndices.data(),
                                                             3 * static_cast<int>(sizeof(int)),
                                                             static_cast<int>(verts.size()), s.meshVertices.data(),
                                                             3 * static_cast<int>(sizeof(float)));
            s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
            break;
        }
    }
    if (!s.shape) {
        if (!s.warnedInvalid)
            scene_.game().log().Warning(physics_detail::Describe(c) +
                                        " has a zero or invalid size; it takes no part in physics until it has one");
        s.warnedInvalid = true;
        return;
    }
    s.warnedInvalid = false;
    s.shapeValid = true;
}

void PhysicsWorld::TakePose(ColliderState& s) {
    s.version = ++versions_;
    const Transform& t = s.owner.transform();
    s.volume.position = t.TransformPoint(s.owner.center());
    s.volume.rotation = t.rotation();
    s.pose = btTransform(ToBt(s.volume.rotation), ToBt(s.volume.position));
}

void PhysicsWorld::SetBounds(ColliderState& s, bool moved) {
    s.shape->getAabb(s.pose, s.aabbMin, s.aabbMax);
    if (!moved) return;
    // A moved collider's bounds keep Bullet's contact margin, as a moved object's bounds in its world do.
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    s.aabbMin -= margin;
    s.aabbMax += margin;
}

void PhysicsWorld::AddQuery(ColliderState& s) {
    if (s.inQuery || !s.shapeValid || !Finite(s.pose)) return;
    s.query.setCollisionShape(s.shape.get());
    s.query.setWorldTransform(s.pose);
    s.query.setUserIndex(s.layer);
    s.query.setUserIndex2(s.id);
    s.query.setUserIndex3(kCarriesLoose);
    s.query.setUserPointer(&s);
    int flags = s.query.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.query.setCollisionFlags(flags);
    s.inQuery = true;
    s.queryOrder = ++queryOrders_;
    SetBounds(s, false);
    s.queryLayer = s.layer & 31;
    auto& list = (s.trigger ? triggersByLayer_ : solidByLayer_)[s.queryLayer];
    if (list.capacity() == 0) list.reserve(256);
    list.push_back(&s);
    Recarry(s);
}

void PhysicsWorld::RemoveQuery(ColliderState& s) {
    if (!s.inQuery) return;
    s.inQuery = false;
    std::erase((s.trigger ? triggersByLayer_ : solidByLayer_)[s.queryLayer], &s);
    s.queryLayer = -1;
    Recarry(s);
}

void PhysicsWorld::RefreshQuery(ColliderState& s) {
    if (!s.inQuery) return;
    RemoveQuery(s);
    AddQuery(s);
}

void PhysicsWorld::Recarry(ColliderState& s) {
    const bool loose = s.inQuery && !s.fixed && !s.inCompound;
    if (loose == s.loose) return;
    s.loose = loose;
    // A loose collider stands in the broad phase only, not among the world's objects: the dynamics'
    // passes over its objects never meet it, and its bounds follow its pose in upkeep.
    if (!loose) {
        btBroadphaseProxy* proxy = s.query.getBroadphaseHandle();
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
        broadphase_->destroyProxy(proxy, dispatcher_.get());
        s.query.setBroadphaseHandle(nullptr);
        return;
    }
    btVector3 lo, hi;
    s.shape->getAabb(s.pose, lo, hi);
    // With the contact margin, as every carrier's bounds.
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    s.query.setBroadphaseHandle(broadphase_->createProxy(lo - margin, hi + margin, s.shape->getShapeType(), &s.query,
                                                         btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter,
                                                         dispatcher_.get()));
}

void PhysicsWorld::AddFixed(ColliderState& s) {
    if (s.fixed || s.trigger || !s.shapeValid || !Finite(s.pose)) return;
    s.fixed = std::make_unique<btCollisionObject>();
    s.fixed->setCollisionShape(s.shape.get());
    s.fixed->setWorldTransform(s.pose);
    s.fixed->setUserIndex(s.layer);
    s.fixed->setUserIndex2(s.id);
    s.fixed->setUserIndex3(kCarriesFixed);
    s.fixed->setUserPointer(&s);
    s.fixed->setFriction(kFriction);
    s.fixed->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    s.fixed->setActivationState(ISLAND_SLEEPING);
    world_->addCollisionObject(s.fixed.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^
                                   (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter));
    world_->updateSingleAabb(s.fixed.get());
    Recarry(s);
}

void PhysicsWorld::RemoveFixed(ColliderState& s) {
    if (!s.fixed) return;
    world_->removeCollisionObject(s.fixed.get());
    s.fixed.reset();
    Recarry(s);
}

BodyState* PhysicsWorld::LiveBodyFor(const Collider& c) {
    Rigidbody* rb = physics_detail::ResolveBody(c);
    if (!rb) return nullptr;
    BodyState* b = rb->engineState();
    if (b->world == this) return b;
    if (b->world || !physics_detail::ShouldBeOn(*rb, false)) return nullptr;
    return BodyOn(*rb);
}

void PhysicsWorld::Detach(ColliderState& s) {
    RemoveFixed(s);
    if (BodyState* b = s.body) {
        std::erase(b->colliders, &s);
        s.body = nullptr;
        s.inCompound = false;
        RebuildBody(*b);
        Recarry(s);
    }
}

void PhysicsWorld::Place(ColliderState& s, BodyState* b, bool rebuild) {
    s.body = b;
    s.bodyOnOwnObject = b && &b->owner.gameObject() == &s.owner.gameObject();
    if (!b) {
        AddFixed(s);
        return;
    }
    auto at = std::lower_bound(b->colliders.begin(), b->colliders.end(), &s,
                               [](const ColliderState* x, const ColliderState* y) { return x->seq < y->seq; });
    b->colliders.insert(at, &s);
    if (rebuild) RebuildBody(*b);
}

void PhysicsWorld::ColliderOn(Collider& c) {
    ColliderState& s = *c.engineState();
    if (s.world) return;
    Upkeep();
    BodyState* body = LiveBodyFor(c);  // before this collider counts, so the body does not claim it twice
    s.world = this;
    if (!freeSlots_.empty()) {
        s.id = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[s.id] = &s;
    } else {
        s.id = static_cast<int>(slots_.size());
        slots_.push_back(&s);
    }
    s.seq = ++seq_;
    if (s.partners.capacity() == 0) s.partners.reserve(8);  // made with the collider, not with its first pair
    SameLineage(s.lineage, c.gameObject());
    s.trigger = c.isTrigger();
    s.layer = c.gameObject().layer();
    s.query.setUserIndex2(s.id);
    BuildShape(s);
    if (!Finite(s.pose))
        scene_.game().log().Warning(physics_detail::Describe(c) + " stands at a non-finite position; it takes no part");
    Place(s, body);  // the body first: the broad phase judges pairs by it
    AddQuery(s);
    if (c.kind() == ColliderKind::Mesh && !gridGround_ && c.gameObject().GetComponent<Ground>()) gridGround_ = &s;
}

void PhysicsWorld::UseGroundGrid(bool on) {
    useGrid_ = on;
    // The pairs' kept answers were found the other way: every one is found again.
    for (ColliderState* s : slots_)
        if (s) s->version = ++versions_;
}

const Ground* PhysicsWorld::GridGround() const {
    const ColliderState* s = gridGround_;
    // The grid holds the mesh's triangles only while the ground stands where it was built.
    if (!useGrid_ || !s || !s->inQuery || s->volume.position != Vec3(0.0f) ||
        s->volume.rotation != Quat(1.0f, 0.0f, 0.0f, 0.0f) || s->shapeScale != Vec3(1.0f))
        return nullptr;
    return s->owner.gameObject().GetComponent<Ground>();
}

void PhysicsWorld::ColliderOff(ColliderState& s, bool quiet) {
    if (s.world != this) return;
    if (s.written) {
        s.written = false;
        std::replace(writtenColliders_.begin(), writtenColliders_.end(), &s, static_cast<ColliderState*>(nullptr));
    }
    if (!quiet) Upkeep();
    if (gridGround_ == &s) gridGround_ = nullptr;
    DropPairs(s);
    RemoveQuery(s);
    RemoveFixed(s);
    if (BodyState* b = s.body) {
        std::erase(b->colliders, &s);
        s.body = nullptr;
        s.inCompound = false;
        // Quietly (the scene is going away) the body only lets go of the shape; it reads no transforms.
        if (quiet) {
            if (b->compound && s.shape) b->compound->removeChildShape(s.shape.get());
        } else {
            RebuildBody(*b);
        }
    }
    slots_[s.id] = nullptr;
    freeSlots_.push_back(s.id);
    s.id = -1;
    s.world = nullptr;
    ++s.generation;
    s.shape.reset();
    s.meshArray.reset();
}

void PhysicsWorld::DropPairs(ColliderState& s) {
    for (int p : s.partners) {
        pairs_.Erase(Key(s.id, p));
        if (ColliderState* o = Slot(p)) std::erase(o->partners, s.id);
    }
    s.partners.clear();
}

void PhysicsWorld::ColliderMoved(ColliderState& s, bool poseTaken) {
    Collider& c = s.owner;
    // A new parent may mean another body (bodies that come and go claim and release colliders themselves).
    // A body on the collider's own object is its body whatever its parents are: their chain is not walked.
    if (!(s.body && s.bodyOnOwnObject) && !SameLineage(s.lineage, c.gameObject())) {
        BodyState* body = LiveBodyFor(c);
        if (body != s.body) {
            Detach(s);
            Place(s, body);
            RefreshQuery(s);
        }
    }
    if (glm::abs(c.transform().lossyScale()) != s.shapeScale) {
        ColliderReshaped(s);
        return;
    }
    if (!poseTaken) TakePose(s);
    if (!Finite(s.pose)) {
        if (s.inQuery || s.fixed)
            scene_.game().log().Warning(physics_detail::Describe(c) +
                                        " moved to a non-finite position; it takes no part");
        RemoveQuery(s);
        RemoveFixed(s);
        return;
    }
    if (!s.inQuery) {
        if (!s.body) AddFixed(s);
        AddQuery(s);
    }
    if (s.inQuery) {
        s.query.setWorldTransform(s.pose);
        SetBounds(s, true);
        if (s.loose) world_->updateSingleAabb(&s.query);
    }
    if (s.fixed) {
        s.fixed->setWorldTransform(s.pose);
        world_->updateSingleAabb(s.fixed.get());
    }
    if (s.body && !s.trigger && s.shapeValid && c.kind() != ColliderKind::Mesh) {
        const btTransform bodyPose = ObjectPose(s.body->owner.gameObject());
        const btTransform local = bodyPose.inverse() * s.pose;
        const btScalar size = std::max(bodyPose.getOrigin().length(), s.pose.getOrigin().length());
        if (!Near(local, s.localToBody, size)) RebuildBody(*s.body);
    }
}

void PhysicsWorld::ColliderWritten(ColliderState& s) {
    if (s.written) return;
    s.written = true;
    writtenColliders_.push_back(&s);
}

void PhysicsWorld::Upkeep() {
    if (inUpkeep_ || (writtenColliders_.empty() && writtenBodies_.empty())) return;
    frame_cost::Scope cost(frame_cost::kUpkeep);
    inUpkeep_ = true;
    for (size_t i = 0; i < writtenBodies_.size(); ++i)
        if (BodyState* b = writtenBodies_[i]) {
            b->written = false;
            BodyMoved(*b);
        }
    writtenBodies_.clear();
    // Every written collider's pose first, so that a body rebuilt below reads none out of date.
    for (ColliderState* s : writtenColliders_)
        if (s) TakePose(*s);
    for (size_t i = 0; i < writtenColliders_.size(); ++i)
        if (ColliderState* s = writtenColliders_[i]) {
            s->written = false;
            ColliderMoved(*s, true);
        }
    writtenColliders_.clear();
    inUpkeep_ = false;
}

void PhysicsWorld::ColliderReshaped(ColliderState& s) {
    Upkeep();
    BodyState* body = s.body;
    Detach(s);
    RemoveQuery(s);
    BuildShape(s);
    Place(s, body ? body : LiveBodyFor(s.owner));
    AddQuery(s);
}

// ---- Bodies ----

BodyState* PhysicsWorld::BodyOn(Rigidbody& rb) {
    BodyState& b = *rb.engineState();
    if (b.world) return &b;
    Upkeep();
    b.world = this;
    b.seq = ++seq_;
    b.kinematic = rb.isKinematic();
    b.layer = rb.gameObject().layer();
    b.placeholder = std::make_unique<btSphereShape>(0.5f);
    b.compound = std::make_unique<btCompoundShape>(false);
    btVector3 inertia(0, 0, 0);
    b.placeholder->calculateLocalInertia(rb.mass(), inertia);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b.placeholder.get(), inertia);
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    b.body = std::make_unique<btRigidBody>(info);
    btTransform pose = ObjectPose(rb.gameObject());
    if (!Finite(pose)) {
        scene_.game().log().Warning(physics_detail::Describe(rb) +
                                    " stands at a non-finite position; it starts at the origin");
        pose.setIdentity();
    }
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setUserIndex(b.layer);
    b.body->setUserIndex2(-1);
    b.body->setUserIndex3(kCarriesBody);
    b.body->setUserPointer(&b);
    if (b.kinematic) b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    bodies_.push_back(&b);
    // Colliders already on below this body now belong to it.
    BorrowedList<Collider*> below;
    rb.gameObject().GetComponentsInChildren(below.get());
    for (Collider* c : below.get()) {
        ColliderState& s = *c->engineState();
        if (s.world != this || s.body == &b || physics_detail::ResolveBody(*c) != &rb) continue;
        Detach(s);
        Place(s, &b, false);
        RefreshQuery(s);
    }
    RebuildBody(b);
    return &b;
}

void PhysicsWorld::BodyOff(BodyState& b, bool quiet) {
    if (b.world != this) return;
    if (b.written) {
        b.written = false;
        std::replace(writtenBodies_.begin(), writtenBodies_.end(), &b, static_cast<BodyState*>(nullptr));
    }
    if (!quiet) Upkeep();
    pool::Vector<ColliderState*> colliders;
    colliders.swap(b.colliders);
    for (ColliderState* c : colliders) c->body = nullptr, c->inCompound = false;
    RemoveFromDynamics(b);
    std::erase(bodies_, &b);
    b.body.reset();
    b.compound.reset();
    b.placeholder.reset();
    b.world = nullptr;
    b.force = b.acceleration = b.torque = b.angularAcceleration = Vec3(0.0f);
    if (quiet) return;
    // The colliders that stay on go to the next body up, or stand alone.
    for (ColliderState* c : colliders) {
        if (!physics_detail::ShouldBeOn(c->owner, true)) {
            ColliderOff(*c);
            continue;
        }
        Place(*c, LiveBodyFor(c->owner));
        RefreshQuery(*c);
        Recarry(*c);
    }
}

void PhysicsWorld::RemoveFromDynamics(BodyState& b) {
    if (!b.inDynamics) return;
    world_->removeRigidBody(b.body.get());
    b.inDynamics = false;
}

void PhysicsWorld::AddToDynamics(BodyState& b) {
    if (b.inDynamics || (b.kinematic && !b.hasSolid)) return;
    if (b.kinematic) {
        // Its pose, which it did not follow while outside (every way in takes written poses first).
        const btTransform pose = ObjectPose(b.owner.gameObject());
        if (Finite(pose)) {
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
        } else {
            scene_.game().log().Warning(physics_detail::Describe(b.owner) +
                                        " was moved to a non-finite position; ignored");
        }
        world_->addRigidBody(b.body.get(), btBroadphaseProxy::KinematicFilter,
                             btBroadphaseProxy::AllFilter ^
                                 (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter));
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (b.hasSolid) {
        world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
        world_->addRigidBody(b.body.get(), 0, 0);  // moves, touches nothing
    }
    b.inDynamics = true;
    b.relist = false;
    world_->updateSingleAabb(b.body.get());  // with the contact margin, as every carrier's bounds
}

void PhysicsWorld::RebuildBody(BodyState& b) {
    if (b.world != this) return;
    ++rebuilds_;
    RemoveFromDynamics(b);
    auto compound = std::make_unique<btCompoundShape>(false);
    const btTransform toLocal = ObjectPose(b.owner.gameObject()).inverse();
    for (ColliderState* c : b.colliders) {
        c->inCompound = false;
        if (c->trigger || !c->shapeValid || !Finite(c->pose)) continue;
        if (c->owner.kind() == ColliderKind::Mesh) {
            if (!b.kinematic && !c->warnedMeshOnBody)
                scene_.game().log().Warning(physics_detail::Describe(c->owner) +
                                            " is a mesh on a dynamic body; it does not move the body");
            c->warnedMeshOnBody = true;
            continue;
        }
        c->localToBody = toLocal * c->pose;
        compound->addChildShape(c->localToBody, c->shape.get());
        c->inCompound = true;
    }
    b.hasSolid = compound->getNumChildShapes() > 0;
    btCollisionShape* shape = b.hasSolid ? static_cast<btCollisionShape*>(compound.get()) : b.placeholder.get();
    b.body->setCollisionShape(shape);
    b.compound = std::move(compound);
    if (b.kinematic) {
        b.body->setMassProps(0, kZero);
    } else {
        const float mass = b.owner.mass();
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        b.body->setMassProps(mass, inertia);
    }
    b.body->updateInertiaTensor();
    AddToDynamics(b);
    for (ColliderState* c : b.colliders) Recarry(*c);
}

void PhysicsWorld::BodyMoved(BodyState& b) {
    // A dynamic body keeps its own pose while the step writes poses back (its parent's included).
    if (writingBack_ && !b.kinematic) return;
    // A kinematic body outside the dynamics world (it carries no solid) is read by nothing there; it
    // takes its pose when it goes in.
    if (b.kinematic && !b.inDynamics) return;
    // Its new pose is taken in once, at upkeep (however often code writes it in between).
    if (!inUpkeep_) {
        if (!b.written) {
            b.written = true;
            writtenBodies_.push_back(&b);
        }
        return;
    }
    const btTransform pose = ObjectPose(b.owner.gameObject());
    if (!Finite(pose)) {
        scene_.game().log().Warning(physics_detail::Describe(b.owner) + " was moved to a non-finite position; ignored");
        return;
    }
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    if (b.inDynamics) world_->updateSingleAabb(b.body.get());
    if (!b.kinematic) b.body->activate(true);
}

void PhysicsWorld::BodyKindChanged(BodyState& b) {
    Upkeep();
    RemoveFromDynamics(b);
    b.kinematic = b.owner.isKinematic();
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    b.body->setLinearVelocity(kZero);
    b.body->setAngularVelocity(kZero);
    b.force = b.acceleration = b.torque = b.angularAcceleration = Vec3(0.0f);
    const btTransform pose = ObjectPose(b.owner.gameObject());
    if (Finite(pose)) {
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
    }
    RebuildBody(b);
    if (!b.kinematic) {
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->activate(true);
    }
    // Collision pairs need a dynamic side: the broad phase judges this body's colliders afresh.
    for (ColliderState* c : b.colliders) RefreshQuery(*c);
}

void PhysicsWorld::BodyMassChanged(BodyState& b) {
    Upkeep();
    RebuildBody(b);
    b.body->activate(true);
}

// ---- The step ----

void PhysicsWorld::ScanLayers() {
    for (ColliderState* s : slots_) {
        if (!s || s->owner.gameObject().layer() == s->layer) continue;
        const int was = s->layer;
        s->layer = s->owner.gameObject().layer();
        // The fixed object first, so that the collider does not stand alone in between.
        if (s->fixed) {
            world_->removeCollisionObject(s->fixed.get());
            s->fixed.reset();
            AddFixed(*s);
        }
        RefreshQuery(*s);
        // Pairs of two bodies are judged by their colliders' layers: one that is not its body's (or was
        // not) has the body's pairs judged afresh.
        if (BodyState* b = s->body; b && s->inCompound) {
            const int bodyLayer = b->owner.gameObject().layer();
            if (was != b->layer || s->layer != bodyLayer) b->relist = true;
        }
        // A sleeping body may now meet nothing under it, or something it did not meet: it wakes.
        if (s->body && !s->body->kinematic) s->body->body->activate(true);
    }
    for (BodyState* b : bodies_) {
        if (b->owner.gameObject().layer() == b->layer) {
            if (b->relist) Relist(*b);
            continue;
        }
        b->layer = b->owner.gameObject().layer();
        b->body->setUserIndex(b->layer);
        b->relist = false;
        if (b->inDynamics) {
            RemoveFromDynamics(*b);
            AddToDynamics(*b);
        }
        if (!b->kinematic) b->body->activate(true);
    }
}

void PhysicsWorld::Relist(BodyState& b) {
    b.relist = false;
    const btBroadphaseProxy* self = b.inDynamics ? b.body->getBroadphaseHandle() : nullptr;
    if (!self) return;
    // The pairs with the bodies whose bounds meet its own are offered again (a pair already there
    // stays as it is), so the body stays where it is in the dynamics.
    struct Offer : btBroadphaseAabbCallback {
        Offer(PhysicsWorld& w, btBroadphaseProxy* p, btOverlappingPairCache& c) : world(w), self(p), cache(c) {}
        bool process(const btBroadphaseProxy* other) override {
            if (other != self && world.CarrierOf(static_cast<const btCollisionObject*>(other->m_clientObject)).body)
                cache.addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
            return true;
        }
        PhysicsWorld& world;
        btBroadphaseProxy* self;
        btOverlappingPairCache& cache;
    } offer(*this, const_cast<btBroadphaseProxy*>(self), *broadphase_->getOverlappingPairCache());
    broadphase_->aabbTest(self->m_aabbMin, self->m_aabbMax, offer);
}

void PhysicsWorld::StepBodies(float dt) {
    const btVector3 gravity(0, kGravity, 0);
    for (BodyState* b : bodies_) {
        if (b->kinematic) continue;
        btRigidBody& r = *b->body;
        const Rigidbody& rb = b->owner;
        const bool pushed = b->force != Vec3(0.0f) || b->acceleration != Vec3(0.0f) || b->torque != Vec3(0.0f) ||
                            b->angularAcceleration != Vec3(0.0f);
        // A sleeping body nothing pushes stays as it is: Bullet stopped it when it fell asleep, its pose
        // (so its inertia) has not changed since, and a write to it or a hit wakes it.
        if (skipSleepers_ && !pushed && b->agentHolds == 0 && !r.isActive() && r.getLinearVelocity().isZero() &&
            r.getAngularVelocity().isZero() && r.getGravity() == (rb.useGravity() ? gravity : kZero))
            continue;
        ++bodiesStepped_;
        if (b->agentHolds > 0) {
            r.setLinearVelocity(kZero);
            r.setAngularVelocity(kZero);
            r.setGravity(kZero);
        } else {
            r.updateInertiaTensor();
            btVector3 v = r.getLinearVelocity() + ToBt(b->force / rb.mass() + b->acceleration) * dt;
            btVector3 w = r.getAngularVelocity() +
                          (r.getInvInertiaTensorWorld() * ToBt(b->torque) + ToBt(b->angularAcceleration)) * dt;
            v *= 1.0f / (1.0f + rb.drag() * dt);
            w *= 1.0f / (1.0f + rb.angularDrag() * dt);
            if (w.length() > rb.maxAngularVelocity()) w = w.normalized() * rb.maxAngularVelocity();
            r.setLinearVelocity(v);
            r.setAngularVelocity(w);
            r.setGravity(rb.useGravity() ? gravity : kZero);
            if (pushed) r.activate(true);
        }
        b->force = b->acceleration = b->torque = b->angularAcceleration = Vec3(0.0f);
    }
    world_->stepSimulation(dt, 0, dt);
    for (BodyState* b : bodies_) {
        if (b->kinematic) continue;
        btRigidBody& r = *b->body;
        if (b->agentHolds > 0) {
            r.setLinearVelocity(kZero);
            r.setAngularVelocity(kZero);
            continue;
        }
        const float cap = b->owner.maxAngularVelocity();
        if (r.getAngularVelocity().length() > cap) r.setAngularVelocity(r.getAngularVelocity().normalized() * cap);
    }
    WriteBack();
}

void PhysicsWorld::WriteBack() {
    std::vector<std::pair<int64_t, BodyState*>>& moving = moving_;
    moving.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyState* b = bodies_[i];
        if (!b->kinematic && b->body->isActive())
            moving.emplace_back(static_cast<int64_t>(Depth(b->owner.gameObject())) << 32 | static_cast<int64_t>(i), b);
    }
    // Parents first, so that a child body's own pose is written last; bodies of one depth in their
    // order (the key holds both, so the sort needs no storage of its own).
    std::sort(moving.begin(), moving.end(), [](auto& x, auto& y) { return x.first < y.first; });
    writingBack_ = true;
    for (auto& [depth, b] : moving) {
        if (b->world != this) continue;
        btRigidBody& r = *b->body;
        Transform& t = b->owner.transform();
        const btTransform& pose = r.getWorldTransform();
        if (!Finite(pose) || !std::isfinite(r.getLinearVelocity().length2()) ||
            !std::isfinite(r.getAngularVelocity().length2())) {
            scene_.game().log().Warning(physics_detail::Describe(b->owner) +
                                        " left the simulation with a non-finite pose; it is put back and stopped");
            const btTransform back = ObjectPose(b->owner.gameObject());
            r.setWorldTransform(back);
            r.setInterpolationWorldTransform(back);
            r.setLinearVelocity(kZero);
            r.setAngularVelocity(kZero);
            continue;
        }
        const Vec3 p = FromBt(pose.getOrigin());
        const Quat q = FromBt(pose.getRotation());
        if (!(p == t.position() && q == t.rotation())) t.SetPositionAndRotation(p, q);
        // Its bounds follow at once: the contact pass and queries after the step see where it is.
        if (b->inDynamics) world_->updateSingleAabb(&r);
    }
    writingBack_ = false;
}

void PhysicsWorld::FindOverlaps(std::vector<Pair>& out) {
    // The broad phase forms a carrier's pairs as soon as its bounds are set (its dynamics step's pass
    // only lets go of those that ended), so its pairs are read as they stand: a second pass per step
    // would make every collider that moves once a step look settled, and move it between its trees
    // at each move.
    if (step_ % 256 == 0) stamps_.LetGoBefore(step_ - 256);
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    const int n = cache->getNumOverlappingPairs();
    if (n == 0) return;
    btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
    physics_detail::AnyContact result;
    const Ground* grid = GridGround();
    for (int i = 0; i < n; ++i) {
        const Carrier x = CarrierOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
        const Carrier y = CarrierOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
        if (x.single && y.single) {
            Consider(x.single, y.single, grid, result, out, &pairs[i].m_internalInfo1);
        } else if (x.single || y.single) {
            ColliderState* one = x.single ? x.single : y.single;
            const BodyState* body = x.single ? y.body : x.body;
            if (!one || !body) continue;
            for (ColliderState* c : body->colliders)
                if (c->inCompound) Consider(one, c, grid, result, out);
        } else if (x.body && y.body) {
            for (ColliderState* a : x.body->colliders)
                if (a->inCompound)
                    for (ColliderState* b : y.body->colliders)
                        if (b->inCompound) Consider(a, b, grid, result, out);
        }
    }
}

// A candidate pair keeps the last answer of its test, stamped with its two sides' versions (new at
// every change of a volume or pose): while neither side changed, the answer stands and the test is
// not made again. A pair of two lone carriers keeps it in the broad-phase pair's spare word (a new pair
// starts with none); a pair with a side on a body's compound, in the table.
void PhysicsWorld::Consider(ColliderState* a, ColliderState* b, const Ground* grid, physics_detail::AnyContact& result,
                            std::vector<Pair>& out, void** word) {
    if (!a->inQuery || !b->inQuery || !MayPair(*a, *b)) return;
    if (b->queryOrder < a->queryOrder) std::swap(a, b);  // the side that took part first is tested first
    const bool collision = !a->trigger && !b->trigger;
    const uint64_t stamp = uint64_t(a->version) << 32 | b->version;
    bool touching;
    if (word) {
        // The word holds the stamp with the answer in its lowest bit (versions start above 0, so a
        // stamp is never the empty word).
        constexpr uint64_t kTouching = 1;
        const uint64_t kept = reinterpret_cast<uintptr_t>(*word);
        if ((kept & ~kTouching) == (stamp << 1 & ~kTouching) && kept != 0) {
            touching = kept & kTouching;
        } else {
            touching = Touching(*a, *b, collision, grid, result);
            *word = reinterpret_cast<void*>(static_cast<uintptr_t>(stamp << 1 | (touching ? kTouching : 0)));
        }
    } else {
        StampTable::Entry& kept = stamps_.At(Key(a->id, b->id), step_);
        if (kept.stamp != stamp) {
            kept.stamp = stamp;
            kept.touching = Touching(*a, *b, collision, grid, result);
        }
        touching = kept.touching;
    }
    if (!touching) return;
    if (Earlier(*b, *a)) std::swap(a, b);
    Pair p;
    p.a = a->id;
    p.b = b->id;
    p.collision = collision;
    out.push_back(p);
}

bool PhysicsWorld::Touching(ColliderState& a, ColliderState& b, bool collision, const Ground* grid,
                            physics_detail::AnyContact& result) {
    const float reach = collision ? kTouchDistance : 0.0f;
    const btVector3 grow(reach, reach, reach);
    if (!TestAabbAgainstAabb2(a.aabbMin - grow, a.aabbMax + grow, b.aabbMin, b.aabbMax)) return false;
    // Solid pairs are judged as the dynamics judges them, so that what pushes bodies apart and
    // what reports their touching agree; only a sphere on a mesh is decided exactly there too.
    const bool sphereOnMesh = (a.owner.kind() == ColliderKind::Sphere && b.owner.kind() == ColliderKind::Mesh) ||
                              (b.owner.kind() == ColliderKind::Sphere && a.owner.kind() == ColliderKind::Mesh);
    std::optional<bool> exact;
    if (!collision || sphereOnMesh) exact = ExactOverlap(a, b, reach, gridGround_, grid);
    if (exact) return *exact;
    result.hit = false;
    result.m_closestDistanceThreshold = reach;
    world_->contactPairTest(&a.query, &b.query, result);
    return result.hit;
}

bool PhysicsWorld::StillOn(const ColliderState* s, uint32_t generation) const {
    return s->world == this && s->generation == generation;
}

void PhysicsWorld::PhysicsStep(double dt) {
    frame_cost::Scope cost(frame_cost::kContacts);
    ++step_;
    Upkeep();
    ScanLayers();
    {
        frame_cost::Scope dynamics(frame_cost::kDynamics);
        StepBodies(static_cast<float>(dt));
    }
    Upkeep();  // the poses the step wrote back

    std::vector<Pair>& current = current_;
    current.clear();
    FindOverlaps(current);
    stays_.clear();
    exits_.clear();
    enters_.clear();
    began_.clear();
    for (Pair& c : current) {
        const uint64_t key = Key(c.a, c.b);
        if (Pair* live = pairs_.Find(key)) {
            live->seen = step_;
            continue;
        }
        c.began = step_;
        c.seen = step_;
        began_.push_back(pairs_.Insert(key, c));
        slots_[c.a]->partners.push_back(c.b);
        slots_[c.b]->partners.push_back(c.a);
    }
    // Stays and exits come out of the live lists in their order; only the new pairs are sorted.
    SweepLive(liveTriggers_);
    SweepLive(liveCollisions_);
    auto byTurn = [](const Event& x, const Event& y) {
        if (x.collision != y.collision) return !x.collision;
        if (x.began != y.began) return x.began < y.began;
        if (x.a != y.a) return x.orderA != y.orderA ? x.orderA < y.orderA : x.seqA < y.seqA;
        return x.orderB != y.orderB ? x.orderB < y.orderB : x.seqB < y.seqB;
    };
    for (uint32_t record : began_) enters_.push_back(MakeEvent(pairs_.At(record), record));
    std::sort(enters_.begin(), enters_.end(), byTurn);
    for (const Event& e : enters_)
        (e.collision ? liveCollisions_ : liveTriggers_).push_back(LiveRef{e.record, pairs_.At(e.record).serial});
    for (const Event& e : stays_) Deliver(e, Phase::Stay);
    for (const Event& e : exits_) Deliver(e, Phase::Exit);
    for (const Event& e : enters_) Deliver(e, Phase::Enter);
}

PhysicsWorld::Event PhysicsWorld::MakeEvent(const Pair& p, uint32_t record) const {
    ColliderState* a = slots_[p.a];
    ColliderState* b = slots_[p.b];
    return Event{
        a,      b,     a->generation, b->generation, p.began, p.collision, a->owner.order(), a->seq, b->owner.order(),
        b->seq, record};
}

void PhysicsWorld::SweepLive(std::vector<LiveRef>& live) {
    size_t kept = 0;
    for (const LiveRef r : live) {
        Pair& p = pairs_.At(r.record);
        if (p.serial != r.serial) continue;  // dropped when one of its sides went off
        if (p.seen == step_) {
            stays_.push_back(MakeEvent(p, r.record));
            live[kept++] = r;
            continue;
        }
        exits_.push_back(MakeEvent(p, r.record));
        std::erase(slots_[p.a]->partners, p.b);
        std::erase(slots_[p.b]->partners, p.a);
        pairs_.Erase(Key(p.a, p.b));
    }
    live.resize(kept);
}

// ---- The live pairs' table ----

size_t PhysicsWorld::PairTable::Home(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (keys_.size() - 1);
}

PhysicsWorld::Pair* PhysicsWorld::PairTable::Find(uint64_t key) {
    if (keys_.empty()) return nullptr;
    const size_t mask = keys_.size() - 1;
    for (size_t i = Home(key); keys_[i] != 0; i = (i + 1) & mask)
        if (keys_[i] == key) return &records_[places_[i]];
    return nullptr;
}

void PhysicsWorld::PairTable::Reserve(size_t pairs) {
    while (keys_.size() < 2 * pairs) Grow();
    records_.reserve(pairs);
    freeRecords_.reserve(pairs);
}

void PhysicsWorld::PairTable::Grow() {
    std::vector<uint64_t> keys(std::max<size_t>(64, keys_.size() * 2), 0);
    std::vector<uint32_t> places(keys.size(), 0);
    keys.swap(keys_);
    places.swap(places_);
    const size_t mask = keys_.size() - 1;
    for (size_t j = 0; j < keys.size(); ++j) {
        if (keys[j] == 0) continue;
        size_t i = Home(keys[j]);
        while (keys_[i] != 0) i = (i + 1) & mask;
        keys_[i] = keys[j];
        places_[i] = places[j];
    }
}

uint32_t PhysicsWorld::PairTable::Insert(uint64_t key, const Pair& p) {
    if ((count_ + 1) * 2 > keys_.size()) Grow();
    uint32_t place;
    uint32_t serial = 0;
    if (!freeRecords_.empty()) {
        place = freeRecords_.back();
        freeRecords_.pop_back();
        serial = records_[place].serial;
        records_[place] = p;
    } else {
        place = static_cast<uint32_t>(records_.size());
        records_.push_back(p);
    }
    records_[place].serial = serial;
    const size_t mask = keys_.size() - 1;
    size_t i = Home(key);
    while (keys_[i] != 0) i = (i + 1) & mask;
    keys_[i] = key;
    places_[i] = place;
    ++count_;
    return place;
}

void PhysicsWorld::PairTable::Erase(uint64_t key) {
    if (keys_.empty()) return;
    const size_t mask = keys_.size() - 1;
    size_t i = Home(key);
    while (keys_[i] != key) {
        if (keys_[i] == 0) return;
        i = (i + 1) & mask;
    }
    const uint32_t place = places_[i];
    ++records_[place].serial;  // live lists holding this place see it gone
    freeRecords_.push_back(place);
    --count_;
    // Close the gap: later keys of the same run move back unless their home lies after the gap.
    for (size_t j = (i + 1) & mask; keys_[j] != 0; j = (j + 1) & mask) {
        const size_t home = Home(keys_[j]);
        const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (between) continue;
        keys_[i] = keys_[j];
        places_[i] = places_[j];
        i = j;
    }
    keys_[i] = 0;
}

// ---- The kept answers' table ----

void PhysicsWorld::StampTable::Reserve(size_t pairs) {
    size_t size = 64;
    while (size < 2 * pairs) size *= 2;
    if (size <= entries_.size()) return;
    std::vector<Entry> old(size);
    old.swap(entries_);
    spare_.assign(size, Entry{});
    count_ = 0;
    for (const Entry& e : old)
        if (e.key) Put(e);
}

void PhysicsWorld::StampTable::Put(const Entry& e) {
    const size_t mask = entries_.size() - 1;
    size_t i = static_cast<size_t>((e.key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (entries_[i].key != 0) i = (i + 1) & mask;
    entries_[i] = e;
    ++count_;
}

PhysicsWorld::StampTable::Entry& PhysicsWorld::StampTable::At(uint64_t key, int64_t step) {
    if ((count_ + 1) * 2 > entries_.size()) Reserve(count_ + 1);
    const size_t mask = entries_.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    for (; entries_[i].key != 0; i = (i + 1) & mask)
        if (entries_[i].key == key) {
            entries_[i].seen = step;
            return entries_[i];
        }
    entries_[i] = Entry{key, 0, false, step};
    ++count_;
    return entries_[i];
}

void PhysicsWorld::StampTable::LetGoBefore(int64_t step) {
    // The entries still in use move to the spare table, which then takes the place of this one.
    std::fill(spare_.begin(), spare_.end(), Entry{});
    entries_.swap(spare_);
    count_ = 0;
    for (const Entry& e : spare_)
        if (e.key && e.seen >= step) Put(e);
}

void PhysicsWorld::Deliver(const Event& e, Phase phase) {
    static const char* kTriggerNames[] = {"OnTriggerStay", "OnTriggerExit", "OnTriggerEnter"};
    static const char* kCollisionNames[] = {"OnCollisionStay", "OnCollisionExit", "OnCollisionEnter"};
    static const unsigned kTriggerCalls[] = {kCallTriggerStay, kCallTriggerExit, kCallTriggerEnter};
    static const unsigned kCollisionCalls[] = {kCallCollisionStay, kCallCollisionExit, kCallCollisionEnter};
    const int k = static_cast<int>(phase);
    const unsigned handler = e.collision ? kCollisionCalls[k] : kTriggerCalls[k];
    for (int side = 0; side < 2; ++side) {
        ColliderState* self = side == 0 ? e.a : e.b;
        ColliderState* other = side == 0 ? e.b : e.a;
        for (int target = 0; target < 2; ++target) {
            if (!StillOn(e.a, e.genA) || !StillOn(e.b, e.genB)) return;
            GameObject* o = &self->owner.gameObject();
            if (target == 1) {
                if (!self->body || &self->body->owner.gameObject() == o) continue;
                o = &self->body->owner.gameObject();
            }
            if (!o->activeInHierarchy()) continue;
            Collider& otherCollider = other->owner;
            Collision collision{&otherCollider, other->body ? &other->body->owner : nullptr};
            for (size_t i = 0; i < o->components().size(); ++i) {
                // A handler before this one may have destroyed or switched off either side, or
                // switched the receiver off: then the pair gets nothing more in this pass.
                if (!StillOn(e.a, e.genA) || !StillOn(e.b, e.genB)) return;
                if (!o->activeInHierarchy()) break;
                Component* c = o->components()[i].get();
                if (!(c->callMask() & handler) || c->destroyed() || !c->awoken()) continue;
                scene_.game().Guard(e.collision ? kCollisionNames[k] : kTriggerNames[k], *c, [&] {
                    if (!e.collision) {
                        if (phase == Phase::Stay)
                            c->OnTriggerStay(otherCollider);
                        else if (phase == Phase::Exit)
                            c->OnTriggerExit(otherCollider);
                        else
                            c->OnTriggerEnter(otherCollider);
                    } else {
                        if (phase == Phase::Stay)
                            c->OnCollisionStay(collision);
                        else if (phase == Phase::Exit)
                            c->OnCollisionExit(collision);
                        else
                            c->OnCollisionEnter(collision);
                    }
                });
            }
        }
    }
}

// ---- Queries ----

namespace {

// A query's broad-phase walk meets carriers (a body's compound, a fixed object, a lone collider):
// each collider a carrier stands for is handed to `test`.
template <class Test>
void ForEachColliderOf(const PhysicsWorld& world, const btBroadphaseProxy* proxy, Test&& test) {
    const PhysicsWorld::Carrier c = world.CarrierOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (c.single)
        test(*c.single);
    else if (c.body)
        for (ColliderState* s : c.body->colliders)
            if (s->inCompound) test(*s);
}

struct RayResult : btCollisionWorld::RayResultCallback {
    RayResult(const PhysicsWorld& w, const Vec3& o, const btVector3& from, const btVector3& to, unsigned m, bool t)
        : world(w),
          origin(o),
          fromPose(btQuaternion::getIdentity(), from),
          toPose(btQuaternion::getIdentity(), to),
          mask(m),
          triggers(t) {}
    bool Wants(const ColliderState& s) const {
        if (&s == skip || !s.inQuery || !((mask >> s.layer) & 1u) || (s.trigger && !triggers)) return false;
        return s.owner.kind() == ColliderKind::Mesh || !physics_detail::Contains(s.volume, origin);
    }
    // Each collider is tested with its own object, so the answer is the collider's own.
    void Test(ColliderState& s) {
        if (m_closestHitFraction == btScalar(0) || !Wants(s)) return;
        btCollisionWorld::rayTestSingle(fromPose, toPose, &s.query, s.query.getCollisionShape(),
                                        s.query.getWorldTransform(), *this);
    }
    // The broad phase's walk meets carriers: their colliders are tested here, the carrier never.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        ForEachColliderOf(world, proxy, [self = const_cast<RayResult*>(this)](ColliderState& s) { self->Test(s); });
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    const PhysicsWorld& world;
    Vec3 origin;
    btTransform fromPose, toPose;
    unsigned mask;
    bool triggers;
    const ColliderState* skip = nullptr;  // answered apart (the ground, from its grid)
    btVector3 normal{0, 0, 0};
};

struct SphereResult : btCollisionWorld::ContactResultCallback {
    SphereResult(const PhysicsWorld& w, btCollisionWorld& cw, btCollisionObject* p, unsigned m, bool t)
        : world(w), collisionWorld(cw), probe(p), mask(m), triggers(t) {}
    void Test(ColliderState& s) {
        if (!s.inQuery || !((mask >> s.layer) & 1u) || (s.trigger && !triggers)) return;
        collisionWorld.contactPairTest(probe, &s.query, *this);
    }
    // As for rays: the carriers' colliders are tested here, each with its own object.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        ForEachColliderOf(world, proxy, [self = const_cast<SphereResult*>(this)](ColliderState& s) { self->Test(s); });
        return false;
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const btCollisionObject* o = w0->getCollisionObject() == probe ? w1->getCollisionObject()
                                                                       : w0->getCollisionObject();
        if (ColliderState* s = world.Slot(o->getUserIndex2())) found.push_back(s);
        return 0;
    }
    const PhysicsWorld& world;
    btCollisionWorld& collisionWorld;
    btCollisionObject* probe;
    unsigned mask;
    bool triggers;
    std::vector<ColliderState*> found;
};

bool FiniteVec(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           unsigned layerMask, QueryTriggers triggers) {
    Upkeep();
    frame_cost::Scope cost(frame_cost::kQueries);
    hit = RaycastHit{};
    Log& log = scene_.game().log();
    if (!FiniteVec(origin) || !FiniteVec(direction) || std::isnan(maxDistance)) {
        log.Warning("Raycast: the origin, direction or distance is not finite; nothing is hit");
        return false;
    }
    const float length = glm::length(direction);
    if (length < 1e-6f) {
        log.Warning("Raycast: the direction is zero; nothing is hit");
        return false;
    }
    if (maxDistance < 0.0f) return false;
    const float reach = std::min(maxDistance, kMaxRayLength);
    const Vec3 dir = direction / length;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayResult result(*this, origin, from, to, layerMask, triggers == QueryTriggers::Collide);
    result.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                     btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    // The ground answers from its grid, unless the ray crosses too many of its cells.
    float gridFraction = 1.0f;
    Vec3 gridNormal(0.0f);
    bool gridHit = false;
    if (const Ground* grid = GridGround();
        grid && ((layerMask >> gridGround_->layer) & 1u) && (!gridGround_->trigger || result.triggers)) {
        bool answered = false;
        frame_cost::Scope ground(frame_cost::kGround);
        gridHit = physics_detail::GridRay(*grid, origin, origin + dir * reach, gridFraction, gridNormal, answered);
        if (answered) result.skip = gridGround_;
    }
    // The candidates of the mask's layers; a few are tested one by one, each as the broad phase's walk
    // tests what its bounds meet.
    constexpr size_t kFewCandidates = 24;
    size_t candidates = 0;
    for (unsigned m = layerMask; m && candidates <= kFewCandidates; m &= m - 1) {
        const int layer = std::countr_zero(m);
        candidates += solidByLayer_[layer].size() + (result.triggers ? triggersByLayer_[layer].size() : 0);
    }
    if (candidates <= kFewCandidates) {
        const btVector3 slack(1e-4f, 1e-4f, 1e-4f);
        auto test = [&](const std::vector<ColliderState*>& list) {
            for (ColliderState* c : list) {
                if (result.m_closestHitFraction == btScalar(0)) return;
                btScalar lambda = 1;
                btVector3 normal;
                if (btRayAabb(from, to, c->aabbMin - slack, c->aabbMax + slack, lambda, normal)) result.Test(*c);
            }
        };
        for (unsigned m = layerMask; m; m &= m - 1) {
            const int layer = std::countr_zero(m);
            test(solidByLayer_[layer]);
            if (result.triggers) test(triggersByLayer_[layer]);
        }
    } else {
        world_->rayTest(from, to, result);
    }
    const ColliderState* s = nullptr;
    Vec3 normal(0.0f);
    float fraction = 1.0f;
    if (result.hasHit()) {
        s = Slot(result.m_collisionObject->getUserIndex2());
        normal = FromBt(result.normal);
        fraction = result.m_closestHitFraction;
    }
    if (gridHit && (!s || gridFraction < fraction)) {
        s = gridGround_;
        normal = gridNormal;
        fraction = gridFraction;
    }
    if (!s) return false;
    hit.distance = fraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = Normalize(normal);
    hit.collider = &s->owner;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, unsigned layerMask,
                                                   QueryTriggers triggers) {
    Upkeep();
    frame_cost::Scope cost(frame_cost::kQueries);
    std::vector<Collider*> out;
    if (!FiniteVec(center) || !std::isfinite(radius) || radius <= 0.0f) {
        scene_.game().log().Warning("OverlapSphere: the centre or radius is not usable; nothing overlaps");
        return out;
    }
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereResult result(*this, *world_, &probe, layerMask, triggers == QueryTriggers::Collide);
    world_->contactTest(&probe, result);
    std::sort(result.found.begin(), result.found.end(), [](auto* x, auto* y) { return Earlier(*x, *y); });
    result.found.erase(std::unique(result.found.begin(), result.found.end()), result.found.end());
    for (ColliderState* s : result.found) out.push_back(&s->owner);
    return out;
}

// ---- The platform's free functions ----

namespace Physics {

Vec3 Gravity() { return Vec3(0.0f, kGravity, 0.0f); }

bool Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
             unsigned layerMask, QueryTriggers triggers) {
    return scene.System<PhysicsWorld>().Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

bool Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance, unsigned layerMask,
             QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(scene, origin, direction, maxDistance, hit, layerMask, triggers);
}

std::vector<Collider*> OverlapSphere(Scene& scene, const Vec3& center, float radius, unsigned layerMask,
                                     QueryTriggers triggers) {
    return scene.System<PhysicsWorld>().OverlapSphere(center, radius, layerMask, triggers);
}

}  // namespace Physics

}  // namespace plat

#include "engine/physics_probe.h"

namespace plat::physics_probe {
size_t PairCount(Scene& scene) {
    PhysicsWorld& w = scene.System<PhysicsWorld>();
    w.Upkeep();
    return w.pairCount();
}
size_t ColliderCount(Scene& scene) { return scene.System<PhysicsWorld>().colliderCount(); }
size_t BodyRebuilds(Scene& scene) { return scene.System<PhysicsWorld>().rebuildCount(); }
void UseGroundGrid(Scene& scene, bool on) { scene.System<PhysicsWorld>().UseGroundGrid(on); }
size_t BodiesStepped(Scene& scene) { return scene.System<PhysicsWorld>().bodiesStepped(); }
void SkipSleepers(Scene& scene, bool on) { scene.System<PhysicsWorld>().SkipSleepers(on); }
}  // namespace plat::physics_probe
