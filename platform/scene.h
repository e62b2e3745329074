#pragma once
// Scenes: values that own their objects, their random source and their engine systems.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/object.h"
#include "platform/random.h"

namespace plat {

class Scene;

namespace detail {
// A small number for each component type searched for, so that a scene keeps its lists by type in a
// plain array.
inline size_t NextTypeSlot() {
    static size_t next = 0;
    return next++;
}
template <class T>
inline const size_t kTypeSlot = NextTypeSlot();

struct TypeListBase {
    virtual ~TypeListBase() = default;
    uint64_t version = ~0ull;  // the scene's make-up when the list was gathered
};
// Every component of type T in the scene, in search order (objects in creation order, each object's
// components in order), whatever their state; a search filters them by state.
template <class T>
struct TypeList : TypeListBase {
    std::vector<std::pair<const Component*, T*>> items;
};
}  // namespace detail

// A template the game copies at run time: its builder makes a fresh tree (inactive objects are fine)
// and returns the root. References to other scene objects are captured by the builder.
struct Template {
    std::string name;
    std::function<GameObject&(Scene&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// An engine system living in one scene (physics world, navigation, tweens, animators, ...).
// Its hooks run at the frame's steps; see docs/engine.md "The frame's steps".
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After the builder ran and before the load pass (e.g. the navigation mesh is built here).
    virtual void OnSceneBuilt() {}
    // Step 3, once per physics step, after the physics-step calls.
    virtual void PhysicsStep(double dt) { (void)dt; }
    // Step 4, before the per-frame calls (queued clicks).
    virtual void BeforeUpdate() {}
    // Step 7; systems run in ascending Step7Order() (agents 10, tweens 20, animators 30).
    virtual void Step7() {}
    virtual int Step7Order() const { return 100; }
    // Step 9, before deferred destroys.
    virtual void BeforeDestroys() {}
};

class Scene {
public:
    Scene(Game& game, int index, Random random);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Game& game() const { return game_; }
    int index() const { return index_; }
    Random& random() { return random_; }

    // Makes an object (at load: in builder order). It comes to life in the load pass, or when
    // Spawn / Instantiate is called on it while the game runs.
    GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Brings a tree made at run time to life if it is active in the scene.
    void Spawn(GameObject& root);
    // Copies a template: a root at the position and rotation with the template's name and authored
    // active flag; an active copy comes to life inside this call.
    GameObject& Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    GameObject& Instantiate(const Template& t, GameObject* parent = nullptr);

    void Destroy(GameObject& obj);
    void Destroy(Component& c);

    // Searches see active objects only (creation order). They read the scene's list of the type,
    // gathered again only after objects or components were added or removed.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& [c, t] : TypeItems<T>())
            if (Searchable(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& [c, t] : TypeItems<T>())
            if (Searchable(*c)) out.push_back(t);
        return out;
    }
    // Calls f(T&) on what FindObjectsOfType would return, in its order, without making a list; f must
    // not add or remove objects or components.
    template <class T, class F>
    void ForEachObjectOfType(F&& f) const {
        for (const auto& [c, t] : TypeItems<T>())
            if (Searchable(*c)) f(*t);
    }
    // By name, or by path "Root/Child/Grandchild"; inactive objects too (tests and scene data use it).
    // A path asked for again finds its answer kept, while no object was made, removed, renamed,
    // reparented or destroyed since.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindActive(std::string_view nameOrPath) const;
    // Searches by tag read the scene's list of the tag, gathered again only after objects were added
    // or removed or a tag was changed.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The first active object tagged "MainCamera".
    GameObject* MainCamera() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // The scene's engine system of type T, made on first use.
    template <class T>
    T& System() {
        const size_t slot = detail::kTypeSlot<T>;
        if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<T&>(*systemSlots_[slot]);
        systems_.push_back(std::make_unique<T>(*this));
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1);
        systemSlots_[slot] = systems_.back().get();
        return static_cast<T&>(*systems_.back());
    }
    template <class T>
    T* FindSystem() const {
        const size_t slot = detail::kTypeSlot<T>;
        return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
    }
    const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

    // Layer names (0..31) and the layer-pair table for contacts.
    int LayerFromName(const std::string& name) const;
    const std::string& LayerName(int layer) const;
    void SetLayerName(int layer, std::string name);
    unsigned LayerMask(std::initializer_list<const char*> names) const;
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);

private:
    friend class Game;
    friend class GameObject;
    friend class Component;
    friend class Transform;

    template <class T>
    const std::vector<std::pair<const Component*, T*>>& TypeItems() const {
        const size_t slot = detail::kTypeSlot<T>;
        if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
        auto& base = typeLists_[slot];
        if (!base) base = std::make_unique<detail::TypeList<T>>();
        auto& list = static_cast<detail::TypeList<T>&>(*base);
        if (list.version != makeUp_) {
            list.items.clear();
            for (auto& o : objects_)
                for (auto& c : o->components())
                    if (auto* t = dynamic_cast<T*>(c.get())) list.items.emplace_back(c.get(), t);
            list.version = makeUp_;
        }
        return list.items;
    }
    // What a search may find: a live component of an active object.
    static bool Searchable(const Component& c);
    // Objects or components were added or removed: the lists by type are gathered afresh.
    void MakeUpChanged() {
        ++makeUp_;
        ++names_;
        ++tags_;
    }
    // An object was renamed, reparented or destroyed: searches by name look again.
    void NamesChanged() { ++names_; }
    // A tag was changed: the lists by tag are gathered afresh.
    void TagsChanged() { ++tags_; }
    // Every object with the tag, in creation order, whatever its state.
    const std::vector<GameObject*>& TagItems(std::string_view tag) const;
    GameObject* FindByScan(std::string_view path) const;

    GameObject& BuildCopy(const Template& t, GameObject* parent);
    void DropFromCallLists(const std::unordered_set<const Component*>& components);
    void BringToLife(GameObject& obj);
    void ActivateTree(GameObject& root);
    void DeactivateTree(GameObject& root, const std::vector<GameObject*>& wasActive);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AwakeComponent(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void MergePending();
    void CallList(unsigned mask);
    void RunDestroys();
    // Keeps each object's and component's destroyed state in step with its tree, from root down.
    void RefreshDestroyed(GameObject& root);
    void GiveDestroyCalls(GameObject& o);
    void GiveDestroyCall(Component& c);
    void UnloadAll(std::vector<std::unique_ptr<GameObject>>& kept);
    void AdoptKept(std::vector<std::unique_ptr<GameObject>>& kept);
    void LoadPass();

    Game& game_;
    int index_;
    Random random_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> fixedList_, updateList_, lateList_;
    std::vector<Component*> pendingList_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemSlots_;  // by detail::kTypeSlot
    std::string layerNames_[32];
    uint32_t layerCollide_[32];
    mutable std::vector<std::unique_ptr<detail::TypeListBase>> typeLists_;  // by detail::kTypeSlot
    uint64_t makeUp_ = 0;
    // What searches by name found, by the path asked for, and the names version they saw.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Found {
        GameObject* object;
        uint64_t names;
    };
    mutable std::unordered_map<std::string, Found, NameHash, std::equal_to<>> found_;
    uint64_t names_ = 0;
    struct TagList {
        std::vector<GameObject*> items;
        uint64_t tags = ~0ull;
    };
    mutable std::unordered_map<std::string, TagList, NameHash, std::equal_to<>> tagLists_;
    uint64_t tags_ = 0;
    bool live_ = false;  // the load pass has begun: activation brings objects to life
    bool unloading_ = false;
};

template <class T>
T* Component::FindObjectOfType() const {
    return scene().FindObjectOfType<T>();
}

}  // namespace plat
