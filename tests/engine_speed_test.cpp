// The engine's fast paths keep their results: a body whose colliders keep their place on it is moved,
// never rebuilt, so its contacts carry over from step to step.
#include <algorithm>
#include <cmath>
#include <tuple>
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
            if (i % 3 == 0)
                Box(o, Vec3(1 + u(rng) * 0.5f, 0.6f, 1.4f), i % 2 == 0);
            else if (i % 3 == 1)
                Ball(o, 0.8f + 0.3f * u(rng), i % 2 == 0);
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
    for (int i = 0; i < 600; ++i) {
        // From around the cluster (some from inside a collider) towards a point in it.
        const Vec3 from(10 * u(rng), 6 * u(rng), 10 * u(rng)), to(5 * u(rng), 3 * u(rng), 5 * u(rng));
        casts.push_back({from, to - from, 4 + 8 * (u(rng) + 1),
                         i % 2 ? plat::QueryTriggers::Collide : plat::QueryTriggers::Ignore});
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

namespace {

// The contact pass keeps its live pairs in event order and sorts only the new ones. Its events are
// checked, step by step, against a model worked out from the spheres' distances: stays (by the step
// they began, then by their sides' order), then exits, then enters, each told to both sides, earlier
// side first; a side switched off drops its pairs without an exit, and its slot is taken again.
TEST_F(EngineSpeedTest, TheLivePairPassGivesTheEventsOfAModelUnderChurn) {
    constexpr int kCount = 14;
    std::mt19937 rng(1818);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);
    std::vector<float> radius(kCount);
    Play([&](Scene& s) {
        for (int i = 0; i < kCount; ++i) {
            auto& o = Place(s, "S" + std::to_string(i), Vec3(u(rng), 0, u(rng)));
            Body(o, true);
            radius[i] = 0.6f + 0.1f * static_cast<float>(i % 5);
            Ball(o, radius[i], true);
            Record(o);
        }
    });
    std::vector<GameObject*> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(&Get("S" + std::to_string(i)));
    auto touching = [&](int i, int j) {
        const Vec3 d = objects[i]->transform().position() - objects[j]->transform().position();
        const float r = radius[i] + radius[j];
        return glm::dot(d, d) < r * r;
    };
    std::vector<bool> on(kCount, true);
    // The live pairs (i < j) and the step each began.
    std::vector<std::vector<int>> began(kCount, std::vector<int>(kCount, -1));
    PhysicsSteps(1);
    Events();
    for (int i = 0; i < kCount; ++i)
        for (int j = i + 1; j < kCount; ++j)
            if (touching(i, j)) began[i][j] = 0;

    int changes = 0;
    for (int step = 1; step <= 300; ++step) {
        // Move a few, switch one off now and then, and one back on.
        for (int k = 0; k < 4; ++k) {
            const int i = static_cast<int>(rng() % kCount);
            objects[i]->transform().SetPosition(Vec3(u(rng), 0, u(rng)));
        }
        if (rng() % 5 == 0) {
            const int i = static_cast<int>(rng() % kCount);
            on[i] = !on[i];
            objects[i]->GetComponent<plat::SphereCollider>()->SetEnabled(on[i]);
            if (!on[i])
                for (int j = 0; j < kCount; ++j) began[std::min(i, j)][std::max(i, j)] = -1;
        }
        struct Ev {
            int began, i, j;
        };
        std::vector<Ev> stays, exits, enters;
        for (int i = 0; i < kCount; ++i)
            for (int j = i + 1; j < kCount; ++j) {
                const bool now = on[i] && on[j] && touching(i, j);
                if (began[i][j] >= 0 && now)
                    stays.push_back({began[i][j], i, j});
                else if (began[i][j] >= 0)
                    exits.push_back({began[i][j], i, j}), began[i][j] = -1;
                else if (now)
                    enters.push_back({step, i, j}), began[i][j] = step;
            }
        auto byTurn = [](const Ev& x, const Ev& y) {
            return std::tie(x.began, x.i, x.j) < std::tie(y.began, y.i, y.j);
        };
        std::sort(stays.begin(), stays.end(), byTurn);
        std::sort(exits.begin(), exits.end(), byTurn);
        std::string want;
        auto tell = [&](const std::vector<Ev>& list, const char* kind) {
            for (const Ev& e : list)
                for (auto [self, other] : {std::pair(e.i, e.j), std::pair(e.j, e.i)})
                    want += (want.empty() ? "" : " ") + objects[self]->name() + "." + kind + "(" +
                            objects[other]->name() + ")";
        };
        tell(stays, "TriggerStay");
        tell(exits, "TriggerExit");
        tell(enters, "TriggerEnter");
        changes += static_cast<int>(exits.size() + enters.size());
        ASSERT_TRUE(PhysicsSteps(1));
        ASSERT_EQ(Events(), want) << "step " << step;
    }
    EXPECT_GT(changes, 300);  // the churn did churn
}

}  // namespace
