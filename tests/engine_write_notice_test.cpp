// A transform write tells every engine part on the object and below it that follows writes, once,
// and nothing else: after components that follow writes are added or destroyed (also in the middle of
// a frame, from game code), objects made, destroyed, switched and reparented, a write reaches exactly
// the live ones of its subtree. Colliders added in the middle of a frame below an object that had none
// follow its next write.
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "tests/harness.h"

using plat::Component;
using plat::GameObject;
using plat::Scene;
using plat::Vec3;

namespace {

// Follows writes as an engine part does, counting what it hears.
struct Follower : Component {
    int heard = 0;
    void EngineTransformWritten() override { ++heard; }
};
struct Plain : Component {};

// What the notice reaches: the live objects of the subtree, and on them the followers not destroyed.
void Expected(const GameObject& o, std::vector<const Follower*>& out) {
    if (o.alive())
        for (auto& c : o.components())
            if (auto* f = dynamic_cast<const Follower*>(c.get()); f && !f->destroyed()) out.push_back(f);
    for (const GameObject* ch : o.children()) Expected(*ch, out);
}

std::vector<Follower*> AllFollowers(const Scene& s) {
    std::vector<Follower*> out;
    for (auto& o : s.objects())
        for (auto& c : o->components())
            if (auto* f = dynamic_cast<Follower*>(c.get())) out.push_back(f);
    return out;
}

// Writes `target` and checks that every follower in the scene heard it exactly as the model says.
// Returns an empty text when it did, else what went wrong.
std::string CheckWrite(const Scene& s, GameObject& target, const std::function<void()>& write) {
    const std::vector<Follower*> all = AllFollowers(s);
    std::vector<int> before;
    for (const Follower* f : all) before.push_back(f->heard);
    std::vector<const Follower*> reached;
    Expected(target, reached);
    write();
    for (size_t i = 0; i < all.size(); ++i) {
        const int want = static_cast<int>(std::count(reached.begin(), reached.end(), all[i]));
        if (all[i]->heard - before[i] != want)
            return "a follower on " + all[i]->gameObject().name() + " heard " +
                   std::to_string(all[i]->heard - before[i]) + " notices of a write of " + target.name() + ", not " +
                   std::to_string(want);
    }
    return {};
}

// Game code that, in its frame call, adds a follower below its object, destroys one, and writes.
struct Changer : Component {
    std::mt19937* rng = nullptr;
    std::string* failure = nullptr;
    void Update() override {
        auto pick = [&](size_t n) { return static_cast<size_t>((*rng)() % n); };
        GameObject& o = gameObject();
        GameObject* at = o.children().empty() || pick(2) ? &o : o.children()[pick(o.children().size())];
        at->AddComponent<Follower>();
        if (pick(3) == 0)
            if (auto* f = o.GetComponentInChildren<Follower>()) scene().Destroy(*f);
        if (failure->empty())
            *failure =
                CheckWrite(scene(), o, [&] { transform().SetLocalPosition(Vec3(1, 2, static_cast<float>(pick(9)))); });
    }
};

class EngineWriteNoticeTest : public testkit::GameTest {};

TEST_F(EngineWriteNoticeTest, AWriteReachesExactlyTheLiveFollowersOfItsSubtreeThroughEveryKindOfChange) {
    std::mt19937 rng(1812);
    std::string midFrame;
    Play([](Scene& s) {
        for (int i = 0; i < 5; ++i) {
            auto& o = s.CreateObject("Start" + std::to_string(i));
            if (i % 2) o.AddComponent<Follower>();
            o.AddComponent<Plain>();
        }
    });
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int made = 0, writes = 0;
    for (int round = 0; round < 2000; ++round) {
        Scene& s = scene();
        std::vector<GameObject*> objects;
        for (auto& o : s.objects())
            if (!o->destroyed()) objects.push_back(o.get());
        auto any = [&] { return objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))]; };
        GameObject* o = objects.empty() ? nullptr : any();
        std::string what, failure;
        switch (pick(12)) {
            case 0:
            case 1: {
                auto& n = s.CreateObject("Made" + std::to_string(++made), pick(3) && o ? o : nullptr);
                if (pick(2)) n.AddComponent<Follower>();
                if (pick(2)) n.AddComponent<Plain>();
                if (pick(6) == 0) {
                    auto& c = n.AddComponent<Changer>();
                    c.rng = &rng;
                    c.failure = &midFrame;
                }
                if (pick(4)) s.Spawn(n);  // else it stays unborn until a frame brings it to life
                what = "made " + n.name();
                break;
            }
            case 2:
                if (!o) break;
                if (pick(3))
                    o->AddComponent<Follower>();
                else
                    o->AddComponent<Plain>();
                what = "added a component to " + o->name();
                break;
            case 3:
                if (!o || o->components().empty()) break;
                s.Destroy(*o->components()[static_cast<size_t>(pick(static_cast<int>(o->components().size())))]);
                what = "destroyed a component of " + o->name();
                break;
            case 4:
                if (!o || pick(2)) break;
                s.Destroy(*o);
                what = "destroyed " + o->name();
                break;
            case 5:
                if (!o) break;
                o->SetActive(!o->activeSelf());
                what = "switched " + o->name();
                break;
            case 6:
                if (!o || objects.size() < 2) break;
                // Reparenting writes the object too (unless it keeps its parent or would go below itself).
                if (GameObject* to = pick(4) ? any() : nullptr;
                    to == o->parent() || to == o || (to && to->IsDescendantOf(*o)))
                    o->transform().SetParent(to);
                else
                    failure = CheckWrite(s, *o, [&] { o->transform().SetParent(to, pick(2) != 0); });
                what = "reparented " + o->name();
                break;
            case 7:
            case 8:
                Step();
                what = "stepped a frame";
                break;
            default: {
                if (!o) break;
                const int kind = pick(4);
                failure = CheckWrite(s, *o, [&] {
                    Vec3 p(static_cast<float>(pick(20)), 0, 1);
                    switch (kind) {
                        case 0: o->transform().SetPosition(p); break;
                        case 1: o->transform().SetLocalRotation(plat::Euler(p)); break;
                        case 2: o->transform().SetLocalScale(Vec3(1) + p * 0.01f); break;
                        default: o->transform().SetPositionAndRotation(p, plat::Euler(p)); break;
                    }
                });
                ++writes;
                what = "wrote " + o->name();
                break;
            }
        }
        ASSERT_EQ(failure, "") << "round " << round << ": " << what;
        ASSERT_EQ(midFrame, "") << "in the frame of round " << round;
    }
    EXPECT_GT(writes, 400);
    EXPECT_GT(made, 200);
}

// Game code that, in the middle of a frame, gives the lid (which has no engine parts yet) a box and
// then moves the whole tree.
struct LidFitter : Component {
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        GameObject* lid = gameObject().FindChild("Crate/Lid");
        lid->AddComponent<plat::BoxCollider>().SetSize(Vec3(1));
        transform().SetPosition(Vec3(10, 0, 0));
    }
};

TEST_F(EngineWriteNoticeTest, CollidersAddedOrMovedBelowAnObjectWithNoneFollowItsNextWrite) {
    Play([](Scene& s) {
        auto& root = s.CreateObject("Root");
        root.AddComponent<LidFitter>();
        auto& crate = s.CreateObject("Crate", &root);
        s.CreateObject("Lid", &crate).transform().SetLocalPosition(Vec3(0, 1, 0));
        s.CreateObject("Cart").transform().SetPosition(Vec3(-30, 0, 0));
    });
    Step();
    auto rayDown = [&](float x) {
        plat::RaycastHit hit;
        plat::Physics::Raycast(scene(), Vec3(x, 10, 0), Vec3(0, -1, 0), 20, hit);
        return hit;
    };
    plat::RaycastHit hit = rayDown(10);
    ASSERT_TRUE(hit.hit());
    EXPECT_EQ(hit.collider->gameObject().name(), "Lid");
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
    EXPECT_FALSE(rayDown(0).hit());

    // The crate and its lid moved under the cart, which had no engine part below it; the cart moves
    // and takes the lid along.
    GameObject& cart = Get("Cart");
    Get("Root/Crate").transform().SetParent(&cart, false);
    cart.transform().SetPosition(Vec3(-5, 0, 0));
    hit = rayDown(-5);
    ASSERT_TRUE(hit.hit());
    EXPECT_EQ(hit.collider->gameObject().name(), "Lid");
    EXPECT_FALSE(rayDown(10).hit());

    // Taken out again, the root moving no longer moves it.
    Get("Cart/Crate").transform().SetParent(nullptr, true);
    cart.transform().SetPosition(Vec3(-20, 0, 0));
    Step();
    EXPECT_EQ(rayDown(-5).collider->gameObject().name(), "Lid");
}

}  // namespace
