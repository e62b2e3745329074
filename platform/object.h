#pragma once
// Objects, their transforms and their components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame_cost.h"
#include "platform/handle.h"
#include "platform/mathx.h"
#include "platform/methods.h"
#include "platform/routine.h"

namespace plat {

class Game;
class Scene;
class GameObject;
class Collider;
struct Collision;
struct TimeState;
class Log;
class KeyValueStore;
class Random;

// The position, rotation and scale of an object relative to its parent; world values are derived.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    // Sets local position and rotation together (one notice to the engine parts).
    void SetLocalPose(const Vec3& p, const Quat& q);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    void SetForward(const Vec3& f);

    void Translate(const Vec3& worldDelta);
    void Rotate(const Vec3& eulerDegrees);  // about local axes
    void RotateWorld(const Vec3& eulerDegrees);
    void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;

    GameObject* parent() const;
    // Re-parents, keeping the world pose when worldPositionStays.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int childCount() const;
    GameObject* GetChild(int i) const;

private:
    friend class GameObject;
    void Written();
    // Tells the engine parts on the object and below that follow writes.
    static void NotifyWritten(GameObject& o);
    // The world pose is kept until this transform or a parent is written: a stale transform has only
    // stale ones below it, so marking stops at the first one already stale.
    void MarkStale();
    void Refresh() const;
    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.0f};
    mutable Mat4 worldInverse_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool stale_ = true;
    mutable bool inverseStale_ = true;
};

// Which calls a component type overrides: only the per-frame ones put it on the engine's call lists,
// only the contact handlers it has are called by the contact pass, and only engine parts that follow
// written poses hear of a write.
enum CallMask : unsigned {
    kCallUpdate = 1,
    kCallFixedUpdate = 2,
    kCallLateUpdate = 4,
    kCallLists = kCallUpdate | kCallFixedUpdate | kCallLateUpdate,
    kFollowsWrites = 8,
    kCallTriggerEnter = 16,
    kCallTriggerStay = 32,
    kCallTriggerExit = 64,
    kCallCollisionEnter = 128,
    kCallCollisionStay = 256,
    kCallCollisionExit = 512,
};

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Game& game() const;
    const TimeState& time() const;
    Log& log() const;
    KeyValueStore& store() const;
    Random& random() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    // Lifecycle calls; override what the component needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts (see platform/physics.h).
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}

    // Engine parts (colliders, bodies, agents, animators) override these; game components do not.
    virtual void EngineLive() {}               // the object came to life, before any creation call
    virtual void EngineActiveChanged(bool) {}  // the object became active or inactive in the scene
    virtual void EngineTransformWritten() {}   // code moved this object or a parent
    virtual void EngineDestroyed() {}          // destroyed: form no new pairs, stop moving
    virtual void EngineRevived() {}            // moved out of a destroyed tree before it was freed
    virtual void EngineSceneLeft() {}          // a kept object moved into a new scene

    // The names the engine may call on this class.
    virtual const MethodTable* Methods() const { return nullptr; }
    virtual std::string TypeName() const;

    // Calls a registered method by name; an unknown name logs a warning. Returns whether it was found.
    bool CallByName(std::string_view name, const Arg& arg = {});
    bool HasMethod(std::string_view name) const;

    // Routines hosted on this component.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(std::string_view name, const Arg& arg = {});
    void StopRoutine(const RoutineHandle& h);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Delayed calls by name.
    void Invoke(std::string_view name, double delay);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Conveniences that forward to the object and the scene.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T, class A>
    void GetComponentsInChildren(std::vector<T*, A>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* FindObjectOfType() const;
    void Destroy(GameObject& obj) const;
    void Destroy(Component& c) const;

    // Engine bookkeeping.
    uint64_t order() const { return order_; }
    unsigned callMask() const { return callMask_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Game;
    friend class Transform;
    // `name`, when given, follows `what` in the warning ("routine" and its name).
    bool CanHostRoutine(std::string_view what, std::string_view name = {}) const;
    GameObject* object_ = nullptr;
    uint64_t order_ = 0;
    unsigned callMask_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // between its enable call and its disable call
    bool listed_ = false;
    bool destroyRequested_ = false;  // Destroy was called on this component
    bool destroyed_ = false;         // it or its object is destroyed (kept in step with the tree)
    bool destroyCalled_ = false;     // its destroy call was made (exactly once)
};

namespace detail {
template <class T>
constexpr unsigned CallMaskOf() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCallFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCallLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::EngineTransformWritten), void (Component::*)()>) m |= kFollowsWrites;
    using OnOther = void (Component::*)(Collider&);
    using OnCollision = void (Component::*)(Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), OnOther>) m |= kCallTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), OnOther>) m |= kCallTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), OnOther>) m |= kCallTriggerExit;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision>) m |= kCallCollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), OnCollision>) m |= kCallCollisionStay;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), OnCollision>) m |= kCallCollisionExit;
    return m;
}
}  // namespace detail

class GameObject : public Lifetime {
public:
    // Its lists take reused storage, as the object itself does.
    using ChildList = pool::Vector<GameObject*>;
    using ComponentList = pool::Vector<std::unique_ptr<Component>>;

    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t);
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool alive() const { return alive_; }
    // Destroyed by a call on it or on a parent (a child moved out before step 9 lives on).
    bool destroyed() const { return destroyed_; }
    // Its root is kept across scene loads.
    bool kept() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Game& game() const;

    GameObject* parent() const { return parent_; }
    const ChildList& children() const { return children_; }
    // Finds a descendant by name, or by a path of names separated by '/'.
    GameObject* FindChild(std::string_view nameOrPath) const;
    std::string Path() const;
    bool IsDescendantOf(const GameObject& other) const;

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        frame_cost::Scope cost(frame_cost::kMaking);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c), detail::CallMaskOf<T>());
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Depth-first, the object first; skips objects not active in the scene unless includeInactive.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps for reuse (emptied first).
    template <class T, class A>
    void GetComponentsInChildren(std::vector<T*, A>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const ComponentList& components() const { return components_; }

    // Calls a by-name method on every component of this object that has it (clip events, messages).
    // Returns how many components received it.
    int SendMessage(const std::string& name, const Arg& arg = {}, bool warnIfNone = false);

    uint64_t order() const { return order_; }

private:
    friend class Transform;
    friend class Scene;
    friend class Game;
    friend class Component;
    template <class T, class A>
    void CollectInChildren(std::vector<T*, A>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (auto* ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    void AttachComponent(std::unique_ptr<Component> c, unsigned mask);
    void AttachChild(GameObject* child);
    void DetachChild(GameObject* child);
    // Counts a component that follows writes coming (+1) or going (-1), here and up the tree.
    void CountFollower(int change);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool alive_ = false;
    bool engineActive_ = false;      // its engine parts were last told it is active
    bool destroyRequested_ = false;  // Destroy was called on this object
    bool destroyed_ = false;         // it or a parent was destroyed (kept in step with the tree)
    bool keptRoot_ = false;          // kept across loads while it is a root
    // Components that follow written poses, on this object and in its whole subtree: a write's
    // notice passes over the parts of the tree that have none.
    int followers_ = 0;
    int followersBelow_ = 0;
    bool removing_ = false;          // its scene is unloading and it goes
    uint64_t order_ = 0;
    GameObject* parent_ = nullptr;
    ChildList children_;
    ComponentList components_;
    Transform transform_{*this};
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return object_->GetComponentInChildren<T>(inc);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return object_->GetComponentsInChildren<T>(inc);
}
template <class T, class A>
void Component::GetComponentsInChildren(std::vector<T*, A>& out, bool inc) const {
    object_->GetComponentsInChildren<T>(out, inc);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

}  // namespace plat
