// The effect pools and followers: footprints placed in a ring that fade out on their own, splashes on
// the water's surface, an object kept at an offset from its target and a label kept facing the camera.
#include <string>

#include "family/effect_pools.h"
#include "platform/effects.h"
#include "platform/ui.h"
#include "scenes/foraging_rig.h"
#include "scenes/registry.h"
#include "scenes/scene_common.h"
#include "tests/harness.h"

using namespace testkit;
using plat::Vec3;

namespace {

// Moves its object to a point in its per-frame call (a camera that moves during the frame).
class FrameMover : public plat::Component {
public:
    Vec3 to{0.0f};
    // Runs in the per-frame call on purpose: whatever reads this object's position earlier in the
    // frame sees the old place.
    void Update() override { transform().SetPosition(to); }
};

// The pointers belong to the scene and are null until PlayPools has run, so a test calls that
// first or fills them in its own Play.
class PoolTest : public GameTest {
protected:
    FootprintManager* footprints = nullptr;
    WaterSplashManager* splashes = nullptr;
    plat::Transform* foot = nullptr;
    plat::Transform* walker = nullptr;

    void PlayPools() {
        Play([&](plat::Scene& s) {
            scenes::MakeMainCamera(s);
            footprints = &scenes::FootprintPool(s);
            splashes = &scenes::WaterSplashPool(s);
            foot = &s.CreateObject("Foot").transform();
            walker = &s.CreateObject("Walker").transform();
        });
        Step();
    }
    plat::GameObject& Footprint(int i) { return Get("FootprintManager/Footprint" + std::to_string(i)); }
    float OpacityOf(int i) { return Footprint(i).GetComponent<plat::Image>()->color.a; }
};

TEST_F(PoolTest, FootprintsAreTakenInARingAndAReusedOneKeepsItsFade) {
    PlayPools();
    // An assertion that stops the test, because the loop and the index checks below count on the
    // ring having exactly this size.
    ASSERT_EQ(footprints->total, scenes::kFootprintPoolSize);
    EXPECT_FALSE(IsActive("FootprintManager/Footprint0"));
    // Position comes from the foot and rotation from the walker, so the two are given different
    // transforms to show which is used for what.
    walker->SetRotation(plat::Euler(0, 90, 0));
    for (int i = 0; i < scenes::kFootprintPoolSize; ++i) {
        foot->SetPosition(Vec3(static_cast<float>(i), 0, 0));
        footprints->EnableFootprint(*foot, *walker);
    }
    // One call per footprint brings the index round to 0 again, with the whole ring switched on.
    EXPECT_EQ(footprints->index, 0);
    EXPECT_TRUE(IsActive("FootprintManager/Footprint0"));
    EXPECT_TRUE(IsActive("FootprintManager/Footprint19"));
    EXPECT_LT(plat::QuatAngle(Footprint(3).transform().rotation(), plat::Euler(0, 90, 0)), 0.1f);

    StepSeconds(10);
    // Ten seconds of a twenty-second fade leave an opacity of about one half.
    const float halfFaded = OpacityOf(0);
    EXPECT_NEAR(halfFaded, 0.5f, 0.02f);
    // The oldest is taken again while it fades: it moves, and its fade goes on where it was.
    foot->SetPosition(Vec3(50, 2, 50));
    footprints->EnableFootprint(*foot, *walker);
    EXPECT_EQ(footprints->index, 1);
    Step();
    // The single frame stepped since then takes well under 0.01 off the opacity, so a restart of
    // the fade at 1 would stand out.
    EXPECT_NEAR(OpacityOf(0), halfFaded, 0.01f);
    // A print is placed 0.1 from the foot along each axis: (50, 2, 50) becomes (50.1, 2.1, 50.1).
    EXPECT_LT(plat::Distance(Footprint(0).transform().position(), Vec3(50.1f, 2.1f, 50.1f)), 1e-4f);
}

TEST_F(PoolTest, AFootprintFadesOverTwentySecondsThenItsParentGoesOff) {
    PlayPools();
    foot->SetPosition(Vec3(3, 0, -2));
    footprints->EnableFootprint(*foot, *walker);
    EXPECT_LT(plat::Distance(Footprint(0).transform().position(), Vec3(3.1f, 0.1f, -1.9f)), 1e-4f);
    // The two waits bracket the end of the fade: at 19.5 seconds a trace of opacity is left, at
    // 20.5 the object must be off.
    StepSeconds(19.5);
    EXPECT_TRUE(IsActive("FootprintManager/Footprint0"));
    EXPECT_GT(OpacityOf(0), 0.0f);
    StepSeconds(1);
    EXPECT_FALSE(IsActive("FootprintManager/Footprint0"));
    // Switched on again, it starts from full opacity.
    footprints->EnableFootprint(*foot, *walker);  // index 1
    // The ring hands out the rest of the prints before it returns to index 0, so this loop uses
    // them up and the next call takes the faded print again.
    for (int i = 2; i < scenes::kFootprintPoolSize; ++i) footprints->EnableFootprint(*foot, *walker);
    footprints->EnableFootprint(*foot, *walker);
    Step();
    EXPECT_GT(OpacityOf(0), 0.99f);
}

TEST_F(PoolTest, SplashesPlayInTurnOnTheWaterSurface) {
    PlayPools();
    // Heights above, below and exactly at the surface: the splash keeps the foot's x and z but
    // must appear at y = -1 each time.
    const float heights[] = {5.0f, -3.0f, -1.0f, 0.0f, 12.0f, 7.0f};
    for (int i = 0; i < 6; ++i) {
        foot->SetPosition(Vec3(static_cast<float>(i), heights[i], 2));
        splashes->EnableWaterSplash(*foot);
        // The pool is used in turn, so the index wraps by the pool size.
        const int used = i % scenes::kWaterSplashPoolSize;
        auto& splash = Get<plat::ParticleSystem>("WaterSplashManager/WaterSplash" + std::to_string(used));
        EXPECT_TRUE(splash.isPlaying()) << i;
        EXPECT_EQ(splash.transform().position(), Vec3(static_cast<float>(i), -1, 2)) << i;
    }
    // Six calls bring the ring back to the first splash once, so it has played twice. A play on
    // awake would make this 3.
    EXPECT_EQ(Get<plat::ParticleSystem>("WaterSplashManager/WaterSplash0").playCount(), 2);
}

// Managers added without children have nothing to hand out. The index must stay at 0, and three
// calls may log just one warning per manager, or walking would flood the log.
TEST_F(PoolTest, EmptyPoolsDoNothingAndWarnOnce) {
    FootprintManager* emptyPrints = nullptr;
    WaterSplashManager* emptySplashes = nullptr;
    Play([&](plat::Scene& s) {
        emptyPrints = &s.CreateObject("Prints").AddComponent<FootprintManager>();
        emptySplashes = &s.CreateObject("Splashes").AddComponent<WaterSplashManager>();
        foot = &s.CreateObject("Foot").transform();
    });
    Step();
    for (int i = 0; i < 3; ++i) {
        emptyPrints->EnableFootprint(*foot, *foot);
        emptySplashes->EnableWaterSplash(*foot);
    }
    EXPECT_EQ(emptyPrints->index, 0);
    EXPECT_EQ(emptySplashes->index, 0);
    EXPECT_EQ(WarningsWith(log(), "has no footprints"), 1);
    EXPECT_EQ(WarningsWith(log(), "has no splashes"), 1);
}

TEST_F(PoolTest, TheSceneBuildersShareOnePool) {
    Play([&](plat::Scene& s) {
        footprints = &scenes::FootprintPool(s);
        // The second call during the same build must find the pool made by the first, so that
        // several builders can ask for it without creating duplicates.
        EXPECT_EQ(&scenes::FootprintPool(s), footprints);
        splashes = &scenes::WaterSplashPool(s);
        EXPECT_EQ(&scenes::WaterSplashPool(s), splashes);
    });
    Step();
    EXPECT_EQ(scene().FindObjectsOfType<FootprintManager>().size(), 1u);
    EXPECT_EQ(scene().FindObjectsOfType<WaterSplashManager>().size(), 1u);
}

TEST_F(PoolTest, FollowersKeepTheirOffsetAndFaceACameraMovedThatFrame) {
    plat::Transform* target = nullptr;
    plat::Transform* camera = nullptr;
    Play([&](plat::Scene& s) {
        camera = &scenes::MakeMainCamera(s).transform();
        target = &s.CreateObject("Target").transform();
        auto& follower = s.CreateObject("Follower").AddComponent<TargetFollower>();
        follower.target = target;
        follower.offset = Vec3(0, 2, -1);
        s.CreateObject("Label").AddComponent<FaceWithCamera>();
        // Made after the label: its per-frame move comes after the label's per-frame calls.
        camera->gameObject().AddComponent<FrameMover>().to = Vec3(-10, 3, 0);
    });
    target->SetPosition(Vec3(4, 0, 4));
    Step();
    // The target is moved before the only step, so the follower must arrive within one frame and
    // without smoothing: (4, 0, 4) plus (0, 2, -1) is (4, 2, 3).
    EXPECT_EQ(Get("Follower").transform().position(), Vec3(4, 2, 3));
    const Vec3 toCamera = plat::Normalize(camera->position() - Get("Label").transform().position());
    // Measured against where the camera ended up. A label turned before the camera's move would
    // still face its old place, so the turning has to happen after the per-frame calls.
    EXPECT_GT(plat::Dot(Get("Label").transform().forward(), toCamera), 0.999f);
}

}  // namespace
