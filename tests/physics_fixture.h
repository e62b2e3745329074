/*
 * Builds small collider scenes and logs the contact calls they cause as text that a test can
 * compare. A test places objects and gives them colliders and bodies through the static helpers,
 * then calls Record on those whose contacts matter. The recorder's overrides all go through Note,
 * which appends to one journal shared with the fixture, so entries from different objects stand in
 * call order. Events reads that journal and empties it, so a call before the steps of interest
 * drops earlier entries.
 */
#pragma once
// Small physics scenes for the engine's physics tests: objects with colliders and bodies and a contact
// recorder.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/game.h"
#include "platform/physics.h"
#include "tests/harness.h"

namespace physics_test {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Writes every contact call it gets as "object.Kind(other)"; a hook may act on it.
class ContactRecorder : public plat::Component {
public:
    // Must be set before the first contact call, since Note dereferences it unchecked; Record does
    // this.
    Journal journal;
    bool withTags = false;
    std::function<void(ContactRecorder&, const std::string& kind, plat::Collider& other)> hook;

    void OnTriggerEnter(plat::Collider& o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(plat::Collider& o) override { Note("TriggerStay", o); }
    void OnTriggerExit(plat::Collider& o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(plat::Collision& c) override { Note("CollisionEnter", *c.collider); }
    void OnCollisionStay(plat::Collision& c) override { Note("CollisionStay", *c.collider); }
    void OnCollisionExit(plat::Collision& c) override { Note("CollisionExit", *c.collider); }

private:
    void Note(const std::string& kind, plat::Collider& other) {
        std::string who = other.gameObject().name();
        if (withTags) who += ":" + other.gameObject().tag();
        journal->push_back(gameObject().name() + "." + kind + "(" + who + ")");
        // Runs after the entry is written, so entries caused by the hook follow the one that set
        // it off.
        if (hook) hook(*this, kind, other);
    }
};

class PhysicsTest : public testkit::GameTest {
protected:
    Journal journal = std::make_shared<std::vector<std::string>>();

    // The journal since the last call, joined by spaces.
    std::string Events() {
        std::string out;
        for (auto& s : *journal) out += (out.empty() ? "" : " ") + s;
        // Clears the vector in place rather than replacing it, because the recorders hold the same
        // pointer.
        journal->clear();
        return out;
    }
    ContactRecorder& Record(plat::GameObject& o) {
        auto& r = o.AddComponent<ContactRecorder>();
        r.journal = journal;
        return r;
    }

    static plat::GameObject& Place(plat::Scene& s, const std::string& name, const plat::Vec3& at,
                                   plat::GameObject* parent = nullptr) {
        auto& o = s.CreateObject(name, parent);
        // Set after parenting and in world space: a child placed at y 1.1 stands there whatever
        // its parent's height.
        o.transform().SetPosition(at);
        return o;
    }
    static plat::BoxCollider& Box(plat::GameObject& o, const plat::Vec3& size, bool trigger) {
        auto& c = o.AddComponent<plat::BoxCollider>();
        c.SetSize(size);
        c.SetTrigger(trigger);
        return c;
    }
    static plat::SphereCollider& Ball(plat::GameObject& o, float radius, bool trigger) {
        auto& c = o.AddComponent<plat::SphereCollider>();
        c.SetRadius(radius);
        c.SetTrigger(trigger);
        return c;
    }
    static plat::Rigidbody& Body(plat::GameObject& o, bool kinematic, bool gravity = true) {
        auto& b = o.AddComponent<plat::Rigidbody>();
        b.SetKinematic(kinematic);
        b.SetUseGravity(gravity);
        return b;
    }
};

}  // namespace physics_test
