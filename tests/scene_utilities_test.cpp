// The small scene components, each in a small scene of its own, the crocodile scene's breakable props
// smashed by the crocodile, and the developer overlays.
#include <cmath>
#include <functional>

#include "platform/camera.h"
#include "platform/debug_draw.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "player/player_controller_croc.h"
#include "progression/breakable_prop.h"
#include "progression/developer_overlays.h"
#include "progression/game_manager_croc.h"
#include "progression/scene_utilities.h"
#include "scenes/registry.h"
#include "tests/harness.h"

namespace testkit {
namespace {

using plat::Vec3;

// A kinematic trigger tagged as the player's attack collider, parked far away.
plat::GameObject& Attacker(plat::Scene& s) {
    auto& o = s.CreateObject("Attacker");
    o.SetTag("PlayerAttacker");
    o.transform().SetPosition(Vec3(0, 0, 500));
    auto& box = o.AddComponent<plat::BoxCollider>();
    // A trigger reports overlaps without pushing, and the kinematic body without gravity stays
    // where a test puts it.
    box.SetTrigger(true);
    box.SetSize(Vec3(0.5f));
    auto& body = o.AddComponent<plat::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return o;
}

// The box reaches 1 unit to each side of its position. It gets no rigidbody here; cases that move
// a zone add a kinematic one themselves.
plat::GameObject& Zone(plat::Scene& s, const std::string& name, const Vec3& at) {
    auto& o = s.CreateObject(name);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<plat::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(Vec3(2));
    return o;
}

// Declared ahead because the fixture takes the case as its parameter, while the case's own play
// function takes the fixture.
struct UtilityCase;

// The using lines make the harness helpers public, since the lambdas in the table are not members
// of the fixture and call them from outside.
class Utilities : public GameTest, public ::testing::WithParamInterface<UtilityCase> {
public:
    using GameTest::Get;
    using GameTest::Step;
    using GameTest::StepSeconds;
};

struct UtilityCase {
    const char* name;
    // Fills the empty scene before it starts to run; play then steps it and checks the outcome.
    // Objects pass from one to the other by name.
    std::function<void(plat::Scene&)> build;
    std::function<void(Utilities&)> play;
};

TEST_P(Utilities, BehaveAsPlaced) {
    Play(GetParam().build);
    GetParam().play(*this);
}

// clang-format off
const UtilityCase kUtilities[] = {
    {"DisableItHidesAt25AndShowsWhileThePlayerIsIn",
     [](plat::Scene& s) {
         Attacker(s);
         auto& player = s.CreateObject("PlayerT");
         auto& zone = Zone(s, "Zone", Vec3(25, 0, 0));
         auto& d = zone.AddComponent<DisableIt>();
         d.it = &s.CreateObject("It");
         d.playerT = &player.transform();
     },
     [](Utilities& t) {
         t.Step(2);
         EXPECT_FALSE(t.Get("It").activeSelf());
         // PlayerT stays at the origin, still 25 away, so it is the attack collider's overlap with
         // the zone that brings the object back, not the distance.
         t.Get("Attacker").transform().SetPosition(Vec3(25, 0, 0));
         t.StepSeconds(0.1);
         EXPECT_TRUE(t.Get("It").activeSelf());
         t.Get("Attacker").transform().SetPosition(Vec3(0, 0, 500));
         // About six frames, which gives the physics time to notice that the overlap has ended.
         t.StepSeconds(0.1);
         EXPECT_FALSE(t.Get("It").activeSelf());
     }},
    {"DisableItWithinTwentyStaysShown",
     [](plat::Scene& s) {
         auto& player = s.CreateObject("PlayerT");
         auto& zone = Zone(s, "Zone", Vec3(20, 0, 0));
         auto& d = zone.AddComponent<DisableIt>();
         d.it = &s.CreateObject("It");
         d.playerT = &player.transform();
     },
     [](Utilities& t) {
         t.Step(2);
         EXPECT_TRUE(t.Get("It").activeSelf());
     }},
    {"DisablerTestsTheCameraAlongXOnly",
     [](plat::Scene& s) {
         auto& cam = s.CreateObject("Main Camera");
         cam.SetTag("MainCamera");
         cam.AddComponent<plat::Camera>();
         auto& d = s.CreateObject("Disabler");
         // Put 900 away along z, so a test on the full distance would hide the group at once.
         d.transform().SetPosition(Vec3(0, 0, 900));
         d.AddComponent<Disabler>().dis = 30;
         s.CreateObject("Group", &d);
     },
     [](Utilities& t) {
         // 29 along x is within the limit of 30, so the group shows. The next position, -30.5, is
         // past it on the other side and shows that the sign does not matter.
         t.Get("Main Camera").transform().SetPosition(Vec3(29, 0, 0));
         t.Step(2);
         EXPECT_TRUE(t.Get("Group").activeSelf());
         t.Get("Main Camera").transform().SetPosition(Vec3(-30.5f, 0, 0));
         t.Step();
         EXPECT_FALSE(t.Get("Group").activeSelf());
         // Along x the camera is 10 away, within the limit, but about 51 in a straight line
         // because of the height. The group must come back, so height is ignored too.
         t.Get("Main Camera").transform().SetPosition(Vec3(10, 50, 900));
         t.Step();
         EXPECT_TRUE(t.Get("Group").activeSelf());
     }},
    {"VanisherRestartsItsFullTimeAtEachSwitchOn",
     [](plat::Scene& s) { s.CreateObject("Smoke").AddComponent<Vanisher>().vanishTime = 1; },
     [](Utilities& t) {
         // If the clock ran on through the switch, 0.6 + 0.9 = 1.5 s would exceed the 1 s limit.
         // Counted from the switch it is 0.9 s, still shown, and 0.2 s more makes 1.1 s and hides
         // it.
         t.StepSeconds(0.6);
         t.Get("Smoke").SetActive(false);
         t.Get("Smoke").SetActive(true);
         t.StepSeconds(0.9);
         EXPECT_TRUE(t.Get("Smoke").activeSelf());
         t.StepSeconds(0.2);
         EXPECT_FALSE(t.Get("Smoke").activeSelf());
     }},
    {"ScaleFixerUnderAParentOfTwoHalvesAndUnderZeroOrNoneKeepsItsScale",
     [](plat::Scene& s) {
         // Under a width of 2 the scale 3 becomes 3 / 2 = 1.5 on all three axes, although the
         // parent is stretched along x alone. A width of 0 cannot be divided by, so the scale
         // stays 3.
         float widths[] = {2, 0};
         for (int i = 0; i < 2; ++i) {
             auto& parent = s.CreateObject("Parent" + std::to_string(i));
             parent.transform().SetLocalScale(Vec3(widths[i], 1, 1));
             auto& child = s.CreateObject("Fixed" + std::to_string(i), &parent);
             child.transform().SetLocalScale(Vec3(3));
             child.AddComponent<ScaleFixer>().parent = &parent.transform();
             // Kept inactive until play switches it on, so the correction is tested from that
             // moment. Lone, further down, has no parent set and is active from the start.
             child.SetActive(false);
         }
         auto& lone = s.CreateObject("Lone");
         lone.transform().SetLocalScale(Vec3(3));
         lone.AddComponent<ScaleFixer>();
     },
     [](Utilities& t) {
         t.Get("Fixed0").SetActive(true);
         t.Get("Fixed1").SetActive(true);
         t.Step();
         EXPECT_EQ(t.Get("Fixed0").transform().localScale(), Vec3(1.5f));
         EXPECT_EQ(t.Get("Fixed1").transform().localScale(), Vec3(3));
         EXPECT_EQ(t.Get("Lone").transform().localScale(), Vec3(3));
     }},
    {"OJigWithItsDefaultsMovesOnlyTheScaleByAHundredthAgainstY",
     [](plat::Scene& s) {
         auto& o = s.CreateObject("Jelly");
         o.transform().SetLocalPosition(Vec3(1, 2, 3));
         o.AddComponent<OJig>();
     },
     [](Utilities& t) {
         // Holds the largest departure from scale 1 over the 60 frames, since the jiggle passes
         // through many values and one frame could catch it near zero.
         float most = 0;
         for (int i = 0; i < 60; ++i) {
             t.Step();
             const Vec3 scale = t.Get("Jelly").transform().localScale();
             // When x and z grow, y shrinks by the same amount, so the object squashes and
             // stretches instead of swelling.
             EXPECT_NEAR(scale.x - 1, -(scale.y - 1), 1e-5f);
             EXPECT_NEAR(scale.x, scale.z, 1e-6f);
             most = std::max(most, std::fabs(scale.x - 1));
             EXPECT_EQ(t.Get("Jelly").transform().localPosition(), Vec3(1, 2, 3));
         }
         EXPECT_NEAR(most, 0.01f, 1e-3f);
     }},
    {"SetPositionAndFindFillingPositionPlaceAtTheFirstFrame",
     [](plat::Scene& s) {
         auto& target = s.CreateObject("Target");
         target.transform().SetPosition(Vec3(4, 1, 2));
         auto& set = s.CreateObject("Set").AddComponent<SetPosition>();
         set.target = &target.transform();
         set.offest = Vec3(0, 2, 0);
         auto& fill = s.CreateObject("Fill").AddComponent<FindFillingPosition>();
         fill.spine = &target.transform();
         fill.height = 3;
     },
     [](Utilities& t) {
         t.Step();
         // The target at (4, 1, 2) plus the offset (0, 2, 0) gives (4, 3, 2). The filler below
         // adds its height of 3 to the target's y and gets 1 + 3 = 4.
         EXPECT_EQ(t.Get("Set").transform().position(), Vec3(4, 3, 2));
         EXPECT_EQ(t.Get("Fill").transform().position(), Vec3(4, 4, 2));
     }},
    {"ObjectRotatorSpinsAboutItsZ",
     [](plat::Scene& s) { s.CreateObject("Fan").AddComponent<ObjectRotator>().speed = 90; },
     [](Utilities& t) {
         t.StepSeconds(1);
         // A quarter turn in one second lays the up vector along x. Its z staying at 0 proves the
         // axis, and the absolute value leaves the direction of the turn open.
         const Vec3 up = t.Get("Fan").transform().up();
         EXPECT_NEAR(up.z, 0, 1e-4f);
         EXPECT_NEAR(std::fabs(up.x), 1, 0.05f);
     }},
    {"DeactivatorAndDisableObjectsSwitchOffByTag",
     [](plat::Scene& s) {
         // The catcher and the piece wait at z 500, clear of their partners, and the two pairs are
         // 10 apart, so boxes of side 2 cannot touch across pairs.
         auto& catcher = Zone(s, "PowerCatcherZone", Vec3(0, 0, 500));
         catcher.SetTag("PowerCatcher");
         catcher.AddComponent<plat::Rigidbody>().SetKinematic(true);
         Zone(s, "Icon", Vec3(0)).AddComponent<Deactivator>();
         auto& piece = Zone(s, "Piece", Vec3(10, 0, 500));
         piece.SetTag(DisableObjects::kPieceTag);
         piece.AddComponent<plat::Rigidbody>().SetKinematic(true);
         Zone(s, "Pit", Vec3(10, 0, 0)).AddComponent<DisableObjects>();
     },
     [](Utilities& t) {
         t.Get("PowerCatcherZone").transform().SetPosition(Vec3(0));
         t.Get("Piece").transform().SetPosition(Vec3(10, 0, 0));
         t.StepSeconds(0.1);
         // The two components act in opposite directions: Deactivator switches off its own object
         // when the catcher arrives, while DisableObjects switches off the piece that enters and
         // stays on itself.
         EXPECT_FALSE(t.Get("Icon").activeSelf());
         EXPECT_FALSE(t.Get("Piece").activeSelf());
         EXPECT_TRUE(t.Get("Pit").activeSelf());
     }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, Utilities, ::testing::ValuesIn(kUtilities), testkit::ParamName());

// ---- Breakable props ----

class Props : public GameTest {};

TEST_F(Props, PiecesFartherFromTheBlastPointFlyHarderAndTheIntactPropGoesAway) {
    Play([](plat::Scene& s) {
        auto& prop = s.CreateObject("Prop");
        auto& controller = prop.AddComponent<PropController>();
        controller._collider = &prop.AddComponent<plat::BoxCollider>();
        controller._renderer = &prop.AddComponent<plat::Renderer>();
        auto& broken = s.CreateObject("Broken", &prop);
        broken.SetActive(false);
        controller.propPiecesParent = &broken.AddComponent<plat::BreakableProp>();
        const float offsets[] = {1, 2, 4};
        for (int i = 0; i < 3; ++i) {
            auto& piece = s.CreateObject("Piece" + std::to_string(i), &broken);
            // The distances from the prop's origin come to 1, about 50 and about 100. The wide
            // spacing also keeps the pieces from hitting each other and changing the speeds that
            // are compared.
            piece.transform().SetLocalPosition(Vec3(offsets[i], 0, 50.f * static_cast<float>(i)));
            piece.AddComponent<plat::Rigidbody>().SetUseGravity(false);
            // Kinematic and without gravity until the blast, so the speeds read at the end do not
            // come from falling.
            piece.GetComponent<plat::Rigidbody>()->SetKinematic(true);
            piece.AddComponent<plat::SphereCollider>().SetRadius(0.1f);
        }
        controller.force = 2;
        controller.offset = Vec3(0, 0, 0);
        s.CreateObject("AdditionalObject");
        controller.additionalObject = s.Find("AdditionalObject");
    });
    // One step lets the controller count its pieces before Explode is called.
    Step();
    auto& prop = Get<PropController>("Prop");
    EXPECT_EQ(prop.partsCount, 3);
    prop.Explode();
    Step();
    EXPECT_FALSE(prop._collider->enabled());
    EXPECT_FALSE(prop._renderer->enabled());
    EXPECT_TRUE(Get("Broken").activeSelf());
    EXPECT_FALSE(Get("AdditionalObject").activeSelf());
    float speeds[3];
    for (int i = 0; i < 3; ++i)
        speeds[i] = plat::Magnitude(Get<plat::Rigidbody>("Piece" + std::to_string(i)).velocity());
    EXPECT_GT(speeds[0], 0);
    // The factor 1.5 asks for a clear rise from piece to piece without fixing the exact force
    // formula.
    EXPECT_GT(speeds[1], speeds[0] * 1.5f);
    EXPECT_GT(speeds[2], speeds[1] * 1.5f);
}

TEST_F(Props, APieceSleepsFiveSecondsAfterItsFirstFrameAndAgainFiveAfterAContactEnds) {
    Play([](plat::Scene& s) {
        for (const char* name : {"Piece", "Other"}) {
            auto& o = s.CreateObject(name);
            o.transform().SetPosition(Vec3(0, 0, name[0] == 'P' ? 0.f : 50.f));
            o.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.5f));
            o.AddComponent<plat::Rigidbody>().SetUseGravity(false);
        }
        s.Find("Piece")->AddComponent<PropPiece>();
        // Kinematic, so the other piece holds its place when the two meet and the tested one has
        // to move away.
        s.Find("Other")->GetComponent<plat::Rigidbody>()->SetKinematic(true);
    });
    // Drifting pieces stay awake by themselves.
    auto& body = Get<plat::Rigidbody>("Piece");
    body.SetVelocity(Vec3(1, 0, 0));
    // 4.9 s is just short of the five and 5.1 s just past them, which brackets the moment without
    // depending on a single frame.
    StepSeconds(4.9);
    EXPECT_FALSE(body.IsSleeping());
    StepSeconds(0.2);
    EXPECT_TRUE(body.IsSleeping());

    // Knocked by another piece: 5 s after that contact ends it comes to rest again.
    body.WakeUp();
    body.SetVelocity(Vec3(3, 0, 0));
    // Boxes of side 0.5 with centres 0.4 apart overlap, which starts a contact at once.
    Get("Other").transform().SetPosition(body.transform().position() + Vec3(0, 0.4f, 0));
    // Waits until the centres are more than 0.55 apart, which stands for the end of the contact.
    // As this is an estimate, the checks below leave 0.2 s on both sides: 4.8 s awake, 5.2 s
    // asleep.
    ASSERT_TRUE(StepUntil(
        [&] { return plat::Distance(body.transform().position(), Get("Other").transform().position()) > 0.55f; }, 60));
    StepSeconds(4.8);
    EXPECT_FALSE(body.IsSleeping());
    StepSeconds(0.4);
    EXPECT_TRUE(body.IsSleeping());
}

TEST_F(Props, TheCrocodileSmashesAPropOnceForTwentyPower) {
    StartGame(scenes::GameScenes());
    ASSERT_TRUE(game().LoadFirstScene(scenes::kCrocSceneIndex));
    ASSERT_TRUE(ClickButton("HUD/StartButton"));
    auto& gm = *scene().FindObjectOfType<GameManagerCroc>();
    const int power = gm.powerAmount;
    const Vec3 at = Get("Prop0").transform().position();
    // Moves the parent of player and camera to 1.6 before the prop along z, so the crocodile
    // attacks it without any joystick input.
    Get("PlayerAndCamera").transform().SetPosition(at - Vec3(0, 0, 1.6f));
    ASSERT_TRUE(StepUntil([&] { return Get("Prop0/PropBroken").activeSelf(); }, 60 * 3));
    // Waited for separately, as the power may arrive later than the moment the prop breaks.
    ASSERT_TRUE(StepUntil([&] { return gm.powerAmount == power + 20; }, 60 * 3));
    EXPECT_FALSE(Get<PropController>("Prop0")._collider->enabled());
    // The crocodile goes on for three more seconds beside the broken prop, and the total must not
    // rise a second time.
    StepSeconds(3);
    EXPECT_EQ(gm.powerAmount, power + 20);
}

// ---- Developer overlays ----

class Overlays : public GameTest {
protected:
    void LoadCroc(bool overlaysOn) {
        StartGame(scenes::GameScenes());
        // The setting has to be added between the two calls: StartGame provides the game whose
        // resources hold it, and it must be there when the first scene loads. With false nothing
        // is added, which tests the default.
        if (overlaysOn)
            game().Get<plat::Resources>().AddJson("DeveloperSettings",
                                                  R"({"type": "DeveloperSettings", "overlays": true})");
        ASSERT_TRUE(game().LoadFirstScene(scenes::kCrocSceneIndex));
        Step();
    }
};

TEST_F(Overlays, AreNotMadeUnlessTheDeveloperSettingIsOn) {
    LoadCroc(false);
    EXPECT_EQ(Find("DeveloperOverlays"), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<DebugOnScreen>(), nullptr);
}

TEST_F(Overlays, TheLogKeepsItsFifteenNewestEntriesAnExceptionTakingTwoAndBothLabelsDraw) {
    LoadCroc(true);
    auto& overlay = Get<DebugOnScreen>("DeveloperOverlays");
    // The text is 19 characters long, so finding it at size - 19 means the entry ends with it,
    // whatever prefix comes before.
    EXPECT_EQ(overlay.myLogQueue.front().find("Started up logging."), overlay.myLogQueue.front().size() - 19);
    for (int i = 0; i < 20; ++i) log().Info("line " + std::to_string(i));
    log().Exception("it broke", "at frame 7");
    // Asserted, not just expected, because the checks below index into the queue.
    ASSERT_EQ(overlay.myLogQueue.size(), 15u);
    EXPECT_EQ(overlay.myLogQueue.back(), "at frame 7");
    EXPECT_EQ(overlay.myLogQueue[13], "[exception] : it broke");
    EXPECT_EQ(overlay.myLogQueue.front(), "[info] : line 7");

    // Kept across a scene load, and made only once.
    game().LoadScene(scenes::kCrocSubSceneIndex);
    Step(2);
    // The same address after the load shows that the overlay was carried over and not made again.
    EXPECT_EQ(scene().FindObjectOfType<DebugOnScreen>(), &overlay);

    StepSeconds(3);  // the frame time settles
    auto& draw = game().Get<plat::DebugDraw>();
    // The request comes before the step, so that the labels read below are those drawn during it.
    draw.RequestDrawPass();
    Step();
    // Without these flags a label that was not drawn at all would pass, since the checks inside
    // the loop would simply not run.
    bool logLabel = false, timeLabel = false;
    for (const plat::GuiLabel& label : draw.labels()) {
        // The rfind call with position 0 tests that the text starts with a line break. Together
        // with the newest entry this picks out the log's label.
        if (label.text.rfind("\n", 0) == 0 && label.text.find("at frame 7") != std::string::npos) {
            logLabel = true;
            EXPECT_EQ(label.rect, (plat::GuiRect{10, 0, 800, 1920}));
            EXPECT_EQ(label.fontSize, 20);
            EXPECT_EQ(label.color, plat::Color::Black());
        }
        if (label.text.find(" fps)") != std::string::npos) {
            timeLabel = true;
            // A step lasts a sixtieth of a second: 1000 / 60 = 16.67 ms, shown rounded to 16.7.
            EXPECT_EQ(label.text, "16.7 ms (60 fps)");
            EXPECT_EQ(label.rect, (plat::GuiRect{0, 0, 1080, 38}));
            EXPECT_EQ(label.fontSize, 38);
        }
    }
    EXPECT_TRUE(logLabel);
    EXPECT_TRUE(timeLabel);
}

}  // namespace
}  // namespace testkit
