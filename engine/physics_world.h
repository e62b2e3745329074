#pragma once
// The physics world of one scene, on Bullet. Engine-private: game code sees platform/physics.h only.
//
// One Bullet world holds every collider once, in one broad phase. A rigid body with solid colliders is
// one compound body made of them; a solid collider without a body is one fixed object; any other
// collider (a trigger, a mesh on a body) stands alone, an object that the dynamics never touches. The
// broad phase's pairs of these carriers give the candidate pairs of colliders: an exact test per pair
// decides the overlapping ones, from which contact events are made; rays and overlap queries walk the
// same broad phase and test the colliders of each carrier they meet.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/volume.h"
#include "platform/ground.h"
#include "platform/physics.h"
#include "platform/pool.h"
#include "platform/scene.h"

static_assert(sizeof(btScalar) == sizeof(float), "the engine is built against single-precision Bullet");

namespace plat {

class PhysicsWorld;

namespace physics_detail {

struct BodyState;
struct AnyContact;

// A collider's part in the world; it lives as long as its component.
struct ColliderState {
    explicit ColliderState(Collider& c) : owner(c) {}
    ~ColliderState();
    ColliderState(const ColliderState&) = delete;
    ColliderState& operator=(const ColliderState&) = delete;
    // Made and freed with colliders all through play: the storage is reused.
    static void* operator new(std::size_t n) { return pool::Allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { pool::Free(p, n); }

    Collider& owner;
    PhysicsWorld* world = nullptr;  // set while the collider is on
    int id = -1;                    // slot in the world while on
    uint64_t seq = 0;               // order of going on, the last tie-break of event order
    uint32_t generation = 0;        // counts the times it was switched off
    BodyState* body = nullptr;
    bool bodyOnOwnObject = false;  // the body is on the collider's own object (set with the body)
    bool trigger = false;
    bool written = false;     // its object was written since the world last took its pose
    bool inCompound = false;  // one of its body's compound's shapes
    bool loose = false;       // its own object stands in the world (neither on a compound nor fixed)
    int layer = 0;

    // The volume, sized from the collider's fields and its object's scale.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    Vec3 shapeScale{1.0f};
    bool shapeValid = false;
    bool warnedInvalid = false;
    bool warnedMeshOnBody = false;

    Volume volume;                                  // its sizes, and the world pose below
    uint32_t version = 0;                           // stamp of its volume and pose, new at every change
    btTransform pose = btTransform::getIdentity();  // world pose of the volume
    btTransform localToBody = btTransform::getIdentity();
    // Its own object: its shape at its pose, for rays and contact tests; in the world only while loose.
    btCollisionObject query;
    bool inQuery = false;     // takes part in contacts and queries (a usable shape at a finite pose)
    int queryLayer = -1;      // the layer list it is on while it takes part
    uint64_t queryOrder = 0;  // when it last began to take part: the earlier side is tested first
    // Its bounds as contacts and queries see them: the shape's, and a margin once it has moved.
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
    std::unique_ptr<btCollisionObject> fixed;  // a solid collider without a body

    pool::Vector<int> partners;  // ids of the colliders it pairs with
    // The object and its ancestors when the body was last looked up: the body can only change with them.
    pool::Vector<const GameObject*> lineage;
};

// A rigid body's part in the world; it lives as long as its component.
struct BodyState {
    explicit BodyState(Rigidbody& r) : owner(r) {}
    ~BodyState();
    BodyState(const BodyState&) = delete;
    BodyState& operator=(const BodyState&) = delete;
    static void* operator new(std::size_t n) { return pool::Allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { pool::Free(p, n); }

    Rigidbody& owner;
    PhysicsWorld* world = nullptr;  // set while the body is on
    uint64_t seq = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    pool::Vector<ColliderState*> colliders;  // in going-on order
    bool inDynamics = false;
    bool written = false;  // written since the world last took its pose
    bool relist = false;   // its pairs with other bodies are judged afresh (a collider's layer changed)
    bool hasSolid = false;
    bool kinematic = false;
    int layer = 0;
    // Accumulated over the frame by code, applied in the next step.
    Vec3 force{0.0f}, acceleration{0.0f}, torque{0.0f}, angularAcceleration{0.0f};
    int agentHolds = 0;  // navigation agents holding the body in place
};

// Holds a dynamic body still (no gravity, no velocity) while a navigation agent moves its object.
void HoldForAgent(Rigidbody& body, bool hold);

}  // namespace physics_detail

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const { return scene_; }
    void PhysicsStep(double dt) override;

    // Colliders (called by the components).
    void ColliderOn(Collider& c);
    // quiet: the component is going away with its scene; no hierarchy is walked.
    void ColliderOff(physics_detail::ColliderState& s, bool quiet = false);
    // poseTaken: its pose was taken from its transform already (by upkeep, which takes every pose first).
    void ColliderMoved(physics_detail::ColliderState& s, bool poseTaken = false);
    void ColliderReshaped(physics_detail::ColliderState& s);
    // Code wrote the pose of a collider's object (or a parent's). The world takes the new poses of
    // colliders and bodies only once, in Upkeep: before its step, after the step's write-back, before
    // any query and before any change that reads them.
    void ColliderWritten(physics_detail::ColliderState& s);
    void Upkeep();

    // Bodies (called by the components and by colliders that find their body).
    physics_detail::BodyState* BodyOn(Rigidbody& rb);
    void BodyOff(physics_detail::BodyState& b, bool quiet = false);
    void BodyMoved(physics_detail::BodyState& b);
    void BodyKindChanged(physics_detail::BodyState& b);
    void BodyMassChanged(physics_detail::BodyState& b);
    // True while the step writes dynamic bodies' poses back into their objects.
    bool writingBack() const { return writingBack_; }

    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, unsigned layerMask,
                 QueryTriggers triggers);
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, unsigned layerMask, QueryTriggers triggers);

    // For tests and benchmarks.
    size_t pairCount() const { return pairs_.size(); }
    size_t colliderCount() const;
    int64_t stepCount() const { return step_; }
    size_t rebuildCount() {
        Upkeep();
        return rebuilds_;
    }
    // Dynamic bodies whose velocities a step worked out, summed over the steps.
    size_t bodiesStepped() const { return bodiesStepped_; }
    // Whether the step passes over sleeping bodies that nothing pushes (off: each is worked out as if awake).
    void SkipSleepers(bool on) { skipSleepers_ = on; }
    // Whether rays and overlaps read the ground's grid (otherwise they walk its mesh, as for any mesh).
    void UseGroundGrid(bool on);
    // The ground whose grid answers for its mesh collider, if it is on and stands as built.
    const Ground* GridGround() const;

    // Used by the broad-phase filter.
    physics_detail::ColliderState* Slot(int id) const {
        return id >= 0 && id < static_cast<int>(slots_.size()) ? slots_[id] : nullptr;
    }
    bool MayPair(const physics_detail::ColliderState& a, const physics_detail::ColliderState& b) const;
    // What an object of the world carries: one collider (fixed or loose) or a body's compound.
    struct Carrier {
        physics_detail::ColliderState* single = nullptr;
        physics_detail::BodyState* body = nullptr;
        bool loose = false;
    };
    Carrier CarrierOf(const btCollisionObject* o) const;
    // Whether the dynamics handles the pair (loose objects never; then groups and the bodies' layers).
    bool DynamicsPair(const btBroadphaseProxy* a, const btBroadphaseProxy* b) const;
    // Whether two carriers may hold a pair of colliders that gives contact events.
    bool ContactsPair(const Carrier& a, const Carrier& b) const;

private:
    struct Pair {
        int a = -1, b = -1;  // a is the earlier-made collider
        int64_t began = 0;
        int64_t seen = 0;
        bool collision = false;
        uint32_t serial = 0;  // counts the records that held this place, so a dropped pair is seen
    };
    // A live pair's place among the records, as the live lists hold it.
    struct LiveRef {
        uint32_t record;
        uint32_t serial;
    };
    // The live pairs: records in places that are reused, found by key through an open-addressing
    // table (no storage is made per pair once the table and the records have grown to their use).
    class PairTable {
    public:
        Pair* Find(uint64_t key);
        // The key must not be in the table. Returns the record's place.
        uint32_t Insert(uint64_t key, const Pair& p);
        void Reserve(size_t pairs);
        void Erase(uint64_t key);
        Pair& At(uint32_t record) { return records_[record]; }
        size_t size() const { return count_; }

    private:
        size_t Home(uint64_t key) const;
        void Grow();
        std::vector<uint64_t> keys_;    // 0: empty (a key always has a partner id above 0)
        std::vector<uint32_t> places_;  // the record of each key
        std::vector<Pair> records_;
        std::vector<uint32_t> freeRecords_;
        size_t count_ = 0;
    };
    struct Event {
        physics_detail::ColliderState* a;
        physics_detail::ColliderState* b;
        uint32_t genA, genB;
        int64_t began;
        bool collision;
        // The sides' order (component order, then order of going on), kept for the sort.
        uint64_t orderA, seqA, orderB, seqB;
        uint32_t record;  // the pair's place in the table
    };
    enum class Phase { Stay, Exit, Enter };
    struct Filter;
    struct DynamicsPairs;
    struct Dispatcher;
    struct Islands;
    struct Dynamics;
    // The last answer of each candidate pair's test, stamped with its sides' versions; while neither
    // side changed, the answer stands. Entries not looked up for a while are let go.
    class StampTable {
    public:
        struct Entry {
            uint64_t key = 0;    // 0: empty (a key always has a partner id above 0)
            uint64_t stamp = 0;  // the sides' versions when last tested (0: never)
            bool touching = false;
            int64_t seen = 0;  // the step it was last looked up
        };
        void Reserve(size_t pairs);
        // The entry of a key (made if new, never tested), marked as looked up at this step.
        Entry& At(uint64_t key, int64_t step);
        // Lets go of the entries not looked up since the step.
        void LetGoBefore(int64_t step);

    private:
        void Put(const Entry& e);
        std::vector<Entry> entries_, spare_;
        size_t count_ = 0;
    };

    static uint64_t Key(int a, int b);
    void SweepLive(std::vector<LiveRef>& live);
    Event MakeEvent(const Pair& p, uint32_t record) const;
    void BuildShape(physics_detail::ColliderState& s);
    void AddQuery(physics_detail::ColliderState& s);
    void RemoveQuery(physics_detail::ColliderState& s);
    // Puts the collider's own object in the world, or takes it out, as its carrier requires.
    void Recarry(physics_detail::ColliderState& s);
    void SetBounds(physics_detail::ColliderState& s, bool moved);
    void TakePose(physics_detail::ColliderState& s);
    void Consider(physics_detail::ColliderState* a, physics_detail::ColliderState* b, const Ground* grid,
                  physics_detail::AnyContact& result, std::vector<Pair>& out, void** word = nullptr);
    void AddFixed(physics_detail::ColliderState& s);
    void RemoveFixed(physics_detail::ColliderState& s);
    void RefreshQuery(physics_detail::ColliderState& s);
    physics_detail::BodyState* LiveBodyFor(const Collider& c);
    void Detach(physics_detail::ColliderState& s);
    void Place(physics_detail::ColliderState& s, physics_detail::BodyState* b, bool rebuild = true);
    void RebuildBody(physics_detail::BodyState& b);
    void RemoveFromDynamics(physics_detail::BodyState& b);
    void AddToDynamics(physics_detail::BodyState& b);
    void DropPairs(physics_detail::ColliderState& s);
    void ScanLayers();
    // Offers the body's pairs with other bodies to the broad phase's filter again.
    void Relist(physics_detail::BodyState& b);
    void StepBodies(float dt);
    void WriteBack();
    void FindOverlaps(std::vector<Pair>& out);
    bool Touching(physics_detail::ColliderState& a, physics_detail::ColliderState& b, bool collision,
                  const Ground* grid, physics_detail::AnyContact& result);
    void Deliver(const Event& e, Phase phase);
    bool StillOn(const physics_detail::ColliderState* s, uint32_t generation) const;

    Scene& scene_;
    // The broad-phase filter outlives the Bullet world that calls it.
    std::unique_ptr<Filter> filter_;
    // The dynamics' own pairs and its island pass, which the world and its broad phase call.
    std::unique_ptr<DynamicsPairs> dynamicsPairs_;
    std::unique_ptr<Islands> islands_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<physics_detail::ColliderState*> slots_;
    // The colliders that take part, by layer, solid ones and triggers apart: a ray that only a few of
    // them can answer tests those few instead of walking the broad phase.
    std::vector<physics_detail::ColliderState*> solidByLayer_[32], triggersByLayer_[32];
    std::vector<int> freeSlots_;
    std::vector<physics_detail::BodyState*> bodies_;
    PairTable pairs_;
    StampTable stamps_;
    // The live pairs in the order their events go out: triggers, then collisions, each by the step
    // they began, then by their sides' order. New pairs join at the end, so the lists stay sorted.
    std::vector<LiveRef> liveTriggers_, liveCollisions_;
    // Reused from step to step, so that a step in steady play allocates nothing.
    std::vector<Pair> current_;
    std::vector<uint32_t> began_;
    std::vector<Event> stays_, exits_, enters_;
    std::vector<std::pair<int64_t, physics_detail::BodyState*>> moving_;
    // Written since the last upkeep, in the order first written (one that goes off leaves a hole).
    std::vector<physics_detail::ColliderState*> writtenColliders_;
    std::vector<physics_detail::BodyState*> writtenBodies_;
    bool inUpkeep_ = false;
    uint64_t seq_ = 0;
    uint64_t queryOrders_ = 0;
    uint32_t versions_ = 0;
    int64_t step_ = 0;
    size_t rebuilds_ = 0;
    size_t bodiesStepped_ = 0;
    bool skipSleepers_ = true;
    physics_detail::ColliderState* gridGround_ = nullptr;
    bool useGrid_ = true;
    bool writingBack_ = false;
};

namespace physics_detail {
// Whether a collider or body should be taking part: live, enabled (colliders), active, not destroyed.
bool ShouldBeOn(const Component& c, bool needEnabled);
// The body a collider belongs to: on its own object, else on the nearest ancestor.
Rigidbody* ResolveBody(const Collider& c);
// A body's world pose, from its object's transform.
btTransform ObjectPose(const GameObject& o);
bool Finite(const btTransform& t);
inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
std::string Describe(const Component& c);
// Notes whether a contact search found any point.
struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        hit = true;
        return 0;
    }
};
}  // namespace physics_detail

}  // namespace plat
