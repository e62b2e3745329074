// The camera director: following the player, the field of view while running, the fight tilt,
// scripted shots that fly to a target and back (holding the player and hiding the joystick), the
// guards between shots, the button operations and the portal return point.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/player_controller.h"
#include "player/player_controller_core.h"
#include "scenes/player_rig.h"
#include "tests/harness.h"

namespace testkit {
namespace {

using plat::Vec2;
using plat::Vec3;

// Builds a small scene around a player rig, drives the camera director through its own calls, and
// checks the result by stepping the game and sampling camera position, flags and haptics. Build
// must run before any helper is used, because cam() and FollowPos() read through rig_. Three flags
// carry the story: showingTarget marks a guarded shot under way, notShowingPlayer says the camera
// has left the player, and stopMoving says the player is held. Watch records one shot as a
// timeline, while tests of shots that do not fit its end condition step and sample for themselves.
class CameraDirectorTest : public GameTest {
protected:
    // Builds the scene and runs one step, so later calls meet a director that has already started.
    // The extra callback runs after the rig and both targets exist but before that step, so lists
    // and flags set there are in place when the first frame runs.
    void Build(const Animal& animal = kLion, const std::function<void(plat::Scene&, scenes::PlayerRig&)>& extra = {},
               bool itsMainScene = true) {
        Play([&](plat::Scene& s) {
            auto& floor = s.CreateObject("Floor");
            // A box one unit high centred at -0.5 has its top at y = 0, the height at which the
            // rig and the targets are placed.
            floor.transform().SetPosition(Vec3(0, -0.5f, 0));
            floor.AddComponent<plat::BoxCollider>().SetSize(Vec3(400, 1, 400));
            rig_ = scenes::AddPlayerRig(s, animal, Vec3(0), nullptr, itsMainScene);
            s.CreateObject("TargetA").transform().SetPosition(Vec3(30, 0, 30));
            s.CreateObject("TargetB").transform().SetPosition(Vec3(-30, 0, 30));
            // The default is an empty std::function, and calling one throws, hence the test first.
            if (extra) extra(s, rig_);
        });
        Step(1);
    }
    CamCam& cam() { return *rig_.camCam; }
    Vec3 CamPos() { return cam().transform().position(); }
    // The point where the camera comes to rest when it follows. With the offset (0, 13.5, -11), a
    // player at (10, 0, 0) gives (10, 13.5, -11).
    Vec3 FollowPos() { return rig_.player->transform().position() + cam().offset; }
    // Counts Medium impacts alone, so pulses of another strength would not show up in these
    // checks.
    int Haptics() { return game().Get<plat::Haptics>().Count(plat::HapticImpact::Medium); }

    // A shot's timeline, sampled once per frame until the director shows the player again.
    struct Timeline {
        // Times are in seconds from the call to Watch. A value of -1 means the event was not seen,
        // so callers must check for it before they compare times.
        double heldAt = -1;           // notShowingPlayer became true
        double releasedAt = -1;       // it became false again
        double endedAt = -1;          // showingTarget cleared
        float closest = 1e9f;         // nearest approach to the shown point
        double secondsNear = 0;       // time within 2 of the shown point
        bool playerStopped = false;   // the player was stopped while held
        bool joystickHidden = false;  // the joystick panel was off while held
    };
    // Call it right after starting a shot, since the times count from the call. The shown point is
    // the target itself and the camera offset is added here. If the limit passes first, endedAt
    // stays -1, which is why callers assert that it is positive.
    Timeline Watch(const Vec3& shown, double limit = 20) {
        Timeline t;
        const double start = game().time().time;
        // Each near frame adds a fixed sixtieth of a second, so secondsNear is right only while
        // Step(1) advances the game by that much.
        const double dt = 1.0 / 60;
        while (game().time().time - start < limit) {
            Step(1);
            const double now = game().time().time - start;
            if (cam().notShowingPlayer && t.heldAt < 0) t.heldAt = now;
            if (!cam().notShowingPlayer && t.heldAt >= 0 && t.releasedAt < 0) t.releasedAt = now;
            if (cam().notShowingPlayer) {
                // Or-ing keeps a single sighting: the flag says the player was stopped in at least
                // one held frame, not in every one.
                t.playerStopped |= rig_.controller->stopMoving;
                t.joystickHidden |= !rig_.joystick->gameObject().activeSelf();
            }
            const float d = plat::Distance(CamPos(), shown + cam().offset);
            t.closest = std::min(t.closest, d);
            if (d < 2) t.secondsNear += dt;
            // A guarded shot sets showingTarget at once but takes the camera later, so the end
            // counts only after a hold was seen. Release is tested earlier in the same frame, so
            // releasedAt can equal endedAt but not exceed it.
            if (!cam().showingTarget && t.heldAt >= 0) {
                t.endedAt = now;
                break;
            }
        }
        return t;
    }

    scenes::PlayerRig rig_;
};

// ---- Follow, field of view, fight tilt ----

TEST_F(CameraDirectorTest, FollowsThePlayerClosingAFixedShareOfTheGapEachStep) {
    Build();
    EXPECT_EQ(cam().offset, Vec3(0, 13.5f, -11));
    rig_.player->transform().SetPosition(Vec3(10, 0, 0));
    const Vec3 before = CamPos();
    PhysicsSteps(1);
    // dt × cameraSpeed = 0.06 of the way to the player plus the offset.
    const Vec3 expected = before + (FollowPos() - before) * 0.06f;
    // Only x is compared, the axis along which the player was moved. With the camera starting at x
    // = 0, a gap of 10 moves it 0.6 in one step.
    EXPECT_NEAR(CamPos().x, expected.x, 1e-3f);
    // Each step leaves 94% of the gap, so after 200 more steps a gap of 10 has shrunk to less than
    // 0.0001, well inside the tolerance.
    PhysicsSteps(200);
    EXPECT_NEAR(plat::Distance(CamPos(), FollowPos()), 0, 1e-3f);
}

TEST_F(CameraDirectorTest, FieldOfViewWidensQuicklyWhileRunningAndNarrowsSlowly) {
    Build();
    rig_.controller->SetEnabled(false);  // the flag is set by hand here
    auto* lens = cam().GetComponent<plat::Camera>();
    cam().animalIsRunning = true;
    PhysicsSteps(1);
    // The view closes 12% of the gap to 70 each step while running: 60 becomes 61.2 after the
    // first one.
    EXPECT_NEAR(lens->fieldOfView, 60 + 10 * 0.12f, 1e-3f);
    PhysicsSteps(59);
    const float wide = lens->fieldOfView;
    // After n steps the rest of the gap is 10 × 0.88^n. For n = 60, counting the step above, that
    // is about 0.005, so the view stands near 69.995.
    EXPECT_NEAR(wide, 70 - 10 * std::pow(0.88f, 60.0f), 1e-2f);
    cam().animalIsRunning = false;
    PhysicsSteps(1);
    // Narrowing closes only 2% of the gap per step, so about 69.995 drops to about 69.795, a sixth
    // of the widening rate.
    EXPECT_NEAR(lens->fieldOfView, wide + (60 - wide) * 0.02f, 1e-3f);
}

TEST_F(CameraDirectorTest, RunningPlayerWidensTheView) {
    Build();
    Press(Vec2(540, 500));
    Step(1);
    DragTo(Vec2(540, 600));
    StepSeconds(1);
    EXPECT_TRUE(cam().animalIsRunning);
    EXPECT_GT(cam().GetComponent<plat::Camera>()->fieldOfView, 69);
    Release();
    StepSeconds(1);
    EXPECT_FALSE(cam().animalIsRunning);
    // At 2% per step a view near 70 is still above 63 after 59 steps, so this bound holds while
    // one second has fewer than 60 physics steps.
    EXPECT_GT(cam().GetComponent<plat::Camera>()->fieldOfView, 63);
}

TEST_F(CameraDirectorTest, FightTurnsTheViewSidewaysByTheClampedDistance) {
    struct Case {
        float enemyX;
        float yaw;
    };
    // One enemy to the right, one to the left and one straight ahead. Euler angles are read here
    // in the range 0 to 360, so a turn of six degrees to the left appears as 354.
    for (const Case& c : {Case{20, 15}, Case{-4, 354}, Case{0, 0}}) {
        SCOPED_TRACE(c.enemyX);
        Build();
        auto& enemy = scene().CreateObject("Enemy");
        enemy.transform().SetPosition(Vec3(c.enemyX, 0, 5));
        cam().SetFightTarget(&enemy.transform());
        PhysicsSteps(300);
        EXPECT_NEAR(cam().transform().eulerAngles().x, 50, 0.01f);
        EXPECT_NEAR(cam().transform().eulerAngles().y, c.yaw, 0.01f);
        // Clearing this flag is enough to end the tilt; the enemy stays in the scene and stays set
        // as the target.
        cam().playerIsInFight = false;
        PhysicsSteps(300);
        // DeltaAngle compares around the circle. A view settling just below zero would read as
        // almost 360 and fail a plain comparison with 0.
        EXPECT_NEAR(plat::DeltaAngle(cam().transform().eulerAngles().y, 0), 0, 0.01f);
        EndGame();
    }
}

// ---- Shots ----

TEST_F(CameraDirectorTest, TargetShotFliesHoldsReturnsAndReleasesThePlayer) {
    Build();
    Press(Vec2(540, 500));  // a finger down: the joystick's ring comes back with the panel
    Step(1);
    cam().ShowUnlockPlace(&Get("TargetA").transform());
    EXPECT_TRUE(cam().showingTarget);
    const Timeline t = Watch(Get("TargetA").transform().position());
    EXPECT_NEAR(t.heldAt, 0.5, 0.02);
    EXPECT_LT(t.closest, 2);
    EXPECT_NEAR(t.secondsNear, 1.5 + 0.1, 0.25);  // the hold, plus the approach's last frames
    EXPECT_TRUE(t.playerStopped);
    EXPECT_TRUE(t.joystickHidden);
    ASSERT_GT(t.endedAt, 0);
    // This also rules out a releasedAt of -1, which the next check alone would let through.
    EXPECT_GT(t.releasedAt, t.heldAt + 1.5);
    EXPECT_LE(t.releasedAt, t.endedAt);
    // Back at the player, who moves again, with the joystick shown (and its ring, the finger is down).
    EXPECT_LT(plat::Distance(CamPos(), FollowPos()), 0.5f);
    EXPECT_FALSE(rig_.controller->stopMoving);
    // The panel is checked one frame after the shot has ended, so it may come back a frame later
    // than the flags clear.
    Step(1);
    EXPECT_TRUE(rig_.joystick->gameObject().activeSelf());
    EXPECT_TRUE(rig_.joystick->joystickOut->gameObject().activeSelf());
    EXPECT_EQ(Haptics(), 0);  // the unlock place's shot gives no haptic
}

TEST_F(CameraDirectorTest, AGuardedShotRequestedDuringAnotherDoesNothing) {
    Build();
    // Gives ShowTaskTarget(0) a real target, so that only the running shot can be the reason it
    // does nothing.
    cam().taskTargets = {&Get("TargetB").transform()};
    cam().ShowUnlockPlace(&Get("TargetA").transform());
    StepSeconds(1);
    cam().ShowUnlockPlace(&Get("TargetB").transform());
    cam().ShowTaskTarget(0);
    float nearestB = 1e9f;
    ASSERT_TRUE(StepUntil([&] {
        nearestB = std::min(nearestB, plat::Distance(CamPos(), Get("TargetB").transform().position() + cam().offset));
        return !cam().showingTarget;
    }));
    // The path from the player to TargetA runs at a right angle to the direction of TargetB, so
    // the camera stays about 42 away from TargetB. Coming within 20 would mean the second request
    // had pulled it.
    EXPECT_GT(nearestB, 20);
    EXPECT_EQ(Haptics(), 0);
    // A request that was queued rather than dropped would take the camera about half a second
    // after the first shot ended, so three seconds are enough to expose it.
    StepSeconds(3);
    EXPECT_FALSE(cam().notShowingPlayer);
    EXPECT_LT(plat::Distance(CamPos(), FollowPos()), 0.5f);
}

// The lion's first-danger shot can be asked for while the guide's lake shot runs (the lion walks into
// the water before that shot has flown): it waits for it, so the camera is not pulled two ways for
// good, then shows the danger and gives the player back.
TEST_F(CameraDirectorTest, TheFirstDangerShotWaitsForAGuardedShotUnderWay) {
    Build();
    cam().ShowUnlockPlace(&Get("TargetB").transform());
    StepSeconds(1);
    rig_.controller->StopMovement();  // as the warner does
    cam().StartRoutine(cam().FollowFirstDanger(&Get("TargetA").transform()));
    float nearestA = 1e9f;
    bool stoppedWhileShown = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            nearestA =
                std::min(nearestA, plat::Distance(CamPos(), Get("TargetA").transform().position() + cam().offset));
            // This combination tells the two shots apart: the guarded one keeps showingTarget set
            // while it runs, whereas the danger shot holds the camera through notShowingPlayer
            // alone. The distance adds that the danger is really in view.
            if (!cam().showingTarget && cam().notShowingPlayer && nearestA < 2.5f)
                stoppedWhileShown |= rig_.controller->stopMoving;
            return !cam().showingTarget && !cam().notShowingPlayer && plat::Distance(CamPos(), FollowPos()) < 0.5f;
        },
        40 * 60));
    // The wait above does not itself demand that the danger was shown, so a run that skipped it
    // would be caught here.
    EXPECT_LT(nearestA, 2.5f);
    EXPECT_TRUE(stoppedWhileShown);
    EXPECT_FALSE(rig_.controller->stopMoving);
    Step(1);
    EXPECT_TRUE(rig_.joystick->gameObject().activeSelf());
}

// Every scripted shot of the director, as its caller starts it: when it takes the camera, how long it
// holds on what it shows, and that it gives the player and the joystick back.
struct ShotCase {
    const char* name;
    std::function<void(CamCam&, plat::Transform&)> start;
    double heldAt;       // seconds from the start until the shot takes the camera
    double holdSeconds;  // the least time it keeps the camera once it has it
    int haptics;
};

class Shots : public CameraDirectorTest, public ::testing::WithParamInterface<ShotCase> {};

// Samples with its own loop instead of Watch, because Watch stops once showingTarget is clear
// after a hold. The danger shot holds the camera without that flag and would end there in its
// first held frame. This loop waits for release and for the camera to be home.
TEST_P(Shots, TakeTheCameraHoldOnWhatTheyShowAndGiveThePlayerBack) {
    const ShotCase& c = GetParam();
    Build(kLion, [](plat::Scene& s, scenes::PlayerRig& rig) {
        plat::Transform& shown = s.Find("TargetA")->transform();
        CamCam& director = *rig.camCam;
        // Makes indices 0 to 20 valid and leaves the slots that no shot here needs as null.
        director.taskTargets.assign(21, nullptr);
        director.taskTargets[15] = &shown;  // the portal
        director.taskTargets[20] = &shown;  // the den with the animal chooser
        director.haven = &shown;
    });
    plat::Transform& shown = Get("TargetA").transform();
    c.start(cam(), shown);

    double heldAt = -1, releasedAt = -1;
    float closest = 1e9f;
    bool playerStopped = false, joystickHidden = false;
    const double start = game().time().time;
    while (game().time().time - start < 30) {
        Step(1);
        const double now = game().time().time - start;
        if (cam().notShowingPlayer) {
            if (heldAt < 0) heldAt = now;
            playerStopped |= rig_.controller->stopMoving;
            joystickHidden |= !rig_.joystick->gameObject().activeSelf();
        } else if (heldAt >= 0 && releasedAt < 0) {
            releasedAt = now;
        }
        closest = std::min(closest, plat::Distance(CamPos(), shown.position() + cam().offset));
        // All three conditions are needed, since the player can be released while the camera is
        // still flying back. If they are not met within 30 seconds the loop just ends, and the
        // checks below report what is missing.
        if (releasedAt >= 0 && !cam().showingTarget && plat::Distance(CamPos(), FollowPos()) < 0.5f) break;
    }
    EXPECT_NEAR(heldAt, c.heldAt, 0.05);
    ASSERT_GT(releasedAt, 0) << "the shot never gave the camera back";
    EXPECT_GE(releasedAt - heldAt, c.holdSeconds);
    EXPECT_LT(closest, 2.5f);
    EXPECT_TRUE(playerStopped);  // by the shot, or (the first danger) by its caller
    EXPECT_TRUE(joystickHidden);
    EXPECT_EQ(Haptics(), c.haptics);
    // Given back: the camera on the player, who moves again, and the joystick shown.
    EXPECT_LT(plat::Distance(CamPos(), FollowPos()), 0.5f);
    EXPECT_FALSE(rig_.controller->stopMoving);
    Step(1);
    EXPECT_TRUE(rig_.joystick->gameObject().activeSelf());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Shots,
    ::testing::Values(
        ShotCase{"FollowMother", [](CamCam& d, plat::Transform& t) { d.StartRoutine(d.FollowMother(&t)); }, 2, 3, 0},
        ShotCase{"FollowFirstDanger",
                 [](CamCam& d, plat::Transform& t) {
                     // The guide stops the lion itself before this shot.
                     d.playerController->StopMovement();
                     d.StartRoutine(d.FollowFirstDanger(&t));
                 },
                 0, 7, 0},
        ShotCase{"ShowFirstDangerInCroc",
                 [](CamCam& d, plat::Transform& t) {
                     // The target has to be set first, because the shot below is given only a
                     // number.
                     d.SetFirstDanger(&t);
                     d.StartRoutine(d.ShowFirstDangerInCroc(1));
                 },
                 1, 7, 0},
        ShotCase{"ShowFirstDangerFarFromTheDen",
                 [](CamCam& d, plat::Transform& t) {
                     d.SetFirstDanger(&t);
                     d.ShowFirstDanger();
                 },
                 3, 7, 0},
        ShotCase{"ShowPortal", [](CamCam& d, plat::Transform&) { d.ShowPortal(); }, 0.5, 1.5, 1},
        ShotCase{"ShowEnemyType1",
                 [](CamCam& d, plat::Transform& t) {
                     d.SetEnemyType1(&t);
                     d.ShowEnemyType1();
                 },
                 0.5, 1.5, 1},
        ShotCase{"ShowEnemyType2",
                 [](CamCam& d, plat::Transform& t) {
                     d.SetEnemyType2(&t);
                     d.ShowEnemyType2();
                 },
                 0.5, 1.5, 1},
        ShotCase{"ShowHavenToChooseAnimal", [](CamCam& d, plat::Transform&) { d.ShowHavenToChooseAnimal(); }, 0.5, 1.5, 1}),
    testkit::ParamName());
// clang-format on

TEST_F(CameraDirectorTest, TheEggShotFollowsTheEggUntilTheFlagIsCleared) {
    Build();
    plat::Transform& egg = Get("TargetB").transform();
    cam().StartRoutine(cam().FollowEggInCroc(&egg));
    // Checked before any step: the routine takes the camera as soon as it is started, not on the
    // next frame.
    EXPECT_TRUE(cam().notShowingPlayer);
    StepSeconds(4);
    EXPECT_LT(plat::Distance(CamPos(), egg.position() + cam().offset), 0.5f);
    // Moving the egg in the middle of the shot shows that the camera follows its current position,
    // not the one it had at the start.
    egg.SetPosition(egg.position() + Vec3(5, 0, 0));
    StepSeconds(3);
    EXPECT_LT(plat::Distance(CamPos(), egg.position() + cam().offset), 0.5f);
    cam().ToggleNotShowingPlayer(false);
    StepSeconds(4);
    EXPECT_LT(plat::Distance(CamPos(), FollowPos()), 0.5f);
}

TEST_F(CameraDirectorTest, ShotOfATargetNextToThePlayerStillReleasesIt) {
    // The object is left at its default position, the origin, where the player stands. The flight
    // out and back then has almost no length, and the shot must still go through its hold and
    // release.
    Build(kLion, [](plat::Scene& s, scenes::PlayerRig&) { s.CreateObject("AtHome"); });
    cam().ShowUnlockPlace(&Get("AtHome").transform());
    const Timeline t = Watch(Vec3(0));
    ASSERT_GT(t.endedAt, 0);
    EXPECT_FALSE(cam().notShowingPlayer);
    EXPECT_FALSE(rig_.controller->stopMoving);
}

TEST_F(CameraDirectorTest, InTheBearSceneAShotMovesTheCameraButNeverStopsThePlayer) {
    Build(kBear);
    Press(Vec2(540, 500));
    Step(1);
    DragTo(Vec2(540, 600));
    Step(1);
    cam().ShowUnlockPlace(&Get("TargetA").transform());
    const Timeline t = Watch(Get("TargetA").transform().position());
    EXPECT_LT(t.closest, 2);
    EXPECT_FALSE(t.playerStopped);
    EXPECT_TRUE(t.joystickHidden);
    // The finger stays dragged during the whole shot, so the player runs on although the joystick
    // panel is hidden.
    EXPECT_GT(rig_.player->transform().position().z, 10);
}

TEST_F(CameraDirectorTest, FollowingACubEndsWhenTheCubClearsTheFlag) {
    Build();
    auto& cub = scene().CreateObject("Cub");
    cub.transform().SetPosition(Vec3(5, 0, 5));
    cam().notShowingPlayer = true;  // the breeding start takes the camera
    cam().StartRoutine(cam().FollowChild(&cub.transform()));
    StepSeconds(3);
    EXPECT_LT(plat::Distance(CamPos(), cub.transform().position() + cam().offset), 0.1f);
    cam().notShowingPlayer = false;
    StepSeconds(4);
    EXPECT_LT(plat::Distance(CamPos(), FollowPos()), 0.1f);
}

// ---- Button operations ----

TEST_F(CameraDirectorTest, HugePreyButtonShowsTheMissionTargetUntilItsExtensionIsBought) {
    struct Case {
        int level, button;
        std::optional<int> shows;  // 0: the mission target; 1..3: a huge prey
    };
    // Buttons count from 1. With level 1, button 2 is not yet bought and shows the mission target;
    // with level 2 it shows the second huge prey, Spot2. Buttons 0 and 4 lie outside the three
    // preys and do nothing, whatever the level.
    for (const Case& c : {Case{1, 2, 0}, Case{2, 2, 2}, Case{3, 0, std::nullopt}, Case{5, 4, std::nullopt}}) {
        SCOPED_TRACE(c.button);
        // Starting the game before Build gives the test a store to write to, so the level is there
        // when the scene is built.
        StartGame();
        store().SetInt("ExtendShrineLevelBear", c.level);
        Build(kBear, [](plat::Scene& s, scenes::PlayerRig& rig) {
            std::vector<Vec3> at = {{0, 0, 40}, {40, 0, 0}, {-40, 0, 0}, {0, 0, -40}};
            for (int i = 0; i < 4; ++i) {
                auto& o = s.CreateObject("Spot" + std::to_string(i));
                o.transform().SetPosition(at[i]);
                if (i == 0)
                    rig.camCam->taskTargets.push_back(&o.transform());
                else {
                    rig.camCam->hugePreysT.push_back(&o.transform());
                    // The two lists run in parallel: the offset at an index belongs to the prey at
                    // the same index, so they must grow together.
                    rig.camCam->hugePreyOffsets.push_back(Vec3(0, 8, -8));
                }
            }
        });
        cam().ShowHugePreyButton(c.button);
        if (!c.shows) {
            // Two seconds are well past the half second after which a guarded shot takes the
            // camera, so a wrongly started one would show.
            StepSeconds(2);
            EXPECT_FALSE(cam().showingTarget);
            EXPECT_FALSE(cam().notShowingPlayer);
        } else {
            const Vec3 spot = Get("Spot" + std::to_string(*c.shows)).transform().position();
            // A huge prey is framed with its own offset. If the normal one is (0, 13.5, -11), the
            // two differ by about 6.3, so the limit of 2 below also fails when the wrong offset is
            // used.
            const Vec3 offset = *c.shows == 0 ? cam().offset : Vec3(0, 8, -8);
            float nearest = 1e9f;
            ASSERT_TRUE(StepUntil([&] {
                nearest = std::min(nearest, plat::Distance(CamPos(), spot + offset));
                return !cam().showingTarget;
            }));
            EXPECT_LT(nearest, 2);
        }
        EndGame();
    }
}

TEST_F(CameraDirectorTest, PreyButtonShowsTheFirstLiveAnimalOfTheHerd) {
    Build(kLion, [](plat::Scene& s, scenes::PlayerRig& rig) {
        auto& herd = s.CreateObject("Herd");
        // Created first and left without the Prey tag, so taking simply the first child would send
        // the camera to (-20, 0, 20) instead of the zebra.
        auto& dead = s.CreateObject("Dead", &herd);
        dead.transform().SetPosition(Vec3(-20, 0, 20));
        auto& live = s.CreateObject("Zebra", &herd);
        live.SetTag("Prey");
        live.transform().SetPosition(Vec3(20, 0, 20));
        auto& empty = s.CreateObject("EmptyHerd");
        s.CreateObject("Corpse", &empty);
        rig.camCam->firstPreysParent = &herd.transform();
        rig.camCam->secoendPreysParent = &empty.transform();
    });
    // The herd without a live animal is asked for first, while no shot is running, so the refusal
    // comes from the empty herd and not from the guard between shots.
    cam().ShowSecondPrey();
    EXPECT_FALSE(cam().showingTarget);
    EXPECT_EQ(Haptics(), 0);
    cam().ShowFirstPrey();
    EXPECT_EQ(Haptics(), 1);
    const Timeline t = Watch(Vec3(20, 0, 20));
    EXPECT_LT(t.closest, 2);
}

// ---- The portal return point ----

struct ReturnCase {
    const char* name;
    const Animal* animal;
    bool testing;
    // Empty means the key was never written, which is a different case from a stored 0.
    std::optional<int> stored;
    Vec3 rigAt;
    std::optional<int> after;  // the stored index afterwards
    bool itsMainScene = true;
};

class PortalReturn : public CameraDirectorTest, public ::testing::WithParamInterface<ReturnCase> {};

// A stored 1 puts the rig at (20, 0, 5) and is reset to 0, so a later start uses (10, 0, 5).
// Indices 5 and -1 match no point: the rig stays at the origin, but the key is still reset to 0.
// Under testing or outside the main scene, neither the rig nor the key changes.
TEST_P(PortalReturn, StoredIndexPlacesTheRigOnceAndResetsToTheFirstPoint) {
    const ReturnCase& c = GetParam();
    StartGame();
    // Written before Build, because the placement happens while the scene starts and would miss a
    // later value.
    if (c.stored) store().SetInt("playerPositionIndexCroc", *c.stored);
    Build(
        *c.animal,
        [&](plat::Scene& s, scenes::PlayerRig& rig) {
            rig.camCam->testing = c.testing;
            for (int i = 0; i < 2; ++i) {
                auto& point = s.CreateObject("ReturnPoint" + std::to_string(i));
                point.transform().SetPosition(Vec3(10.0f * static_cast<float>(i + 1), 0, 5));
                rig.camCam->posOnMap.push_back(&point.transform());
            }
        },
        c.itsMainScene);
    EXPECT_EQ(rig_.rig->transform().position(), c.rigAt);
    // On a first run the key must still be absent. Treating a missing key as 0 would have moved
    // the rig to the first point.
    EXPECT_EQ(store().HasKey("playerPositionIndexCroc"), c.after.has_value());
    if (c.after) {
        EXPECT_EQ(store().GetInt("playerPositionIndexCroc"), *c.after);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Indices, PortalReturn,
    ::testing::Values(ReturnCase{"FirstRun", &kCroc, false, std::nullopt, Vec3(0), std::nullopt},
                      ReturnCase{"AfterATrip", &kCroc, false, 1, Vec3(20, 0, 5), 0},
                      ReturnCase{"LaterStart", &kCroc, false, 0, Vec3(10, 0, 5), 0},
                      ReturnCase{"IndexPastTheList", &kCroc, false, 5, Vec3(0), 0},
                      ReturnCase{"NegativeIndex", &kCroc, false, -1, Vec3(0), 0},
                      ReturnCase{"Testing", &kCroc, true, 1, Vec3(0), 1},
                      ReturnCase{"SubScene", &kCroc, false, 1, Vec3(0), 1, false}),
    testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace testkit
