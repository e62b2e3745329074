// The safari of the crocodile scene, played with its area open: the manager's schedule by the
// player's distance, the jeep's tour with its 5 s stops, its flight through the door, and the bite
// zone that bites once a second and pays five power sparks per bite.
#include <cmath>

#include "dangers/safari_jeep.h"
#include "platform/store.h"
#include "player/player_controller_croc.h"
#include "progression/game_manager_croc.h"
#include "progression/safari_manager.h"
#include "scenes/registry.h"
#include "tests/harness.h"

namespace testkit {
namespace {

using plat::Vec3;

class Safari : public GameTest {
protected:
    void SetUp() override {
        StartGame(scenes::GameScenes());
        store().SetInt("SafariUnlockedCroc", 1);
        store().Flush();
        ASSERT_TRUE(game().LoadFirstScene(scenes::kCrocSceneIndex));
        ASSERT_TRUE(ClickButton("HUD/StartButton"));
    }
    SafariManagerCroc& Manager() { return Get<SafariManagerCroc>("SafariManager"); }
    JeepController& Jeep() { return *Get("Jeep").GetComponent<JeepController>(); }
    plat::Transform& Croc() { return Get("PlayerAndCamera/Player").transform(); }
    // Puts the crocodile at a distance from the manager, along +x.
    void StandAway(float distance) {
        const Vec3 m = Manager().transform().position();
        Get("PlayerAndCamera").transform().SetPosition(Vec3(m.x + distance, m.y, m.z));
        Step();
    }
    void StandFar() { Get("PlayerAndCamera").transform().SetPosition(Vec3(25, 0, 25)); }
    // Sends the jeep out with the crocodile far away.
    void SendJeep() {
        StandFar();
        Manager().nextJeepDelta = 0;
        ASSERT_TRUE(StepUntil([&] { return IsActive("Jeep"); }, 5));
    }
};

TEST_F(Safari, TheManagerRetriesAfterFiveSecondsWhileThePlayerIsNearAndSendsTheJeepBeyondFifteen) {
    StandAway(10);
    ASSERT_TRUE(StepUntil([&] { return Manager().nextJeepDelta < 1; }, 60 * 31));
    ASSERT_TRUE(StepUntil([&] { return Manager().nextJeepDelta > 4; }, 60 * 2));
    EXPECT_NEAR(Manager().nextJeepDelta, 5, 0.05);
    EXPECT_FALSE(IsActive("Jeep"));
    StandAway(15);  // not beyond
    ASSERT_TRUE(StepUntil([&] { return Manager().nextJeepDelta > 4.9f; }, 60 * 6));
    EXPECT_FALSE(IsActive("Jeep"));
    StandAway(15.5f);
    ASSERT_TRUE(StepUntil([&] { return IsActive("Jeep"); }, 60 * 6));
    EXPECT_FALSE(IsActive("SafariManager"));
    EXPECT_NEAR(Manager().nextJeepDelta, 30, 0.05);
}

TEST_F(Safari, AFreshJeepStandsFiveSecondsAtItsStartThenDrivesToTheFirstViewpointAndStandsAgain) {
    SendJeep();
    auto& jeep = Jeep();
    const Vec3 start = jeep.transform().position();
    StepSeconds(4.9);
    EXPECT_TRUE(jeep.isStable);
    EXPECT_LT(plat::Distance(jeep.transform().position(), start), 0.01f);
    ASSERT_TRUE(StepUntil([&] { return jeep.isMoving; }, 20));
    ASSERT_TRUE(StepUntil([&] { return !jeep.isMoving; }, 60 * 20));
    EXPECT_EQ(jeep.pointIndex, 1);
    // It stopped on the first frame closer than 5, not at the point itself.
    const float left = plat::Distance(jeep.transform().position(), jeep.points[0]->position());
    EXPECT_LT(left, 5);
    EXPECT_GT(left, 4.5f);
    StepSeconds(4.9);
    EXPECT_FALSE(jeep.isMoving);
    EXPECT_TRUE(StepUntil([&] { return jeep.isMoving; }, 20));
}

TEST_F(Safari, TheCrocodileNearByMakesItFleeThroughTheDoorThatClosesASecondLaterAndTheManagerComesBack) {
    SendJeep();
    auto& jeep = Jeep();
    auto* door = jeep.doorAnimator;
    StepSeconds(2);  // part of the first stop spent
    const float spent = jeep.delta;
    Get("PlayerAndCamera").transform().SetPosition(jeep.transform().position() + Vec3(0, 0, 5));
    ASSERT_TRUE(StepUntil([&] { return jeep.isRunning; }, 10));
    EXPECT_FALSE(jeep.sensorCollider->enabled());
    EXPECT_TRUE(Get("Photographer1/Fear").activeSelf());
    StandFar();
    ASSERT_TRUE(StepUntil([&] { return jeep.reachedDoor; }, 60 * 10));
    EXPECT_TRUE(door->GetTrigger("open"));
    EXPECT_FALSE(door->GetTrigger("close"));
    StepSeconds(0.95);
    EXPECT_FALSE(door->GetTrigger("close"));
    StepSeconds(0.1);
    EXPECT_TRUE(door->GetTrigger("close"));
    door->ResetTrigger("open");
    ASSERT_TRUE(StepUntil([&] { return !IsActive("Jeep"); }, 60 * 10));
    EXPECT_FALSE(door->GetTrigger("open"));  // opened once on the flight
    EXPECT_TRUE(IsActive("SafariManager"));
    EXPECT_EQ(jeep.runPointIndex, 0);

    // The next tour starts at its first place, its first stop from the remainder of the last one.
    EXPECT_NEAR(jeep.delta, spent, 1e-4);
    Manager().nextJeepDelta = 0;
    ASSERT_TRUE(StepUntil([&] { return IsActive("Jeep"); }, 5));
    EXPECT_FALSE(jeep.playerIsNear);
    EXPECT_TRUE(jeep.sensorCollider->enabled());
    EXPECT_LT(plat::Distance(jeep.transform().position(), jeep.jeepFirstPlace->position()), 0.5f);
    EXPECT_TRUE(Get("Photographer1/Flash").activeSelf());
}

TEST_F(Safari, AFlightLeftMidRouteKeepsItsEscapeIndexUntilTheRouteEnds) {
    SendJeep();
    auto& jeep = Jeep();
    jeep.playerIsNear = true;
    ASSERT_TRUE(StepUntil([&] { return jeep.runPointIndex == 1; }, 60 * 10));
    // The jeep switched off by something else mid-flight starts its next flight where it was.
    Get("Jeep").SetActive(false);
    Get("Jeep").SetActive(true);
    EXPECT_EQ(jeep.runPointIndex, 1);
    EXPECT_FALSE(jeep.playerIsNear);
}

TEST_F(Safari, TheBiteZoneTurnsRedAtOnceBitesAfterASecondInsideAndSparksPayFiveUnsavedPower) {
    SendJeep();
    auto& damager = Get<JeepDamagerCroc>("JeepBiteZone");
    auto& ring = Get<plat::Image>("JeepBiteZone/BiteRing");
    auto& gm = *scene().FindObjectOfType<GameManagerCroc>();
    const int power = gm.powerAmount;
    const int stored = store().GetInt("PowerAmountCroc");
    // Stand in the bite zone (the jeep's sensor has seen the crocodile too, so it flees; keep it here).
    Jeep().playerIsNear = false;
    Jeep().SetEnabled(false);
    auto* croc = scene().FindObjectOfType<PlayerControllerCroc>();
    croc->StopMovement();
    const int64_t steps0 = game().time().physicsStepCount;
    Get("PlayerAndCamera").transform().SetPosition(damager.transform().position() - Vec3(0, 0, 0.5f));
    ASSERT_TRUE(StepUntil([&] { return damager.colored; }, 5));
    EXPECT_EQ(ring.color, plat::Color::Red());
    const int64_t entered = game().time().physicsStepCount;
    EXPECT_LE(entered - steps0, 2);
    // Half a second inside, out, and back: the countdown goes on.
    StepUntil([&] { return game().time().physicsStepCount >= entered + 24; }, 60);
    Get("PlayerAndCamera").transform().SetPosition(Vec3(25, 0, 25));
    ASSERT_TRUE(StepUntil([&] { return !damager.colored; }, 5));
    EXPECT_EQ(ring.color, plat::Color::White());
    StepSeconds(1);
    EXPECT_GT(damager.biteDelta, 0.4f);
    EXPECT_LT(damager.biteDelta, 0.55f);
    Get("PlayerAndCamera").transform().SetPosition(damager.transform().position() - Vec3(0, 0, 0.5f));
    ASSERT_TRUE(StepUntil([&] { return damager.biteDelta > 0.9f; }, 60));
    // The bite's animation event sets the five sparks flying; each pays one unit on arrival.
    ASSERT_TRUE(StepUntil([&] { return gm.powerAmount == power + 5; }, 60 * 2));
    EXPECT_EQ(store().GetInt("PowerAmountCroc"), stored);
    gm.SavePower();
    EXPECT_EQ(store().GetInt("PowerAmountCroc"), power + 5);
}

}  // namespace
}  // namespace testkit

namespace testkit {
namespace {

TEST_F(Safari, ABiteZoneWithoutAnAnimatorWarnsOnceAndTheSceneRunsOn) {
    SendJeep();
    Jeep().SetEnabled(false);
    auto& damager = Get<JeepDamagerCroc>("JeepBiteZone");
    damager.playerAnimator = nullptr;
    Get("PlayerAndCamera").transform().SetPosition(damager.transform().position() - Vec3(0, 0, 0.5f));
    StepSeconds(3.5);
    EXPECT_TRUE(damager.colored);
    int warnings = 0;
    for (const auto& line : log().Lines())
        if (line.type == plat::LogType::Warning && line.text.find("JeepDamagerCroc") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace testkit
