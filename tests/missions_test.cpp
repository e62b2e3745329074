// The mission bars of the lion and crocodile scenes, played in the game's own scenes: deliveries,
// purchases and kills advance them, a reached target completes the current mission, a later
// mission's progress waits for its row and completes through the fill, a restore opens what the
// level needs, and a reload or a stored value out of range reads back as the nearest valid one.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/services.h"
#include "family/prey_sensor.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "player/player_second_sensor_core.h"
#include "player/player_controller_core.h"
#include "progression/taskbar_manager.h"
#include "progression/unlock_areas.h"
#include "progression/unlock_gate.h"
#include "progression/unlock_tribe.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

// What differs between the two scenes, so that one test body can run in both. The suffix ends the
// names of the keys that are built per mission.
struct BarScene {
    const AnimalScene* scene;
    const char* shrineKey;
    // The key holds the number of the current mission, counted from 1; 30 means that all 29 are
    // done.
    const char* levelKey;
    const char* suffix;
    const char* zebraCorpse;  // a corpse whose meat is of the zebra kind
};
const BarScene kLionBar{&kLionScene, "ShrineUnlockedLion", "taskLevelLion", "Lion", "ZebraCorpse"};
const BarScene kCrocBar{&kCrocScene, "ShrineUnlockedCroc", "taskLevelCroc", "Croc", "DeerCorpse"};

// The danger spawner and the tribesmen's spawner, recording what the bar asks them to create.
class StandInSpawners : public NameRecorder, public MissionSpawner, public TribeSpawner {
public:
    StandInSpawners() : NameRecorder({kCreateEnemyType1, kCreateEnemyType2, kCreateTribesForMission}) {}
    // Each call is passed on by name, so the tests can compare what was asked for with a plain
    // list of names, in order.
    void CreateEnemyType1() override { CallByName(kCreateEnemyType1); }
    void CreateEnemyType2() override { CallByName(kCreateEnemyType2); }
    void CreateTribesForMission() override { CallByName(kCreateTribesForMission); }
};

class MissionBar : public AnimalSceneTest {
protected:
    // Opens a scene whose shrine is open (the tutorial over, the rows' container shown), with the
    // spawners recorded from the first frame on.
    void OpenBar(const BarScene& s, Keys saved = {}) {
        // Set before anything else, since Reopen and the key helpers read it.
        scene_ = &s;
        saved.push_back({s.shrineKey, 1});
        Open(s.scene->index, saved);
        RecordSpawners();
    }
    void Reopen() {
        // No keys are passed, so the scene reads what the test left in the store. The recorder
        // belonged to the old scene and has to be put in again.
        Restart(scenes::GameScenes());
        Open(scene_->scene->index);
        RecordSpawners();
    }
    // Before the first frame, whose restore may already ask for enemies.
    void RecordSpawners() {
        spawner_ = &scene().CreateObject("TestSpawners").AddComponent<StandInSpawners>();
        // One object plays both parts, so spawns of either kind land in one list in the order
        // asked for.
        Bar().dangerManager = spawner_;
        Bar().tribesManager = spawner_;
        // The first frame runs here, so callers find the bar with its level already restored.
        Step();
    }
    TaskbarManagerCore& Bar() { return Get<TaskbarManagerCore>("HUD/Taskbar"); }
    static std::string Row(int n) { return "HUD/TaskbarContainer/Task" + std::to_string(n); }
    static std::string Label(int n) { return Row(n) + "/TaskAmountText" + std::to_string(n); }
    static std::string Line(int n) { return Row(n) + "/TaskLine" + std::to_string(n); }
    static std::string Reward(int n) { return "HUD/TaskbarContainer/TaskReward" + std::to_string(n); }
    // Stored keys count from 0 while missions count from 1: the lion's mission 1 is kept in
    // task0AmountLion, with its target in howManyTask0Lion.
    std::string AmountKey(int n) const { return "task" + std::to_string(n - 1) + "Amount" + scene_->suffix; }
    std::string TargetKey(int n) const { return "howManyTask" + std::to_string(n - 1) + scene_->suffix; }
    void Advance(int n, int times = 1) {
        for (int i = 0; i < times; ++i) Bar().CallByName(kProgressInTask[n - 1]);
    }
    // Takes the shown reward of mission n.
    void TakeReward(int n) { ASSERT_TRUE(ClickButton(Reward(n))); }
    // A running total for the whole game, so tests compare the values before and after an action.
    int Medium() { return game().Get<plat::Haptics>().Count(plat::HapticImpact::Medium); }
    int Warnings() { return static_cast<int>(log().Count(plat::LogType::Warning)); }

    // A zebra meal from a corpse beside the player, carried into the den hole.
    void DeliverZebra() {
        auto& player = Get("PlayerAndCamera/Player").transform();
        auto& corpse = scene().CreateObject("TestZebraCorpse");
        corpse.SetTag(scene_->zebraCorpse);
        // One unit up and half a unit ahead in the player's own frame, so the corpse is in front
        // whichever way the player faces.
        corpse.transform().SetPosition(player.TransformPoint(plat::Vec3(0, 1, 0.5f)));
        auto& box = corpse.AddComponent<plat::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize(plat::Vec3(1));
        auto& body = corpse.AddComponent<plat::Rigidbody>();
        // Kinematic and without gravity, the corpse stays where it is put until the test moves it.
        body.SetKinematic(true);
        body.SetUseGravity(false);
        corpse.AddComponent<PreySensor>().numberOfRemainMeat = 3;
        scene().Spawn(corpse);
        auto& sensor = *scene().FindObjectOfType<PlayerSecondSensorCore>();
        // The limit turns a bite that does not happen into a failure instead of an endless wait.
        ASSERT_TRUE(StepUntil([&] { return sensor.hasMeat; }, 240));
        corpse.transform().SetPosition(plat::Vec3(0, 1, -200));  // out of reach; its bite's shine still runs
        Step(2);
        const plat::Vec3 start = player.position();
        // The offset puts the hole half a unit above and half a unit beyond the player's origin
        // along z.
        player.SetPosition(Get("Den/MeatHole").transform().position() - plat::Vec3(0, 0.5f, 0.5f));
        ASSERT_TRUE(StepUntil([&] { return !sensor.hasMeat; }, 30));
        // Back to the old spot, so that a following delivery starts under the same conditions and
        // away from the hole.
        player.SetPosition(start);
        Step(3);
    }

    const BarScene* scene_ = nullptr;
    // Owned by the scene, not by the fixture, so the pointer is replaced at each opening.
    StandInSpawners* spawner_ = nullptr;
};

// ---- Completing missions ----

class FirstMission : public MissionBar, public ::testing::WithParamInterface<BarScene> {};

TEST_P(FirstMission, ThreeZebraDeliveriesCompleteIt) {
    OpenBar(GetParam());
    ASSERT_TRUE(IsActive(Row(1)));
    // Opening the scene stores no amount for the mission; the key appears with its first progress.
    EXPECT_FALSE(store().HasKey(AmountKey(1)));
    const int haptics = Medium();
    DeliverZebra();
    EXPECT_EQ(TextOf(Label(1)), "1 / 3");
    EXPECT_NEAR(FillOf(Line(1)), 1.f / 3, 1e-6);
    DeliverZebra();
    EXPECT_EQ(TextOf(Label(1)), "2 / 3");
    EXPECT_EQ(Flushed()->GetFloat(AmountKey(1)), 2.f);
    EXPECT_EQ(Flushed()->GetInt(TargetKey(1)), 3);
    DeliverZebra();
    // Completion swaps the row for its reward and moves the level on at once. Row 2 is expected
    // only after the reward is taken.
    EXPECT_FALSE(IsOn(Row(1)));
    EXPECT_TRUE(IsOn(Reward(1)));
    EXPECT_EQ(Bar().CurrentMission(), 2);
    EXPECT_EQ(Flushed()->GetInt(GetParam().levelKey), 2);
    EXPECT_EQ(Medium() - haptics, 1);
    auto& analytics = plat::LocalAnalyticsOf(game());
    // The parameter is a copy of kCrocBar, so its own address would not match; the scene pointer
    // inside it does.
    if (GetParam().scene == kCrocBar.scene) {
        ASSERT_EQ(analytics.Count("LevelComplete"), 1);
        EXPECT_EQ(analytics.events.back().parameters.at(0).name, "taskLevelCroc");
        // The event reports the level just reached, not the mission completed. The value is read
        // as int64_t because std::get throws on any other type.
        EXPECT_EQ(std::get<int64_t>(analytics.events.back().parameters.at(0).value), 2);
    } else {
        EXPECT_EQ(analytics.Count("LevelComplete"), 0);
    }
    TakeReward(1);
    EXPECT_FALSE(IsOn(Reward(1)));
    EXPECT_TRUE(IsActive(Row(2)));
}

INSTANTIATE_TEST_SUITE_P(Scenes, FirstMission, ::testing::Values(kLionBar, kCrocBar), AnimalName());

TEST_F(MissionBar, StrengthBoughtDuringTheFirstMissionCompletesTheSecondThroughTheFill) {
    OpenBar(kLionBar, {{"PowerAmount", 500}});
    Get("HUD/UpgradeShop").SetActive(true);
    Get<plat::Button>("HUD/UpgradeShop/StrengthButtons/StrengthPaySet1/StrengthPayButton1").InvokeListeners();
    Step();
    EXPECT_EQ(Flushed()->GetFloat(AmountKey(2)), 1.f);
    EXPECT_EQ(Flushed()->GetInt(TargetKey(2)), 1);
    // Progress for a later mission is stored at once but does not move the level, even with its
    // target met.
    EXPECT_EQ(Bar().CurrentMission(), 1);

    Advance(1, 3);
    TakeReward(1);
    EXPECT_TRUE(IsActive(Row(2)));
    EXPECT_EQ(TextOf(Label(2)), "1 / 1");
    EXPECT_LT(FillOf(Line(2)), 0.05f);  // the bar restarts from 0
    StepSeconds(0.7);
    // Half full after 0.7 seconds puts the end of an even fill near 1.4, so the mission must still
    // be current here and be done at the check at 1.5.
    EXPECT_NEAR(FillOf(Line(2)), 0.5f, 0.03f);
    EXPECT_EQ(Bar().CurrentMission(), 2);
    StepSeconds(0.8);
    EXPECT_EQ(Bar().CurrentMission(), 3);
    EXPECT_TRUE(IsOn(Reward(2)));
    // Completed through the fill: what level 3 needs comes from the restore, once.
    EXPECT_EQ(spawner_->calls, std::vector<std::string>{kCreateEnemyType1});
}

TEST_F(MissionBar, LionMissionSixAdvancedTwiceAtLevelFiveWaitsForItsRow) {
    OpenBar(kLionBar, {{"taskLevelLion", 5}});
    Advance(6, 2);
    EXPECT_EQ(TextOf(Label(6)), "2 / 2");
    // The target of mission 6 is met, but mission 5 is the current one, so the full count waits.
    EXPECT_EQ(Bar().CurrentMission(), 5);
    EXPECT_FALSE(IsOn(Reward(6)));
    Advance(5);
    EXPECT_EQ(Bar().CurrentMission(), 6);
    TakeReward(5);
    // Taking the reward shows row 6 and starts its fill; the mission completes when that fill
    // ends, not when the row appears.
    StepSeconds(1.5);
    EXPECT_EQ(Bar().CurrentMission(), 7);
    EXPECT_TRUE(IsOn("HUD/HealthHandTut"));
}

TEST_F(MissionBar, MissionEightCompletesAtItsLevelWhileTheRewardBeforeItShows) {
    OpenBar(kLionBar, {{"taskLevelLion", 7}});
    Advance(7);
    ASSERT_TRUE(IsOn(Reward(7)));
    // The level is already 8 here, so the second advance completes the mission at once, with no
    // fill and although reward 7 has not been taken.
    Advance(8, 2);
    EXPECT_EQ(Bar().CurrentMission(), 9);
    EXPECT_TRUE(IsOn(Reward(8)));
    EXPECT_TRUE(IsOn("MissionPlaces/MissionPlace0"));
    EXPECT_FALSE(IsOn("MissionPlaces/LockPanel0"));
}

// Two fills at once at most, and never two for one row: row 2 fills (first), mission 2 is then
// completed by hand and row 3 fills beside it (second); row 4's fill is dropped. The stale fills
// complete nothing.
TEST_F(MissionBar, FillsRunTwoAtOnceNeverTwiceForOneRowAndCompleteOnlyTheCurrentMission) {
    OpenBar(kLionBar, {{"taskLevelLion", 2}});
    // Each of these missions is stored with its target met, so showing its row asks for a fill.
    for (int n : {2, 3, 4}) {
        store().SetFloat(AmountKey(n), 1);
        store().SetInt(TargetKey(n), 1);
    }
    Reopen();
    EXPECT_TRUE(Bar().isFilling);
    TakeReward(1);  // shows row 2 again: its fill already runs
    EXPECT_FALSE(Bar().isFillingSecond);
    // Mission 2 completes before its fill is through. That fill runs on and keeps the first slot,
    // which is what makes row 3 use the second.
    Advance(2);
    EXPECT_EQ(Bar().CurrentMission(), 3);
    TakeReward(2);
    EXPECT_TRUE(Bar().isFillingSecond);
    Advance(3);
    EXPECT_EQ(Bar().CurrentMission(), 4);
    TakeReward(3);
    // Both slots are taken, so row 4 gets its label but no fill.
    EXPECT_EQ(TextOf(Label(4)), "1 / 1");
    StepSeconds(3);
    EXPECT_FALSE(Bar().isFilling);
    EXPECT_FALSE(Bar().isFillingSecond);
    // Mission 4 has 1 of 1 stored and still stays current, because its fill was dropped and the
    // fills of rows 2 and 3 must not complete it when they end.
    EXPECT_EQ(Bar().CurrentMission(), 4);
    EXPECT_TRUE(IsActive(Row(4)));
}

TEST_F(MissionBar, ARestartKeepsALaterMissionsProgress) {
    OpenBar(kLionBar, {{"taskLevelLion", 5}});
    Advance(6);
    Reopen();
    Advance(6);
    // Two and not one: the advance after the restart adds to the stored value.
    EXPECT_EQ(Flushed()->GetFloat(AmountKey(6)), 2.f);
    Advance(5);
    TakeReward(5);
    StepSeconds(1.5);
    EXPECT_EQ(Bar().CurrentMission(), 7);
}

TEST_F(MissionBar, WithoutProgressTheBarNudgesEveryFortySeconds) {
    OpenBar(kLionBar);
    auto& animator = Get<plat::Animator>("HUD/Taskbar");
    StepSeconds(30);
    Advance(2);  // progress restarts the wait
    // A wait counted from the opening would nudge at 40 and 80 seconds. Counted from the progress
    // at 30 it falls at 70, between the checks at 69 and 70.2. That progress was mission 2's while
    // mission 1 is current.
    StepSeconds(39);
    EXPECT_FALSE(animator.IsInState("Warn"));
    StepSeconds(1.2);
    EXPECT_TRUE(animator.IsInState("Warn"));
}

TEST_F(MissionBar, InvokeMissionAdvancesAfterItsCallerReturnsAndIgnoresUnknownMissions) {
    OpenBar(kCrocBar, {{"taskLevelCroc", 5}});
    Bar().CallByName(kInvokeMission, 5);
    // The advance is put off to the next step, so the level has not changed yet.
    EXPECT_EQ(Bar().CurrentMission(), 5);
    Step();
    EXPECT_EQ(Bar().CurrentMission(), 6);
    // Missions run from 1 to 29, so 0 and 30 are the nearest numbers outside. Each must warn once
    // and leave the level alone.
    for (int n : {0, 30, -1}) {
        const int warnings = Warnings();
        Bar().CallByName(kInvokeMission, n);
        Step();
        EXPECT_EQ(Warnings() - warnings, 1) << n;
    }
    EXPECT_EQ(Bar().CurrentMission(), 6);
}

TEST_F(MissionBar, BuyingTheLionAdvancesTheLastCrocodileMission) {
    OpenBar(kCrocBar, {{"taskLevelCroc", 29}, {"PowerAmountCroc", 2500}});
    EXPECT_TRUE(IsOn("HUD/AnimalChooserPanel/AnimalChoserHandTut"));
    Get("HUD/AnimalChooserPanel").SetActive(true);
    ASSERT_TRUE(ClickButton("HUD/AnimalChooserPanel/LionPayButton"));
    EXPECT_EQ(Bar().CurrentMission(), 30);
    EXPECT_EQ(Flushed()->GetInt("taskLevelCroc"), 30);
    EXPECT_FALSE(IsOn("HUD/AnimalChooserPanel/AnimalChoserHandTut"));
    EXPECT_EQ(std::get<int64_t>(plat::LocalAnalyticsOf(game()).events.back().parameters.at(0).value), 30);
}

// Every caller that advances a mission or reads the level holds the scene's bar.
TEST_F(MissionBar, EveryCallerInTheScenesHoldsTheBar) {
    for (const BarScene* s : {&kLionBar, &kCrocBar}) {
        SCOPED_TRACE(s->scene->name);
        OpenFresh(s->scene->index);
        // Held as the common base type, so that pointers from classes with different member types
        // can be compared.
        plat::Component* bar = &Bar();
        std::vector<plat::Component*> held{scene().FindObjectOfType<PlayerSecondSensorCore>()->taskbar,
                                           scene().FindObjectOfType<PlayerControllerCore>()->taskbarManager};
        // The member that holds the bar is named differently from class to class, so each class is
        // searched for by its own type.
        for (const auto& o : scene().objects()) {
            for (auto* t : o->GetComponents<TribeUnlockerLion>()) held.push_back(t->taskbarManager);
            for (auto* t : o->GetComponents<TribeUnlockerCroc>()) held.push_back(t->taskbarManagerCroc);
            for (auto* a : o->GetComponents<AreaUnlockerCore>()) held.push_back(a->taskbarManagerCroc);
            for (auto* g : o->GetComponents<FreeUnlocker>()) held.push_back(g->taskbarManagerCroc);
        }
        if (s == &kCrocBar) held.push_back(GmAs<GameManagerCroc>().taskbarManagerCroc);
        // Without a minimum, a search that found no holders would compare nothing and pass.
        EXPECT_GE(held.size(), s == &kCrocBar ? 15u : 3u);
        for (plat::Component* c : held) EXPECT_EQ(c, bar);
    }
}

// ---- The restore by level ----

struct RestoreCase {
    const char* name;
    const BarScene* scene;
    int level;
    // Places add up with the level: the lion has 0 open at level 9, 0 and 3 at level 21.
    std::vector<int> placesOpen;
    // Spawns belong to a single level and do not add up: lion level 10 asks for the second enemy
    // type, level 11 for nothing.
    std::vector<std::string> spawned;
    std::vector<std::string> handsOn;
};

class Restore : public MissionBar, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(Restore, OpensThePlacesSpawnsTheEnemiesAndShowsTheHandOfTheLevel) {
    const RestoreCase& c = GetParam();
    OpenBar(*c.scene, {{c.scene->levelKey, c.level}});
    for (int k = 0; k < 6; ++k) {
        const bool open = std::find(c.placesOpen.begin(), c.placesOpen.end(), k) != c.placesOpen.end();
        EXPECT_EQ(IsOn("MissionPlaces/MissionPlace" + std::to_string(k)), open) << k;
        // Place and lock panel are opposites, so an opened place with its lock still showing
        // fails.
        EXPECT_EQ(IsOn("MissionPlaces/LockPanel" + std::to_string(k)), !open) << k;
    }
    // The whole list is compared, so an extra or repeated spawn fails as well.
    EXPECT_EQ(spawner_->calls, c.spawned);
    std::vector<std::string> handsOn;
    // The lookup comes before IsOn so that a hand which a scene does not have is skipped.
    for (const char* hand : {"HandTut", "BreedHandTut", "StrengthHandTut", "HealthHandTut", "ExtendHandTut"})
        if (Find(std::string("HUD/") + hand) && IsOn(std::string("HUD/") + hand)) handsOn.push_back(hand);
    // This hand sits inside the chooser panel and is looked for in the crocodile scene alone; the
    // rows call it AnimalButton.
    if (c.scene == &kCrocBar && IsOn("HUD/AnimalChooserPanel/AnimalChoserHandTut")) handsOn.push_back("AnimalButton");
    EXPECT_EQ(handsOn, c.handsOn);
    // Level 30 has no row, so row 29 is looked at in its place and must be hidden.
    EXPECT_EQ(IsActive(Row(std::min(c.level, 29))), c.level <= 29);
}

const std::string E1 = kCreateEnemyType1, E2 = kCreateEnemyType2, Tribes = kCreateTribesForMission;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Levels, Restore,
    ::testing::Values(RestoreCase{"Lion1", &kLionBar, 1, {}, {}, {}},
                      RestoreCase{"Lion3", &kLionBar, 3, {}, {E1}, {}},
                      RestoreCase{"Lion4", &kLionBar, 4, {}, {}, {"ExtendHandTut"}},
                      RestoreCase{"Lion9", &kLionBar, 9, {0}, {}, {}},
                      RestoreCase{"Lion10", &kLionBar, 10, {0}, {E2}, {}},
                      RestoreCase{"Lion11", &kLionBar, 11, {0}, {}, {"BreedHandTut"}},
                      RestoreCase{"Lion17", &kLionBar, 17, {0}, {Tribes}, {}},
                      RestoreCase{"Lion21", &kLionBar, 21, {0, 3}, {}, {}},
                      RestoreCase{"Lion27", &kLionBar, 27, {0, 3, 4, 5}, {}, {}},
                      RestoreCase{"Croc1", &kCrocBar, 1, {}, {}, {"HandTut"}},
                      RestoreCase{"Croc11", &kCrocBar, 11, {0, 1}, {}, {}},
                      RestoreCase{"Croc14", &kCrocBar, 14, {0, 1, 2}, {}, {}},
                      RestoreCase{"Croc15", &kCrocBar, 15, {0, 1, 2}, {}, {"StrengthHandTut"}},
                      RestoreCase{"Croc20", &kCrocBar, 20, {0, 1, 2}, {Tribes}, {}},
                      RestoreCase{"Croc29", &kCrocBar, 29, {0, 1, 2, 3, 4, 5}, {}, {"AnimalButton"}},
                      RestoreCase{"Croc30", &kCrocBar, 30, {0, 1, 2, 3, 4, 5}, {}, {}}),
    testkit::ParamName());
// clang-format on

// ---- Stored values out of range ----

struct BadStoreCase {
    const char* name;
    int level;     // stored
    float amount;  // stored for the current mission, with its target
    int target;
    int readLevel;
    // A stored target unlike the mission's own gives way to it, so 2 of 5 reads "2 / 3", and an
    // amount of -3 reads as 0. Empty for level 30, where no label is checked.
    std::string label;  // of the current row
};

class BadStore : public MissionBar, public ::testing::WithParamInterface<BadStoreCase> {};

TEST_P(BadStore, ReadsTheNearestValidValueWithOneWarning) {
    const BadStoreCase& c = GetParam();
    // The level the bar should settle on: 0 and -4 give 1, 31 gives 30. The amount and target have
    // to go under that mission's keys, not under the stored number.
    const int shown = std::clamp(c.level, 1, 30);
    Keys saved{{"taskLevelLion", c.level}};
    StartGame(scenes::GameScenes());
    // The limit of 29 puts level 30 on the last mission's keys, whose index is 28.
    store().SetFloat("task" + std::to_string(std::min(shown, 29) - 1) + "AmountLion", c.amount);
    store().SetInt("howManyTask" + std::to_string(std::min(shown, 29) - 1) + "Lion", c.target);
    OpenBar(kLionBar, saved);
    EXPECT_EQ(Bar().CurrentMission(), c.readLevel);
    if (c.readLevel <= 29) {
        EXPECT_EQ(TextOf(Label(c.readLevel)), c.label);
    }
    int warnings = 0;
    // Warnings on other subjects are left out by looking for the word "stored" in the text.
    for (const auto& line : log().Lines())
        warnings += line.type == plat::LogType::Warning && line.text.find("stored") != std::string::npos;
    // Each row holds one bad value, so a second warning would mean that a valid one was rejected
    // too.
    EXPECT_EQ(warnings, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BadStore,
                         ::testing::Values(BadStoreCase{"LevelZero", 0, 1, 3, 1, "1 / 3"},
                                           BadStoreCase{"LevelNegative", -4, 2, 3, 1, "2 / 3"},
                                           BadStoreCase{"LevelAboveTheLast", 31, 0, 1, 30, ""},
                                           BadStoreCase{"TargetZero", 1, 1, 0, 1, "1 / 3"},
                                           BadStoreCase{"TargetUnlikeTheTable", 1, 2, 5, 1, "2 / 3"},
                                           BadStoreCase{"AmountNegative", 2, -3, 1, 2, "0 / 1"}),
                         testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace testkit
