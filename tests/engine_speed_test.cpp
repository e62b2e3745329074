// The engine's fast paths keep their results: a body whose colliders keep their place on it is moved,
// never rebuilt, so its contacts carry over from step to step.
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/physics_probe.h"
#include "tests/physics_fixture.h"

using namespace physics_test;
using plat::GameObject;
using plat::Scene;
using plat::Vec3;

namespace {

class EngineSpeedTest : public PhysicsTest {
protected:
    size_t Rebuilds() { return plat::physics_probe::BodyRebuilds(scene()); }
};

TEST_F(EngineSpeedTest, MovingABodyWithItsCollidersNeverRebuildsIt) {
    Play([&](Scene& s) {
        auto& carrier = Place(s, "Carrier", Vec3(300, 2, -250));
        Box(carrier, Vec3(1, 2, 1), false);
        Body(carrier, true);
        auto& arm = Place(s, "Arm", Vec3(301.5f, 2.5f, -250), &carrier);
        Ball(arm, 0.4f, false);
        Ball(carrier, 1.5f, true);  // a sensor on the same body
    });
    const size_t before = Rebuilds();
    auto& t = Get("Carrier").transform();
    for (int i = 0; i < 200; ++i) {
        t.SetPositionAndRotation(Vec3(300.0f + 0.37f * i, 2.0f + std::sin(0.1f * i), -250.0f - 0.21f * i),
                                 plat::Euler(3.0f * i, 7.1f * i, -1.3f * i));
        if (i % 3 == 0) t.SetRotation(plat::Euler(0, 11.0f * i, 0));
        Step();
    }
    EXPECT_EQ(Rebuilds(), before);

    // A collider that does move on its body still reshapes the body, once per move.
    Get("Arm").transform().SetLocalPosition(Vec3(0, 1, 0));
    EXPECT_EQ(Rebuilds(), before + 1);
}

TEST_F(EngineSpeedTest, ADynamicBodyWrittenBackByTheStepIsNotRebuilt) {
    Play([&](Scene& s) {
        Box(Place(s, "Floor", Vec3(0, -0.5f, 0)), Vec3(40, 1, 40), false);
        auto& crate = Place(s, "Crate", Vec3(2, 3, 1));
        crate.transform().SetRotation(plat::Euler(10, 30, 5));
        Box(crate, Vec3(1), false);
        Box(Place(s, "Lid", Vec3(2, 3.6f, 1), &crate), Vec3(0.8f, 0.2f, 0.8f), false);
        Body(crate, false);
    });
    const size_t before = Rebuilds();
    PhysicsSteps(150);
    EXPECT_EQ(Rebuilds(), before);
    // And it came to rest on the floor with its lid on top.
    EXPECT_NEAR(Get("Crate").transform().position().y, 0.5f, 0.05f);
}

}  // namespace

namespace {

// A ray that only a few colliders of its layers can answer tests them one by one; with many it walks
// the broad phase. Both give the same hit: the same rays are cast before and after enough far-away
// colliders join the layer to make it walk.
TEST_F(EngineSpeedTest, ARayOverAFewCandidatesHitsWhatTheBroadPhaseWalkHits) {
    std::mt19937 rng(18);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Play([&](Scene& s) {
        for (int i = 0; i < 16; ++i) {
            auto& o = Place(s, "Near" + std::to_string(i), Vec3(6 * u(rng), 3 * u(rng), 6 * u(rng)));
            o.transform().SetRotation(plat::Euler(90 * u(rng), 180 * u(rng), 90 * u(rng)));
            if (i % 3 == 0) Box(o, Vec3(1 + u(rng) * 0.5f, 0.6f, 1.4f), i % 2 == 0);
            else if (i % 3 == 1) Ball(o, 0.8f + 0.3f * u(rng), i % 2 == 0);
            else {
                auto& c = o.AddComponent<plat::CapsuleCollider>();
                c.SetRadius(0.4f);
                c.SetHeight(2.0f);
                c.SetTrigger(i % 2 == 0);
            }
            if (i % 4 == 1) Body(o, true);
        }
        Place(s, "Far", Vec3(500, 0, 500));
    });
    Step();
    struct Cast {
        Vec3 origin, direction;
        float length;
        plat::QueryTriggers triggers;
    };
    std::vector<Cast> casts;
    for (int i = 0; i < 600; ++i)
    {
        // From around the cluster (some from inside a collider) towards a point in it.
        const Vec3 from(10 * u(rng), 6 * u(rng), 10 * u(rng)), to(5 * u(rng), 3 * u(rng), 5 * u(rng));
        casts.push_back({from, to - from, 4 + 8 * (u(rng) + 1), i % 2 ? plat::QueryTriggers::Collide : plat::QueryTriggers::Ignore});
    }
    auto castAll = [&] {
        std::vector<std::string> out;
        for (const Cast& c : casts) {
            plat::RaycastHit hit;
            if (glm::length(c.direction) < 1e-3f ||
                !plat::Physics::Raycast(scene(), c.origin, c.direction, c.length, hit, plat::kAllLayers, c.triggers)) {
                out.push_back("-");
                continue;
            }
            char line[160];
            std::snprintf(line, sizeof line, "%s %.5f %.4f %.4f %.4f", hit.collider->gameObject().name().c_str(),
                          hit.distance, hit.normal.x, hit.normal.y, hit.normal.z);
            out.push_back(line);
        }
        return out;
    };
    const auto few = castAll();
    for (int i = 0; i < 40; ++i) {
        auto& far = Place(scene(), "Far" + std::to_string(i), Vec3(500.0f + 3.0f * i, 0, 500));
        Ball(far, 1, i % 2 == 0);
        scene().Spawn(far);
    }
    ASSERT_GE(plat::physics_probe::ColliderCount(scene()), 56u);
    Step();
    const auto walked = castAll();
    ASSERT_EQ(few.size(), walked.size());
    int hits = 0;
    for (size_t i = 0; i < few.size(); ++i) {
        EXPECT_EQ(few[i], walked[i]) << "ray " << i;
        hits += few[i] != "-";
    }
    EXPECT_GT(hits, 100);  // the rays do meet the colliders
}

}  // namespace
