// The first-run guides of the lion and crocodile scenes, played in the game's own scenes: the course
// with the stored step after each event, a restart at each stored step with what it replays and
// shows, the finished state, bad stored steps, the pointers and the warnings, and the animal chooser
// that the extensions bring.
#include <string>
#include <utility>
#include <vector>

#include "family/mother_controller.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor.h"
#include "player/player_second_sensor_croc.h"
#include "progression/arrow_controller.h"
#include "progression/guide_pointers.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

// Fixture for the guide tests. Its helpers read what the player would see, texts, markers and
// camera, so that the lion's and the crocodile's tests can share the same checks.
class Guide : public AnimalSceneTest {
protected:
    // Tries the lion's guide path first, then the crocodile's, and returns the shared base type.
    // The lookup runs on each call, so it still gives the right guide after a test reopens a
    // scene, while a reference kept from before would not.
    ArrowControllerCore& Arrow() {
        auto* a = scene().Find("PlayerAndCamera/Player/ArrowController");
        if (!a) a = scene().Find("PlayerAndCamera/Player/ArrowControllerFullCroc");
        if (!a) throw std::runtime_error("no guide");
        return *a->GetComponent<ArrowControllerCore>();
    }
    // The one step text shown, -1 for none, -2 for more than one.
    int TextShown() {
        // The first active text sets the index and a further one turns it into -2, which then
        // sticks. With texts 3 and 7 on, shown goes -1, 3, -2.
        int shown = -1;
        for (size_t i = 0; i < Arrow().stepTexts.size(); ++i)
            if (Arrow().stepTexts[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    // The indices come out in ascending order, so tests can compare the result with a plain list.
    // It is empty when no marker is on.
    std::vector<int> MarkersShown() {
        std::vector<int> on;
        for (size_t i = 0; i < Arrow().verticalArrows.size(); ++i)
            if (Arrow().verticalArrows[i]->activeSelf()) on.push_back(static_cast<int>(i));
        return on;
    }
    CamCam& Cam() { return *scene().FindObjectOfType<CamCam>(); }
    // Lets a camera shot that a step started fly out.
    void PlayOutShots() {
        // The short wait lets the shot begin. Without it the condition below could already hold
        // before the camera leaves the player, and the helper would return too early. The ASSERT
        // leaves only this helper: the calling test is marked failed but runs on.
        StepSeconds(0.1);
        ASSERT_TRUE(StepUntil([&] { return !Cam().notShowingPlayer && !Cam().showingTarget; }, 60 * 20));
    }
};

// ---- The lion's course ----

struct CourseStep {
    // The method name handed to CallByName. stored and text are what the save key and TextShown
    // must give afterwards.
    const char* op;
    int arg;  // -1: none
    int stored;
    int text;
};

// Calls the guide's operations directly instead of playing the scene up to each event, so it
// checks the guide's own bookkeeping and not the triggers that lead to it.
TEST_F(Guide, TheLionsCourseStoresItsStepsInOrder) {
    OpenFresh(kLionScene.index);
    ClickButton("StartButton");
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Flushed()->GetInt("ArrowTargetIndex", -1), 0);
    EXPECT_EQ(TextShown(), 0);
    EXPECT_EQ(MarkersShown(), std::vector<int>{0});
    // Each event by the operation its caller uses; the den raider has dropped the meat it stole.
    auto& meat = scene().CreateObject("DroppedMeat");
    Arrow().SetTheMeat(&meat.transform());
    // The rows run in order on one scene, so each builds on what the earlier ones left. The stored
    // step lags behind the text: after TargetIsHaven with 3 the text is 3 but the key still holds
    // 0, and only TargetIsLake moves it to 2. A restart in between therefore goes back to step 0.
    // The detour to text 17 and back to 11 leaves the stored 7 alone.
    const CourseStep course[] = {
        {"TargetIsHaven", 1, 0, 1},
        {"TargetIsPrey", -1, 0, 2},
        {"TargetIsHaven", 3, 0, 3},
        {"TargetIsLake", -1, 2, 4},
        {"TargetIsHaven", 5, 2, 5},
        {"HideHavenArrow", -1, 2, 5},
        {"TargetIsFirstDanger", -1, 2, 6},
        {"TargetIsMeat", -1, 2, 7},
        {"TargetIsHaven", 8, 2, 8},
        {"TargetIsUpgradeStone", -1, 4, 9},
        {"TargetIsUpgradeZone", -1, 5, 9},
        {"ShowCloseHandTut", -1, 5, 9},
        {"TargetIsMother", -1, 6, 10},
        {"TargetIsBreedPlace", -1, 7, 11},
        {"TargetIsMotherInFollowing", -1, 7, 17},
        {"TargetIsBreedPlace", -1, 7, 11},
        {"EnableStepText", 12, 7, 12},
        {"TargetIsMeatPlace", -1, 8, 13},
        {"TargetIsZebras", -1, 9, 14},
        {"TargetIsMeatPlaceAgain", -1, 10, 15},
        {"TargetIsShrine", -1, 11, 16},
    };
    for (const CourseStep& s : course) {
        SCOPED_TRACE(s.op);
        // A row with -1 must use the overload without an argument, or the method would be handed
        // -1 as its number.
        if (s.arg >= 0) {
            Arrow().CallByName(s.op, s.arg);
        } else {
            Arrow().CallByName(s.op);
        }
        // Some steps start a camera shot. It has to end before the checks and before the next row,
        // so that no row begins in the middle of the previous row's shot.
        PlayOutShots();
        EXPECT_EQ(Flushed()->GetInt("ArrowTargetIndex", -1), s.stored);
        EXPECT_EQ(TextShown(), s.text);
    }
    EXPECT_TRUE(IsOn("ShrinePlace"));
    EXPECT_TRUE(IsOn("Zebras"));
    EXPECT_TRUE(Arrow().childTutIsDone);
    // Markers 3 and 6 are still on from earlier steps, so this is what the whole course leaves
    // behind. A restart at step 11 shows marker 8 alone.
    EXPECT_EQ(MarkersShown(), (std::vector<int>{3, 6, 8}));
    EXPECT_EQ(Arrow().Target(), &Get("ShrinePlace").transform());
    // The operations are strings that the compiler cannot check, so a warning about a missing
    // method would reveal a wrong name in the table.
    EXPECT_EQ(testkit::WarningsWith(log(), "No method"), 0);
    EXPECT_EQ(testkit::WarningsWith(log(), "guide"), 0);
}

TEST_F(Guide, TheFirstRunShowsTheLoneZebraOnce) {
    OpenFresh(kLionScene.index);
    ClickButton("StartButton");
    int shots = 0;
    bool wasShowing = false;
    for (int f = 0; f < 60 * 8; ++f) {
        Step();
        // Counts only the change from not showing to showing. A shot that lasts from frame 100 to
        // frame 250 adds one at frame 100 and nothing after, so a second shot within the 8 seconds
        // would make the count 2.
        if (Cam().showingTarget && !wasShowing) ++shots;
        wasShowing = Cam().showingTarget;
    }
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(TextShown(), 0);
    EXPECT_EQ(Flushed()->GetInt("ArrowTargetIndex", -1), 0);
}

// One stored step and the state expected after loading it. step goes into the save and the rest
// are expectations. A text of -1 means that none shows, markers is the exact set, and objects
// lists only the ones worth checking at that step.
struct RestartCase {
    const char* name;
    int step;
    int text;
    std::vector<int> markers;
    std::vector<std::pair<std::string, bool>> objects;
    // These build up along the course and do not fall back: the lake is seen from step 2,
    // meatAndHole holds from 6, motherTut from 7 and firstChild from 8.
    bool lakeIsSeen, meatAndHole, motherTut, firstChild;
};

class LionRestart : public Guide, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(LionRestart, ReplaysTheFinishedStepsAndShowsTheStoredOne) {
    const RestartCase& c = GetParam();
    // Every case saves one child, even those before the birth, so the early steps also prove that
    // the cub is held back until firstChild is true.
    Open(kLionScene.index, {{"ArrowTargetIndex", c.step}, {"PowerAmount", 400}, {"ChildCount", 1}});
    Step();
    auto& sensor = *scene().FindObjectOfType<PlayerSecondSensor>();
    auto& pc = *scene().FindObjectOfType<PlayerControllerCore>();
    EXPECT_TRUE(Arrow().gameObject().activeSelf());  // a reload in the tutorial keeps the guide
    EXPECT_TRUE(GmAs<GameManager>().tutorial);
    EXPECT_EQ(Arrow().targetIndex, c.step);
    EXPECT_EQ(TextShown(), c.text);
    EXPECT_EQ(MarkersShown(), c.markers);
    for (const auto& [object, on] : c.objects) EXPECT_EQ(IsOn(object), on) << object;
    EXPECT_EQ(sensor.lakeIsSeen, c.lakeIsSeen);
    EXPECT_EQ(sensor.meatAndHoleTutisDone, c.meatAndHole);
    EXPECT_EQ(pc.motherTutIsDone, c.motherTut);
    EXPECT_EQ(pc.firstChildIsBorn, c.firstChild);
    // The saved cub comes back once the first birth is behind.
    EXPECT_EQ(Gm().childControllers.size(), c.firstChild ? 1u : 0u);
    // Checked in one direction only: the cases below step 7 say nothing about this flag.
    if (c.step >= 7) {
        EXPECT_TRUE(Get<MotherSensor>("MotherSensor").dontFight);
    }
    if (c.step == 2) {
        EXPECT_EQ(sensor.meatCountZebra, 2);
        // The replay sets the power instead of adding to it: the saved 400 becomes 175, both in
        // the manager and in the store.
        EXPECT_EQ(Gm().powerAmount, 175);
        EXPECT_EQ(Flushed()->GetInt("PowerAmount"), 175);
        EXPECT_EQ(Flushed()->GetInt("MeatCountZebra"), 2);
        // The next water contact sends the lion home with text 5.
        ClickButton("StartButton");
        plat::Transform& rig = Get("PlayerAndCamera").transform();
        // The offset from the player to the rig that carries it. Adding it to the water's position
        // puts the player, not the rig, on the water. With the rig at (10, 0, 0) and the player at
        // (12, 0, 3) the offset is (-2, 0, -3), so water at (50, 0, 20) sends the rig to (48, 0,
        // 17).
        const plat::Vec3 at = rig.position() - Get("PlayerAndCamera/Player").transform().position();
        rig.SetPosition(Get("Water").transform().position() + at);
        // The contact needs physics to run after the move, so the text may take some frames to
        // change. One second is the limit.
        ASSERT_TRUE(StepUntil([&] { return TextShown() == 5; }, 60));
        EXPECT_TRUE(IsOn("FirstDangerWarner"));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Steps, LionRestart,
    ::testing::Values(
        // The stone and the shrine come with their steps (4 and 11).
        RestartCase{"Step0", 0, 0, {0}, {{"FirstZebra", true}, {"UpgradeStonePlace", false}, {"ShrinePlace", false}},
                    false, false, false, false},
        RestartCase{"Step2", 2, 4, {2}, {{"FirstZebra", false}, {"UpgradeStonePlace", false}}, true, false, false, false},
        RestartCase{"Step4", 4, 9, {4}, {{"Crocodiles", true}, {"UpgradeStonePlace", true}, {"Mother", false}},
                    true, false, false, false},
        RestartCase{"Step5", 5, -1, {5}, {{"Mother", false}}, true, false, false, false},
        RestartCase{"Step6", 6, 10, {}, {{"Mother", true}, {"FamilyDangers", true}}, true, true, false, false},
        RestartCase{"Step7", 7, 12, {6}, {{"Mother", true}, {"FamilyDangers", false}}, true, true, true, false},
        RestartCase{"Step8", 8, 13, {7}, {{"BreedSensor", false}}, true, true, true, true},
        RestartCase{"Step9", 9, 14, {}, {{"Zebras", true}}, true, true, true, true},
        RestartCase{"Step10", 10, 15, {7}, {{"Zebras", true}, {"ShrinePlace", false}}, true, true, true, true},
        RestartCase{"Step11", 11, 16, {8}, {{"ShrinePlace", true}}, true, true, true, true}),
    testkit::ParamName());
// clang-format on

TEST_F(Guide, AStoredStepTheCourseNeverStoresReadsAsTheOneBelowIt) {
    struct Case {
        const AnimalScene& scene;
        const char* key;
        int stored, read;
    };
    // The cases cover a gap in the course (1 and 3), a value below its start (-4) and values past
    // its end (15 and 12). A gap falls to the nearest lower step that is stored, so 3 reads as 2,
    // and the ends clamp to 0 and to the last step, 11 for the lion and 9 for the crocodile.
    for (const Case& c :
         {Case{kLionScene, "ArrowTargetIndex", 1, 0}, Case{kLionScene, "ArrowTargetIndex", 3, 2},
          Case{kLionScene, "ArrowTargetIndex", -4, 0}, Case{kLionScene, "ArrowTargetIndex", 15, 11},
          Case{kCrocScene, "ArrowTargetIndexCroc", 1, 0}, Case{kCrocScene, "ArrowTargetIndexCroc", 12, 9}}) {
        SCOPED_TRACE(std::string(c.scene.animal) + " " + std::to_string(c.stored));
        OpenFresh(c.scene.index, {{c.key, c.stored}, {c.scene.powerKey, 400}});
        EXPECT_EQ(Arrow().targetIndex, c.read);
        // Exactly one warning: taking the bad value silently fails, and so does warning twice. The
        // count relies on each round starting with a new log.
        EXPECT_EQ(testkit::WarningsWith(log(), "stored step"), 1);
    }
}

TEST_F(Guide, TheShrinesKeyGivesTheFinishedStateWithTheMateAsleepAndTheFamilyBack) {
    // No step is saved here, so the finished state has to come from the shrine's flag alone. The
    // grown child is not added to ChildCount: the family expected below is 2, not 3.
    Open(kLionScene.index,
         {{"ShrineUnlockedLion", 1}, {"PowerAmount", 400}, {"ChildCount", 2}, {"GrownChildCount", 1}});
    Step();
    EXPECT_FALSE(Arrow().gameObject().activeSelf());
    EXPECT_FALSE(GmAs<GameManager>().tutorial);
    EXPECT_TRUE(GmAs<GameManager>().childTutIsDone);
    EXPECT_TRUE(Get<MotherSensor>("MotherSensor").dontFight);
    EXPECT_EQ(Gm().childControllers.size(), 2u);
    EXPECT_TRUE(IsOn("Zebras"));
    EXPECT_TRUE(IsOn("Crocodiles"));
    EXPECT_FALSE(IsOn("FirstZebra"));
    EXPECT_TRUE(IsOn("BreedSensor"));  // the open shrine brought it back
    auto& sensor = *scene().FindObjectOfType<PlayerSecondSensor>();
    EXPECT_TRUE(sensor.meatAndHoleTutisDone && sensor.dontShowFirstDanger && sensor.meatOnGroundIsSeen);
    // The guide must not write a step of its own once the shrine is open.
    EXPECT_FALSE(store().HasKey("ArrowTargetIndex"));
}

// ---- The crocodile ----

TEST_F(Guide, TheSubScenesGuideIsOffAndTouchesNoKey) {
    Open(kLionScene.index, {{"PowerAmount", 10}});  // a game already running
    ASSERT_TRUE(game().LoadFirstScene(scenes::kCrocSubSceneIndex));
    Step();
    // The guide is expected to be off, so the lookup has to find inactive objects too, or Get
    // would throw before the check is reached.
    auto& guide = Get<ArrowControllerFullCroc>("ArrowControllerFullCroc");
    EXPECT_FALSE(guide.gameObject().activeSelf());
    EXPECT_FALSE(IsOn("HUD/StepTexts"));
    // HasKey also catches a default value being written, which GetInt with the same default would
    // hide.
    EXPECT_FALSE(store().HasKey("ArrowTargetIndexCroc"));
    EXPECT_FALSE(store().HasKey("ShrineUnlockedCroc"));
}

struct CrocRestartCase {
    const char* name;
    int step;
    int text;
    std::vector<int> markers;
    std::vector<std::pair<std::string, bool>> objects;
    // Compared with the mate's dontFight in every case, so the steps before 6 also prove that she
    // is still awake.
    bool mateAsleep;
};

class CrocRestart : public Guide, public ::testing::WithParamInterface<CrocRestartCase> {};

TEST_P(CrocRestart, ReplaysTheFinishedStepsAndShowsTheStoredOne) {
    const CrocRestartCase& c = GetParam();
    Open(kCrocScene.index, {{"ArrowTargetIndexCroc", c.step}, {"PowerAmountCroc", 400}});
    Step();
    EXPECT_EQ(Arrow().targetIndex, c.step);
    EXPECT_EQ(TextShown(), c.text);
    EXPECT_EQ(MarkersShown(), c.markers);
    for (const auto& [object, on] : c.objects) EXPECT_EQ(IsOn(object), on) << object;
    EXPECT_EQ(Get<MotherSensor>("MotherSensor").dontFight, c.mateAsleep);
    // Step 4 resets the meat count and the power as the lion's step 2 does, with its own amount:
    // the saved 400 becomes 50.
    if (c.step == 4) {
        EXPECT_EQ(scene().FindObjectOfType<PlayerSecondSensorCroc>()->meatCountZebraCroc, 2);
        EXPECT_EQ(Gm().powerAmount, 50);
        EXPECT_EQ(Flushed()->GetInt("PowerAmountCroc"), 50);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Steps, CrocRestart,
    ::testing::Values(
        CrocRestartCase{"Step0", 0, 0, {0}, {{"UpgradeStonePlace", false}, {"ShrinePlace", false}}, false},
        CrocRestartCase{"Step2", 2, 4, {2}, {{"UpgradeStonePlace", true}, {"FirstDeer", false}, {"ShrinePlace", false}},
                        false},
        CrocRestartCase{"Step4", 4, 5, {}, {{"Mother", true}, {"FamilyDangers", true}}, false},
        CrocRestartCase{"Step6", 6, 8, {5}, {{"BreedSensor", false}, {"ShrinePlace", false}}, true},
        CrocRestartCase{"Step7", 7, 9, {}, {{"BreedSensor", false}, {"Deers", true}}, true},
        CrocRestartCase{"Step8", 8, 10, {}, {{"BreedSensor", false}}, true},
        CrocRestartCase{"Step9", 9, 11, {6}, {{"BreedSensor", true}, {"ShrinePlace", true}}, true}),
    testkit::ParamName());
// clang-format on

TEST_F(Guide, TheCrocodilesStoneAndShrineComeWithTheirSteps) {
    OpenFresh(kCrocScene.index);
    Step();
    EXPECT_FALSE(IsOn("UpgradeStonePlace"));
    Arrow().CallByName("TargetIsUpgradeStone");  // the second deer meat reaches the den
    EXPECT_TRUE(IsOn("UpgradeStonePlace"));
    EXPECT_EQ(Flushed()->GetInt("ArrowTargetIndexCroc"), 2);
    // Looks at text 4 alone, so unlike TextShown it would not notice another text left on.
    EXPECT_TRUE(Arrow().stepTexts[4]->activeSelf());
    Arrow().CallByName("TargetIsShrine");
    EXPECT_TRUE(IsOn("ShrinePlace"));
    // The test jumps from the stone straight to the shrine. Marker 0 is from the start, 2 from the
    // stone and 6 from the shrine, and neither call switches off an earlier one.
    EXPECT_EQ(MarkersShown(), (std::vector<int>{0, 2, 6}));
}

// ---- Pointers and warnings ----

TEST_F(Guide, PointingDropsTheVerticalPartAndMarkersKeepTheirOffset) {
    OpenFresh(kCrocScene.index);
    Step();
    auto& arrow = Arrow();
    plat::Transform& den = Get("Den/Haven").transform();
    Step();
    plat::Vec3 forward = plat::Forward(arrow.transform().rotation());
    EXPECT_NEAR(forward.y, 0, 1e-4f);
    plat::Vec3 flat = den.position() - arrow.transform().position();
    // The arrow turns only in the ground plane, so the expected direction loses its height as
    // well: an offset of (3, 5, 4) becomes (3, 0, 4), or (0.6, 0, 0.8) normalized. The dot product
    // above 0.999 allows an error of about 2.5 degrees.
    flat.y = 0;
    arrow.TargetIsHaven(1);
    Step();
    forward = plat::Forward(arrow.transform().rotation());
    EXPECT_NEAR(forward.y, 0, 1e-4f);
    EXPECT_GT(plat::Dot(forward, plat::Normalize(flat)), 0.999f);

    auto& marker = Get<VerticalArrow>("VerticalArrow1");
    EXPECT_TRUE(marker.gameObject().activeSelf());
    const plat::Vec3 offset = marker.transform().position() - den.position();
    // The move includes height, because a marker has to follow its target upward too, while the
    // arrow ignores that part.
    den.SetPosition(den.position() + plat::Vec3(2, 1, 0));
    Step();
    EXPECT_NEAR(plat::Distance(marker.transform().position() - den.position(), offset), 0, 1e-4f);
}

TEST_F(Guide, TheFirstDangerWarnerFiresOnceForThePlayersAttackColliderOnly) {
    Open(kLionScene.index, {{"ArrowTargetIndex", 2}, {"PowerAmount", 400}});
    ClickButton("StartButton");
    auto& warner = Get<FirstDangerWarner>("FirstDangerWarner");
    // In play the warner comes on with the water contact, which the step 2 restart case checks.
    // Here it is switched on directly.
    warner.gameObject().SetActive(true);
    Step();
    auto& other = scene().CreateObject("Stranger");
    other.AddComponent<plat::BoxCollider>();
    // Calls the handler itself, so no real overlap is needed and only the warner's own choice of
    // collider is tested.
    warner.OnTriggerEnter(*other.GetComponent<plat::Collider>());
    EXPECT_FALSE(IsOn("FirstDanger"));
    plat::Collider* attack = nullptr;
    // Picks the player's collider by its tag. If several carried it, the last one found would be
    // used.
    for (auto* c : scene().FindObjectOfType<PlayerControllerCore>()->GetComponentsInChildren<plat::Collider>(true))
        if (c->gameObject().CompareTag("PlayerAttacker")) attack = c;
    ASSERT_NE(attack, nullptr);
    warner.OnTriggerEnter(*attack);
    EXPECT_TRUE(IsOn("FirstDanger"));
    EXPECT_FALSE(warner._collider->enabled());
    // The shot hands the camera back to the guide's first-danger step.
    ASSERT_TRUE(StepUntil([&] { return Arrow().stepTexts[6]->activeSelf(); }, 60 * 12));
    EXPECT_EQ(Arrow().Target(), &Get("FirstDanger").transform());
    // Switched off first, since otherwise it would still be on from the first hit and prove
    // nothing. The handler is called directly although its collider is disabled, so the handler
    // itself must also refuse a second hit.
    Get("FirstDanger").SetActive(false);
    warner.OnTriggerEnter(*attack);
    EXPECT_FALSE(IsOn("FirstDanger"));
}

TEST_F(Guide, TheFirstBaseWarningFliesTheCameraOnlyFarFromTheDenAndRestartsOnWarning) {
    for (bool far : {false, true}) {
        SCOPED_TRACE(far ? "far" : "near");
        // Each round needs a new save: the first warning stores firstBaseWarning, and with that
        // kept the camera would stay put in the far round.
        OpenFresh(kCrocScene.index, {{"ShrineUnlockedCroc", 1}, {"PowerAmountCroc", 400}});
        ClickButton("StartButton");
        plat::Transform& rig = Get("PlayerAndCamera").transform();
        if (far) rig.SetPosition(rig.position() + plat::Vec3(0, 0, 30));
        Step(3);
        auto& danger = scene().CreateObject("Raider");
        danger.transform().SetPosition(Get("Den/Haven").transform().position() + plat::Vec3(8, 0, 0));
        // What a den raider does: the warning on, its Warning, itself into the camera's first danger.
        auto& warning = Get<BaseWarning>("HUD/BaseWarning");
        warning.gameObject().SetActive(true);
        warning.Warning();
        // Set only after Warning() has returned, so the flight cannot depend on knowing the danger
        // at the moment of the call.
        Cam().firstDanger = &danger;
        EXPECT_EQ(store().GetInt("firstBaseWarning"), 1);
        StepSeconds(3.5);
        EXPECT_EQ(Cam().showingTarget, far);
        // A warning 6 s in restarts the 10 s.
        StepSeconds(2.5);
        warning.Warning();
        // Counted from the first warning, the second comes at 6 s and this wait ends at 15.5 s,
        // well past the first one's 10 s but within the restarted span. The next 0.6 s reach 16.1
        // s, just after it ends at 16 s.
        StepSeconds(9.5);
        EXPECT_TRUE(warning.gameObject().activeSelf());
        StepSeconds(0.6);
        EXPECT_FALSE(warning.gameObject().activeSelf());
        // No later warning flies the camera.
        ASSERT_TRUE(StepUntil([&] { return !Cam().notShowingPlayer; }, 60 * 12));
        warning.gameObject().SetActive(true);
        warning.Warning();
        StepSeconds(3.5);
        EXPECT_FALSE(Cam().showingTarget);
    }
}

TEST_F(Guide, TheBearsMateArrowPointsAtTheMateThenTheBreedingPlace) {
    Open(kBearScene.index, {{"PowerAmountBear", 10}});
    // Fetched by its own path and type, because Arrow() knows only the lion's and the crocodile's
    // guides.
    auto& arrow = Get<ArrowControllerCroc>("PlayerAndCamera/Player/ArrowControllerCroc");
    arrow.gameObject().SetActive(true);
    Step();
    // Nothing has been called yet: the mate is the target the arrow takes by itself once it is on.
    EXPECT_EQ(arrow.target, &Get("Mother").transform());
    arrow.CallByName("TargetIsBreedPlace");
    EXPECT_EQ(arrow.target, &Get("BreedPlace").transform());
    arrow.CallByName("TargetIsMother");
    EXPECT_EQ(arrow.target, &Get("Mother").transform());
}

// ---- The animal chooser ----

TEST_F(Guide, TheChooserComesWithItsExtension) {
    struct Case {
        const AnimalScene& scene;
        int level;
        bool shown;
    };
    // Each animal is tried one level below its threshold and at it. The lion and the crocodile
    // need level 1, the bear level 2.
    for (const Case& c : {Case{kLionScene, 0, false}, Case{kLionScene, 1, true}, Case{kBearScene, 1, false},
                          Case{kBearScene, 2, true}, Case{kCrocScene, 0, false}, Case{kCrocScene, 1, true}}) {
        SCOPED_TRACE(std::string(c.scene.animal) + " " + std::to_string(c.level));
        OpenFresh(c.scene.index, {{c.scene.powerKey, 10}, {c.scene.extensionKey, c.level}});
        Step();
        EXPECT_EQ(IsActive("AnimalChoser"), c.shown);
    }
}

}  // namespace
}  // namespace testkit
