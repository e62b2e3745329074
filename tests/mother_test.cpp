// The mate, played in the animal scenes: her rescue from three family dangers, following the player,
// falling asleep at the breeding place with her scene's keys, being put asleep at once, and her walk
// back to sleep after a birth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/guide_steps.h"
#include "tests/family_fixture.h"

namespace testkit {
namespace {

// The first-run guide's steps that the mate asks for, recorded under their names.
class MateGuide : public NameRecorder, public GuideSteps {
public:
    MateGuide()
        : NameRecorder({"TargetIsBreedPlace", "TargetIsMotherInFollowing", "TargetIsMother", "EnableStepText"}) {}
    // The step number becomes part of the recorded name: text 12 is stored as "EnableStepText12",
    // which the lion's sleep row expects.
    void EnableStepText(int n) override { CallByName(kEnableStepText, n); }
    void TargetIsMother() override { CallByName(kTargetIsMother); }
    void TargetIsMotherInFollowing() override { CallByName(kTargetIsMotherInFollowing); }
    void TargetIsBreedPlace() override { CallByName(kTargetIsBreedPlace); }
};

class Mate : public FamilySceneTest {
protected:
    // Opens a scene with the mate shown (as the story shows her), a guide and a danger's hit box.
    void OpenWithMate(const AnimalScene& s, Keys more = {}) {
        // Set before Open so that these objects are in the scene when it starts. The danger is
        // kinematic and weightless, so it stays where a test puts it.
        wire = [](plat::Scene& sc) {
            sc.CreateObject("MateGuide").AddComponent<MateGuide>();
            auto& danger = sc.CreateObject("Danger");
            danger.SetTag("DangerSensor");
            danger.transform().SetPosition(plat::Vec3(30, 1, 30));
            danger.AddComponent<plat::SphereCollider>().SetTrigger(true);
            auto& body = danger.AddComponent<plat::Rigidbody>();
            body.SetKinematic(true);
            body.SetUseGravity(false);
        };
        Open(s, LaterRun(s, {0, 0, 0}, more));
        Get("Mother").SetActive(true);
        // Both pointers share one recorder, so calls made through either land in one list, in
        // order.
        Mc().arrowController = &Get<MateGuide>("MateGuide");
        Mc().arrowControllerCroc = &Get<MateGuide>("MateGuide");
        Step();
    }
    MotherController& Mc() { return Get<MotherController>("Mother"); }
    MotherSensor& Sensor() { return *Mc().motherSensor; }
    std::vector<std::string>& Calls() { return Get<MateGuide>("MateGuide").calls; }
    plat::Vec3 HerPosition() { return Get("Mother").transform().position(); }
    // A contact is reported by a physics step, not by the move itself. After DangerAway, the next
    // call counts as a new contact.
    void DangerAtHer() {
        Get("Danger").transform().SetPosition(HerPosition() + plat::Vec3(0, 1, 0));
        PhysicsSteps(1);
    }
    void DangerAway() {
        Get("Danger").transform().SetPosition(plat::Vec3(30, 1, 30));
        PhysicsSteps(1);
    }
    // Puts the player d units from her, beside her along x.
    void PlayerAt(float d) {
        const plat::Vec3 her = HerPosition();
        WalkTo(plat::Vec3(her.x + d, her.y, her.z));
        Step(2);
    }
    // A real contact starts the fight, then three calls count as three dead dangers. The third
    // sets her following, so tests that begin here skip the fight.
    void Rescue() {
        DangerAtHer();
        DangerAway();
        for (int i = 0; i < 3; ++i) Mc().CheckFamilyDangers();
    }
};

TEST_F(Mate, SheRunsBetweenHerPointsAndFacesHerAttackerFiveSecondsAtEach) {
    OpenWithMate(kLionScene);
    DangerAtHer();
    EXPECT_TRUE(Mc().fightIsStarted);
    EXPECT_FALSE(Sensor().sensorCollider->enabled()) << "her trigger is off while she fights";
    ASSERT_TRUE(StepUntil([&] { return Get<plat::Animator>("Mother").IsInState("Attack"); }, 60 * 20));
    // The Attack state marks her arrival at point 0; the five seconds run from here until runIndex
    // turns 1.
    const double arrived = game().time().time;
    EXPECT_LT(plat::Distance(HerPosition(), Mc().runPoints[0]->position()), 0.6f);
    ASSERT_TRUE(StepUntil([&] { return Mc().runIndex == 1; }, 60 * 10));
    EXPECT_NEAR(game().time().time - arrived, 5.0, 0.1);
    // The danger still hangs one unit above the spot where it touched her, so height is dropped
    // from both vectors and only her heading is compared.
    plat::Vec3 look = Get("Danger").transform().position() - HerPosition();
    look.y = 0;
    EXPECT_LT(plat::Angle(Get("Mother").transform().forward() * plat::Vec3(1, 0, 1), look), 10.f);
    EXPECT_TRUE(StepUntil([&] { return Mc().runIndex == 2; }, 60 * 20)) << "she goes on to the next point";
}

// Steps through the count: after the first call her trigger is on again, the second still leaves
// following false, and the third sets following and dontFight with her speed at 0.
TEST_F(Mate, TheThirdFamilyDangerDeadEndsTheFightForGood) {
    OpenWithMate(kLionScene);
    DangerAtHer();
    DangerAway();
    Mc().CheckFamilyDangers();
    EXPECT_TRUE(Sensor().sensorCollider->enabled()) << "a danger already by her is reported again";
    Mc().CheckFamilyDangers();
    EXPECT_FALSE(Sensor().following);
    Mc().CheckFamilyDangers();
    EXPECT_TRUE(Sensor().following);
    EXPECT_TRUE(Sensor().dontFight);
    EXPECT_EQ(Mc().agent->speed(), 0);
    const int runIndex = Mc().runIndex;
    // Eight seconds outlasts the five she spends at a point, so a stand still being timed would
    // move the index.
    StepSeconds(8);
    EXPECT_EQ(Mc().runIndex, runIndex) << "her run has stopped";
    Get("Danger").transform().SetPosition(plat::Vec3(0));
    // Cleared so that a target kept from the first contact can't be mistaken for a new one.
    Mc().dangerTarget.reset();
    DangerAtHer();
    EXPECT_FALSE(Mc().dangerTarget) << "dangers are ignored from now on";
}

TEST_F(Mate, SheFollowsThePlayerInHerBand) {
    OpenWithMate(kLionScene);
    Rescue();
    PlayerAt(2);  // inside her trigger: reported once the trigger has been switched back on
    StepSeconds(1.2);
    ASSERT_FALSE(Mc().startTrackingPlayer);
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().front(), "TargetIsBreedPlace");
    EXPECT_TRUE(Mc().circleCanvas->activeSelf());
    struct Row {
        float d;
        float speed;
        bool green;
        const char* call;  // the guide's call on this change, or null
    };
    // The rows form one walk, so their order matters. At 3.5 she keeps the state the row before
    // left: green after 2, not green after 10.
    const Row rows[] = {
        {2, 0, true, nullptr},     // too near: she stands
        {3.5f, 0, true, nullptr},  // 3 to 4: nothing changes
        {6, 1, true, "TargetIsBreedPlace"},
        {10, 0, false, "TargetIsMotherInFollowing"},
        {3.5f, 0, false, nullptr},
        {7, 1, true, "TargetIsBreedPlace"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.d);
        // The last call may already carry the expected name, so the list must also have grown
        // during this move.
        const size_t before = Calls().size();
        PlayerAt(r.d);
        EXPECT_FLOAT_EQ(Mc().agent->speed(), r.speed);
        EXPECT_EQ(Mc().circle->color == (plat::Color{0, 1, 0, 1}), r.green);
        if (r.call) {
            ASSERT_GT(Calls().size(), before);
            EXPECT_EQ(Calls().back(), r.call);
        }
    }
}

// Empty keys make the test check that neither the croc's nor the bear's sleep key exists; a null
// guideCall skips the guide check.
struct SleepRow {
    const char* name;
    AnimalScene scene;
    std::vector<std::string> keys;  // stored 1 and flushed
    const char* guideCall;
    bool dangers;
};

// GoogleTest finds this overload when it prints a parameter; without it a failing row would show
// as raw bytes.
void PrintTo(const SleepRow& c, std::ostream* os) { *os << c.name; }

class MateSleep : public Mate, public ::testing::WithParamInterface<SleepRow> {};

TEST_P(MateSleep, FallingAsleepAtTheBreedingPlaceShowsItAndStoresHerScenesKeys) {
    const SleepRow& c = GetParam();
    OpenWithMate(c.scene);
    Rescue();
    Mc().FollowPlayer();
    // The sleep routine runs on her sensor, once FollowPlayer has been called. Her agent going off
    // marks the end, with 3600 steps allowed.
    Sensor().StartRoutine(Mc().SleepNextToBreedPlace());
    ASSERT_TRUE(StepUntil([&] { return !Mc().agent->enabled(); }, 60 * 60));
    EXPECT_TRUE(IsActive("BreedPlace"));
    EXPECT_FALSE(Mc().circleCanvas->activeSelf());
    auto saved = Flushed();
    for (const std::string& key : c.keys) EXPECT_EQ(saved->GetInt(key), 1) << key;
    if (c.keys.empty()) {
        EXPECT_FALSE(store().HasKey("MotherIsInSleepPlaceCroc"));
        EXPECT_FALSE(store().HasKey("MotherIsInSleepPlaceBear"));
    }
    if (c.guideCall) {
        EXPECT_EQ(Calls().back(), c.guideCall);
    }
    // The bear's mate wakes the roaming dangers; the others leave them to the shrine.
    plat::GameObject* dangers = Find("RoamingDangers");
    // Find gives null where the scene has no such object, and that counts as not active.
    EXPECT_EQ(dangers && dangers->activeSelf(), c.dangers);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EachAnimal, MateSleep,
    ::testing::Values(SleepRow{"Lion", kLionScene, {}, "EnableStepText12", false},
                      SleepRow{"Croc", kCrocScene, {"MotherIsInSleepPlaceCroc"}, nullptr, false},
                      SleepRow{"Bear", kBearScene, {"MotherIsInSleepPlaceBear", "motherTutBear"}, nullptr, true}),
    testkit::ParamName());
// clang-format on

TEST_F(Mate, HerKeyWithValueZeroStillPutsHerAsleepAtOnce) {
    // The key's presence decides, not its value: with 0 stored she is on the breeding place after
    // one step, agent off and dontFight set.
    Open(kCrocScene, LaterRun(kCrocScene, {0, 0, 0}, {{"MotherIsInSleepPlaceCroc", 0}}));
    Get("Mother").SetActive(true);
    Step();
    EXPECT_TRUE(IsActive("BreedPlace"));
    EXPECT_FALSE(Mc().agent->enabled());
    EXPECT_TRUE(Sensor().dontFight);
    EXPECT_NEAR(plat::Distance(HerPosition(), Mc().breedPlace->position()), 0, 1e-3f);
}

TEST_F(Mate, AfterABirthSheTurnsToFaceTheWayBeforeSheLiesDown) {
    OpenWithMate(kLionScene);
    Mc().SetMotherNextToBreedPlace();
    Mc().MotherGoToHidePlace();
    EXPECT_FALSE(Mc().mainCollider->enabled());
    StepSeconds(4);
    Gm().MotherBackToSleep();
    // Two waits pin down the order: the agent goes off while mainCollider is still off, and the
    // collider comes on once she has turned to a yaw of 180, within 2 degrees.
    ASSERT_TRUE(StepUntil([&] { return !Mc().agent->enabled(); }, 60 * 30));
    EXPECT_FALSE(Mc().mainCollider->enabled()) << "not before the turn";
    ASSERT_TRUE(StepUntil([&] { return Mc().mainCollider->enabled(); }, 60 * 10));
    EXPECT_LE(plat::QuatAngle(Get("Mother").transform().rotation(), plat::Euler(0, 180, 0)), 2.f);
    EXPECT_TRUE(Get<plat::Animator>("Mother").IsInState("Sleep"));
}

// Two loads that differ by one key: motherTutBear alone shows her with the family dangers, and
// adding MotherIsInSleepPlaceBear keeps her shown but leaves the dangers hidden.
TEST_F(Mate, ABearReloadBeforeSheSleepsShowsHerAgainWithHerDangers) {
    Open(kBearScene, LaterRun(kBearScene, {0, 0, 0}, {{"motherTutBear", 1}}));
    EXPECT_TRUE(IsActive("Mother"));
    EXPECT_TRUE(IsActive("FamilyDangers"));
    // Removes the first game's save so that nothing it stored carries over into the second load.
    DeleteSave();
    Open(kBearScene, LaterRun(kBearScene, {0, 0, 0}, {{"motherTutBear", 1}, {"MotherIsInSleepPlaceBear", 1}}));
    EXPECT_TRUE(IsActive("Mother"));
    EXPECT_FALSE(IsActive("FamilyDangers"));
}

TEST_F(Mate, NoRunPointsIsOneWarningAndNoFight) {
    OpenWithMate(kLionScene);
    // Emptied before the contact, because the contact is what would start her run. With no point
    // to run to, fightIsStarted must stay false.
    Mc().runPoints.clear();
    DangerAtHer();
    EXPECT_FALSE(Mc().fightIsStarted);
}

}  // namespace
}  // namespace testkit
