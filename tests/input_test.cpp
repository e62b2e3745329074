// Touch and mouse input as the joystick reads it, the platform's choice of primary pointer, the
// screen and the camera's projection both ways.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "tests/harness.h"

namespace {

using plat::Vec2;
using plat::Vec3;

// What a joystick reads of the primary pointer in its per-frame call.
class PointerProbe : public plat::Component {
public:
    // One frame's reading, kept by value so that a test can look at it after the game has moved
    // on. Update() fills it by position, so the field order here must match the order of its
    // initializer.
    struct Seen {
        bool down, held, up;
        Vec2 position;
        int touches;
    };
    // One entry for each Update() since PlayProbe() cleared the list; back() is the latest frame
    // and needs at least one Step() after that.
    std::vector<Seen> frames;
    void Update() override {
        auto& in = game().Get<plat::Input>();
        frames.push_back({in.PointerDown(), in.PointerHeld(), in.PointerUp(), in.PointerPosition(), in.touchCount()});
    }
};

class InputTest : public testkit::GameTest {
protected:
    // Points into the running game's scene. Each PlayProbe() fetches it anew, so a test that ends
    // one game must start the next before reading it.
    PointerProbe* probe = nullptr;
    void PlayProbe(plat::RuntimePlatform platform = plat::RuntimePlatform::Android) {
        testkit::GameSetup setup;
        setup.platform = platform;
        StartGame({}, setup);
        Play([](plat::Scene& s) { s.CreateObject("Joystick").AddComponent<PointerProbe>(); });
        probe = &Get<PointerProbe>("Joystick");
        // The first frame is run and its record thrown away, so the list holds only frames the
        // test stepped itself.
        Step(1);
        probe->frames.clear();
    }
};

// A press, a drag of 50 pixels up, a pause, a drag to the right and a lift: every frame's phase,
// pixel position and primary-pointer flags, as the joystick's drag rule needs them.
TEST_F(InputTest, ScriptedDragGivesPhasesAndPixelPositionsFrameByFrame) {
    PlayProbe();
    // act runs before the frame is stepped; the other fields are what that frame must then show.
    // down and up each hold for one frame, while held covers the press and the drag but not the
    // lift.
    struct FrameCase {
        std::function<void(plat::Input&)> act;
        plat::TouchPhase phase;
        Vec2 position, delta;
        bool down, held, up;
    };
    using P = plat::TouchPhase;
    const std::vector<FrameCase> frames = {
        {[](plat::Input& in) {
             in.TouchDown(0, {400, 600});
         },
         P::Began,
         {400, 600},
         {0, 0},
         true,
         true,
         false},
        {[](plat::Input& in) {
             in.TouchMove(0, {400, 650});
         },
         P::Moved,
         {400, 650},
         {0, 50},
         false,
         true,
         false},
        {[](plat::Input&) {}, P::Stationary, {400, 650}, {0, 0}, false, true, false},
        {[](plat::Input& in) {
             // Only x changes: 700 - 400 gives a delta of 300. The earlier 50 pixels upward are
             // not counted again, since the delta is measured from the previous frame.
             in.TouchMove(0, {700, 650});
         },
         P::Moved,
         {700, 650},
         {300, 0},
         false,
         true,
         false},
        {[](plat::Input& in) { in.TouchUp(0); }, P::Ended, {700, 650}, {0, 0}, false, false, true},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        // The input comes first and the step second, because a frame's record is made from what
        // arrived before it.
        frames[i].act(input());
        Step(1);
        // The lifted touch still counts during its Ended frame, so the count is 1 in all five
        // frames. An ASSERT stops the test here because the next line reads touch 0.
        ASSERT_EQ(input().touchCount(), 1) << "frame " << i;
        plat::Touch t = input().GetTouch(0);
        EXPECT_EQ(t.phase, frames[i].phase) << "frame " << i << ": " << plat::TouchPhaseName(t.phase);
        EXPECT_EQ(t.position, frames[i].position) << "frame " << i;
        EXPECT_EQ(t.deltaPosition, frames[i].delta) << "frame " << i;
        const auto& seen = probe->frames.back();
        EXPECT_EQ(seen.down, frames[i].down) << "frame " << i;
        EXPECT_EQ(seen.held, frames[i].held) << "frame " << i;
        EXPECT_EQ(seen.up, frames[i].up) << "frame " << i;
        EXPECT_EQ(seen.position, frames[i].position) << "frame " << i;
    }
    // One frame after Ended the touch is gone.
    Step(1);
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_FALSE(probe->frames.back().held);
}

TEST_F(InputTest, TapBetweenTwoFramesShowsBeganThenEnded) {
    PlayProbe();
    // Both calls come before any step. The lift is kept back for a frame of its own, so a tap
    // shorter than a frame still shows its press and a reader waiting for PointerDown() does not
    // miss it.
    input().TouchDown(0, {100, 100});
    input().TouchUp(0);
    Step(1);
    EXPECT_TRUE(probe->frames.back().down);
    Step(1);
    EXPECT_TRUE(probe->frames.back().up);
    EXPECT_EQ(input().GetTouch(0).phase, plat::TouchPhase::Ended);
    Step(1);
    EXPECT_EQ(probe->frames.back().touches, 0);
}

TEST_F(InputTest, RecordIsFixedForTheWholeFrame) {
    PlayProbe();
    Press({200, 300});
    Step(1);
    DragTo({250, 300});  // between frames: seen only from the next record
    EXPECT_EQ(input().GetTouch(0).position, Vec2(200, 300));
    Step(1);
    EXPECT_EQ(probe->frames.back().position, Vec2(250, 300));
}

TEST_F(InputTest, PhonesReadTouchZeroAndIgnoreTheMouseDesktopReadsTheLeftButton) {
    struct Case {
        plat::RuntimePlatform platform;
        bool seesTouch, seesMouse;
    };
    // In each row the first flag is for touches and the second for the mouse; no platform here
    // answers to both.
    const std::vector<Case> cases = {{plat::RuntimePlatform::Android, true, false},
                                     {plat::RuntimePlatform::IPhone, true, false},
                                     {plat::RuntimePlatform::Desktop, false, true}};
    for (const auto& c : cases) {
        PlayProbe(c.platform);
        input().MouseDown(0, {10, 20});
        Step(1);
        EXPECT_EQ(probe->frames.back().down, c.seesMouse) << static_cast<int>(c.platform);
        input().MouseUp(0);
        // Lets the mouse's release pass in a frame of its own, so the next reading of down can
        // come only from the touch.
        Step(1);
        input().TouchDown(0, {30, 40});
        Step(1);
        EXPECT_EQ(probe->frames.back().down, c.seesTouch) << static_cast<int>(c.platform);
        input().TouchUp(0);
        // The first step shows the lift and the second has no touch left, so the press below
        // starts from an idle pointer.
        Step(2);
        // The harness presses whichever pointer the platform reads.
        Press({50, 60});
        Step(1);
        EXPECT_TRUE(probe->frames.back().down);
        EXPECT_EQ(probe->frames.back().position, Vec2(50, 60));
        Release();
        Step(1);
        EXPECT_TRUE(probe->frames.back().up);
        // Every turn of the loop runs its own game; this one ends before PlayProbe() starts the
        // next for another platform.
        EndGame();
    }
}

TEST_F(InputTest, NaNOrInfiniteTouchPositionsAreRefusedWithALogLine) {
    PlayProbe();
    input().TouchDown(0, {std::nanf(""), 10});
    Step(1);
    // A refused press leaves no touch at all, not one at a substitute position.
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "TouchDown: the position is not a finite number"));
    input().TouchDown(0, {10, 10});
    Step(1);
    // A refused move leaves the living touch as it was: still at (10, 10), and Stationary instead
    // of Moved because nothing was taken in.
    input().TouchMove(0, {INFINITY, 10});
    Step(1);
    EXPECT_EQ(input().GetTouch(0).position, Vec2(10, 10));
    EXPECT_EQ(input().GetTouch(0).phase, plat::TouchPhase::Stationary);
    // Only touch 0 exists, so index 3 is out of range. The result is dropped; the call is made for
    // its log line.
    input().GetTouch(3);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "GetTouch(3)"));
}

TEST_F(InputTest, KeysReadAsNotHeldUnlessATestHoldsThem) {
    PlayProbe();
    EXPECT_FALSE(input().GetKey("space"));
    // A key is read straight away, with no step between, unlike touches, which wait for the next
    // frame's record.
    input().SetKey("space", true);
    EXPECT_TRUE(input().GetKey("space"));
}

TEST_F(InputTest, PauseAndResumeAreReportedAtStepOne) {
    PlayProbe();
    std::vector<bool> seen;
    input().AddPauseListener([&](bool p) { seen.push_back(p); });
    input().SetPaused(true);
    // SetPaused() only notes the change; listeners hear of it when a frame is stepped.
    EXPECT_TRUE(seen.empty());
    Step(1);
    input().SetPaused(false);
    // The second step would expose a repeated report, since the list must end with exactly one
    // entry for each change.
    Step(2);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// ---- Camera ----

class CameraTest : public testkit::GameTest {
protected:
    plat::Camera* cam = nullptr;
    void PlayCamera(Vec3 position, Vec3 euler, float fov = 60) {
        Play([=](plat::Scene& s) {
            auto& o = s.CreateObject("Main Camera");
            o.SetTag("MainCamera");
            o.transform().SetPosition(position);
            o.transform().SetEulerAngles(euler);
            o.AddComponent<plat::Camera>().fieldOfView = fov;
        });
        // Fetched after the scene is playing, once the object with the camera exists.
        cam = plat::Camera::main(scene());
        ASSERT_NE(cam, nullptr);
    }
};

TEST_F(CameraTest, ScreenIs1080By1920UnlessATestSaysOtherwise) {
    PlayCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(cam->pixelWidth(), 1080);
    EXPECT_EQ(cam->pixelHeight(), 1920);
    EXPECT_TRUE(game().Get<plat::Screen>().SetResolution(1920, 1080));
    // The same camera gives the new width, so it follows the screen instead of keeping the size it
    // started with.
    EXPECT_EQ(cam->pixelWidth(), 1920);
    // A zero side is refused and reported by the return value.
    EXPECT_FALSE(game().Get<plat::Screen>().SetResolution(0, 100));
}

TEST_F(CameraTest, ProjectionOfKnownPoints) {
    PlayCamera({0, 0, 0}, {0, 0, 0}, 90);  // tan(45) = 1: the top edge is at y = depth
    struct Case {
        Vec3 world;
        Vec3 screen;
    };
    // 1080 / 1920 = 0.5625, so at depth 10 the right edge lies at x = 5.625, which must land on
    // pixel 1080.
    const float halfW = 1080.0f / 1920.0f;  // the view's half width at depth 1
    // Screen z is the depth along the view. For y = -5 at depth 10 the pixel is 960 - 960 * 5 / 10
    // = 480. The last point is behind the camera: it has no sideways offset, so it stays at the
    // centre, and its depth is negative.
    const std::vector<Case> cases = {
        {{0, 0, 10}, {540, 960, 10}},           {{0, 10, 10}, {540, 1920, 10}}, {{0, -5, 10}, {540, 480, 10}},
        {{halfW * 10, 0, 10}, {1080, 960, 10}}, {{0, 0, -10}, {540, 960, -10}},
    };
    for (const auto& c : cases) {
        Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.01f);
        EXPECT_NEAR(s.y, c.screen.y, 0.01f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
}

TEST_F(CameraTest, WorldToScreenThenScreenToRayRoundTrips) {
    // The follow camera's pose: above and behind, pitched down 50 degrees, turned a little.
    PlayCamera({3, 14, -11}, {50, 20, 0}, 60);
    // All five are in front of the camera, but not all are on the screen. (3, 14, 20) is at the
    // camera's own height, 50 degrees above the line of sight with a half view of 30, so its pixel
    // lies above the top edge and must still convert back.
    const std::vector<Vec3> points = {{0, 0, 0}, {5, 0, 4}, {-8, 1, 12}, {3, 14, 20}, {40, -2, 60}};
    for (const Vec3& p : points) {
        Vec3 s = cam->WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0) << "in front of the camera";
        plat::CameraRay ray = cam->ScreenPointToRay({s.x, s.y});
        EXPECT_NEAR(plat::Magnitude(ray.direction), 1.0f, 1e-5f);
        // The point lies on the ray.
        Vec3 toPoint = p - ray.origin;
        // The direction has length 1, so the dot product is the distance along the ray to the
        // point nearest p.
        float along = plat::Dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        // The tolerance grows with the distance, as float rounding does.
        EXPECT_LT(plat::Distance(ray.GetPoint(along), p), 1e-3f * (1 + along)) << p.x << "," << p.y << "," << p.z;
        // And back again through the depth.
        Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_LT(plat::Distance(back, p), 1e-3f * (1 + s.z));
    }
    // The screen's centre looks along the camera's forward.
    plat::CameraRay centre = cam->ScreenPointToRay({540, 960});
    EXPECT_LT(plat::Distance(centre.direction, cam->transform().forward()), 1e-5f);
}

TEST_F(CameraTest, FieldOfViewChangesTheProjection) {
    PlayCamera({0, 0, 0}, {0, 0, 0}, 60);
    Vec3 narrow = cam->WorldToScreenPoint({0, 3, 10});
    // Changed on the live camera; the next projection must already use it.
    cam->fieldOfView = 70;
    Vec3 wide = cam->WorldToScreenPoint({0, 3, 10});
    EXPECT_GT(narrow.y, wide.y) << "a wider view shows the same point nearer the centre";
    // The point's slope is 3 / 10 = 0.3 and the half view is 30 degrees, so y = 960 + 960 * 0.3 /
    // 0.577, about 1459. With 70 degrees it would be about 1371.
    EXPECT_NEAR(narrow.y, 960 + 960 * 0.3f / std::tan(30 * plat::kDegToRad), 0.05f);
}

TEST_F(CameraTest, NaNScreenPointGivesTheCentreRayAndALogLine) {
    PlayCamera({0, 0, 0}, {0, 0, 0});
    // One bad coordinate is enough to drop the whole point: the finite 3 is not used, and the ray
    // is the centre's, straight along +z for an unturned camera.
    plat::CameraRay r = cam->ScreenPointToRay({std::nanf(""), 3});
    EXPECT_LT(plat::Distance(r.direction, Vec3(0, 0, 1)), 1e-5f);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "not a finite number"));
}

TEST_F(CameraTest, JoystickHelperDragsInTheCamerasGroundFrame) {
    PlayCamera({0, 10, -10}, {50, 90, 0});          // looking along +x
    HoldJoystickToward({0, 0, 0}, {10, 0, 0}, 80);  // straight ahead: screen up
    Step(1);
    // The 80 pixels count from a press at (540, 500), giving y = 580. The target's distance of 10
    // does not matter, only its direction.
    EXPECT_EQ(input().GetTouch(0).position, Vec2(540, 580));
    HoldJoystickToward({0, 0, 0}, {0, 0, -10}, 80);  // to the camera's right
    Step(1);
    // The second drag is measured from the press point and not added to the first: x becomes 540 +
    // 80 = 620 and y returns to 500.
    EXPECT_NEAR(input().GetTouch(0).position.x, 620, 1e-3f);
    EXPECT_NEAR(input().GetTouch(0).position.y, 500, 1e-3f);
}

// ---- A tap on a world-space button: a ray from the main camera on the button's layer ----

TEST_F(CameraTest, TapRayHitsTheWorldButtonOnItsLayerAndNotOneOnAnother) {
    Play([](plat::Scene& s) {
        s.SetLayerName(8, "WorldButton");
        auto& cam = s.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 12, -10});
        cam.transform().SetEulerAngles({50, 0, 0});
        cam.AddComponent<plat::Camera>();
        auto add = [&](const char* name, Vec3 at, int layer, Vec3 size = {2, 2, 2}) {
            auto& o = s.CreateObject(name);
            o.SetLayer(layer);
            o.transform().SetPosition(at);
            o.AddComponent<plat::BoxCollider>().SetSize(size);
        };
        add("ChooserButton", {-4, 1, 2}, 8);
        add("Rock", {4, 1, 2}, 0);
        add("Wall", {0, 1, -2}, 0, {2, 12, 2});  // stands between the camera and the den button
        add("DenButton", {0, 1, 4}, 8);
    });
    // Built from the layer's name, so it depends on the SetLayerName() call in the scene above.
    const unsigned mask = scene().LayerMask({"WorldButton"});
    plat::Camera& cam = *plat::Camera::main(scene());
    struct Case {
        const char* tapOn;
        const char* hits;  // nullptr: nothing
    };
    const std::vector<Case> cases = {
        {"ChooserButton", "ChooserButton"},
        {"Rock", nullptr},
        {"DenButton", "DenButton"},  // the wall is on another layer: the ray passes it
    };
    for (const auto& c : cases) {
        Vec2 screen = ScreenPointOf(Get(c.tapOn).transform().position());
        plat::CameraRay ray = cam.ScreenPointToRay(screen);
        plat::RaycastHit hit;
        bool any = plat::Physics::Raycast(scene(), ray.origin, ray.direction, 800, hit, mask);
        EXPECT_EQ(any, c.hits != nullptr) << c.tapOn;
        // The hit is read only when the ray struck something, as it holds no object otherwise.
        if (any && c.hits) {
            EXPECT_EQ(hit.transform()->gameObject().name(), c.hits) << c.tapOn;
        }
        // Against every layer the same tap finds what stands nearest.
        EXPECT_TRUE(plat::Physics::Raycast(scene(), ray.origin, ray.direction, 800)) << c.tapOn;
    }
    plat::RaycastHit blocked;
    plat::CameraRay toDen = cam.ScreenPointToRay(ScreenPointOf(Get("DenButton").transform().position()));
    // Without the mask the wall takes the tap. The ray runs from (0, 12, -10) to (0, 1, 4) and
    // reaches the wall's front face, z = -3, at y = 6.5, just under its top at 7. Raising the
    // camera or lowering the wall would let the ray over it.
    ASSERT_TRUE(plat::Physics::Raycast(scene(), toDen.origin, toDen.direction, 800, blocked));
    EXPECT_EQ(blocked.transform()->gameObject().name(), "Wall");
}

}  // namespace
