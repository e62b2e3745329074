#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "engine/scheduler.h"
#include "engine/tree.h"
#include "platform/game.h"

namespace plat {

static const char* kDefaultLayers[32] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};

Scene::Scene(Game& game, int index, Random random) : game_(game), index_(index), random_(random) {
    for (int i = 0; i < 32; ++i) {
        layerNames_[i] = i < 6 ? kDefaultLayers[i] : "";
        layerCollide_[i] = 0xffffffffu;
    }
}

Scene::~Scene() {
    // Objects go first: their engine parts unregister from the scene's systems.
    pendingStart_.clear();
    pendingList_.clear();
    fixedList_.clear();
    updateList_.clear();
    lateList_.clear();
    MakeUpChanged();
    objects_.clear();
    typeLists_.clear();
    systems_.clear();
    systemSlots_.clear();
}

GameObject& Scene::CreateObject(const std::string& name, GameObject* parent) {
    frame_cost::Scope cost(frame_cost::kMaking);
    auto obj = std::make_unique<GameObject>(*this, name);
    obj->order_ = game_.NextOrder();
    GameObject& ref = *obj;
    if (parent) parent->AttachChild(&ref);
    objects_.push_back(std::move(obj));
    MakeUpChanged();
    return ref;
}

void Scene::Spawn(GameObject& root) {
    if (live_ && !root.destroyed() && root.activeInHierarchy()) ActivateTree(root);
}

GameObject& Scene::BuildCopy(const Template& t, GameObject* parent) {
    frame_cost::Scope cost(frame_cost::kMaking);
    bool wasLive = live_;
    live_ = false;  // the builder's SetActive calls only set flags
    GameObject& root = t.build(*this);
    live_ = wasLive;
    if (!t.name.empty()) root.SetName(t.name);
    if (root.parent() != parent) root.transform().SetParent(parent, false);
    return root;
}

GameObject& Scene::Instantiate(const Template& t, const Vec3& position, const Quat& rotation, GameObject* parent) {
    GameObject& root = BuildCopy(t, parent);
    root.transform().SetPositionAndRotation(position, rotation);
    Spawn(root);
    return root;
}

GameObject& Scene::Instantiate(const Template& t, GameObject* parent) {
    GameObject& root = BuildCopy(t, parent);
    Spawn(root);
    return root;
}

void PreOrder(GameObject& root, std::vector<GameObject*>& out, bool activeOnly) {
    if (activeOnly && !root.activeSelf()) return;
    out.push_back(&root);
    for (auto* ch : root.children()) PreOrder(*ch, out, activeOnly);
}

void Scene::BringToLife(GameObject& obj) {
    frame_cost::Scope cost(frame_cost::kMaking);
    obj.alive_ = true;
    obj.engineActive_ = true;
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        // A class's table of calls by name is built as its first object comes to life, not on the
        // first call by name in the middle of play.
        (void)obj.components_[i]->Methods();
        if (!obj.components_[i]->destroyed_) obj.components_[i]->EngineLive();
    }
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        if (!obj.activeInHierarchy() || obj.destroyed_) break;
        Component& c = *obj.components_[i];
        if (c.destroyed_ || c.awoken_) continue;
        AwakeComponent(c);
    }
}

void Scene::AwakeComponent(Component& c) {
    c.awoken_ = true;
    if ((c.callMask_ & kCallLists) && !c.listed_) {
        c.listed_ = true;
        pendingList_.push_back(&c);
    }
    game_.Guard("Awake", c, [&] { c.Awake(); });
    if (c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy()) EnableComponent(c);
}

void Scene::EnableComponent(Component& c) {
    if (c.enableCalled_) return;
    c.enableCalled_ = true;
    game_.Guard("OnEnable", c, [&] { c.OnEnable(); });
    if (!c.started_) QueueStart(c);
}

void Scene::DisableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    game_.Guard("OnDisable", c, [&] { c.OnDisable(); });
}

void Scene::QueueStart(Component& c) {
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

// In component order, components of one order as they came (stable): small batches by insertion,
// which needs no storage.
template <class It>
static void SortByOrder(It first, It last) {
    auto byOrder = [](Component* a, Component* b) { return a->order() < b->order(); };
    if (last - first > 64) {
        std::stable_sort(first, last, byOrder);
        return;
    }
    for (It i = first; i != last; ++i)
        for (It j = i; j != first && byOrder(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
}

void Scene::RunStarts() {
    if (!pendingStart_.empty()) {
        // The queue hands its storage to the batch and takes a spare list's, so that starts queued
        // meanwhile wait for the next batch and no storage is made in steady play.
        BorrowedList<Component*> borrowed;
        std::vector<Component*>& batch = borrowed.get();
        batch.swap(pendingStart_);
        SortByOrder(batch.begin(), batch.end());
        for (Component* c : batch) {
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when it is enabled
            c->started_ = true;
            game_.Guard("Start", *c, [&] { c->Start(); });
        }
    }
    MergePending();
}

void Scene::MergePending() {
    if (pendingList_.empty()) return;
    auto byOrder = [](Component* a, Component* b) { return a->order_ < b->order_; };
    auto merge = [&](std::vector<Component*>& list, unsigned bit) {
        size_t old = list.size();
        for (Component* c : pendingList_)
            if (c->callMask_ & bit) list.push_back(c);
        if (list.size() == old) return;
        std::sort(list.begin() + old, list.end(), byOrder);
        // Merged into a spare list (the listed ones first among equals), which then takes the list's place.
        BorrowedList<Component*> merged;
        std::merge(list.begin(), list.begin() + old, list.begin() + old, list.end(), std::back_inserter(merged.get()),
                   byOrder);
        list.swap(merged.get());
    };
    merge(fixedList_, kCallFixedUpdate);
    merge(updateList_, kCallUpdate);
    merge(lateList_, kCallLateUpdate);
    pendingList_.clear();
}

void Scene::CallList(unsigned mask) {
    std::vector<Component*>& list = mask == kCallUpdate        ? updateList_
                                    : mask == kCallFixedUpdate ? fixedList_
                                                               : lateList_;
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->started_ || c->destroyed_ || !c->enabled_ || !c->object_->activeInHierarchy()) continue;
        if (mask == kCallUpdate)
            game_.Guard("Update", *c, [c] { c->Update(); });
        else if (mask == kCallFixedUpdate)
            game_.Guard("FixedUpdate", *c, [c] { c->FixedUpdate(); });
        else
            game_.Guard("LateUpdate", *c, [c] { c->LateUpdate(); });
    }
}

void Scene::ActivateTree(GameObject& root) {
    BorrowedList<GameObject*> order;
    PreOrder(root, order.get(), true);
    for (GameObject* o : order.get()) {
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        if (!o->alive_) {
            BringToLife(*o);
            continue;
        }
        // An enable call above may have switched this object off and on again already: its engine
        // parts hear of it once.
        if (!o->engineActive_) {
            o->engineActive_ = true;
            for (size_t i = 0; i < o->components_.size(); ++i)
                if (!o->components_[i]->destroyed_) o->components_[i]->EngineActiveChanged(true);
        }
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy() || o->destroyed_) break;
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            if (!c.awoken_)
                AwakeComponent(c);
            else if (c.enabled_)
                EnableComponent(c);
        }
    }
}

void Scene::DeactivateTree(GameObject&, const std::vector<GameObject*>& wasActive) {
    for (GameObject* o : wasActive) {
        // Routines end even on an object not brought to life yet (they may start before it is).
        game_.routines().StopObject(*o);
        if (!o->alive_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_ && c.enabled_ && !c.destroyed_) DisableComponent(c);
        }
        if (o->engineActive_ && !o->activeInHierarchy()) {
            o->engineActive_ = false;
            for (size_t i = 0; i < o->components_.size(); ++i)
                if (!o->components_[i]->destroyed_) o->components_[i]->EngineActiveChanged(false);
        }
    }
}

void Scene::RefreshDestroyed(GameObject& root) {
    BorrowedList<GameObject*> tree;
    PreOrder(root, tree.get(), false);
    for (GameObject* o : tree.get()) {
        const bool gone = o->destroyRequested_ || (o->parent_ && o->parent_->destroyed_);
        if (gone == o->destroyed_) continue;
        o->destroyed_ = gone;
        NamesChanged();
        if (gone)
            o->EndLife();
        else
            o->ResumeLife();
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            const bool cGone = gone || c.destroyRequested_;
            if (cGone == c.destroyed_) continue;
            c.destroyed_ = cGone;
            if (cGone) {
                c.EndLife();
                c.EngineDestroyed();
            } else {
                c.ResumeLife();
                c.EngineRevived();
            }
        }
    }
}

void Scene::Destroy(GameObject& obj) {
    if (obj.destroyRequested_) return;
    // From the call on, the tree as it stands gets no calls; step 9 frees the tree as it stands then.
    obj.destroyRequested_ = true;
    RefreshDestroyed(obj);
    destroyQueue_.push_back(&obj);
}

void Scene::Destroy(Component& c) {
    if (c.destroyRequested_) return;
    c.destroyRequested_ = true;
    componentDestroyQueue_.push_back(&c);
    if (c.destroyed_) return;  // its object is destroyed already
    c.destroyed_ = true;
    c.EndLife();
    game_.routines().StopHost(&c);
    c.EngineDestroyed();
}

void Scene::DropFromCallLists(const std::unordered_set<const Component*>& components) {
    for (auto* list : {&fixedList_, &updateList_, &lateList_, &pendingList_, &pendingStart_})
        std::erase_if(*list, [&](Component* c) { return components.count(c) != 0; });
}

void Scene::GiveDestroyCall(Component& c) {
    if (c.enableCalled_) DisableComponent(c);
    if (c.awoken_ && !c.destroyCalled_) {
        c.destroyCalled_ = true;
        game_.Guard("OnDestroy", c, [&] { c.OnDestroy(); });
    }
}

void Scene::GiveDestroyCalls(GameObject& o) {
    // Disable calls first, then destroy calls; by index: a call may add components (they go uncalled).
    for (size_t i = 0; i < o.components_.size(); ++i)
        if (o.components_[i]->enableCalled_) DisableComponent(*o.components_[i]);
    for (size_t i = 0; i < o.components_.size(); ++i) GiveDestroyCall(*o.components_[i]);
}

void Scene::RunDestroys() {
    // A destroy call may destroy more: each round frees what the one before asked for.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<GameObject*> roots;
        roots.swap(destroyQueue_);
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);

        // The trees as they stand now, parent before children.
        std::vector<GameObject*> going;
        std::unordered_set<const GameObject*> goingSet;
        for (GameObject* r : roots) {
            std::vector<GameObject*> tree;
            PreOrder(*r, tree, false);
            for (GameObject* o : tree)
                if (goingSet.insert(o).second) going.push_back(o);
        }
        // Components destroyed on their own first, as they were asked for.
        std::unordered_set<const Component*> gone;
        std::vector<Component*> goneAlone;
        for (Component* c : comps) {
            if (goingSet.count(c->object_) || !gone.insert(c).second) continue;
            GiveDestroyCall(*c);
            goneAlone.push_back(c);
        }
        // Children attached by a call go with the tree and get their calls too; an object the calls
        // move out still goes (it has had its calls), and is taken off its new parent.
        auto close = [&] {
            for (size_t i = 0; i < going.size(); ++i)
                for (GameObject* ch : going[i]->children_)
                    if (goingSet.insert(ch).second) going.push_back(ch);
        };
        close();
        for (size_t called = 0; called < going.size(); close()) {
            for (; called < going.size(); ++called) {
                GameObject* o = going[called];
                o->destroyRequested_ = true;
                if (!o->destroyed_) RefreshDestroyed(*o);
                GiveDestroyCalls(*o);
            }
        }
        // Removal: nothing below calls game code. What the calls asked to destroy among what goes now
        // is done with.
        for (GameObject* o : going) {
            game_.routines().StopObject(*o);
            for (auto& c : o->components_) gone.insert(c.get());
        }
        std::erase_if(destroyQueue_, [&](GameObject* o) { return goingSet.count(o) != 0; });
        std::erase_if(componentDestroyQueue_, [&](Component* c) { return gone.count(c) != 0; });
        DropFromCallLists(gone);
        for (Component* c : goneAlone) {
            game_.routines().StopHost(c);
            if (c->callMask_ & kFollowsWrites) c->object_->CountFollower(-1);
            std::erase_if(c->object_->components_, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
            MakeUpChanged();
        }
        for (GameObject* o : going)
            if (o->parent_ && !goingSet.count(o->parent_)) o->parent_->DetachChild(o);
        std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) { return goingSet.count(p.get()) != 0; });
        MakeUpChanged();
    }
}

void Scene::LoadPass() {
    live_ = true;
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (!o.alive_ && !o.destroyed_ && o.activeInHierarchy()) BringToLife(o);
    }
}

void Scene::UnloadAll(std::vector<std::unique_ptr<GameObject>>& kept) {
    // The unload works on what it removes at its start: the objects whose root is not kept now.
    // Nothing comes to life while it runs.
    unloading_ = true;
    live_ = false;
    std::vector<GameObject*> going;
    std::unordered_set<const GameObject*> known;
    for (auto& o : objects_) {
        known.insert(o.get());
        if (o->kept()) continue;
        o->removing_ = true;
        going.push_back(o.get());
    }
    // Disable calls in builder order, then the routines end and the destroy calls come, by index:
    // a call may add objects, components and routines.
    for (GameObject* o : going)
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->enableCalled_) DisableComponent(*o->components_[i]);
    for (GameObject* o : going) {
        game_.routines().StopObject(*o);
        for (size_t i = 0; i < o->components_.size(); ++i) GiveDestroyCall(*o->components_[i]);
    }
    // What the calls made goes too, uncalled, unless it was kept.
    std::unordered_set<const GameObject*> goingSet(going.begin(), going.end());
    for (auto& o : objects_) {
        if (known.count(o.get()) || o->kept()) continue;
        game_.log().Warning("\"" + o->Path() + "\" was made while its scene unloaded; it goes with the scene");
        o->removing_ = true;
        goingSet.insert(o.get());
    }
    for (auto& o : objects_) {
        if (!goingSet.count(o.get())) continue;
        game_.routines().StopObject(*o);
        if (o->parent_ && !goingSet.count(o->parent_)) o->parent_->DetachChild(o.get());
    }
    // No kept object keeps a link to one that goes.
    std::unordered_set<const Component*> keptComps;
    for (auto& o : objects_) {
        if (goingSet.count(o.get())) continue;
        if (o->parent_ && goingSet.count(o->parent_)) {
            game_.log().Warning("\"" + o->name_ + "\" is kept but its parent is not; it moves on as a root");
            o->parent_->DetachChild(o.get());
            o->keptRoot_ = true;
        }
        for (auto& c : o->components_) keptComps.insert(c.get());
    }
    for (auto& o : objects_)
        if (!goingSet.count(o.get())) kept.push_back(std::move(o));
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return !p; });
    MakeUpChanged();
    DropFromCallLists(keptComps);
    for (auto& o : kept)
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->EngineSceneLeft();
}

void Scene::AdoptKept(std::vector<std::unique_ptr<GameObject>>& kept) {
    for (auto& o : kept) {
        o->scene_ = this;
        o->removing_ = false;
        // Destroys asked for during the unload are done in this scene's step 9.
        if (o->destroyRequested_) destroyQueue_.push_back(o.get());
        for (auto& c : o->components_) {
            if (c->listed_) pendingList_.push_back(c.get());
            if (c->startQueued_) pendingStart_.push_back(c.get());
            if (c->destroyRequested_ && !o->destroyRequested_) componentDestroyQueue_.push_back(c.get());
        }
        objects_.push_back(std::move(o));
    }
    kept.clear();
    MakeUpChanged();
    MergePending();
}

GameObject* Scene::Find(std::string_view path) const {
    auto it = found_.find(path);
    if (it != found_.end()) {
        if (it->second.names != names_) it->second = {FindByScan(path), names_};
        return it->second.object;
    }
    GameObject* o = FindByScan(path);
    if (found_.size() >= 4096) found_.clear();  // paths made up at run time should not pile up
    found_.emplace(std::string(path), Found{o, names_});
    return o;
}

GameObject* Scene::FindByScan(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->destroyed_ || o->name_ != head) continue;
        if (slash == std::string::npos) return o.get();
        if (!o->parent_)
            if (auto* r = o->FindChild(path.substr(slash + 1))) return r;
    }
    if (slash != std::string::npos)
        for (auto& o : objects_)
            if (!o->destroyed_ && o->name_ == head)
                if (auto* r = o->FindChild(path.substr(slash + 1))) return r;
    return nullptr;
}

GameObject* Scene::FindActive(std::string_view path) const {
    GameObject* o = Find(path);
    if (o && o->activeInHierarchy()) return o;
    for (auto& p : objects_)
        if (!p->destroyed_ && p->activeInHierarchy() && p->name_ == path) return p.get();
    return nullptr;
}

const std::vector<GameObject*>& Scene::TagItems(std::string_view tag) const {
    auto it = tagLists_.find(tag);
    if (it == tagLists_.end()) {
        if (tagLists_.size() >= 256) tagLists_.clear();  // tags made up at run time should not pile up
        it = tagLists_.emplace(std::string(tag), TagList{}).first;
    }
    TagList& list = it->second;
    if (list.tags != tags_) {
        list.items.clear();
        for (auto& o : objects_)
            if (o->tag_ == tag) list.items.push_back(o.get());
        list.tags = tags_;
    }
    return list.items;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (GameObject* o : TagItems(tag))
        if (!o->destroyed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : TagItems(tag))
        if (!o->destroyed_ && o->activeInHierarchy()) out.push_back(o);
    return out;
}

bool Scene::Searchable(const Component& c) {
    const GameObject& o = c.gameObject();
    return !o.destroyed() && o.activeInHierarchy() && !c.destroyed();
}

GameObject* Scene::MainCamera() const { return FindWithTag("MainCamera"); }

int Scene::LayerFromName(const std::string& name) const {
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && layerNames_[i] == name) return i;
    return -1;
}
const std::string& Scene::LayerName(int layer) const {
    static const std::string empty;
    return layer >= 0 && layer < 32 ? layerNames_[layer] : empty;
}
void Scene::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) layerNames_[layer] = std::move(name);
}
unsigned Scene::LayerMask(std::initializer_list<const char*> names) const {
    unsigned m = 0;
    for (const char* n : names) {
        int l = LayerFromName(n);
        if (l >= 0) m |= 1u << l;
    }
    return m;
}
bool Scene::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerCollide_[a] >> b) & 1u;
}
void Scene::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        layerCollide_[a] |= 1u << b;
        layerCollide_[b] |= 1u << a;
    } else {
        layerCollide_[a] &= ~(1u << b);
        layerCollide_[b] &= ~(1u << a);
    }
}

}  // namespace plat
