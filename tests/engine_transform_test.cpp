// Cached world transforms equal the ones worked out afresh from the local poses, after every kind of
// write: position, rotation, scale, pose, parent changes with and without keeping the world pose,
// reparenting between reads, and a kept tree carried through a scene load.
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/game.h"
#include "platform/random.h"
#include "tests/harness.h"

using plat::GameObject;
using plat::Mat4;
using plat::Quat;
using plat::Scene;
using plat::Transform;
using plat::Vec3;

namespace {

// The world pose worked out from the local poses up the parents, with no cache.
Mat4 FreshMatrix(const Transform& t) {
    // The rightmost factor acts first: scale, then rotation, then translation. Float products
    // depend on grouping, so changing the order of the multiplications here can break the exact
    // comparison even where the mathematics agree.
    const Mat4 local = glm::translate(Mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                       glm::scale(Mat4(1.f), t.localScale());
    // Climbs to the root and multiplies on the way back, parent on the left. It ends only because
    // the parents form no loop.
    return t.parent() ? FreshMatrix(t.parent()->transform()) * local : local;
}
// Normalized once per level below the root, while a root's rotation is returned as it stands.
// Normalizing only at the end could differ in the last bits.
Quat FreshRotation(const Transform& t) {
    return t.parent() ? glm::normalize(FreshRotation(t.parent()->transform()) * t.localRotation()) : t.localRotation();
}
// The w of 1 lets the parent's translation count. A root returns its local position untouched.
Vec3 FreshPosition(const Transform& t) {
    return t.parent() ? Vec3(FreshMatrix(t.parent()->transform()) * glm::vec4(t.localPosition(), 1.f))
                      : t.localPosition();
}

class EngineTransformTest : public testkit::GameTest {
protected:
    // Pointers to objects the scene owns; after a load, those that did not survive must be taken
    // out before the next check.
    std::vector<GameObject*> objects;

    // Every object's cached pose equals the fresh one, bit for bit.
    void ExpectFresh(const std::string& after) {
        for (GameObject* o : objects) {
            const Transform& t = o->transform();
            SCOPED_TRACE(o->name() + " after " + after);
            // Two equal infinities would pass the comparisons below, so overflow is caught here
            // first.
            ASSERT_TRUE(std::isfinite(glm::length(t.position())));
            ASSERT_EQ(t.position(), FreshPosition(t));
            ASSERT_EQ(t.rotation(), FreshRotation(t));
            ASSERT_EQ(t.localToWorld(), FreshMatrix(t));
            ASSERT_EQ(t.worldToLocal(), glm::inverse(FreshMatrix(t)));
        }
    }
    void Build(Scene& s) {
        objects.clear();
        for (int i = 0; i < 12; ++i) {
            // A binary tree: 1 and 2 hang under 0, 3 and 4 under 1, and 8 under 3. The parent's
            // index is the smaller one, so it is already in the list. T7 has no children, as they
            // would be 15 and 16.
            GameObject* parent = i == 0 ? nullptr : objects[static_cast<size_t>((i - 1) / 2)];
            if (i == 7) parent = nullptr;  // a second root
            auto& o = s.CreateObject("T" + std::to_string(i), parent);
            o.transform().SetLocalPosition(Vec3(0.5f * i, 1.0f, -0.25f * i));
            objects.push_back(&o);
        }
    }
};

TEST_F(EngineTransformTest, CachedPosesEqualFreshOnesThroughASeededSequenceOfWrites) {
    Play([&](Scene& s) { Build(s); });
    // The fixed seed brings a failing write back under the same number when the program is run
    // again.
    plat::Random rng(20261227);
    auto any = [&] { return objects[static_cast<size_t>(rng.Range(0, static_cast<int>(objects.size())))]; };
    auto vec = [&](float r) { return Vec3(rng.Range(-r, r), rng.Range(-r, r), rng.Range(-r, r)); };
    auto turn = [&] { return plat::Euler(vec(180.0f)); };
    // Each entry draws its objects and values when it runs, so adding, removing or reordering
    // entries changes the whole sequence after it. Local scales are drawn from 0.5 to 2.5 per
    // axis; a zero would leave a matrix without an inverse.
    const std::vector<std::pair<std::string, std::function<void()>>> writes = {
        {"local position", [&] { any()->transform().SetLocalPosition(vec(20)); }},
        {"local rotation", [&] { any()->transform().SetLocalRotation(turn()); }},
        {"local scale", [&] { any()->transform().SetLocalScale(Vec3(0.5f) + glm::abs(vec(2))); }},
        // Keeping world poses through reparenting divides scales; this keeps them in range.
        {"scales reset",
         [&] {
             for (GameObject* o : objects) o->transform().SetLocalScale(Vec3(1.0f));
         }},
        {"local pose", [&] { any()->transform().SetLocalPose(vec(20), turn()); }},
        {"position", [&] { any()->transform().SetPosition(vec(300)); }},
        {"rotation", [&] { any()->transform().SetRotation(turn()); }},
        {"position and rotation", [&] { any()->transform().SetPositionAndRotation(vec(300), turn()); }},
        {"translate and rotate",
         [&] {
             // The two calls draw separately and may move one object and turn another.
             any()->transform().Translate(vec(3));
             any()->transform().Rotate(vec(40));
         }},
        {"look at", [&] { any()->transform().LookAt(vec(50)); }},
        {"parent kept in place", [&] { any()->transform().SetParent(rng.Range(0, 4) ? any() : nullptr, true); }},
        {"parent as local", [&] { any()->transform().SetParent(rng.Range(0, 4) ? any() : nullptr, false); }},
        {"reparent between reads",
         [&] {
             GameObject* o = any();
             (void)o->transform().position();
             // The read before this filled the cache, so the new parent must make it stale; the
             // rotation read after it fills it again before the local write.
             o->transform().SetParent(any(), true);
             (void)o->transform().rotation();
             o->transform().SetLocalPosition(vec(5));
         }},
    };
    ExpectFresh("the build");
    for (int i = 0; i < 2000; ++i) {
        const auto& [what, write] = writes[static_cast<size_t>(rng.Range(0, static_cast<int>(writes.size())))];
        write();
        // Read one object in between, as per-frame code does, so that caches are filled mid-sequence.
        (void)any()->transform().localToWorld();
        // Checking reads every object, so the next write meets filled caches throughout the tree.
        ExpectFresh(what + " (write " + std::to_string(i) + ")");
        if (i % 100 == 99) Step();
    }
}

TEST_F(EngineTransformTest, AKeptTreeKeepsFreshPosesThroughASceneLoad) {
    plat::SceneRegistry registry;
    registry.Register(1, "one", [&](Scene& s) {
        Build(s);
        s.game().DontDestroyOnLoad(*objects[0]);
    });
    registry.Register(2, "two", [&](Scene& s) {
        auto& mover = s.CreateObject("Mover");
        mover.transform().SetPosition(Vec3(4, 0, 4));
    });
    StartGame(std::move(registry));
    game().LoadFirstScene(1);
    // Nothing reads T3 or T8 below it after this write, so their poses go into the load not yet
    // worked out again, while the read of T9 fills the caches on another branch.
    objects[3]->transform().SetLocalRotation(plat::Euler(10, 20, 30));
    (void)objects[9]->transform().position();
    std::vector<GameObject*> kept;
    // Picked before the load, while all pointers are still good. All but T7 have T0 as their root
    // and are kept.
    for (GameObject* o : objects) {
        GameObject* root = o;
        while (root->parent()) root = root->parent();
        if (root == objects[0]) kept.push_back(o);
    }
    game().LoadScene(2);
    Step();
    objects = kept;
    ExpectFresh("the load");
    objects[0]->transform().SetPosition(Vec3(-7, 2, 1));
    // T1 takes its branch from the kept tree to an object of the new scene, so the poses below it
    // now depend on a parent from the other side of the load.
    objects[1]->transform().SetParent(&Get("Mover"), true);
    objects.push_back(&Get("Mover"));
    ExpectFresh("writes in the new scene");
}

}  // namespace
