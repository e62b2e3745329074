// The crocodile's village and the vultures, played in the animal scenes: the village area alerting
// and releasing its villagers, the boss's duel and his spears; the vultures' zones, their trips to
// corpses and their deaths under the player's blow.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "dangers/health_controller_enemy.h"
#include "dangers/village.h"
#include "dangers/vultures.h"
#include "family/prey_sensor.h"
#include "platform/ground.h"
#include "platform/input.h"
#include "platform/navigation.h"
#include "player/player_controller_core.h"
#include "player/swim_and_water_sensors.h"
#include "player/player_second_sensor_core.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

using plat::Vec3;

// Fixture for the tests in the crocodile's main scene, where the village starts switched off.
// SetUp opens a new save, lets the scene run one frame, switches VillageEnv on and runs another,
// so the villagers have had their first frame before a test body begins. The accessors look
// objects up by path on each call and hold no state of their own.
class Village : public AnimalSceneTest {
protected:
    void SetUp() override {
        OpenFresh(scenes::kCrocSceneIndex);
        Step(1);
        Get("VillageEnv").SetActive(true);
        Step(1);
    }
    plat::GameObject& Player() { return Get("PlayerAndCamera/Player"); }
    PlayerControllerCore& Pc() { return Get<PlayerControllerCore>("PlayerAndCamera/Player"); }
    VillagerController& Villager(int i) { return Get<VillagerController>("VillageEnv/Villager" + std::to_string(i)); }
    VillageBossControllerCroc& Boss() { return Get<VillageBossControllerCroc>("VillageEnv/VillageBoss"); }
    Vec3 Area() { return Get("VillageEnv/VillageArea").transform().position(); }
};

TEST_F(Village, TheAreaAlertsEveryVillagerAndLeavingItOrTheCrocodilesDeathReleasesThem) {
    Player().transform().SetPosition(Area() + Vec3(-6.5f, 0, -3.5f));  // in the area, clear of the villagers
    Step(3);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Villager(i).playerIsNear) << i;
    Player().transform().SetPosition(Area() + Vec3(0, 0, 30));
    Step(3);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(Villager(i).playerIsNear) << i;
    // Alerted again, then the crocodile dies: in the main scene they let go; in the sub-scene not.
    Villager(1).playerIsNear = true;
    Villager(2).playerIsNear = true;
    // One death has to show both branches, so the flag is cleared on the second villager alone.
    // Villager 1 keeps the main scene's rule and lets go, while villager 2 follows the sub-scene's
    // rule and stays alerted.
    Villager(2).itsMainScene = false;
    Pc().PlayerLoseHealth(1000);
    Step(1);
    EXPECT_FALSE(Villager(1).playerIsNear);
    EXPECT_TRUE(Villager(2).playerIsNear);
}

TEST_F(Village, AVillagerReleasedEarlyRunsBackToWhereHeStoodNotToTheWorldsMiddle) {
    // Before "SetHome" (2 s) has run, his home is where he stood at his first frame.
    VillagerController& v = Villager(1);
    // With the area's collider off, nothing but this test sets playerIsNear, so the flag can be
    // raised and dropped by hand at chosen moments.
    Get<plat::Collider>("VillageEnv/VillageArea").SetEnabled(false);  // this villager alone
    const Vec3 stood = v.transform().position();
    EXPECT_LT(plat::Distance(v.home, stood), 1e-3f);
    v.playerIsNear = true;
    // The crocodile stands 8 units to one side so that the alerted villager has somewhere to run.
    // The 1.2 seconds that follow end before "SetHome" is due at 2 seconds, so the release happens
    // while he still relies on the home taken at his first frame.
    Player().transform().SetPosition(stood + Vec3(8, 0, 0));
    StepSeconds(1.2);
    v.playerIsNear = false;
    Step(2);
    EXPECT_TRUE(v.backingHome);
    // The destination is compared with the spot noted before the chase. A home left at zero would
    // send the agent to the world's origin and fail here.
    EXPECT_LT(plat::Distance(v.agent->destination(), stood), 1);
}

TEST_F(Village, TheBossWaitsSidestepsLeftThenRightChargesAndThrows) {
    VillageBossControllerCroc& boss = Boss();
    // A running animator would fire "Grounded" at its own time and move the duel on. Switched off,
    // the duel's phases wait for FireClipEvent.
    Get<plat::Animator>("VillageEnv/VillageBoss").SetEnabled(false);  // the test fires the clip events
    Player().transform().SetPosition(boss.transform().position() + Vec3(0, 0, -8));
    Step(3);
    ASSERT_TRUE(boss.playerIsNear);
    // The three frames above and these 2.9 seconds make about 2.95 seconds of waiting in which no
    // sidestep may start. It must then come within the next 120 frames.
    StepSeconds(2.9);
    EXPECT_FALSE(boss.isDodging);
    ASSERT_TRUE(StepUntil([&] { return boss.isDodging; }, 60 * 2));
    const Vec3 toCroc = plat::Normalize(Player().transform().position() - boss.transform().position());
    // The angle is measured from the line towards the crocodile to the boss's forward, about the
    // vertical axis. A sidestep turns him square to that line, so the size is 90 and the sign
    // tells the side: -90 for this first one and +90 for the second.
    const float firstSide = plat::SignedAngle(toCroc, boss.transform().forward(), Vec3(0, 1, 0));
    EXPECT_NEAR(firstSide, -90, 3);
    // "Grounded" ends the sidestep and starts the charge within the call itself, which is why
    // isShooting is checked with no frame in between.
    FireClipEvent("VillageEnv/VillageBoss", "Grounded");
    ASSERT_TRUE(boss.isShooting);
    int frames = 0;
    // The frames are counted to time the charge: 1 / 0.6 is about 1.67 seconds, or 100 frames at
    // 60 a second, and the 0.05 tolerance allows 3 frames either way. The limit of 600 keeps a
    // charge that never ends from hanging the test.
    while (boss.isShooting && frames < 600) {
        Step(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 1.0 / 0.6, 0.05);
    EXPECT_TRUE(boss.waitToDodge);
    // Mid-charge, a stopped game resets the duel but keeps the charge.
    StepSeconds(3.2);
    ASSERT_TRUE(StepUntil([&] { return boss.isDodging; }, 60 * 3));
    const Vec3 toCroc2 = plat::Normalize(Player().transform().position() - boss.transform().position());
    EXPECT_NEAR(plat::SignedAngle(toCroc2, boss.transform().forward(), Vec3(0, 1, 0)), 90, 3);
    FireClipEvent("VillageEnv/VillageBoss", "Grounded");
    StepSeconds(0.5);
    const float charge = boss.shootDelta;
    // Half a second of a charge that fills in 1 / 0.6 seconds is about 0.3 of it. Asking for more
    // than 0.2 makes sure there is a real charge to keep, since a value near zero would pass the
    // comparison below even after a reset.
    ASSERT_GT(charge, 0.2f);
    Gm().gameIsRunning = false;
    Step(1);
    EXPECT_FALSE(boss.playerIsNear);
    // The sensor's collider has to be on again after the reset, or the boss could not notice the
    // crocodile a second time.
    EXPECT_TRUE(boss.sensorCollider->enabled());
    EXPECT_NEAR(boss.shootDelta, charge, 0.02f);
    EXPECT_TRUE(log().Contains("Reset"));
}

TEST_F(Village, ASpearOnTheCrocodileCostsTwentyAndSticksOneOnTheGroundCostsNothingBothComeBack) {
    VillageBossControllerCroc& boss = Boss();
    Get<plat::Animator>("VillageEnv/VillageBoss").SetEnabled(false);
    SpearController& first = *boss.spearScripts[0];
    // The hand is noted before the throw because a spear that hits takes the receiver as its
    // parent. The return is checked against this pointer later.
    plat::Transform* hand = first.firstParent;
    // A spear thrown at the crocodile (standing where its hit receiver is live).
    Get<CrocRecieverSensor>("PlayerAndCamera/Player/RecieverSensor").minHeight = -100;
    Player().transform().SetPosition(boss.transform().position() + Vec3(0, 0, -6));
    Step(2);
    const float health = Pc().healthAmount;
    FireClipEvent("VillageEnv/VillageBoss", "ShootSpear");
    ASSERT_TRUE(StepUntil([&] { return first.hitted; }, 120));
    // healthAmount is a share of the maximum and not a number of points, so a blow of 20 takes 20
    // / maxHealth from it. With a maximum of 200 that would be 0.1.
    EXPECT_NEAR(health - Pc().healthAmount, 20 / Pc().maxHealth, 1e-5f);
    EXPECT_EQ(first.transform().parent()->name(), "RecieverSensor") << "it sticks";
    // The spear stays where it struck for a while before going back to the hand and switching
    // itself off. The wait runs a little past 5 seconds so that the return is complete when
    // checked.
    StepSeconds(5.1);
    EXPECT_EQ(first.transform().parent(), &hand->gameObject());
    EXPECT_FALSE(first.gameObject().activeSelf());
    // The next spear, with no crocodile in its way, lands on the ground.
    FireClipEvent("VillageEnv/VillageBoss", "EnableNextSpear");
    SpearController& second = *boss.spearScripts[1];
    EXPECT_TRUE(second.gameObject().activeSelf());
    Player().transform().SetPosition(boss.transform().position() + Vec3(0, 0, 40));
    Step(2);
    // Health is read again because the first spear has already lowered it.
    const float health2 = Pc().healthAmount;
    FireClipEvent("VillageEnv/VillageBoss", "ShootSpear");  // it arcs down short of the far crocodile
    ASSERT_TRUE(StepUntil([&] { return second.hitted; }, 60 * 5));
    // A landing on the ground sets hitted as well, so that flag alone does not tell a miss from a
    // hit. The unchanged health does.
    EXPECT_FLOAT_EQ(Pc().healthAmount, health2);
    StepSeconds(5.1);
    EXPECT_FALSE(second.gameObject().activeSelf());
}

// The sub-scene's village stands open from the start: walking in alerts the villagers, who come for
// the crocodile and strike it, and keep at it once it lies dead; the boss's spears find its receiver.
TEST_F(AnimalSceneTest, TheSubScenesVillageFightsTheCrocodileAndKeepsFightingItDead) {
    OpenFresh(scenes::kCrocSubSceneIndex);
    Step(2);
    ASSERT_TRUE(IsActive("VillageEnv/VillageArea"));
    auto& player = Get("PlayerAndCamera/Player");
    auto& pc = Get<PlayerControllerCore>("PlayerAndCamera/Player");
    // The return type is written out because a lambda without it would deduce a plain value and
    // try to copy the controller instead of handing back the one in the scene.
    auto villager = [&](int i) -> VillagerController& {
        return Get<VillagerController>("VillageEnv/Villager" + std::to_string(i));
    };
    player.transform().SetPosition(Get("VillageEnv/VillageArea").transform().position() + Vec3(-6.5f, 0, -3.5f));
    Step(3);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(villager(i).playerIsNear) << i;
    const float health = pc.healthAmount;
    ASSERT_TRUE(StepUntil([&] { return pc.healthAmount < health; }, 60 * 20)) << "a villager's blow lands";
    pc.PlayerLoseHealth(1000);
    ASSERT_FALSE(Gm().gameIsRunning);
    // The death has stopped the game, yet after two more seconds the villagers must still be
    // alerted and either running or striking. In the main scene the same death makes them let go
    // within a frame.
    StepSeconds(2);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(villager(i).playerIsNear) << i;
        EXPECT_TRUE(villager(i).isFighting || villager(i).isRunning) << i;
    }
    EXPECT_EQ(Get("VillageEnv/VillageBoss").GetComponent<VillageBossControllerCroc>()->spearScripts.size(), 3u);
    EXPECT_NE(Find("PlayerAndCamera/Player/RecieverSensor"), nullptr);
}

// The sub-scene's crocodile bites: from a new save (no cards collected), walked into a villager by the
// joystick it fights him to death, and his death pays his power and heals.
TEST_F(AnimalSceneTest, TheSubScenesCrocodileBitesAVillagerToDeathForPower) {
    OpenFresh(scenes::kCrocSubSceneIndex);
    Step(2);
    ASSERT_TRUE(ClickButton("HUD/StartButton"));
    Get<plat::Collider>("VillageEnv/VillageArea").SetEnabled(false);  // this villager alone
    auto& player = Get("PlayerAndCamera/Player");
    auto& pc = Get<PlayerControllerCore>("PlayerAndCamera/Player");
    auto& villager = Get<VillagerController>("VillageEnv/Villager1");
    auto& health = Get<HealthControllerEnemyCore>("VillageEnv/Villager1");
    ASSERT_NE(health.playerSecondSensor.get(), nullptr);
    const int power = Gm().powerAmount;
    player.transform().SetPosition(villager.transform().position() + Vec3(0, 0, -4));
    Step(2);
    bool fought = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Both animals move, so the joystick is aimed afresh on each frame. The fight is
            // remembered in a flag because isFighting may already be false again on the frame when
            // the villager is found dead.
            HoldJoystickToward(player.transform().position(), villager.transform().position());
            fought = fought || pc.isFighting;
            return health.isDead;
        },
        60 * 20))
        << "the bite kills";
    Release();
    EXPECT_TRUE(fought);
    // Health is set to half after the death and before the reward arrives. A full bar would hide
    // the healing, and the villager's earlier blows would make the starting value uncertain.
    pc.healthAmount = 0.5f;
    StepSeconds(2);  // the reward comes a second after the death, counted unit by unit
    EXPECT_GT(health.powerBonus, 0);
    EXPECT_EQ(Gm().powerAmount, power + health.powerBonus);
    EXPECT_GT(pc.healthAmount, 0.5f);
}

// Fixture for the vultures, which are switched off until OpenWithVultures activates their root.
// The birds are spawned while the game runs, so tests wait for one to appear and then lay a corpse
// under it to start a trip. Where the player stands matters in all of this, since being near the
// first zone keeps birds from coming.
class Vultures : public AnimalSceneTest {
protected:
    void OpenWithVultures(int scene = scenes::kLionSceneIndex) {
        OpenFresh(scene);
        Step(1);
        Get("Vultures").SetActive(true);
        Step(1);
    }
    VulturesManager& Spawner() { return *scene().FindObjectOfType<VulturesManager>(); }
    plat::GameObject& Player() { return Get("PlayerAndCamera/Player"); }
    PlayerControllerCore& Pc() { return Get<PlayerControllerCore>("PlayerAndCamera/Player"); }
    std::vector<VultureController*> Birds() {
        std::vector<VultureController*> birds;
        // The scene is searched afresh on each call, and a bird counts only while it and its
        // parents are active, so a sunken body that has been switched off drops out of the list.
        for (auto& o : scene().objects())
            if (auto* b = o->GetComponent<VultureController>(); b && o->activeInHierarchy()) birds.push_back(b);
        return birds;
    }
    Vec3 Zone(int z) { return Spawner().zones[z]->position(); }
    // Opens the lion scene with its vultures and waits, the player in the middle of the ground far
    // from every perch, for the first bird.
    VultureController& FirstBird() {
        OpenWithVultures();
        Player().transform().SetPosition(Vec3(0, 0, 0));
        // An exception is used here because the fatal ASSERT macros return without a value and so
        // cannot stand in a function that returns a reference.
        if (!StepUntil([&] { return !Birds().empty(); }, 60 * 20)) throw std::runtime_error("no vulture came");
        return *Birds()[0];
    }
    // A corpse of the scene's first kind lying under the bird's hunting trigger.
    plat::GameObject& Corpse(const Vec3& at, const std::string& tag, int bites = 3) {
        auto& o = scene().CreateObject("TestCorpse");
        o.SetTag(tag);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<plat::BoxCollider>();
        // The trigger box lets the bird's hunting trigger meet the corpse without either pushing
        // the other. The body is kinematic and has no gravity, so the corpse stays exactly where
        // the test lays it.
        box.SetTrigger(true);
        box.SetSize(Vec3(1));
        auto& body = o.AddComponent<plat::Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        auto& prey = o.AddComponent<PreySensor>();
        prey.numberOfRemainMeat = bites;
        prey.meatPower = 25;
        // Spawning comes last, when the tag, collider, body and remaining bites are all set, so
        // the corpse enters the scene complete.
        scene().Spawn(o);
        return o;
    }
};

TEST_F(Vultures, AZoneExactlyTwentyFromThePlayerIsNotFilledAndANearFirstZoneBlocksTheSecond) {
    OpenWithVultures();
    VulturesManager& spawner = Spawner();
    // The player on the ground beside zone 0's perch, a little within 20 of it, then a little beyond.
    auto standAt = [&](float distance) {
        const float up = Zone(0).y - (Zone(0).y - 6);
        // The player stands 6 below the perch, so the distance across comes from the right
        // triangle: for 19.5 it is the root of 380.25 - 36, about 18.55, and for 21.5 about 20.65.
        // A distance under 6 would put a negative number under the root.
        const float across = std::sqrt(distance * distance - up * up);
        Player().transform().SetPosition(Vec3(Zone(0).x + across, Zone(0).y - 6, Zone(0).z));
        Step(1);
    };
    standAt(19.5f);
    // Six seconds is longer than the four allowed below for a bird to come, so an empty sky here
    // means the zones are blocked and not that the spawner was slow.
    StepSeconds(6);
    EXPECT_TRUE(Birds().empty()) << "zone 0 within 20 blocks every zone";
    standAt(21.5f);
    ASSERT_TRUE(StepUntil([&] { return Birds().size() == 1; }, 60 * 4));
    EXPECT_FALSE(spawner.firstZoneIsEmpty);
    EXPECT_TRUE(spawner.secondZoneIsEmpty);
}

TEST_F(Vultures, ATripTurnsFliesDownEatsTakesOneBiteAndFliesHomeASecondCorpseIsIgnored) {
    VultureController& bird = FirstBird();
    Step(2);
    const Vec3 below = bird.transform().position() + Vec3(3, -6, 3);
    plat::GameObject& corpse = Corpse(below + Vec3(0, 0.2f, 0), "OstrichCorpse");
    ASSERT_TRUE(StepUntil([&] { return bird.isHunting; }, 30));
    Corpse(below + Vec3(1, 0.2f, 0), "ZebraCorpse");  // ignored during the trip
    const int power = Gm().powerAmount;
    // The bite is taken once the bird has finished eating, after the turn and the flight down.
    // This wait therefore covers the whole first half of the trip, and the corpse must be down
    // from 3 bites to 2 when it ends.
    ASSERT_TRUE(StepUntil([&] { return bird.hasMeat; }, 60 * 12));
    EXPECT_EQ(corpse.GetComponent<PreySensor>()->numberOfRemainMeat, 2);
    StepSeconds(0.5);
    EXPECT_LT(Gm().powerAmount, power) << "the bite costs the corpse's meat power";
    ASSERT_TRUE(StepUntil([&] { return !bird.isHunting; }, 60 * 15));
    EXPECT_LT(plat::Distance(bird.transform().position(), bird.firstPlace->position()), 0.1f);
    // The hunting trigger has to be live again at the perch, or the bird would not notice another
    // corpse after its first trip.
    EXPECT_TRUE(bird.huntingCollider->enabled());
}

TEST_F(Vultures, ACorpseEatenUpWhileTheBirdAteGivesNoPieceAndCostsNoPower) {
    VultureController& bird = FirstBird();
    Step(2);
    plat::GameObject& corpse = Corpse(bird.transform().position() + Vec3(3, -5.8f, 3), "ZebraCorpse");
    ASSERT_TRUE(StepUntil([&] { return bird.animator->GetBool("IsEating"); }, 60 * 12));
    // The tag is taken away while the bird is already eating, so the trip cannot be refused at its
    // start. The bird has to look again when it finishes, find no corpse, and go home with no
    // piece, no cost in power and all 3 bites left.
    corpse.SetTag("Untagged");  // eaten up by the player meanwhile
    const int power = Gm().powerAmount;
    ASSERT_TRUE(StepUntil([&] { return !bird.isHunting; }, 60 * 20));
    EXPECT_FALSE(bird.meatIns);
    EXPECT_EQ(Gm().powerAmount, power);
    EXPECT_EQ(corpse.GetComponent<PreySensor>()->numberOfRemainMeat, 3);
}

TEST_F(Vultures, ALongFrameDescentStopsOnTheGroundInsteadOfPassingIt) {
    VultureController& bird = FirstBird();
    bird.flyingSpeed = 300;  // 5 units a frame: far past the ground's 0.05 ray
    Step(2);
    // The way down to the corpse is about 6.5 units, so at 5 units a frame the second frame would
    // end well under the ground if nothing stopped the bird.
    const Vec3 below = bird.transform().position() + Vec3(2, -6, 2);
    Corpse(below + Vec3(0, 0.2f, 0), "ZebraCorpse");
    ASSERT_TRUE(StepUntil([&] { return bird.isFlying; }, 60 * 5));
    ASSERT_TRUE(StepUntil([&] { return !bird.isFlying; }, 60 * 2));
    const auto* ground = scene().FindObjectOfType<plat::Ground>();
    const Vec3 p = bird.transform().position();
    // The ground's height is asked for at the bird's own x and z, because it may have stopped
    // beside the corpse rather than on it.
    EXPECT_NEAR(p.y, ground->HeightAt(p.x, p.z), 0.1f);
    ASSERT_TRUE(StepUntil([&] { return !bird.isHunting; }, 60 * 10)) << "the trip ends";
}

TEST_F(Vultures, ThePlayersBlowKillsPaysTwentyFiveASecondLaterDropsThePieceAndTheBodySinks) {
    OpenWithVultures();
    Player().transform().SetPosition(Vec3(0, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return !Birds().empty(); }, 60 * 20));
    VultureController& bird = *Birds()[0];
    plat::GameObject& root = bird.gameObject();
    Player().transform().SetPosition(Vec3(0, 0, 0));  // the middle of the ground, far from every perch
    Step(2);
    Corpse(bird.transform().position() + Vec3(3, -5.8f, 3), "ZebraCorpse");
    ASSERT_TRUE(StepUntil([&] { return bird.hasMeat; }, 60 * 12));
    // The piece is taken from the bird while it is still carried, so that the test can follow it
    // after the death without relying on what the bird still holds.
    plat::GameObject* piece = bird.meatIns.get();
    ASSERT_NE(piece, nullptr);
    Pc().healthAmount = 0.5f;
    const int power = Gm().powerAmount;
    auto& hit = *root.FindChild("VultureHit");
    // The player walks up in a swing and the body strikes.
    Pc().StartRoutine(Pc().Attack());
    // The player is placed one unit below the hit object while the attack routine is running. The
    // blow needs both, the swing under way and the body touching the bird.
    Player().transform().SetPosition(hit.transform().position() - Vec3(0, 1, 0));
    ASSERT_TRUE(StepUntil([&] { return hit.GetComponent<VultureSensorCore>()->isDead; }, 120));
    EXPECT_EQ(hit.tag(), "Untagged");
    EXPECT_EQ(piece->transform().parent(), nullptr) << "the piece drops";
    EXPECT_TRUE(Spawner().firstZoneIsEmpty || Spawner().secondZoneIsEmpty || Spawner().thirdZoneIsEmpty);
    StepSeconds(0.9);
    // The reward starts about a second after the death. At 0.9 seconds no more than its first unit
    // may have been counted, and a second later the full 25 must be there.
    EXPECT_LE(Gm().powerAmount, power + 1);
    StepSeconds(1);
    EXPECT_GE(Gm().powerAmount, power + 25);
    EXPECT_NEAR(Pc().healthAmount, 0.5f + 10 / Pc().maxHealth, 1e-5f);
    // The sinking is slow, so up to a minute is allowed before the bird's root is switched off.
    ASSERT_TRUE(StepUntil([&] { return !root.activeSelf(); }, 60 * 60));
}

// One digit key with the flag it must raise and the flags it must clear. The test first sets the
// flags in off, so each case also describes the state the key is pressed in.
struct PreviewCase {
    const char* key;
    const char* on;
    std::vector<const char*> off;
};
// GoogleTest finds this function by the type's namespace and uses it to show the case as, for
// example, Key4. Without it the case would be printed as raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << "Key" << c.key; }

// The preview needs no animal scene, so this fixture starts from the plain game test and builds a
// scene with one object.
class VulturePreview : public testkit::GameTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(VulturePreview, EachDigitKeySetsItsAnimationFlags) {
    const PreviewCase& c = GetParam();
    Play([](plat::Scene& s) {
        auto& o = s.CreateObject("Preview");
        auto machine = std::make_shared<plat::AnimatorController>();
        // The animator gets the flags of all the cases, whichever key is being tested, so one
        // machine serves every key.
        for (const char* flag : {"walk", "run", "idle", "takeoff", "fly", "glide", "landing", "jump", "eat", "die"})
            machine->Bool(flag);
        machine->State("Idle", 1, true);
        o.AddComponent<plat::Animator>().controller = machine;
        o.AddComponent<Vulture>();
    });
    auto& animator = Get<plat::Animator>("Preview");
    // These flags start as true so that finding them false later proves the key cleared them. For
    // key 4, takeoff and glide are on beforehand, and afterwards fly must be on and both of them
    // off.
    for (const char* off : c.off) animator.SetBool(off, true);
    input().SetKey(c.key, true);
    Step(2);
    // The key is let go before the checks, and no frame runs in between, so they read the flags as
    // the two frames with the key down left them.
    input().SetKey(c.key, false);
    EXPECT_TRUE(animator.GetBool(c.on));
    for (const char* off : c.off) EXPECT_FALSE(animator.GetBool(off)) << off;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, VulturePreview,
                         ::testing::Values(PreviewCase{"1", "walk", {"run", "idle"}}, PreviewCase{"2", "run", {"walk"}},
                                           PreviewCase{"3", "takeoff", {"run"}}, PreviewCase{"4", "fly", {"takeoff", "glide"}},
                                           PreviewCase{"5", "glide", {"fly"}}, PreviewCase{"6", "landing", {"glide"}},
                                           PreviewCase{"7", "idle", {"landing", "eat"}}, PreviewCase{"8", "jump", {"idle"}},
                                           PreviewCase{"9", "eat", {"idle"}}, PreviewCase{"0", "die", {"eat", "idle"}}),
                         [](const auto& info) { return std::string("Key") + info.param.key; });
// clang-format on

}  // namespace
}  // namespace testkit
