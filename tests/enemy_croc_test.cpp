// The crocodile of the lion scene played headless: lurking at its lair, the walk up when the player
// comes into its wide zone, the leap, the chase and its bites, the way home, where it gives up, the
// player's death, and its death with the first-kill bonus.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dangers/danger_sensor.h"
#include "dangers/enemy_croc.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "player/player_controller_core.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

using plat::Vec3;

class LionCrocodile : public AnimalSceneTest {
protected:
    void SetUp() override {
        OpenFresh(scenes::kLionSceneIndex);
        Step(1);
    }
    EnemyCrocController& Croc() { return Get<EnemyCrocController>("Crocodiles/Crocodile"); }
    plat::Transform& Body() { return Get("Crocodiles/Crocodile").transform(); }
    Vec3 Lair() { return Get("Crocodiles/CrocHome").transform().position(); }
    plat::GameObject& Player() { return Get("PlayerAndCamera/Player"); }
    PlayerControllerCore& Pc() { return Get<PlayerControllerCore>("PlayerAndCamera/Player"); }
    DangerSensorCore& Health() { return Get<DangerSensorCore>("Crocodiles/Crocodile/CrocodileDangerSensor"); }
    float Distance() { return plat::Distance(Player().transform().position(), Body().position()); }
    // The player stands `d` from the crocodile on the side away from the lair's middle.
    void PlayerAt(float d) {
        Vec3 at = Body().position() + Vec3(-d, 0, 0);
        Player().transform().SetPosition(at);
        Step(2);
    }
    // Moves the lurking crocodile a little way from its lair, so that homing takes a while.
    void AwayFromHome() {
        Body().SetPosition(Lair() + Vec3(0, 0, 6));
        Step(1);
    }
    bool Lurking() {
        return !Get<plat::NavMeshAgent>("Crocodiles/Crocodile").enabled() && Croc().bigDetector->enabled() &&
               !Croc().detectorCollider->enabled() && !IsActive("Crocodiles/Crocodile/HealthCanvas");
    }
};

TEST_F(LionCrocodile, ItWalksUpLeapsChasesBitesAndGoesHomeWhenThePlayerGetsAway) {
    ASSERT_TRUE(Lurking());
    // The player walks into the wide zone.
    PlayerAt(7);
    EXPECT_TRUE(Croc().walkTracker.Running());
    EXPECT_FALSE(Croc().bigDetector->enabled()) << "once per lurk";
    // Within reach it leaps and its close zone comes on; the player in it starts the chase.
    ASSERT_TRUE(StepUntil([&] { return Croc().playerAttacker.Running(); }, 60 * 10));
    EXPECT_TRUE(Croc().attacking);
    EXPECT_TRUE(IsActive("Crocodiles/Crocodile/HealthCanvas"));
    // It bites: the bite's hit lands within reach.
    const float health = Pc().healthAmount;
    ASSERT_TRUE(StepUntil([&] { return Pc().healthAmount < health; }, 60 * 5));
    EXPECT_NEAR(health - Pc().healthAmount, 30 / Pc().maxHealth, 1e-5f);
    // The player gets away: it goes home and lurks again.
    Player().transform().SetPosition(Body().position() + Vec3(-9, 0, 0));
    Step(2);
    EXPECT_TRUE(Croc().homeTracker.Running());
    EXPECT_FALSE(Croc().attacking);
    Player().transform().SetPosition(Lair() + Vec3(-30, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return !Croc().homeTracker.Running(); }, 60 * 30));
    EXPECT_TRUE(Lurking());
    EXPECT_LE(plat::Distance(Body().position(), Lair()), Croc().remainHomeDistance + 0.01f);
}

struct GiveUpCase {
    const char* name;
    bool chasing;
    float distance;
    bool givesUp;
};

void PrintTo(const GiveUpCase& c, std::ostream* os) { *os << c.name; }

class GivingUp : public LionCrocodile, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(GivingUp, ItGivesUpBeyondThirteenWalkingUpAndBeyondEightChasing) {
    const GiveUpCase& c = GetParam();
    EnemyCrocController& croc = Croc();
    croc.walkSpeed = 0;  // it stands, so that the distance stays as set
    croc.runSpeed = 0;
    AwayFromHome();
    // Out of every zone, then the crocodile is sent on its way as its zones would.
    Player().transform().SetPosition(Body().position() + Vec3(-c.distance, 0, 20));
    Step(2);
    Player().transform().SetPosition(Body().position() + Vec3(-c.distance, 0, 0));
    if (c.chasing)
        croc.AttackPlayer();
    else
        croc.WalkToPlayer();
    Step(2);
    EXPECT_EQ(croc.homeTracker.Running(), c.givesUp);
    EXPECT_EQ((c.chasing ? croc.playerAttacker : croc.walkTracker).Running(), !c.givesUp);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, GivingUp,
                         ::testing::Values(GiveUpCase{"WalkingUpAt12_9", false, 12.9f, false},
                                           GiveUpCase{"WalkingUpAt13_2", false, 13.2f, true},
                                           GiveUpCase{"ChasingAt7_9", true, 7.9f, false},
                                           GiveUpCase{"ChasingAt8_2", true, 8.2f, true}),
                         testkit::ParamName());
// clang-format on

TEST_F(LionCrocodile, ABiteThatLandsOutOfReachDealsNothingAndTheNextBiteWaitsForRunAgain) {
    EnemyCrocController& croc = Croc();
    PlayerAt(2);
    ASSERT_TRUE(StepUntil([&] { return croc.hitting; }, 60 * 10));
    Get<plat::Animator>("Crocodiles/Crocodile").SetEnabled(false);  // the test fires the clip's events
    PlayerAt(5);
    const float health = Pc().healthAmount;
    FireClipEvent("Crocodiles/Crocodile", "HitPlayerCroc");
    EXPECT_FLOAT_EQ(Pc().healthAmount, health);
    EXPECT_TRUE(croc.hitting);
    FireClipEvent("Crocodiles/Crocodile", "RunAgain");
    EXPECT_FALSE(croc.hitting);
}

TEST_F(LionCrocodile, ThePlayersDeathSendsItHomeOnTheNextFrame) {
    EnemyCrocController& croc = Croc();
    AwayFromHome();
    PlayerAt(2);
    ASSERT_TRUE(StepUntil([&] { return croc.playerAttacker.Running(); }, 60 * 10));
    Pc().PlayerLoseHealth(1000);
    Step(1);
    EXPECT_TRUE(croc.homeTracker.Running());
    EXPECT_FALSE(croc.attacking);
}

TEST_F(LionCrocodile, KilledItPaysItsFirstBonusOnceAndAfterAReloadTheNormalBonus) {
    const int bonus = Health().powerBonus;
    const int normal = Health().hugePreyNormalBonus;
    for (int run = 0; run < 2; ++run) {
        if (run == 1) {
            Reopen(scenes::kLionSceneIndex);
            Step(1);
        }
        const int power = Gm().powerAmount;
        PlayerAt(2);
        ASSERT_TRUE(StepUntil([&] { return Croc().playerAttacker.Running(); }, 60 * 10));
        Health().DangerTakesDamage(&Player().transform(), 1000, false);
        EXPECT_EQ(Find("Crocodiles/Crocodile/Dead") != nullptr, true);
        Step(1);
        EXPECT_EQ(Find("Crocodiles/Crocodile")->GetComponent<EnemyCrocController>(), nullptr) << "removed";
        EXPECT_FALSE(IsActive("Crocodiles/Crocodile/HealthCanvas"));
        // The zones without their crocodile do nothing.
        PlayerAt(20);
        PlayerAt(2);
        StepSeconds(6);
        EXPECT_EQ(Gm().powerAmount, power + (run == 0 ? bonus : normal));
        EXPECT_EQ(store().GetInt("CrocodileBigBonus"), 1);
        EXPECT_TRUE(IsActive("MoreBonusCanvas"));
    }
}

}  // namespace
}  // namespace testkit
