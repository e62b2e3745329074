// Tribes played in the animal scenes: the bands of running and fighting, giving up beyond 10, the
// pairs and the ring, mission spawns, a stopped game, and the missions that count the deaths.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dangers/health_controller_enemy.h"
#include "dangers/tribes.h"
#include "platform/navigation.h"
#include "player/player_controller_core.h"
#include "progression/taskbar_manager.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

using plat::Vec3;

// The lion scene has its tribes under an object of another name, so tests that run in several
// scenes ask here instead of using a fixed name.
const char* TribePlace(int scene) { return scene == scenes::kLionSceneIndex ? "TribeHouseRealModel" : "Tribes"; }

class Tribes : public AnimalSceneTest {
protected:
    // Opens the scene, lets one frame pass, switches the tribes' place on and steps once more.
    // When it returns, the place has been on for one frame and no man is out yet, so tests call
    // WaitForPair next.
    void OpenWithTribes(int scene = scenes::kBearSceneIndex) {
        OpenFresh(scene);
        Step(1);
        Get(TribePlace(scene)).SetActive(true);
        Step(1);
    }
    // Needs a scene that has a tribes manager: the result of the search is dereferenced as it is.
    TribesManager& Spawner() { return *scene().FindObjectOfType<TribesManager>(); }
    // Searches the scene anew at each call and lists only men active in the hierarchy. A man who
    // is switched off drops out and moves the indexes, so a test that needs both men keeps one
    // list or takes its references first.
    std::vector<TribeControllerCore*> Men() {
        std::vector<TribeControllerCore*> men;
        for (auto& o : scene().objects())
            if (auto* m = o->GetComponent<TribeControllerCore>(); m && o->activeInHierarchy()) men.push_back(m);
        return men;
    }
    plat::GameObject& Player() { return Get("PlayerAndCamera/Player"); }
    PlayerControllerCore& Pc() { return Get<PlayerControllerCore>("PlayerAndCamera/Player"); }
    // Gives the pair 120 frames, two seconds at 60 frames a second, against the half second it
    // should take. The assertion returns only from this helper, not from the calling test.
    void WaitForPair() {
        ASSERT_TRUE(StepUntil([&] { return Men().size() == 2; }, 60 * 2));
    }
    // The blow goes through the man's health controller instead of switching him off, so that the
    // counting of deaths, which the tests read, takes place.
    void Kill(TribeControllerCore& man) { man.healthControllerEnemy->ReduceHealth(&Player().transform(), 1000); }
};

// The second pair comes here from a mission spawn right after the deaths; the wait of ten seconds
// is measured in the next test.
TEST_F(Tribes, TheFirstPairComesOutAfterHalfASecondAndTheNextTenSecondsAfterBothDied) {
    OpenWithTribes();
    // The place has already been on for one frame here. The tolerance of 0.05 s below is three
    // frames and covers it.
    const double start = game().time().time;
    WaitForPair();
    EXPECT_NEAR(game().time().time - start, 0.5, 0.05);
    EXPECT_EQ(Spawner().aliveCount, 2);
    const Vec3 zone = Spawner().zone->position();
    for (auto* man : Men()) EXPECT_LT(plat::Distance(man->home, zone), 2.5f);
    // Both men are taken from one list, since a list made after the first kill could be shorter.
    auto men = Men();
    Kill(*men[0]);
    Kill(*men[1]);
    Step(1);
    EXPECT_EQ(Spawner().aliveCount, 0);
    Spawner().CreateTribesForMission();  // a mission spawn: the ring starts over
    EXPECT_EQ(Spawner().aliveCount, 2);
    // Counts the scene's objects because aliveCount would also read 2 if another pair were created
    // and the counter simply set again.
    const int spawned = static_cast<int>(scene().objects().size());
    Spawner().CreateTribesForMission();  // refused while a pair is out
    EXPECT_EQ(static_cast<int>(scene().objects().size()), spawned);
}

TEST_F(Tribes, AfterBothDieInOneFrameTheNextPairComesTenSecondsLater) {
    OpenWithTribes();
    WaitForPair();
    auto men = Men();
    Kill(*men[0]);
    Kill(*men[1]);
    Step(1);
    ASSERT_EQ(Spawner().aliveCount, 0);
    // The two waits bracket the ten seconds: no pair after about 9.8 s, a pair after about 10.2 s.
    StepSeconds(9.8);
    EXPECT_EQ(Spawner().aliveCount, 0);
    StepSeconds(0.4);
    EXPECT_EQ(Spawner().aliveCount, 2);
}

struct BandCase {
    const char* name;
    // The state he is brought into before the move. It decides the result between 3 and 3.5: at
    // 3.3 a fighting man goes on fighting and a running man goes on running.
    bool fightingBefore;
    float distance;
    bool fighting;
    bool running;
    // The expected playerIsNear after the move. Where it is false, the test also looks at his
    // sensor and his speed.
    bool engaged;
};
// GoogleTest finds this by the type of its argument and shows the case's name in failure messages
// instead of the raw bytes.
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class TribeBands : public Tribes, public ::testing::WithParamInterface<BandCase> {};

// Works in two moves: the first brings the man into the state the case starts from, the second
// puts the player at the case's distance for a single frame.
TEST_P(TribeBands, BelowThreeFightsUpToThreeAndAHalfKeepsBeyondRunsAndBeyondTenGivesUp) {
    const BandCase& c = GetParam();
    OpenWithTribes();
    WaitForPair();
    TribeControllerCore& man = *Men()[0];
    // Leaves one man to act on the player. The reference to him is taken before this, because
    // Men() no longer lists a man who is switched off.
    Men()[1]->gameObject().SetActive(false);
    // The agent's present speed and the running speed are both zeroed, so that starting to run
    // cannot set him moving and change the distance. walkSpeed keeps its value, since the
    // giving-up case compares against it.
    man.agent->SetSpeed(0);
    man.runSpeed = 0;  // he stays where he is put
    plat::Transform& t = man.transform();
    // Set by hand, so the case does not depend on his sensor noticing the player.
    man.playerIsNear = true;
    // 2 lies below 3, where he starts to fight; 5 lies between 3.5 and 10, where he runs.
    Player().transform().SetPosition(t.position() + Vec3(c.fightingBefore ? 2 : 5, 0, 0));
    Step(2);
    // If the starting state were wrong, the result after the second move would say nothing about
    // the bands.
    ASSERT_EQ(man.isFighting, c.fightingBefore);
    Player().transform().SetPosition(t.position() + Vec3(c.distance, 0, 0));
    Step(1);
    EXPECT_EQ(man.isFighting, c.fighting);
    EXPECT_EQ(man.isRunning, c.running);
    EXPECT_EQ(man.playerIsNear, c.engaged);
    if (!c.engaged) {
        // Giving up turns his sensor on. His agent's speed was set to 0 above, so finding
        // walkSpeed there shows that giving up set it again.
        EXPECT_TRUE(man.sensorCollider->enabled());
        EXPECT_FLOAT_EQ(man.agent->speed(), man.walkSpeed);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TribeBands,
                         ::testing::Values(BandCase{"RunningTo2_9Fights", false, 2.9f, true, false, true},
                                           BandCase{"RunningTo3_3Keeps", false, 3.3f, false, true, true},
                                           BandCase{"FightingTo3_3Keeps", true, 3.3f, true, false, true},
                                           BandCase{"FightingTo3_7Runs", true, 3.7f, false, true, true},
                                           BandCase{"At9_9StaysEngaged", false, 9.9f, false, true, true},
                                           BandCase{"At10_3GivesUp", false, 10.3f, false, false, false}),
                         testkit::ParamName());
// clang-format on

TEST_F(Tribes, AStoppedGameSendsThemHomeAndARunningOneBackAtThePlayer) {
    OpenWithTribes();
    WaitForPair();
    TribeControllerCore& man = *Men()[0];
    man.playerIsNear = true;
    // 8.5 is still within the 10 at which he gives up by himself, so his way home below comes from
    // the stopped game.
    Player().transform().SetPosition(man.transform().position() + Vec3(8.5f, 0, 0));  // beyond his trigger
    Step(1);
    Gm().gameIsRunning = false;
    Step(2);
    EXPECT_TRUE(man.backingHome);
    EXPECT_FALSE(man.playerIsNear);
    // Looks at where he is heading, not at where he is: two frames are too short for the walk.
    EXPECT_LT(plat::Distance(man.agent->destination(), man.home), 1);
    Gm().gameIsRunning = true;
    Step(2);
    EXPECT_FALSE(man.backingHome);
}

struct MissionCase {
    const char* name;
    int scene;
    // Counted from 1, while taskAmounts starts at 0: mission 17 is read from taskAmounts[16].
    int level;
    float counted;  // deaths counted by mission `level`
};
void PrintTo(const MissionCase& c, std::ostream* os) { *os << c.name; }

class TribeMissions : public Tribes, public ::testing::WithParamInterface<MissionCase> {};

TEST_P(TribeMissions, EachDeathCountsOnceOnlyWhileItsMissionIsCurrent) {
    const MissionCase& c = GetParam();
    OpenWithTribes(c.scene);
    // A scene may have no mission bar. The amounts are then left out and only the number of men
    // alive is checked.
    auto* bar = scene().FindObjectOfType<TaskbarManagerCore>();
    // Set before the pair comes out, so that the mission is already current when the man dies.
    if (bar) bar->taskLevel = c.level;
    WaitForPair();
    // The starting amount is subtracted later, so the case holds whatever the scene begins with.
    const float before = bar ? bar->taskAmounts[c.level - 1] : 0;
    Kill(*Men()[0]);
    // A full second leaves time for a second count of the same death to show up.
    StepSeconds(1);
    if (bar) {
        EXPECT_FLOAT_EQ(bar->taskAmounts[c.level - 1] - before, c.counted);
    }
    // Checked in every case: one of two men is dead, whether or not a mission counted him.
    EXPECT_EQ(Spawner().aliveCount, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TribeMissions,
                         ::testing::Values(MissionCase{"LionAt17", scenes::kLionSceneIndex, 17, 1},
                                           MissionCase{"LionAt16", scenes::kLionSceneIndex, 16, 0},
                                           MissionCase{"CrocAt20", scenes::kCrocSceneIndex, 20, 1},
                                           MissionCase{"CrocAt19", scenes::kCrocSceneIndex, 19, 0},
                                           MissionCase{"Bear", scenes::kBearSceneIndex, 1, 0}),
                         testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace testkit
