// Hunters played in the animal scenes: engaging the player who comes into the shooting trigger and
// letting go beyond 17 or when the game stops, the round of waypoints, the bullet pool, bullets on
// the player's bullet taker, the camera after a hunter's death, footprints and the turning-and-firing
// mode.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dangers/health_controller_enemy.h"
#include "dangers/hunterman.h"
#include "family/effect_pools.h"
#include "platform/navigation.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/swim_and_water_sensors.h"
#include "tests/game_manager_fixture.h"
#include "tests/hunt_fixture.h"

namespace testkit {
namespace {

using plat::Vec3;

class Hunters : public AnimalSceneTest {
protected:
    // The hunters are switched on only after the scene has run a frame, and they get a frame of
    // their own to start before a test touches them.
    void OpenWithHunters(int scene = scenes::kLionSceneIndex) {
        OpenFresh(scene);
        Step(1);
        Get("Huntermans").SetActive(true);
        Step(1);
    }
    HuntermanCore& Hunter() { return Get<HuntermanCore>("Huntermans/Hunterman1"); }
    plat::Transform& HunterT() { return Get("Huntermans/Hunterman1").transform(); }
    plat::GameObject& Player() { return Get("PlayerAndCamera/Player"); }
    PlayerControllerCore& Pc() { return Get<PlayerControllerCore>("PlayerAndCamera/Player"); }
    CamCam& Cam() { return *scene().FindObjectOfType<CamCam>(); }
    // The player `d` from the hunter, on level with him, beside the shooting trigger's middle.
    void PlayerAt(float d) {
        // Only x differs, so the distance is exactly `d` when the player is placed. Just one frame
        // follows, which lets the tests tell what changes at once from what changes a frame later.
        Player().transform().SetPosition(HunterT().position() + Vec3(d, 0, 0));
        Step(1);
    }
    // Four units is inside the shooting trigger, and the hunter must have noticed the player
    // within three frames: the one in PlayerAt and the two here.
    void Engage() {
        PlayerAt(4);
        Step(2);
        ASSERT_TRUE(Hunter().playerIsNear);
    }
    // Reads the animator's flag and not the hunter's own state. It follows playerIsNear with a
    // delay of a frame when he lets go, which the tests below rely on.
    bool Shooting() { return Get<plat::Animator>("Huntermans/Hunterman1").GetBool("Shooting"); }
};

// A distance to which the player moves after the hunter has engaged at 4, and whether he should
// still be engaged there.
struct RangeCase {
    const char* name;
    float distance;
    bool engaged;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class HunterRange : public Hunters, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(HunterRange, AHunterStaysEngagedUpToSeventeenAndLetsGoBeyond) {
    const RangeCase& c = GetParam();
    OpenWithHunters();
    Engage();
    EXPECT_TRUE(Shooting());
    EXPECT_TRUE(Cam().playerIsInFight);
    // While engaged, the hunter keeps his trigger collider off and goes by distance alone. Letting
    // go must switch it on again, or he could never engage a second time.
    EXPECT_FALSE(Hunter().sensorCollider->enabled()) << "the trigger fires once per engagement";
    PlayerAt(c.distance);
    EXPECT_EQ(Hunter().playerIsNear, c.engaged);
    EXPECT_EQ(Hunter().sensorCollider->enabled(), !c.engaged);
    // The hunter's own flag and collider change in the frame of the move, while the animator and
    // the camera are only checked after this further frame.
    Step(1);
    EXPECT_EQ(Shooting(), c.engaged);
    EXPECT_EQ(Cam().playerIsInFight, c.engaged);
}

// The two distances lie close on either side of 17, leaving a small margin for whatever the hunter
// moves during the frame.
INSTANTIATE_TEST_SUITE_P(Cases, HunterRange,
                         ::testing::Values(RangeCase{"Within17", 16.9f, true}, RangeCase{"Beyond17", 17.3f, false}),
                         testkit::ParamName());

TEST_F(Hunters, AStoppedGameDisengagesOnThatFrameAndTheFiringEndsOnTheNext) {
    OpenWithHunters();
    Engage();
    Pc().PlayerLoseHealth(1000);  // the player dies: the game stops
    // The two single frames are the point of the test: after the first the hunter has let go but
    // his animator still shoots, and after the second both the firing and the camera's fight are
    // over.
    Step(1);
    EXPECT_FALSE(Hunter().playerIsNear);
    EXPECT_TRUE(Shooting());
    Step(1);
    EXPECT_FALSE(Shooting());
    EXPECT_FALSE(Cam().playerIsInFight);
}

TEST_F(Hunters, AWaypointIsPassedUnderTwoAndTheRoundWraps) {
    OpenWithHunters();
    HuntermanCore& hunter = Hunter();
    // Keeps the player well away from the hunter, so that he stays on his round of waypoints and
    // doesn't engage.
    Player().transform().SetPosition(HunterT().position() + Vec3(0, 0, 40));
    hunter.agent->SetSpeed(0);  // he stands where he is put
    for (float d : {2.1f, 1.9f}) {
        // Each pass starts again from the last waypoint, since the pass before may have moved the
        // index. At 2.1 from the point it stays 2; at 1.9 the point counts as reached and the
        // index wraps to 0.
        hunter.pointIndex = 2;
        const Vec3 point = hunter.points[2]->position();
        HunterT().SetPosition(point + Vec3(d, 0, 0));
        Step(1);
        EXPECT_EQ(hunter.pointIndex, d < 2 ? 0 : 2) << d;
    }
}

TEST_F(Hunters, TheTwentyFirstShotPutsBulletZeroBackAtTheMuzzle) {
    OpenWithHunters();
    HuntermanCore& hunter = Hunter();
    ASSERT_EQ(hunter.bulletInsesRevolver.size(), 20u);
    // Twenty shots in a row, with no frame between them, use each bullet of the pool once and
    // bring the index back to 0.
    for (int i = 0; i < 20; ++i) FireClipEvent("Huntermans/Hunterman1", "Shoot");
    EXPECT_EQ(hunter.bulletIndex, 0);
    // Bullet 0 must first have flown away from the muzzle, otherwise finding it there after the
    // next shot would prove nothing.
    Step(3);
    plat::Transform& first = hunter.bulletInsesRevolver[0]->transform();
    EXPECT_GT(plat::Distance(first.position(), hunter.gunOutput->position()), 1);
    FireClipEvent("Huntermans/Hunterman1", "Shoot");
    // Checked before another frame runs, so the bullet has not moved yet and must lie at the
    // muzzle almost exactly.
    EXPECT_LT(plat::Distance(first.position(), hunter.gunOutput->position()), 1e-4f);
    EXPECT_EQ(hunter.bulletIndex, 1);
}

// With a damage of 0 the taker keeps the value the scene gave it, so `taken` then checks that
// built value; a positive damage replaces it before the shot.
struct BulletCase {
    const char* name;
    int scene;
    float damage;  // set on the bullet taker (0: as built)
    float taken;
};
void PrintTo(const BulletCase& c, std::ostream* os) { *os << c.name; }

class Bullets : public Hunters, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(Bullets, ABulletHitsOnceCostsItsDamageSparksAndBlinksTheModel) {
    const BulletCase& c = GetParam();
    OpenWithHunters(c.scene);
    auto& taker = *scene().FindObjectOfType<BulletTakerCore>();
    if (c.damage > 0) taker.damage = c.damage;
    // The crocodile's taker goes off deep in the water; this one stands wherever the hunter is.
    if (auto* receiver = taker.gameObject().GetComponent<CrocRecieverSensor>()) receiver->minHeight = -100;
    // Starting at the last spark makes one hit do two things: light the last particle and wrap the
    // index to 0. A second hit by the same bullet would leave the index at 1.
    taker.hitIndex = taker.hitParticlesCount - 1;
    PlayerAt(6);
    Step(5);
    const float health = Pc().healthAmount;
    FireClipEvent("Huntermans/Hunterman1", "Shoot");
    plat::GameObject& bullet = Hunter().bulletInsesRevolver[0]->gameObject();
    // The bullet switching off is the sign awaited, with a limit of 60 frames. The health check
    // afterwards tells whether it struck the player.
    ASSERT_TRUE(StepUntil([&] { return !bullet.activeSelf(); }, 60));
    Step(2);
    EXPECT_NEAR(health - Pc().healthAmount, c.taken / Pc().maxHealth, 1e-5f);
    EXPECT_EQ(taker.hitIndex, 0) << "the sparks wrap";
    EXPECT_TRUE(taker.hitParticles.back()->activeSelf());
    // The blink swaps the model's material for a moment; 0.2 seconds later the normal one must be
    // back.
    StepSeconds(0.2);
    EXPECT_EQ(taker.modelRenderer->sharedMaterial(), taker.normalMaterial);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bullets,
                         ::testing::Values(BulletCase{"Lion", scenes::kLionSceneIndex, 0, 20},
                                           BulletCase{"Bear", scenes::kBearSceneIndex, 0, 20}),
                         testkit::ParamName());

TEST_F(Hunters, ADeadHunterLeavesTheCameraFightOnceAndStandsStill) {
    OpenWithHunters();
    Engage();
    ASSERT_TRUE(Cam().playerIsInFight);
    Get<HealthControllerEnemyCore>("Huntermans/Hunterman1").ReduceHealth(&Player().transform(), 1000);
    Step(1);
    EXPECT_FALSE(Cam().playerIsInFight);
    // The flag is set by hand to stand for a fight with someone else. If the dead hunter cleared
    // it every frame instead of once at his death, it would be false again after the second that
    // follows.
    Cam().playerIsInFight = true;  // another fight
    const Vec3 at = HunterT().position();
    StepSeconds(1);
    EXPECT_TRUE(Cam().playerIsInFight);
    EXPECT_TRUE(Hunter().triggerDead);
    EXPECT_LT(plat::Distance(HunterT().position(), at), 0.5f);
}

TEST_F(Hunters, FootprintsLieUnderTheFeetWithTheHuntersHeading) {
    OpenWithHunters();
    auto& pool = *scene().FindObjectOfType<FootprintManager>();
    // The pool index is read before the event to know which footprint the step will use.
    const int next = pool.index;
    FireClipEvent("Huntermans/Hunterman1", "LeftFootPrint");
    plat::GameObject& print = *pool.footprints[next];
    EXPECT_TRUE(print.activeSelf());
    const Vec3 foot = Hunter().leftFootT->position();
    EXPECT_NEAR(print.transform().position().x, foot.x, 0.15f);  // a little above and beside the foot
    EXPECT_NEAR(print.transform().position().z, foot.z, 0.15f);
    // The print has to point the way the hunter faces, within half a degree, and not keep the
    // heading from an earlier use of the same pooled object.
    EXPECT_LT(plat::Angle(print.transform().forward(), HunterT().forward()), 0.5f);
}

TEST_F(Hunters, TheTurningModeShootsAfterASecondOfFacingThenEveryOnePointEight) {
    OpenWithHunters();
    HuntermanCore& hunter = Hunter();
    hunter.agent->SetStopped(true);
    Get<plat::Animator>("Huntermans/Hunterman1").SetEnabled(false);  // no shots of the firing clip
    // The player stands straight ahead, so no time is lost on turning and the second of facing
    // starts at once. At 25 it is also beyond the 17 of the ordinary engagement, leaving the
    // routine started below as the source of the shots.
    Player().transform().SetPosition(HunterT().position() + HunterT().forward() * 25.0f);
    Step(1);
    const double start = game().time().time;
    hunter.StartRoutine(hunter.RotateTowardsPlayer());
    std::vector<double> shots;
    int index = hunter.bulletIndex;
    for (int f = 0; f < 60 * 5; ++f) {
        Step(1);
        // A shot is recognised by the change of the bullet index, looked at after each frame. With
        // the first shot at about 1.0 seconds and 1.8 between shots, five seconds hold shots near
        // 1.0, 2.8 and 4.6.
        if (hunter.bulletIndex != index) {
            shots.push_back(game().time().time);
            index = hunter.bulletIndex;
        }
    }
    ASSERT_GE(shots.size(), 2u);
    EXPECT_LE(shots[0] - start, 1.1) << "the first after a second of facing";
    EXPECT_NEAR(shots[1] - shots[0], 1.8, 0.05);
}

}  // namespace
}  // namespace testkit

namespace hunttest {
namespace {

// The crocodile's hit receiver takes bullets at the damage the scene gives it.
TEST_F(HuntTest, TheCrocodilesReceiverTakesABulletAtItsOwnDamage) {
    // The bullet is created with the scene but parked far off, so it touches nothing until the
    // test moves it onto the receiver.
    Build(kCroc, [&](plat::Scene& s) { Thing(s, "TestBullet", "Bullet", 0.3f); });
    auto& taker = Get<BulletTakerCroc>("RecieverSensor");
    EXPECT_FLOAT_EQ(taker.damage, 20);
    // Changing the damage from the built 20 to 35 after the start shows that the receiver reads
    // its own field at the moment of the hit. The expected loss is 35 divided by maxHealth,
    // because health is kept as a share.
    taker.damage = 35;
    const float health = pc().healthAmount;
    MoveTo("TestBullet", Get("RecieverSensor").transform().position());
    PhysicsSteps(2);
    EXPECT_NEAR(health - pc().healthAmount, 35 / pc().maxHealth, 1e-5f);
}

}  // namespace
}  // namespace hunttest
