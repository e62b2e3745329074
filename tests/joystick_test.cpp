// The floating joystick: the drag maths, steering relative to the camera's yaw, world buttons that
// claim a press, and a selected interface element that keeps the joystick still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/joystick_manager.h"
#include "player/player_controller_core.h"
#include "progression/world_button.h"
#include "scenes/player_rig.h"
#include "tests/harness.h"

namespace testkit {
namespace {

using plat::Vec2;
using plat::Vec3;

class JoystickTest : public GameTest {
protected:
    void Build(float cameraYaw = 0) {
        Play([&](plat::Scene& s) {
            auto& floor = s.CreateObject("Floor");
            floor.transform().SetPosition(Vec3(0, -0.5f, 0));
            floor.AddComponent<plat::BoxCollider>().SetSize(Vec3(400, 1, 400));
            rig_ = scenes::AddPlayerRig(s, kLion, Vec3(0));
            // The rig turns the camera with it: the view looks along the rig's yaw.
            rig_.rig->transform().SetRotation(plat::Euler(0, cameraYaw, 0));
            rig_.player->transform().SetRotation(plat::Identity());
            // The director would turn the view back to the world's yaw; these cases hold it turned.
            if (cameraYaw != 0) rig_.camCam->SetEnabled(false);

            // A button standing in the world at (0, 1, 12), and a screen button in a corner.
            auto& stand = s.CreateObject("ShopStand");
            stand.SetLayer(scenes::kWorldButtonLayer);
            stand.transform().SetPosition(Vec3(0, 1, 12));
            stand.AddComponent<plat::BoxCollider>().SetSize(Vec3(3, 3, 3));
            auto& ui = s.CreateObject("ShopButton");
            worldListener_ = &ui.AddComponent<plat::Button>();
            worldListener_->onClick.AddListener(plat::Owner::RunningGame(), [this] { ++worldClicks_; });
            stand.AddComponent<WorldButton>().theButton = worldListener_;

            auto& canvas = s.CreateObject("Menu");
            canvas.AddComponent<plat::Canvas>();
            auto& menu = s.CreateObject("MenuButton", &canvas);
            menu.transform().SetPosition(Vec3(1000, 1800, 0));
            menu.AddComponent<plat::RectTransform>().sizeDelta = Vec2(120, 120);
            menu.AddComponent<plat::Button>();
        });
        Step(1);
    }
    JoystickManager& joystick() { return *rig_.joystick; }
    Vec3 Knob() { return joystick().joystickIn->position(); }
    bool RingShown() { return joystick().joystickOut->gameObject().activeInHierarchy(); }

    scenes::PlayerRig rig_;
    plat::Button* worldListener_ = nullptr;
    int worldClicks_ = 0;
};

struct DragCase {
    const char* name;
    Vec2 drag;
    Vec3 mainDir;
    Vec2 knobOffset;
};

class JoystickDrag : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, DragGivesTheDirectionAndClampsTheKnob) {
    const DragCase& c = GetParam();
    Build();
    const Vec2 at(300, 400);
    Press(at);
    Step(1);
    EXPECT_TRUE(RingShown());
    EXPECT_EQ(joystick().joystickOut->position(), Vec3(at.x, at.y, 0));
    DragTo(at + c.drag);
    Step(1);
    EXPECT_NEAR(joystick().mainDir.x, c.mainDir.x, 1e-5f);
    EXPECT_EQ(joystick().mainDir.y, 0);
    EXPECT_NEAR(joystick().mainDir.z, c.mainDir.z, 1e-5f);
    EXPECT_NEAR(Knob().x, at.x + c.knobOffset.x, 1e-3f);
    EXPECT_NEAR(Knob().y, at.y + c.knobOffset.y, 1e-3f);
    // The ring stays where the press began.
    EXPECT_EQ(joystick().joystickOut->position(), Vec3(at.x, at.y, 0));

    Release();
    Step(1);
    EXPECT_EQ(joystick().mainDir, Vec3(0));
    EXPECT_FALSE(RingShown());
    EXPECT_EQ(Knob(), Vec3(0));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Drags, JoystickDrag,
    ::testing::Values(DragCase{"Up50", {0, 50}, {0, 0, 0.5f}, {0, 50}},
                      DragCase{"Up300", {0, 300}, {0, 0, 1}, {0, 100}},
                      DragCase{"Right80", {80, 0}, {0.8f, 0, 0}, {80, 0}},
                      DragCase{"DownLeft300", {-300, -300}, {-0.70710678f, 0, -0.70710678f}, {-70.710678f, -70.710678f}}),
    testkit::ParamName());
// clang-format on

TEST_F(JoystickTest, TheDragRadiusFollowsTheObjectsScale) {
    Build();
    joystick().transform().SetLocalScale(Vec3(1.5f, 1.5f, 1));
    Press(Vec2(300, 400));
    Step(1);
    DragTo(Vec2(300, 700));
    Step(1);
    EXPECT_NEAR(joystick().mainDir.z, 1.5f, 1e-5f);
    EXPECT_NEAR(Knob().y, 550, 1e-3f);
}

struct SteerCase {
    const char* name;
    float cameraYaw;
    Vec2 drag;     // screen pixels
    Vec3 heading;  // where the animal goes on the ground
};

class SteerRelativeToCamera : public JoystickTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerRelativeToCamera, ScreenDirectionsTurnWithTheCamerasYaw) {
    const SteerCase& c = GetParam();
    Build(c.cameraYaw);
    Press(Vec2(540, 500));
    Step(1);
    DragTo(Vec2(540, 500) + c.drag);
    // Once the turn has settled, the animal runs straight along the steered heading.
    StepSeconds(2);
    const Vec3 start = rig_.player->transform().position();
    StepSeconds(1);
    const Vec3 moved = rig_.player->transform().position() - start;
    ASSERT_GT(plat::Magnitude(moved), 5);
    EXPECT_NEAR(plat::Dot(plat::Normalize(Vec3(moved.x, 0, moved.z)), c.heading), 1, 0.01f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Views, SteerRelativeToCamera,
                         ::testing::Values(SteerCase{"UpAlongTheView", 0, {0, 100}, {0, 0, 1}},
                                           SteerCase{"RightIsPlusX", 0, {100, 0}, {1, 0, 0}},
                                           SteerCase{"UpWithTheViewTurned", 90, {0, 100}, {1, 0, 0}},
                                           SteerCase{"RightWithTheViewTurned", 90, {100, 0}, {0, 0, -1}},
                                           SteerCase{"DownWithTheViewBehind", 180, {0, -100}, {0, 0, 1}}),
                         testkit::ParamName());
// clang-format on

TEST_F(JoystickTest, APressOnAWorldButtonClicksItOnceAndDoesNotSteer) {
    Build();
    const Vec2 onButton = ScreenPointOf(Vec3(0, 1, 12));
    Press(onButton);
    Step(1);
    EXPECT_EQ(worldClicks_, 1);
    EXPECT_TRUE(joystick().worldButton);
    EXPECT_FALSE(RingShown());
    // Dragging on from the button neither steers nor clicks again.
    DragTo(onButton + Vec2(0, 300));
    StepSeconds(1);
    EXPECT_EQ(worldClicks_, 1);
    EXPECT_EQ(joystick().mainDir, Vec3(0));
    EXPECT_FALSE(rig_.controller->moving);
    EXPECT_NEAR(rig_.player->transform().position().z, 0, 1e-4f);

    Release();
    Step(1);
    EXPECT_FALSE(joystick().worldButton);
    // The next press away from the button steers again.
    Press(Vec2(540, 300));
    Step(1);
    DragTo(Vec2(540, 400));
    Step(2);
    EXPECT_EQ(worldClicks_, 1);
    EXPECT_NEAR(joystick().mainDir.z, 1, 1e-5f);
}

TEST_F(JoystickTest, ButtonOnAnotherLayerIsNotPressedByTheJoystick) {
    Build();
    Get("ShopStand").SetLayer(0);
    Press(ScreenPointOf(Vec3(0, 1, 12)));
    Step(1);
    EXPECT_EQ(worldClicks_, 0);
    EXPECT_TRUE(RingShown());
}

TEST_F(JoystickTest, TriggersOnTheButtonLayerNeitherTakeNorBlockAPress) {
    Build();
    // A trigger-only button is not pressed: the press steers.
    Get("ShopStand").GetComponent<plat::Collider>()->SetTrigger(true);
    Step(1);
    Press(ScreenPointOf(Vec3(0, 1, 12)));
    Step(1);
    EXPECT_EQ(worldClicks_, 0);
    EXPECT_FALSE(joystick().worldButton);
    EXPECT_TRUE(RingShown());
    Release();
    Step(1);

    // A trigger zone standing before a solid button lets the press through to it.
    Get("ShopStand").GetComponent<plat::Collider>()->SetTrigger(false);
    auto& zone = scene().CreateObject("Zone");
    zone.SetLayer(scenes::kWorldButtonLayer);
    zone.transform().SetPosition(Vec3(0, 1, 8));
    auto& box = zone.AddComponent<plat::BoxCollider>();
    box.SetSize(Vec3(3, 3, 3));
    box.SetTrigger(true);
    scene().Spawn(zone);
    Step(1);
    Press(ScreenPointOf(Vec3(0, 1, 12)));
    Step(1);
    EXPECT_EQ(worldClicks_, 1);
    EXPECT_TRUE(joystick().worldButton);
}

TEST_F(JoystickTest, ASelectedInterfaceElementKeepsTheJoystickStill) {
    Build();
    // A press on a screen button selects it: the joystick neither shows nor steers.
    Press(Vec2(1000, 1800));
    Step(1);
    ASSERT_NE(events().currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(RingShown());
    DragTo(Vec2(1000, 1500));
    Step(2);
    EXPECT_EQ(joystick().mainDir, Vec3(0));
    EXPECT_FALSE(RingShown());
    Release();
    Step(1);

    // A press on nothing clears the selection before the joystick's call of that frame.
    Press(Vec2(540, 500));
    Step(1);
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
    EXPECT_TRUE(RingShown());
    DragTo(Vec2(540, 550));
    Step(1);
    ASSERT_NEAR(joystick().mainDir.z, 0.5f, 1e-5f);

    // An element selected meanwhile keeps the drag as it was.
    events().SetSelectedGameObject(&Get("MenuButton"));
    DragTo(Vec2(540, 800));
    Step(3);
    EXPECT_NEAR(joystick().mainDir.z, 0.5f, 1e-5f);
    EXPECT_NEAR(Knob().y, 550, 1e-3f);
}

}  // namespace
}  // namespace testkit
