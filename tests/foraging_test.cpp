// Foraging played in the bear scene: a fish held under the bear fills the fishing circle and the
// strike carries it off, the water is topped up after a catch, a hive eaten empty pays its bonus,
// and a swarm chases the bear until it reaches the waterfall or dies.
#include <string>
#include <vector>

#include "family/fishing.h"
#include "family/honey_and_bees.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "player/player_controller_bear.h"
#include "player/player_second_sensor_bear.h"
#include "progression/game_manager_bear.h"
#include "progression/taskbar_manager_bear.h"
#include "scenes/registry.h"
#include "tests/harness.h"

using namespace testkit;
using plat::Vec3;

namespace {

// Plays the bear scene frame by frame and checks what the bear, its wallet, the fish, the hives
// and the bees have become after a given number of frames. Set-up loads the scene, presses start
// and keeps pointers into it, which the honey and bee fixtures further down build on. A test moves
// an object onto the bear or away from it and then steps the game, since a move is noticed only in
// a later frame. Sixty frames make one second. The stock and fleeing tests build small scenes of
// their own instead, so they need none of these pointers.
class BearForaging : public GameTest {
protected:
    // The order matters: objects can be looked up only once the scene is loaded, and the start
    // button belongs to that scene. A failed ASSERT leaves just this function, with the pointers
    // below still null.
    void SetUp() override {
        StartGame(scenes::GameScenes());
        ASSERT_TRUE(game().LoadFirstScene(scenes::kBearSceneIndex));
        ASSERT_TRUE(ClickButton("HUD/StartButton"));
        player = &Get("PlayerAndCamera/Player");
        bear = player->GetComponent<PlayerControllerBear>();
        wallet = scene().FindObjectOfType<PlayerSecondSensorBear>();
        gm = scene().FindObjectOfType<GameManagerBear>();
        catcher = &Get<FishCatcher>("PlayerAndCamera/Player/FishCatcher");
        fishes = &Get<FishesManager>("Fishes");
    }

    // A fish held still under the bear's head.
    FishController& FishUnderBear(const std::string& name = "Fish0") {
        // Both speeds are zeroed before the move, so the fish cannot swim out of the catcher while
        // a test counts frames. The caller gets the fish back in order to move it away later.
        auto& fish = Get<FishController>("Fishes/" + name);
        fish.normalSpeed = fish.runSpeed = 0;
        fish.transform().SetPosition(catcher->transform().position());
        return fish;
    }
    // Far to the side and below the bear, so that an overlap with it ends. The leaving shows after
    // the next step, not at once.
    void Away(plat::GameObject& o) { o.transform().SetPosition(Vec3(30, -20, 30)); }
    bool CircleShown() { return IsActive("PlayerAndCamera/Player/FillingCanvas"); }
    float Circle() { return FillOf("PlayerAndCamera/Player/FillingCanvas/FillingCircle"); }
    bool BodyTriggerOn() { return bear->secondCollider->enabled(); }

    plat::GameObject* player = nullptr;
    PlayerControllerBear* bear = nullptr;
    PlayerSecondSensorBear* wallet = nullptr;
    GameManagerBear* gm = nullptr;
    FishCatcher* catcher = nullptr;
    FishesManager* fishes = nullptr;
};

// ---- Fishing ----

TEST_F(BearForaging, AFishUnderTheBearFillsTheCircleThenTheStrikeCarriesItHome) {
    // Read before the fish is caught, because the catch itself lowers the count.
    const int stock = fishes->currentNumberOfFishes;
    FishController& fish = FishUnderBear();
    Step(30);
    EXPECT_TRUE(bear->isFishing);
    EXPECT_TRUE(CircleShown());
    EXPECT_NEAR(Circle(), 0.5f, 0.1f);

    // Starts at 30 because those frames were already played above. The limit of 120 ends the loop
    // after 2 s if the strike never comes, and the check below then fails instead of the test
    // hanging.
    int frames = 30;
    // The catcher's collider going off is taken as the moment of the strike.
    while (bear->fishCatcherCollider->enabled() && frames < 120) {
        Step();
        ++frames;
    }
    // The tolerance allows a strike between frames 54 and 66.
    EXPECT_NEAR(frames / 60.0, 1.0, 0.1) << "the strike comes about 1 s after the fish arrived";
    EXPECT_TRUE(bear->isAttacking);
    EXPECT_FALSE(CircleShown());

    // The strike's grab event takes the fish into the mouth as meat.
    ASSERT_TRUE(StepUntil([&] { return wallet->hasMeat; }, 60));
    EXPECT_EQ(fish.gameObject().tag(), "Meat");
    EXPECT_TRUE(fish.isGrabbed);
    EXPECT_EQ(fish.transform().parent(), &bear->fishPlace->gameObject());
    EXPECT_EQ(wallet->meatIns.get(), &fish.gameObject());
    EXPECT_EQ(fishes->currentNumberOfFishes, stock - 1);
    // A tenth of a second more than the 1 s rest, so that a frame of rounding does not decide the
    // result.
    StepSeconds(1.1);
    EXPECT_TRUE(bear->fishCatcherCollider->enabled()) << "the catcher is back 1 s after the grab";
}

TEST_F(BearForaging, CarryingMeatAFishStartsNothingAndItsLeavingChangesNothing) {
    // Must be set before the fish arrives, as the circle would otherwise begin to fill.
    wallet->hasMeat = true;
    FishController& fish = FishUnderBear();
    StepSeconds(2);
    EXPECT_FALSE(bear->isFishing);
    EXPECT_FALSE(CircleShown());
    EXPECT_TRUE(bear->fishCatcherCollider->enabled());
    // Raised by hand so that the fish's leaving has something it could wrongly clear. A bear that
    // carries meat must keep both this flag and its body trigger.
    bear->isFishing = true;  // set by some other trigger
    Away(fish.gameObject());
    Step(2);
    EXPECT_TRUE(bear->isFishing);
    EXPECT_TRUE(BodyTriggerOn());
}

// Leaving halfway has to undo the fishing state within one frame, while the body trigger comes
// back later. The second fish then proves that no filling was carried over.
TEST_F(BearForaging, LeavingEarlyEmptiesTheCircleAndTheBodyTriggerRestsATenthOfASecond) {
    FishController& fish = FishUnderBear();
    Step(30);
    Away(fish.gameObject());
    Step();
    EXPECT_FALSE(bear->isFishing);
    EXPECT_FALSE(CircleShown());
    EXPECT_EQ(catcher->fillingAmount, 0);
    EXPECT_FALSE(BodyTriggerOn());
    // Just past the tenth of a second that the body trigger rests.
    StepSeconds(0.12);
    EXPECT_TRUE(BodyTriggerOn());

    // The next fish starts from empty.
    FishUnderBear("Fish1");
    // 19 frames are 19/60, about 0.32 of the circle. Had the 30 frames of the first fish been
    // kept, it would stand near 0.82.
    Step(19);
    EXPECT_NEAR(Circle(), 0.3f, 0.06f);
    EXPECT_TRUE(bear->fishCatcherCollider->enabled());
}

// ---- Honey ----

// The bear's milestone bar, recording the milestones it is told.
class MilestoneBar : public NameRecorder, public HugePreyMilestones {
public:
    MilestoneBar() : NameRecorder({"SecondHugePreyIsKilled"}) {}
    // Milestone numbers start at 1 and the table at 0, so milestone 2 reads entry 1. A number
    // below 1 or past the table is ignored, which keeps the index in range.
    void HugePreyIsKilled(int number) override {
        if (number >= 1 && number <= static_cast<int>(kHugePreyMilestones.size()))
            CallByName(kHugePreyMilestones[number - 1]);
    }
};

// Adds a recording milestone bar to the running bear scene. It has to be in place before a hive is
// emptied, since the tests count what the bar was told.
class HoneyTest : public BearForaging {
protected:
    void SetUp() override {
        BearForaging::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone, so without this
        // check the lines below would use a null bear.
        if (HasFatalFailure()) return;
        // A recording bar in place of the scene's.
        milestones = &scene().CreateObject("MilestoneBar").AddComponent<MilestoneBar>();
        // The bear and the hives hold separate pointers to the bar, so both kinds have to be
        // redirected.
        bear->taskbarManagerBear = milestones;
        for (HiveManager* hive : scene().FindObjectsOfType<HiveManager>()) hive->taskbarManagerBear = milestones;
    }
    // Brings the hive to the bear's head.
    HiveManager& HiveAtBear(const std::string& name = "Hive1") {
        auto& hive = Get<HiveManager>(name);
        // One unit in front of the player, whichever way it faces. Eating starts only after the
        // circle has filled, about 1.4 s later.
        hive.transform().SetPosition(player->transform().position() + player->transform().forward() * 1.0f);
        return hive;
    }
    MilestoneBar* milestones = nullptr;
};

TEST_F(HoneyTest, TheCircleFillsThenTheBearRearsUpAndEatsTheHiveInAboutTenSeconds) {
    HiveManager& hive = HiveAtBear();
    StepSeconds(1.3);
    EXPECT_TRUE(bear->isFishing);
    EXPECT_TRUE(CircleShown());
    EXPECT_FALSE(bear->IsStanding);
    // Brings the total to 1.55 s, just past the 1.4 s at which the bear rears up. At about a tenth
    // of the hive per second, some 0.015 is gone by then, which is why health must still be above
    // 0.97.
    StepSeconds(0.25);
    EXPECT_TRUE(bear->IsStanding) << "the bear rears up about 1.4 s after arriving";
    EXPECT_FALSE(CircleShown());
    EXPECT_GT(hive.health, 0.97f) << "eating has only begun";

    StepSeconds(5);
    EXPECT_NEAR(hive.health, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(hive.healthLineImage->fillAmount(), hive.health);
    // The model shrinks in step with the health: at 0.5 it has half its size.
    EXPECT_EQ(hive.hiveModel->localScale(), Vec3(hive.health));
    EXPECT_TRUE(hive.drippingParticle->isPlaying());

    // Counts on from the 5 s already eaten, so 300 more frames give 10.0 s. The short bite before
    // those 5 s is covered by the tolerance.
    int frames = 0;
    while (hive.gameObject().CompareTag("Honey") && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(5 + frames / 60.0, 10.0, 0.3) << "a full hive lasts a little over 10 s";
    EXPECT_FALSE(bear->IsStanding);
    EXPECT_FALSE(bear->isFishing) << "an emptied hive lets the bear drink again";
    EXPECT_FALSE(CircleShown());
    EXPECT_FALSE(hive.hugePreyHealthCanvas->activeSelf());
    EXPECT_FALSE(hive.drippingParticle->gameObject().activeSelf());
    // Twice the time a circle needs, so a restarted one would have filled and raised the bear.
    StepSeconds(3);
    EXPECT_FALSE(CircleShown()) << "the emptied hive starts no new circle";
    EXPECT_FALSE(bear->IsStanding);
}

struct BonusCase {
    const char* name;
    bool paidBefore;  // a hive of this name was emptied before
    // Power expected with a normal bonus of 5: 25 the first time, 5 when the name was paid before.
    int paid;
    int milestones;
};

class HoneyBonus : public HoneyTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(HoneyBonus, AnEmptiedHivePaysItsBonusOncePerName) {
    const BonusCase& c = GetParam();
    HiveManager& hive = Get<HiveManager>("Hive2");
    // Fixed here so that the expected sums do not hang on the value set in the scene.
    hive.hugePreyNormalBonus = 5;
    // The mark is stored under the hive's name, not under the object, and must be written before
    // the hive is emptied.
    if (c.paidBefore) store().SetInt(hive.hugePreyname + "BigBonusBear", 1);
    // Nearly empty, so the hive is finished about half a second after the circle fills, well
    // within the 4 s limit below.
    hive.health = 0.05f;
    const int before = gm->powerAmount;
    HiveAtBear("Hive2");
    ASSERT_TRUE(StepUntil([&] { return !hive.gameObject().CompareTag("Honey"); }, 4 * 60));
    // Leaves time for the bonus, which is paid with a delay after the hive loses its tag.
    StepSeconds(2);
    EXPECT_EQ(gm->powerAmount - before, c.paid);
    EXPECT_EQ(store().GetInt(hive.hugePreyname + "BigBonusBear"), 1);
    EXPECT_EQ(milestones->Count("SecondHugePreyIsKilled"), c.milestones);
    EXPECT_TRUE(IsActive("HUD/MoreBonusCanvas"));
    EXPECT_EQ(hive.gameObject().tag(), "Untagged");
    EXPECT_FALSE(bear->isFishing);
}

INSTANTIATE_TEST_SUITE_P(Cases, HoneyBonus,
                         ::testing::Values(BonusCase{"FirstTime", false, 25, 1},
                                           BonusCase{"SameNameAgain", true, 5, 0}),
                         testkit::ParamName());

TEST_F(HoneyTest, HalfEatenTheHiveKeepsItsHealthAndTheBearStartsOverWithTheCircle) {
    HiveManager& hive = HiveAtBear();
    // Of these 4.5 s the circle takes about 1.4, which leaves 3.1 s of eating and a health near
    // 0.69.
    StepSeconds(1.5 + 3);
    const float left = hive.health;
    EXPECT_NEAR(left, 0.7f, 0.05f);
    // The bear walks off (moving lets it down), the hive stays behind.
    bear->EatingHoneyState(false);
    Away(hive.gameObject());
    Step(2);
    EXPECT_FALSE(bear->isFishing);
    EXPECT_FALSE(hive.drippingParticle->isPlaying());
    StepSeconds(2);
    // Compared exactly: a hive the bear has left neither loses nor regains health.
    EXPECT_EQ(hive.health, left);

    HiveAtBear();
    // Still short of the 1.4 s of the circle, so a bite in this time would mean that the old
    // filling was kept.
    StepSeconds(1.3);
    EXPECT_EQ(hive.health, left) << "the circle fills first";
    StepSeconds(1.2);
    EXPECT_LT(hive.health, left);
}

TEST_F(HoneyTest, CarryingMeatTheHiveDoesNothing) {
    wallet->hasMeat = true;
    HiveManager& hive = HiveAtBear();
    StepSeconds(3);
    EXPECT_FALSE(bear->isFishing);
    EXPECT_FALSE(CircleShown());
    EXPECT_FALSE(bear->IsStanding);
    EXPECT_EQ(hive.health, 1);
}

TEST_F(HoneyTest, WithoutAMilestoneBarTheHiveStillPaysAndWarnsOnce) {
    // Both pointers are cleared, as the set-up gave the recording bar to the bear and to the hive
    // alike.
    bear->taskbarManagerBear = nullptr;
    HiveManager& hive = Get<HiveManager>("Hive1");
    hive.taskbarManagerBear = nullptr;
    hive.health = 0.05f;
    const int before = gm->powerAmount;
    HiveAtBear();
    ASSERT_TRUE(StepUntil([&] { return !hive.gameObject().CompareTag("Honey"); }, 4 * 60));
    StepSeconds(2);
    EXPECT_EQ(gm->powerAmount - before, 25);
    EXPECT_EQ(WarningsWith(log(), "no milestone bar"), 1);
}

TEST_F(HoneyTest, AHiveWithoutItsBearWarnsOnceAndNeitherShrinksNorPays) {
    HiveManager& hive = Get<HiveManager>("Hive1");
    hive.playerSecondSensorBear = nullptr;
    const int before = gm->powerAmount;
    // Three attempts to eat and one to collect lead to a single warning, so a hive left in this
    // state does not flood the log frame after frame.
    for (int i = 0; i < 3; ++i) hive.ReduceHiveHealth(5);
    hive.CollectPowerWithDelay();
    Step(10);
    EXPECT_EQ(hive.health, 1);
    EXPECT_EQ(gm->powerAmount, before);
    EXPECT_EQ(WarningsWith(log(), "no bear to feed"), 1);
}

// ---- Bees ----

class BeeTest : public BearForaging {
protected:
    void SetUp() override {
        BearForaging::SetUp();
        if (HasFatalFailure()) return;
        swarm = &Get<BeesManager>("Bees1");
        zone = &Get("Bees1/Bees1Zone");
    }
    // Moves the zone and not the bees, so the swarm is roused while its bees are still too far off
    // to sting.
    void ZoneAtBear() { zone->transform().SetPosition(player->transform().position()); }
    // Not the opposite of NoneAttacking: a swarm of which some bees attack fails both, and one
    // without bees would pass both.
    bool AllAttacking() {
        for (BeeController* b : swarm->beeControllers)
            if (!b->isAttacking) return false;
        return true;
    }
    bool NoneAttacking() {
        for (BeeController* b : swarm->beeControllers)
            if (b->isAttacking) return false;
        return true;
    }
    // Stinging is read from the animator and is separate from the bee's isAttacking, which is
    // already true while it chases from afar.
    bool Stinging(BeeController& b) { return b.GetComponent<plat::Animator>()->GetBool("IsAttacking"); }
    float Health() { return bear->healthAmount * bear->maxHealth; }

    BeesManager* swarm = nullptr;
    plat::GameObject* zone = nullptr;
};

TEST_F(BeeTest, EnteringTheZoneSetsTheSwarmOnTheBearAndOnlyNearBeesSting) {
    EXPECT_FALSE(IsActive("HUD/Bees1Arrow"));
    ZoneAtBear();
    Step(2);
    EXPECT_TRUE(swarm->theyAreAttacking);
    EXPECT_TRUE(AllAttacking());
    EXPECT_TRUE(IsActive("HUD/Bees1Arrow"));
    StepSeconds(0.5);
    for (BeeController* b : swarm->beeControllers) EXPECT_FALSE(Stinging(*b)) << "far bees do not sting";

    BeeController& bee = *swarm->beeControllers[0];
    // About 2.7 units from the player, near enough to sting.
    bee.transform().SetPosition(player->transform().position() + Vec3(0, 1, 2.5f));
    Step(2);
    EXPECT_TRUE(Stinging(bee));
    EXPECT_TRUE(bee.beeIsNearBear);
    const float health = Health();
    // Fires the clip's event directly instead of waiting for the animation to reach it; one hit
    // costs one point of health.
    FireClipEvent(bee.gameObject().Path(), "HitPlayer");
    EXPECT_NEAR(Health(), health - 1, 1e-3f);

    // Hanging still to sting, the bee is left behind.
    FireClipEvent(bee.gameObject().Path(), "StopMoving");
    // A factor of 0 holds the bee in place. It must return to 1 once the bear is out of reach, or
    // the bee could not follow.
    EXPECT_EQ(bee.stopFactor, 0);
    bee.transform().SetPosition(player->transform().position() + Vec3(0, 1, 10));
    Step(2);
    EXPECT_EQ(bee.stopFactor, 1);
    EXPECT_FALSE(bee.beeIsNearBear);
    EXPECT_FALSE(Stinging(bee));
}

TEST_F(BeeTest, TheWaterfallLetsTheSwarmGoAndOnlyANewEntrySetsItOnAgain) {
    ZoneAtBear();
    Step(2);
    ASSERT_TRUE(AllAttacking());
    // The waterfall comes to the bear while the zone stays around it, so the calm that follows
    // cannot come from leaving the zone.
    Get("Waterfall").transform().SetPosition(player->transform().position());
    Step(2);
    EXPECT_FALSE(swarm->theyAreAttacking);
    EXPECT_TRUE(NoneAttacking());
    EXPECT_FALSE(IsActive("HUD/Bees1Arrow"));
    StepSeconds(1);
    EXPECT_TRUE(NoneAttacking()) << "still inside the zone, the swarm stays calm";

    // The steps between the two moves are needed for the leaving to be noticed; without them the
    // return would not count as a new entry.
    Away(*zone);
    Step(2);
    ZoneAtBear();
    Step(2);
    EXPECT_TRUE(AllAttacking());
}

TEST_F(BeeTest, ThePlayersDeathLetsTheSwarmGo) {
    ZoneAtBear();
    Step(2);
    ASSERT_TRUE(swarm->theyAreAttacking);
    // Stopping the game stands in for the death; the swarm has to notice it by itself.
    gm->gameIsRunning = false;
    Step(2);
    EXPECT_FALSE(swarm->theyAreAttacking);
    EXPECT_TRUE(NoneAttacking());
}

TEST_F(BeeTest, CalmBeesPauseTwoSecondsAtEachPoint) {
    BeeController& bee = *swarm->beeControllers[0];
    // Read before the arrival, because arriving moves the index on. After the last point it wraps:
    // with three points, 2 is followed by 0.
    const int next = bee.pointIndex;
    bee.transform().SetPosition(bee.points[next]->position());
    Step(2);
    EXPECT_TRUE(bee.isEating);
    EXPECT_EQ(bee.pointIndex, (next + 1) % static_cast<int>(bee.points.size()));
    const Vec3 resting = bee.transform().position();
    // With the two frames above this makes about 1.93 s, still inside the pause; the next 0.2 s
    // carry it past 2 s.
    StepSeconds(1.9);
    EXPECT_EQ(bee.transform().position(), resting);
    StepSeconds(0.2);
    EXPECT_FALSE(bee.isEating);
    Step(2);
    EXPECT_NE(bee.transform().position(), resting);
}

// ---- The stock of fish ----

struct RestockCase {
    const char* name;
    // The catch takes one off before the check, so 4 becomes 3 and is restocked, while 5 becomes 4
    // and is left alone.
    int before;  // fish counted before the catch
    std::vector<Vec3> zones;
    Vec3 player;
    std::vector<Vec3> spawned;  // where the clones appear, in order
};

class Restock : public GameTest, public ::testing::WithParamInterface<RestockCase> {};

TEST_P(Restock, FiveSecondsAfterACatchTheStockIsToppedUpAtZonesAwayFromThePlayer) {
    const RestockCase& c = GetParam();
    FishesManager* manager = nullptr;
    Play([&](plat::Scene& s) {
        auto& root = s.CreateObject("Fishes");
        manager = &root.AddComponent<FishesManager>();
        for (size_t i = 0; i < c.zones.size(); ++i) {
            auto& zone = s.CreateObject("Zone" + std::to_string(i));
            zone.transform().SetPosition(c.zones[i]);
            manager->zones.push_back(&zone.transform());
        }
        auto& player = s.CreateObject("Player");
        player.transform().SetPosition(c.player);
        manager->playerT = &player.transform();
        manager->fishForIns = plat::Template{"Fish", [](plat::Scene& sc) -> plat::GameObject& {
                                                 auto& f = sc.CreateObject("Fish");
                                                 // The template is made inactive, so the later check
                                                 // for active clones proves that the manager switches
                                                 // them on.
                                                 f.SetActive(false);
                                                 return f;
                                             }};
        manager->currentNumberOfFishes = c.before;
    });
    Step();
    manager->FishRemover();
    // Stops a tenth of a second before the 5 s are up to show that nothing appears early; the next
    // step ends just after them.
    StepSeconds(4.9);
    EXPECT_EQ(manager->gameObject().children().size(), 0u);
    StepSeconds(0.2);
    const auto& clones = manager->gameObject().children();
    ASSERT_EQ(clones.size(), c.spawned.size());
    for (size_t i = 0; i < clones.size(); ++i) {
        EXPECT_EQ(clones[i]->transform().position(), c.spawned[i]) << i;
        EXPECT_TRUE(clones[i]->activeSelf());
    }
    EXPECT_EQ(manager->currentNumberOfFishes, c.spawned.empty() ? c.before - 1 : manager->maxNumberOfPreys);
}

// Zones 20 apart along x, the one axis that counts. With the player at x 0 and zones at 0, 5 and
// 40, the first is skipped and 5 is used although near. Then comes 40, the round starts again, 0
// is skipped once more, and the order is 5, 40, 5, 40.
const Vec3 kA{0, 0, 0}, kB{20, 0, 0}, kC{40, 0, 0}, kD{60, 0, 0};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Restock,
    ::testing::Values(
        RestockCase{"FourToThreeRestocksFour", 4, {kA, kB, kC, kD}, {200, 0, 0}, {kA, kB, kC, kD}},
        RestockCase{"AboveTheMinimumNothing", 5, {kA, kB}, {200, 0, 0}, {}},
        RestockCase{"ANearZoneIsSkippedOnceAndTheNextUsedEvenIfNear", 4, {kA, {5, 0, 0}, kC}, {0, 0, 0},
                    {{5, 0, 0}, kC, {5, 0, 0}, kC}},
        RestockCase{"OnlyXCounts", 4, {{0, 0, 90}, kB}, {0, 0, 0}, {kB, kB, kB, kB}}),
    testkit::ParamName());
// clang-format on

TEST_F(GameTest, AStockWithoutZonesOrTemplateDoesNothingAndWarnsOnce) {
    FishesManager* manager = nullptr;
    Play([&](plat::Scene& s) { manager = &s.CreateObject("Fishes").AddComponent<FishesManager>(); });
    // A count this low would call for a restock, so it is the missing zones that stop it.
    manager->currentNumberOfFishes = 1;
    for (int i = 0; i < 3; ++i) manager->CheckNumberOfFishes();
    EXPECT_EQ(manager->currentNumberOfFishes, 1);
    EXPECT_EQ(WarningsWith(log(), "no spawn zones"), 1);
}

// ---- Fleeing ----

TEST_F(GameTest, AFishFleesWhileAHunterIsNearAndTheFirstToLeaveCalmsIt) {
    FishController* fish = nullptr;
    std::vector<plat::GameObject*> hunters;
    Play([&](plat::Scene& s) {
        auto& f = s.CreateObject("Fish");
        f.SetTag("Fish");
        f.AddComponent<plat::Rigidbody>().SetKinematic(true);
        fish = &f.AddComponent<FishController>();
        fish->normalSpeed = fish->runSpeed = 0;
        // The fish's own position serves as its route, since a fish without points would warn and
        // stay put.
        fish->points.push_back(&f.transform());
        auto& around = s.CreateObject("FishDetector", &f);
        auto& sphere = around.AddComponent<plat::SphereCollider>();
        sphere.SetTrigger(true);
        // With the hunters' radius of 0.5 the detector reaches them up to 3.5 units away: x 50 is
        // outside, x 1 inside.
        sphere.SetRadius(3);
        around.AddComponent<FishDetector>().fishController = fish;
        // The order gives the indices used below: 0 the player, 1 the child, 2 an object that is
        // no hunter.
        for (const char* tag : {"PlayerAttacker", "ChildAttacker", "Untagged"}) {
            auto& h = s.CreateObject(std::string("Hunter") + tag);
            h.SetTag(tag);
            h.transform().SetPosition(Vec3(50, 0, 0));
            auto& hs = h.AddComponent<plat::SphereCollider>();
            hs.SetTrigger(true);
            hs.SetRadius(0.5f);
            h.AddComponent<plat::Rigidbody>().SetKinematic(true);
            hunters.push_back(&h);
        }
    });
    Step();
    hunters[2]->transform().SetPosition(Vec3(1, 0, 0));
    Step(2);
    EXPECT_FALSE(fish->isRunning) << "only hunters make it flee";
    hunters[0]->transform().SetPosition(Vec3(1, 0, 0));
    hunters[1]->transform().SetPosition(Vec3(-1, 0, 0));
    Step(2);
    EXPECT_TRUE(fish->isRunning);
    // The child leaves while the player stays at x 1: the calm follows from one leaving, not from
    // a count of hunters still near.
    hunters[1]->transform().SetPosition(Vec3(50, 0, 0));
    Step(2);
    EXPECT_FALSE(fish->isRunning) << "the first to leave calms it although the other is still near";
}

TEST_F(GameTest, ARouteLessFishOrBeeStaysPutAndWarnsOnce) {
    FishController* fish = nullptr;
    Play([&](plat::Scene& s) { fish = &s.CreateObject("LostFish").AddComponent<FishController>(); });
    StepSeconds(1);
    EXPECT_EQ(fish->transform().position(), Vec3(0));
    EXPECT_EQ(WarningsWith(log(), "LostFish has no route"), 1);
}

}  // namespace
