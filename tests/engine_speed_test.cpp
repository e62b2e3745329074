// The engine's fast paths keep their results: a body whose colliders keep their place on it is moved,
// never rebuilt, so its contacts carry over from step to step.
#include <cmath>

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
    StepPhysics(150);
    EXPECT_EQ(Rebuilds(), before);
    // And it came to rest on the floor with its lid on top.
    EXPECT_NEAR(Get("Crate").transform().position().y, 0.5f, 0.05f);
}

}  // namespace
