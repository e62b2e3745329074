/*
 * Keeps the tree of game objects: their poses, active state, components and the calls made to
 * those by name. Setters store poses relative to the parent and mark the subtree stale; world
 * matrices are recomputed when next read, parents first. After a write, components that asked to
 * follow writes are told at once, found through counts that attaching and detaching keep up to
 * date along the parent chain. Changes of parent, active flag or enabled flag are stored here
 * first, then handed to the scene, which runs the activation or deactivation. Calls, routines and
 * delayed invokes by name all look the name up in the component's method table.
 */
#include <algorithm>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/scheduler.h"
#include "engine/tree.h"
#include "platform/game.h"

namespace plat {

// ---- Transform ----

void Transform::NotifyWritten(GameObject& o) {
    // followersBelow_ counts the following components on this object and its whole subtree, so a
    // zero here skips the subtree without visiting it. If CountFollower, AttachChild and
    // DetachChild let the count fall too low, followers below would miss writes.
    if (o.followersBelow_ == 0) return;
    // An object that is not alive has its own followers passed over, but the walk still goes on to
    // its children.
    if (o.followers_ != 0 && o.alive())
        for (auto& c : o.components())
            if ((c->callMask() & kFollowsWrites) && !c->destroyed()) c->EngineTransformWritten();
    for (auto* ch : o.children()) NotifyWritten(*ch);
}

// Marking comes before notifying, so a follower that reads its pose during the call gets the new
// one. Every setter must store its values before coming here.
void Transform::Written() {
    MarkStale();
    // Engine parts on this object and below follow code-written poses at once.
    frame_cost::Scope cost(frame_cost::kUpkeep);
    NotifyWritten(owner_);
}

void Transform::MarkStale() {
    // A stale transform has a wholly stale subtree, because Refresh brings the parent up to date
    // before it clears a child's flag. The walk can therefore stop here, and repeated writes with
    // no read between them cost almost nothing.
    if (stale_) return;
    stale_ = true;
    inverseStale_ = true;
    for (GameObject* ch : owner_.children_) ch->transform_.MarkStale();
}

// Rebuilds the cached world matrix and rotation from the local pose, applying scale first, then
// rotation, then translation. The inverse is left stale, since many readers don't need it;
// worldToLocal computes it on demand.
void Transform::Refresh() const {
    frame_cost::Scope cost(frame_cost::kTransforms);
    const Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.f), localScale_);
    if (const GameObject* p = owner_.parent_) {
        const Transform& up = p->transform_;
        // The parent must be fresh before its matrix is used, and this recursion climbs as far as
        // the first ancestor that is not stale. Skipping it would give a wrong pose and also break
        // the rule MarkStale relies on.
        if (up.stale_) up.Refresh();
        world_ = up.world_ * local;
        // Rotation is composed separately from the matrix, because scale mixed into the matrix
        // would make a rotation read back from it unreliable. Normalizing stops rounding errors
        // from building up down the chain.
        worldRotation_ = glm::normalize(up.worldRotation_ * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    stale_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Written();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Written();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Written();
}
// Both parts are stored before the one Written call, so followers are told once and don't see a
// new position with an old rotation.
void Transform::SetLocalPose(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    Written();
}

Mat4 Transform::localToWorld() const {
    if (stale_) Refresh();
    return world_;
}
Mat4 Transform::worldToLocal() const {
    if (stale_) Refresh();
    if (inverseStale_) {
        frame_cost::Scope cost(frame_cost::kTransforms);
        worldInverse_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return worldInverse_;
}

// Uses the parent's matrix on the local position, so this transform's own matrix need not be
// refreshed. A root's local position is its world position.
Vec3 Transform::position() const {
    if (!owner_.parent_) return localPosition_;
    return owner_.parent_->transform_.TransformPoint(localPosition_);
}
Quat Transform::rotation() const {
    if (!owner_.parent_) return localRotation_;
    if (stale_) Refresh();
    return worldRotation_;
}
// Multiplies the local scales up the chain and ignores rotations between them, so it is
// approximate where a rotated child sits under an uneven scale. A scale of (3,1,1) under a parent
// of (2,1,1) gives (6,1,1).
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (GameObject* p = owner_.parent_; p; p = p->parent_) s *= p->transform_.localScale_;
    return s;
}
// Takes a world position and stores it relative to the parent, which may refresh the parent's
// matrix and its inverse.
void Transform::SetPosition(const Vec3& p) {
    localPosition_ = owner_.parent_ ? owner_.parent_->transform_.InverseTransformPoint(p) : p;
    Written();
}
void Transform::SetRotation(const Quat& q) {
    localRotation_ = owner_.parent_ ? glm::normalize(glm::inverse(owner_.parent_->transform_.rotation()) * q)
                                    : glm::normalize(q);
    Written();
}
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = owner_.parent_ ? owner_.parent_->transform_.InverseTransformPoint(p) : p;
    localRotation_ = owner_.parent_ ? glm::normalize(glm::inverse(owner_.parent_->transform_.rotation()) * q)
                                    : glm::normalize(q);
    Written();
}

Vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vec3& d) { SetRotation(Euler(d)); }
Vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(Euler(d)); }

Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
void Transform::SetForward(const Vec3& f) { SetRotation(LookRotation(f, Vec3(0, 1, 0))); }

void Transform::Translate(const Vec3& d) { SetPosition(position() + d); }
// Multiplying on the right turns the object about its own axes; RotateWorld multiplies on the left
// and turns it about the world's.
void Transform::Rotate(const Vec3& e) { SetLocalRotation(localRotation_ * Euler(e)); }
void Transform::RotateWorld(const Vec3& e) { SetRotation(Euler(e) * rotation()); }
void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, up));
}

Vec3 Transform::TransformPoint(const Vec3& l) const { return Vec3(localToWorld() * glm::vec4(l, 1.f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& w) const { return Vec3(worldToLocal() * glm::vec4(w, 1.f)); }
// Directions are rotated but not scaled or moved, so their length is kept, unlike points, which go
// through the full matrix.
Vec3 Transform::TransformDirection(const Vec3& l) const { return rotation() * l; }
Vec3 Transform::InverseTransformDirection(const Vec3& w) const { return glm::inverse(rotation()) * w; }

GameObject* Transform::parent() const { return owner_.parent_; }
int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }
GameObject* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return owner_.children_[i];
}

// Moves the object under another parent, or makes it a root when newParent is null. With
// worldPositionStays the local pose is recomputed to keep the world pose; without it the local
// values stay and the object moves with its new parent.
void Transform::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == owner_.parent_) return;
    // A parent inside the object's own subtree would close a loop, and the walks up the parent
    // chain would not end.
    if (newParent && (newParent == &owner_ || newParent->IsDescendantOf(owner_))) {
        owner_.game().log().Warning("SetParent: " + owner_.name_ + " cannot become a child of its own subtree");
        return;
    }
    // World pose and active state have to be read while the old parent is still attached, since
    // all of them depend on the chain above.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = owner_.activeInHierarchy();
    if (owner_.parent_) owner_.parent_->DetachChild(&owner_);
    if (newParent) newParent->AttachChild(&owner_);
    if (worldPositionStays) {
        if (newParent) {
            localPosition_ = newParent->transform_.InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(newParent->transform_.rotation()) * wr);
            // Divides per axis: a world scale of 2 under a parent whose lossy scale is 4 becomes a
            // local scale of 0.5.
            localScale_ = ws / newParent->transform_.lossyScale();
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Attaching has already marked the subtree stale, but followers are told of the move only
    // through this call.
    Written();
    bool nowActive = owner_.activeInHierarchy();
    Scene& scene = owner_.scene();
    // The object's own flag hasn't changed, but its new ancestors may switch it on or off in the
    // hierarchy. The scene is called only when that result differs, and only if it is live and the
    // object alive.
    if (wasActive != nowActive && scene.live_ && owner_.alive_) {
        if (nowActive)
            scene.ActivateTree(owner_);
        else {
            BorrowedList<GameObject*> was;
            PreOrder(owner_, was.get(), true);
            scene.DeactivateTree(owner_, was.get());
        }
    }
}

// ---- Component ----

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Game& Component::game() const { return object_->scene().game(); }
const TimeState& Component::time() const { return game().time(); }
Log& Component::log() const { return game().log(); }
KeyValueStore& Component::store() const { return game().store(); }
Random& Component::random() const { return scene().random(); }

// Gives the class name without its namespace, so plat::Camera reads Camera. If demangling fails,
// the raw name is used.
std::string Component::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc, so it must be freed here; freeing null is
    // harmless.
    std::free(demangled);
    auto pos = out.rfind("::");
    return pos == std::string::npos ? out : out.substr(pos + 2);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && awoken_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    // The flag is already stored, so a component that has not awoken or whose object is inactive
    // keeps the choice without the scene being called.
    if (!awoken_ || !object_->alive_ || !object_->activeInHierarchy()) return;
    if (on)
        scene().EnableComponent(*this);
    else
        scene().DisableComponent(*this);
}

bool Component::HasMethod(std::string_view name) const {
    const MethodTable* t = Methods();
    return t && (t->FindCall(name) || t->FindRoutine(name));
}

// Looks for a plain call first, then for a routine of that name. True means the name was found: a
// routine that CanHostRoutine refuses still returns true, with a warning.
bool Component::CallByName(std::string_view name, const Arg& arg) {
    const MethodTable* t = nullptr;
    {
        frame_cost::Scope cost(frame_cost::kGameCode);  // a class's table may be built on its first use
        t = Methods();
    }
    if (t) {
        const std::string* key = nullptr;
        if (const auto* call = t->FindCall(name, &key)) {
            // The table's own key is passed because it is a terminated string, which the caller's
            // string_view need not be.
            game().Guard(key->c_str(), *this, [&] { (*call)(*this, arg); });
            return true;
        }
        if (t->FindRoutine(name)) {
            StartRoutine(name, arg);
            return true;
        }
    }
    log().Warning("No method named \"" + std::string(name) + "\" on " + TypeName() + " (" + object_->name() + ")");
    return false;
}

// Refuses, with a warning, when the component is destroyed or its object is being removed or
// inactive. The enabled flag isn't consulted, so a disabled component can still host routines.
bool Component::CanHostRoutine(std::string_view what, std::string_view name) const {
    // An active object's components host routines from the moment the scene's objects exist.
    const char* why = nullptr;
    if (destroyed_)
        why = "is destroyed";
    else if (object_->removing_)
        why = "goes with the scene that is unloading";
    else if (!object_->activeInHierarchy())
        why = "is not active";
    if (!why) return true;
    std::string started(what);
    if (!name.empty()) started.append(" ").append(name);
    log().Warning("Cannot start " + started + " on " + TypeName() + " because its object " + object_->name() + " " +
                  why);
    return false;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (!CanHostRoutine("a routine")) return {};
    return game().routines().Start(this, std::move(routine), {});
}

RoutineHandle Component::StartRoutine(std::string_view name, const Arg& arg) {
    const MethodTable* t = Methods();
    const std::string* key = nullptr;
    const MethodTable::Starter* starter = t ? t->FindRoutine(name, &key) : nullptr;
    if (!starter) {
        log().Warning("No routine named \"" + std::string(name) + "\" on " + TypeName() + " (" + object_->name() + ")");
        return {};
    }
    // Checked before the starter runs, so a refused start doesn't create the routine at all.
    if (!CanHostRoutine("routine", *key)) return {};
    return game().routines().Start(this, (*starter)(*this, arg), *key);
}

void Component::StopRoutine(const RoutineHandle& h) { h.Stop(); }
void Component::StopRoutine(std::string_view name) { game().routines().StopHostNamed(this, name); }
void Component::StopAllRoutines() { game().routines().StopHost(this); }

// Accepts plain calls only; a name that exists just as a routine gets the warning. The name is
// checked before the destroyed flag, so a wrong name is reported even on a destroyed component.
void Component::Invoke(std::string_view name, double delay) {
    const MethodTable* t = Methods();
    const std::string* key = nullptr;
    if (!t || !t->FindCall(name, &key)) {
        log().Warning("Invoke: no method named \"" + std::string(name) + "\" on " + TypeName() + " (" +
                      object_->name() + ")");
        return;
    }
    if (destroyed_) return;
    game().invokes().Schedule(*this, *key, delay);
}
void Component::CancelInvoke(std::string_view name) { game().invokes().Cancel(*this, &name); }
void Component::CancelInvoke() { game().invokes().Cancel(*this, nullptr); }
bool Component::IsInvoking(std::string_view name) const { return game().invokes().IsInvoking(*this, &name); }
bool Component::IsInvoking() const { return game().invokes().IsInvoking(*this, nullptr); }

// Goes through the scene of the object being destroyed, which may differ from this component's
// scene.
void Component::Destroy(GameObject& obj) const { obj.scene().Destroy(obj); }
void Component::Destroy(Component& c) const { c.scene().Destroy(c); }

// ---- GameObject ----

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::SetName(std::string n) {
    name_ = std::move(n);
    scene_->NamesChanged();
}

void GameObject::SetTag(std::string t) {
    tag_ = std::move(t);
    scene_->TagsChanged();
}

Game& GameObject::game() const { return scene_->game(); }

void GameObject::SetLayer(int l) {
    if (l < 0 || l > 31) {
        game().log().Warning("Layer " + std::to_string(l) + " is out of range on " + name_);
        return;
    }
    layer_ = l;
}

// The flag is read from the root, so a whole tree shares one answer and a child takes on that of
// its new root when moved.
bool GameObject::kept() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->keptRoot_;
}

// Walks up to the root on each call, so the answer is not cached and can't go out of date.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (on == activeSelf_) return;
    if (on) {
        activeSelf_ = true;
        // Setting the flag is not enough to activate: under an inactive ancestor the object stays
        // off, and the scene is not called.
        if (scene_->live_ && activeInHierarchy() && !destroyed_) scene_->ActivateTree(*this);
        return;
    }
    BorrowedList<GameObject*> was;
    // The active objects must be listed before the flag is cleared, for afterwards nothing in this
    // subtree counts as active. The list stays empty if an ancestor was already inactive, and then
    // no deactivation runs.
    if (activeInHierarchy()) PreOrder(*this, was.get(), true);
    activeSelf_ = false;
    if (scene_->live_ && !was.get().empty()) scene_->DeactivateTree(*this, was.get());
}

// Finds a descendant by name or by a path with slashes. Direct children are tried first, and a
// name without a slash then searches deeper, depth first. The last part of a path is searched the
// same way, so "a/b" also finds b below a/x.
GameObject* GameObject::FindChild(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* ch : children_) {
        if (ch->name_ == head) {
            if (slash == std::string::npos) return ch;
            // When the rest of the path is not found here, the loop goes on to later children of
            // the same name.
            if (auto* r = ch->FindChild(path.substr(slash + 1))) return r;
        }
    }
    if (slash == std::string::npos)
        for (auto* ch : children_)
            if (auto* r = ch->FindChild(path)) return r;
    return nullptr;
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

bool GameObject::IsDescendantOf(const GameObject& other) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, unsigned mask) {
    Component& ref = *c;
    ref.object_ = this;
    // Packs the object's order above the component's index, so components sort by object, then by
    // place on it. Order 3 and index 2 give 3 * 65536 + 2 = 196610. The index is the list's size
    // before the push.
    ref.order_ = (order_ << 16) | components_.size();
    ref.callMask_ = mask;
    components_.push_back(std::move(c));
    if (mask & kFollowsWrites) CountFollower(1);
    scene_->MakeUpChanged();
    if (destroyed_) {
        // Added to a destroyed object (say, inside its destroy call): it goes with the object, uncalled.
        ref.destroyed_ = true;
        ref.EndLife();
        return;
    }
    // A component added to a running, active object comes alive at once, with EngineLive called
    // before AwakeComponent.
    if (alive_ && !removing_ && scene_->live_ && activeInHierarchy()) {
        ref.EngineLive();
        scene_->AwakeComponent(ref);
    }
}

void GameObject::AttachChild(GameObject* child) {
    scene_->NamesChanged();
    child->parent_ = this;
    child->transform_.MarkStale();
    children_.push_back(child);
    // The child's count already covers its whole subtree, so adding it to each ancestor keeps the
    // totals exact. DetachChild subtracts the same amount, and must do so before the child's
    // parent link is lost.
    for (GameObject* o = this; o; o = o->parent_) o->followersBelow_ += child->followersBelow_;
    if (child->destroyed_ != destroyed_ && !child->destroyRequested_) scene_->RefreshDestroyed(*child);
}

void GameObject::DetachChild(GameObject* child) {
    scene_->NamesChanged();
    std::erase(children_, child);
    for (GameObject* o = this; o; o = o->parent_) o->followersBelow_ -= child->followersBelow_;
    child->parent_ = nullptr;
    child->transform_.MarkStale();
    // A child that was destroyed along with its parent, not by its own request, has its state
    // worked out again once it leaves.
    if (child->destroyed_ && !child->destroyRequested_) scene_->RefreshDestroyed(*child);
}

void GameObject::CountFollower(int change) {
    followers_ += change;
    for (GameObject* o = this; o; o = o->parent_) o->followersBelow_ += change;
}

int GameObject::SendMessage(const std::string& name, const Arg& arg, bool warnIfNone) {
    int count = 0;
    // Goes by index and rereads the size, because a called method may add components and so
    // reallocate the list. Components added during the loop are reached in the same pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_ || !c->HasMethod(name)) continue;
        c->CallByName(name, arg);
        ++count;
    }
    if (count == 0 && warnIfNone)
        game().log().Warning("No component of " + name_ + " has a method named \"" + name + "\"");
    return count;
}

}  // namespace plat
