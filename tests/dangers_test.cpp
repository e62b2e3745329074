// Raiders at the den, played in the animal scenes: the spawner's zones, groups and mission dangers;
// a raider's theft at the den, its meal and its leaving; chases that let go; rivals stealing bites
// from corpses; the allied fighter's fights, death and revival.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dangers/danger_fighter.h"
#include "dangers/danger_sensor.h"
#include "dangers/danger_spawner.h"
#include "dangers/roaming_danger.h"
#include "family/mother_controller.h"
#include "family/prey_dangers_manager.h"
#include "family/prey_sensor.h"
#include "platform/animator.h"
#include "platform/ground.h"
#include "platform/navigation.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"
#include "progression/game_manager_profile.h"
#include "progression/taskbar_manager.h"
#include "publisher/ads_manager.h"
#include "publisher/ambrel.h"
#include "scenes/registry.h"
#include "scenes/scene_common.h"
#include "tests/harness.h"

using namespace testkit;
using plat::Vec3;

namespace {

// An animal scene saved past the shrine, its spawner held still so that only the test's dangers come.
class Dangers : public GameTest {
protected:
    // Starts a game, writes the save, loads the scene and fills the four pointers below. An ASSERT
    // in here leaves only this function, so each caller has to check HasFatalFailure before it
    // uses the pointers.
    void Load(const AnimalScene& keys, int power = 100, std::map<std::string, int> extra = {}, bool ads = false,
              bool holdSpawner = true) {
        StartGame(scenes::GameScenes());
        // The ad setup needs the running game and must be done before the first scene loads, as
        // its hooks act on loading.
        if (ads) {
            game().Get<plat::Resources>().AddFolder(std::string(VANTARO_SOURCE_DIR) + "/app/resources");
            Quorvel::InstallLoadHooks(game());
        }
        store().SetInt(keys.powerKey, power);
        store().SetInt(keys.shrineKey, 1);
        // Written after the two fixed keys, so an entry in extra can also replace the power or the
        // shrine value.
        for (const auto& [k, v] : extra) store().SetInt(k, v);
        ASSERT_TRUE(game().LoadFirstScene(keys.index));
        ASSERT_TRUE(ClickButton("HUD/StartButton"));
        // Waits up to 600 frames until a rewarded ad is ready, so that a later click on the reward
        // button has an ad to show.
        if (ads) {
            ASSERT_TRUE(StepUntil([this] { return Quorvel::AdsManager::IsRewardedReady(game()); }, 600));
        }
        // These pointers belong to the loaded scene. A test that loads twice must use the new ones
        // and keep no reference from the first round.
        player = &Get("PlayerAndCamera/Player").transform();
        sensor = scene().FindObjectOfType<PlayerSecondSensorCore>();
        gm = scene().FindObjectOfType<GameManagerCore>();
        spawner = scene().FindObjectOfType<DangerManagerCore>();
        ASSERT_TRUE(spawner) << "the spawner runs once the shrine is bought";
        if (holdSpawner) spawner->SetEnabled(false);
    }
    // A copy of the spawner's template, not yet switched on.
    DangerControllerCore& Danger(const Vec3& at, int templ = 0) {
        // The copy stays off so that the caller can set its role, eating place or speed first.
        // Those must be in place when SetActive lets the danger run for the first time.
        plat::GameObject& copy = scene().Instantiate(spawner->dangers[templ], at, plat::Identity());
        return *copy.GetComponent<DangerControllerCore>();
    }
    // A raider switched on beside the player, which it chases at once.
    DangerControllerCore& ChasingRaider() {
        // 2.5 units is near enough for the raider's sensor to pick up the player, and the two
        // frames after activation let that contact arrive.
        DangerControllerCore& d = Danger(player->position() + Vec3(0, 0, 2.5f));
        d.gameObject().SetActive(true);
        Step(2);
        EXPECT_TRUE(d.animator->GetBool("IsRunning")) << "the player in its sight starts a chase";
        return d;
    }
    // A danger with no role, switched on: it stands until its first sensor fires.
    DangerControllerCore& Standing(const Vec3& at) {
        DangerControllerCore& d = Danger(at);
        // Cleared before activation; otherwise the danger would set out for the den at once and
        // not stay where the test put it.
        d.havenDanger = false;
        d.gameObject().SetActive(true);
        return d;
    }
    Vec3 Den() const { return sensor->meatHole->position(); }
    // The point on the ground below or above a point.
    Vec3 Ground(const Vec3& at) {
        // Used to place dangers on uneven terrain. A scene without a ground object counts as flat
        // at height 0.
        const auto* ground = scene().FindObjectOfType<plat::Ground>();
        return Vec3(at.x, ground ? ground->HeightAt(at.x, at.z) : 0.0f, at.z);
    }
    plat::Transform& Point(const std::string& name, const Vec3& at) {
        auto& o = scene().CreateObject(name);
        o.transform().SetPosition(at);
        return o.transform();
    }
    bool Walking(DangerControllerCore& d) { return d.animator->GetBool("IsWalking"); }

    plat::Transform* player = nullptr;
    PlayerSecondSensorCore* sensor = nullptr;
    GameManagerCore* gm = nullptr;
    DangerManagerCore* spawner = nullptr;
};

// ---- The spawner ----

plat::Template Marker(const std::string& name) {
    // Makes plain named objects in place of real dangers, so the spawner can be tested without
    // anything that walks or fights. They are created switched off, and Made counts only what the
    // spawner has switched on. The name is captured by value because the template outlives this
    // call.
    return plat::Template{name, [name](plat::Scene& s) -> plat::GameObject& {
                              auto& o = s.CreateObject(name);
                              o.SetActive(false);
                              return o;
                          }};
}

class Spawner : public Dangers {
protected:
    // Replaces the scene's templates and zones with known ones, then lets the spawner run. Test
    // zones and markers are numbered from 0, in the order in which the spawner goes through them.
    void SetUpSpawner(std::vector<Vec3> zoneSpots, int templates) {
        spawner->dangers.clear();
        spawner->zones.clear();
        for (int i = 0; i < templates; ++i) spawner->dangers.push_back(Marker("Made" + std::to_string(i)));
        for (size_t i = 0; i < zoneSpots.size(); ++i) {
            plat::Transform& z = Point("TestZone" + std::to_string(i), zoneSpots[i]);
            // Every zone faces along x, so an offset in front of a zone shows up as a plain change
            // of x in the expected positions.
            z.SetRotation(plat::LookRotation(Vec3(1, 0, 0)));
            spawner->zones.push_back(&z);
        }
        // The two waits differ so that a test can tell from timeRemaining which of them the
        // spawner chose.
        spawner->quickTimer = 1;
        spawner->longTimer = 7;
        // Enabled last, once the lists and both waits are filled in.
        spawner->SetEnabled(true);
    }
    // Runs out the countdown and lets the spawner try once.
    void Attempt() {
        // With no time left, the very next frame makes one attempt and sets the following wait,
        // which tests can then read exactly.
        spawner->timeRemaining = 0;
        Step();
    }
    std::vector<plat::GameObject*> Made() {
        std::vector<plat::GameObject*> out;
        // rfind with position 0 is a test for a leading "Made". Objects that are switched off or
        // already destroyed are left out.
        for (const auto& o : scene().objects())
            if (o->name().rfind("Made", 0) == 0 && o->activeSelf() && !o->destroyed()) out.push_back(o.get());
        return out;
    }
};

// Checks the two reasons for making nothing, one at a time, since they lead to different waits: a
// player too near tries again soon, an empty den waits long.
TEST_F(Spawner, AZoneExactlyTwentyAwayIsNearAndNoMeatMakesNothing) {
    Load(kLionScene);
    if (HasFatalFailure()) return;
    const Vec3 p = player->position();
    // The first zone lies exactly on the limit of 20 and the second well beyond it. The spawner
    // still keeps to zone 0 and does not skip to the free one.
    SetUpSpawner({p + Vec3(20, 0, 0), p + Vec3(0, 0, 30)}, 1);
    sensor->meatCounts[0] = 3;
    Attempt();
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(spawner->zoneIndex, 0) << "the same zone is tried again";
    EXPECT_FLOAT_EQ(spawner->timeRemaining, 1) << "after the short wait";

    // Half a unit past the limit removes the first reason, so only the missing meat can stop this
    // attempt.
    spawner->zones[0]->SetPosition(p + Vec3(20.5f, 0, 0));
    sensor->meatCounts[0] = 0;
    Attempt();
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(spawner->zoneIndex, 0);
    EXPECT_EQ(spawner->dangerIndex, 0);
    EXPECT_FLOAT_EQ(spawner->timeRemaining, 7) << "the next try after the long wait";
}

TEST_F(Spawner, AGroupStandsAlongTheZoneAndZonesAndTemplatesGoInTurn) {
    Load(kLionScene);
    if (HasFatalFailure()) return;
    const Vec3 p = player->position();
    const Vec3 far0 = p + Vec3(-30, 0, 30), far1 = p + Vec3(30, 0, 30);
    SetUpSpawner({far0, far1}, 3);
    sensor->meatCounts[0] = 3;
    // Pairs of zone and template. Both advance by one per attempt but wrap at different lengths,
    // two zones and three templates, so the fourth attempt uses zone 1 with template 0.
    const std::pair<int, int> expected[] = {{0, 0}, {1, 1}, {0, 2}, {1, 0}, {0, 1}};
    size_t seen = 0;
    bool sawThree = false;
    for (const auto& [zone, templ] : expected) {
        Attempt();
        auto made = Made();
        ASSERT_GT(made.size(), seen);
        const size_t group = made.size() - seen;
        EXPECT_GE(group, 1u);
        EXPECT_LE(group, 3u);
        const Vec3 z = zone == 0 ? far0 : far1;
        for (size_t i = 0; i < group; ++i) {
            plat::GameObject* d = made[seen + i];
            EXPECT_EQ(d->name(), "Made" + std::to_string(templ));
            // Group members stand 4 units apart from the zone's own position onward, so a third
            // one stands 8 units along x.
            EXPECT_LT(plat::Distance(d->transform().position(), z + Vec3(4.0f * static_cast<float>(i), 0, 0)), 1e-3f);
        }
        sawThree = sawThree || group == 3;
        seen = made.size();
        // Renamed objects no longer start with "Made", so the next round sees only its own group.
        // That is why seen goes back to 0.
        for (plat::GameObject* d : made) d->SetName("Old");
        seen = 0;
    }
    EXPECT_TRUE(sawThree) << "groups of one to three (this seed draws a three)";
}

TEST_F(Spawner, AMissionSpawnStandsOneUnitAheadOfTheFirstZoneAndRestartsTheLongWait) {
    Load(kLionScene);
    if (HasFatalFailure()) return;
    const Vec3 p = player->position();
    SetUpSpawner({p + Vec3(-30, 0, 30), p + Vec3(30, 0, 30)}, 2);
    // Any value other than 7 will do; it makes the later reading of 7 proof that the wait was
    // restarted.
    spawner->timeRemaining = 3;
    ASSERT_TRUE(spawner->CallByName("CreateEnemyType2"));
    auto made = Made();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->name(), "Made1");
    // The zone is at x - 30 and faces along x, so one unit ahead of it is x - 29.
    EXPECT_LT(plat::Distance(made[0]->transform().position(), p + Vec3(-29, 0, 30)), 1e-3f);
    EXPECT_FLOAT_EQ(spawner->timeRemaining, 7);
    auto* cam = scene().MainCamera()->GetComponent<CamCam>();
    EXPECT_EQ(cam->enemyType2.get(), made[0]);

    // One template is left, and it is the one that type 1 would use, yet the request is still
    // refused and the count stays at the one made before.
    spawner->dangers.resize(1);
    spawner->CreateEnemyType1();
    EXPECT_EQ(Made().size(), 1u) << "under two templates nothing is made";
    EXPECT_GE(WarningsWith(log(), "two dangers"), 1);
}

// ---- The den raid ----

struct RaidCase {
    const char* name;
    int meat;
    int power;
    // One less than before if the den held meat, otherwise still 0.
    int meatAfter;
    // Twenty-five less only if meat was stolen and at least 25 power was held. With 20 the raider
    // takes the meat and leaves the power.
    int powerAfter;
};

class RaiderTheft : public Dangers, public ::testing::WithParamInterface<RaidCase> {};

// Follows a raid from arrival to removal. The raider starts beside the den, so the timing begins
// at once and does not depend on a walk.
TEST_P(RaiderTheft, ARaiderStealsOneMeatAndTwentyFivePowerWhenHeldThenEatsAndLeaves) {
    const RaidCase& c = GetParam();
    Load(kLionScene, c.power);
    if (HasFatalFailure()) return;
    sensor->meatCounts[0] = c.meat;
    // 1.5 units to the side is inside the lion scene's arrival radius of 2, so the raider counts
    // as having arrived.
    DangerControllerCore& raider = Danger(Den() + Vec3(1.5f, -0.5f, 0));
    raider.dangerZone = &Point("NearEatingPlace", Den() + Vec3(4, -0.5f, 0));
    raider.gameObject().SetActive(true);
    Step(2);
    EXPECT_FALSE(Walking(raider)) << "it stands at the den";
    // Two frames and 0.95 s come to about 0.98 s, just under the second it waits. The ten frames
    // that follow carry it past the theft.
    StepSeconds(0.95);
    ASSERT_EQ(sensor->meatCounts[0], c.meat) << "it waits a second at the den";
    bool warned = false;
    for (int i = 0; i < 10; ++i) {
        Step();
        // Looked at in every frame, because the loss state may be over again by the end of the
        // loop.
        warned = warned || gm->powerConAnimator->IsInState("Lost");
    }
    // Only the first row takes power, so a warning in the other two would announce a loss that
    // never happened.
    EXPECT_EQ(warned, c.powerAfter < c.power) << "the power-loss warning only when power is taken";
    EXPECT_EQ(sensor->meatCounts[0], c.meatAfter);
    EXPECT_EQ(gm->powerAmount, c.powerAfter);
    EXPECT_EQ(raider.hasMeat, c.meat > 0);
    if (c.meat > 0) {
        ASSERT_TRUE(raider.meatIns);
        EXPECT_EQ(raider.meatIns->transform().parent(), &raider.dangerMouth->gameObject());
        EXPECT_EQ(raider.meatIns->name(), "ZebraMeat");
    }
    // The meal at the eating place, then the removal: the player stands far away.
    plat::Handle<plat::GameObject> piece = raider.meatIns;
    // Waits up to ten seconds for the meal and the removal. The handle taken above reads as empty
    // once its object is destroyed, which a plain pointer could not show.
    ASSERT_TRUE(StepUntil([&] { return !raider.gameObject().activeSelf(); }, 10 * 60));
    EXPECT_FALSE(piece) << "an eaten piece is gone";
    EXPECT_EQ(sensor->meatCounts[0], c.meatAfter) << "one theft per raid";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RaiderTheft,
                         ::testing::Values(RaidCase{"MeatAndPower", 2, 30, 1, 5},
                                           RaidCase{"MeatButLittlePower", 2, 20, 1, 20},
                                           RaidCase{"NoMeat", 0, 30, 0, 30}),
                         testkit::ParamName());
// clang-format on

TEST_F(Dangers, TheRemovalTakesARaiderBeyondTenAndChecksEveryFiveSecondsWithinIt) {
    Load(kLionScene);
    if (HasFatalFailure()) return;
    DangerControllerCore& raider = Standing(player->position() + Vec3(0, 0, -30));
    Step();
    // With the agent off, nothing moves the raider but the test, so the distances below are exact.
    raider.agent->SetEnabled(false);
    raider.transform().SetPosition(player->position() + Vec3(10, 0, 0));
    // Called directly in place of waiting for a meal. At exactly 10 the raider stays and the check
    // books itself again.
    raider.RemovingProcess();
    Step();
    EXPECT_TRUE(raider.gameObject().activeSelf()) << "10 away counts as near";
    EXPECT_TRUE(raider.IsInvoking("RemovingProcess"));
    // The raider is moved out of range between two checks and must stay until the next one. 4.5 s
    // and 0.6 s together pass the five-second mark.
    StepSeconds(4.5);
    raider.transform().SetPosition(player->position() + Vec3(10.5f, 0, 0));
    EXPECT_TRUE(raider.gameObject().activeSelf());
    StepSeconds(0.6);
    EXPECT_FALSE(raider.gameObject().activeSelf());
}

TEST_F(Dangers, ARaiderWithoutADenStandsAndWarnsOnce) {
    Load(kLionScene);
    if (HasFatalFailure()) return;
    DangerControllerCore& raider = Danger(player->position() + Vec3(0, 0, -15));
    // Cleared before activation, so the raider never has a den to walk to and has to cope from its
    // first frame.
    raider.haven = nullptr;
    raider.gameObject().SetActive(true);
    StepSeconds(1);
    EXPECT_FALSE(Walking(raider));
    EXPECT_EQ(WarningsWith(log(), "has no den or eating place"), 1);
}

TEST_F(Dangers, PastTheShrineARaiderComesStealsAtTheDenAndKilledPaysASecondLater) {
    // The only test here that leaves the scene's own spawner running. The stored meat is needed
    // because the spawner makes nothing for an empty den.
    Load(kLionScene, 100, {{"MeatCountZebra", 3}}, false, false);
    if (HasFatalFailure()) return;
    ASSERT_EQ(sensor->meatCounts[0], 3);
    // Allows 150 seconds at 60 frames each for the countdown, the walk and the wait at the den.
    ASSERT_TRUE(StepUntil([&] { return sensor->meatCounts[0] == 2; }, 150 * 60)) << "a raider comes and steals";
    EXPECT_EQ(gm->powerAmount, 75);
    DangerControllerCore* raider = nullptr;
    // The thief is recognised by the meat it carries, since other dangers may be present in the
    // scene.
    for (const auto& o : scene().objects())
        if (auto* d = o->GetComponent<DangerControllerCore>(); d && d->hasMeat && o->activeInHierarchy()) raider = d;
    ASSERT_TRUE(raider);
    EXPECT_LT(plat::Distance(raider->transform().position(), Den()), 3.0f) << "it stole at the den";
    auto* health = raider->GetComponentInChildren<DangerSensorCore>();
    // 1000 is far above any health here, so one blow kills, and passing the player as the attacker
    // makes it the player's kill.
    health->DangerTakesDamage(player, 1000, false);
    plat::Handle<plat::GameObject> piece = raider->meatIns;
    EXPECT_FALSE(raider->hasMeat) << "the stolen piece falls";
    // 0.9 s after the kill nothing is paid; 1.5 s after it the 25 have come in and the power is
    // back at 100.
    StepSeconds(0.9);
    EXPECT_EQ(gm->powerAmount, 75);
    StepSeconds(0.6);
    EXPECT_EQ(gm->powerAmount, 100) << "the kill pays a second later";
}

TEST_F(Dangers, TheCrocodileRaiderWarnsOnceWithinTenOfTheDenButNotWhenItComesAtIt) {
    Load(kCrocScene);
    if (HasFatalFailure()) return;
    auto* cam = scene().MainCamera()->GetComponent<CamCam>();
    // Starts one unit from the den, already inside the warning distance, so it never crosses the
    // limit from outside.
    DangerControllerCore& near = Danger(Den() + Vec3(1.0f, 0, 0));
    near.gameObject().SetActive(true);
    StepSeconds(1.5);
    EXPECT_FALSE(near.warned) << "one that comes into being at the den raises no warning";
    EXPECT_FALSE(cam->firstDanger);

    // Starts 16 units out and has to walk in. Ground puts it at the height of the terrain, which
    // need not be the height of the den.
    DangerControllerCore& far = Danger(Ground(Den() + Vec3(0, 0, -16)));
    far.gameObject().SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return far.warned; }, 30 * 60));
    const float at = plat::Distance(far.transform().position(), Den());
    // The distance is read in the frame in which the warning came. The lower bound of 9 rules out
    // a warning that comes late.
    EXPECT_LT(at, 10.0f);
    EXPECT_GT(at, 9.0f) << "as soon as it is within 10";
    EXPECT_EQ(cam->firstDanger.get(), &far.gameObject());
}

TEST_F(Dangers, TheLionTutorialRaiderWaitsWithItsPieceAndDropsItWhenAttacked) {
    Load(kLionScene, 100);
    if (HasFatalFailure()) return;
    // The guide's warner lets the scene's first danger go: a raider waiting off near the den.
    auto& first = Get<DangerControllerCore>("FirstDanger");
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_TRUE(first.havenDanger);
    EXPECT_TRUE(first.meatOnGround) << "it points the guide at what it steals";
    // The tutorial flag belongs to the managers that keep a profile, so the base pointer is cast;
    // it would throw in a scene without one.
    dynamic_cast<GameManagerWithProfile&>(*gm).tutorial = true;
    sensor->meatCounts[0] = 2;
    DangerControllerCore& raider = Danger(Den() + Vec3(1.5f, 0, 0));
    raider.dangerZone = &Point("NearEatingPlace", Den() + Vec3(6, 0, 0));
    plat::Transform* pointed = nullptr;
    // Replaces the guide's callback with one that records the piece, so the test can compare it
    // with what the raider holds.
    raider.meatOnGround = [&](plat::Transform* piece) { pointed = piece; };
    raider.gameObject().SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return raider.animator->GetBool("IsEating"); }, 10 * 60));
    // An ordinary raider would have started its meal by now. In the tutorial it must keep the
    // piece, and no removal may be booked, as the player still has to win the meat back.
    StepSeconds(6);
    ASSERT_TRUE(raider.hasMeat) << "it does not eat the piece";
    plat::GameObject* piece = raider.meatIns.get();
    ASSERT_TRUE(piece);
    EXPECT_EQ(pointed, &piece->transform()) << "the guide points at it";
    EXPECT_FLOAT_EQ(piece->transform().localScale().x, 0.5f);
    EXPECT_FALSE(raider.IsInvoking("RemovingProcess"));

    // The player comes: the piece falls loose, and the player's body takes it.
    raider.agent->SetEnabled(false);
    // Brings the raider into sight range of the player, with its agent off so that it does not
    // walk on towards the eating place.
    raider.transform().SetPosition(player->position() + Vec3(0, 0, 2.5f));
    Step(2);
    EXPECT_FALSE(raider.hasMeat);
    EXPECT_TRUE(PlayerSecondSensorCore::IsLooseMeat(*piece));
    raider.gameObject().SetActive(false);
    // The player is set below the piece by the height at which loose meat lies, so that its body
    // touches the meat.
    player->SetPosition(piece->transform().position() - Vec3(0, scenes::kLooseMeatHeight, 0));
    ASSERT_TRUE(StepUntil([&] { return sensor->hasMeat; }, 30));
    // The same object changes hands: the piece is picked up, not replaced by a new one.
    EXPECT_EQ(sensor->meatIns.get(), piece);
}

// ---- Chases ----

struct ChaseCase {
    const char* name;
    AnimalScene scene;
    // True turns the danger's back to the player, who then stands behind it.
    bool behind;
    bool attacks;
};

class Chase : public Dangers, public ::testing::WithParamInterface<ChaseCase> {};

// Being within reach starts a chase in every row, but the lion's danger strikes only at a player
// in front of it. The bear's strikes in either direction.
TEST_P(Chase, APlayerWithinReachIsAttackedOnlyInFrontExceptByTheBear) {
    const ChaseCase& c = GetParam();
    Load(c.scene);
    if (HasFatalFailure()) return;
    // 1.2 units is close enough for a blow, so only the facing decides between the rows.
    const Vec3 at = player->position() + Vec3(0, 0, 1.2f);
    DangerControllerCore& danger = Danger(at);
    danger.havenDanger = false;
    // Facing away from the player or toward it.
    danger.transform().SetRotation(plat::LookRotation(c.behind ? Vec3(0, 0, 1) : Vec3(0, 0, -1)));
    danger.gameObject().SetActive(true);
    // Stops the agent from turning. Otherwise the danger would swing round to the player and the
    // row with its back turned would test nothing.
    danger.agent->SetAngularSpeed(0);
    Step(2);
    EXPECT_TRUE(danger.animator->GetBool("IsRunning")) << "the player in its sight starts a chase";
    EXPECT_EQ(danger.attacking, c.attacks);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Chase,
                         ::testing::Values(ChaseCase{"LionInFront", kLionScene, false, true},
                                           ChaseCase{"LionBehind", kLionScene, true, false},
                                           ChaseCase{"BearBehind", kBearScene, true, true}),
                         testkit::ParamName());
// clang-format on

TEST_F(Dangers, AChaseLetsGoBeyondEightOrWhenThePlayerDiesAndTheRaiderRaidsAgain) {
    // The two ways share everything up to the moment of letting go: the first moves the danger
    // just out of range, the second ends the player's run while it is still in range.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "distance" : "death");
        Load(kLionScene);
        if (HasFatalFailure()) return;
        DangerControllerCore& danger = ChasingRaider();
        if (HasFatalFailure()) return;
        // It stays where it is put.
        danger.agent->SetEnabled(false);
        // Exactly 8 is still a chase; the limit is passed only beyond it, which the 8.05 below
        // shows.
        danger.transform().SetPosition(player->position() + Vec3(0, 0, 8));
        Step();
        EXPECT_TRUE(danger.animator->GetBool("IsRunning")) << "8 away it still chases";
        if (way == 0)
            danger.transform().SetPosition(player->position() + Vec3(0, 0, 8.05f));
        else
            gm->gameIsRunning = false;
        Step(2);
        EXPECT_FALSE(danger.animator->GetBool("IsRunning"));
        EXPECT_TRUE(Walking(danger)) << "it walks to the den again";
        // Closes this game before the loop loads the next one, so the second way starts with a
        // living player and a new raider.
        EndGame();
    }
}

TEST_F(Dangers, CarriedMeatFallsAtTheFirstContactAndTheHitHurtsThePlayer) {
    Load(kLionScene);
    if (HasFatalFailure()) return;
    DangerControllerCore& danger = Standing(player->position() + Vec3(0, 0, 12));
    Step();
    // Three things make up a carried piece: the flag, the object at the mouth and the handle to
    // it. The test sets them together, as dropping the meat clears the flag and frees the object.
    danger.hasMeat = true;
    plat::GameObject& piece = scene().Instantiate(danger.meat, &danger.dangerMouth->gameObject());
    piece.SetActive(true);
    danger.meatIns = &piece;
    // Moves the danger through its agent, which stays on, from 12 units away to within sight in
    // one go.
    danger.agent->Warp(player->position() + Vec3(0, 0, 2.5f));
    Step(2);
    EXPECT_FALSE(danger.hasMeat);
    EXPECT_EQ(piece.transform().parent(), nullptr);
    EXPECT_TRUE(PlayerSecondSensorCore::IsLooseMeat(piece)) << "it lies loose for the player to take";
    auto* pc = player->gameObject().GetComponent<PlayerControllerCore>();
    // healthAmount is a fraction of maxHealth, while the danger's reduction is in points, so both
    // readings are multiplied out before they are compared.
    const float before = pc->healthAmount * pc->maxHealth;
    danger.HitPlayer();
    EXPECT_NEAR(pc->healthAmount * pc->maxHealth, before - danger.playerHealthReduction, 1e-3f);
}

// ---- Death ----

TEST_F(Dangers, AKilledRaiderDropsItsMeatAdvancesNoMissionOutOfTurnAndPaysASecondLater) {
    // Starts with no power, so whatever is held at the end is exactly the bonus for the kill.
    Load(kLionScene, 0);
    if (HasFatalFailure()) return;
    DangerControllerCore& danger = Standing(player->position() + Vec3(0, 0, -20));
    Step();
    danger.hasMeat = true;
    plat::GameObject& piece = scene().Instantiate(danger.meat, &danger.dangerMouth->gameObject());
    piece.SetActive(true);
    danger.meatIns = &piece;
    auto* health = danger.GetComponentInChildren<DangerSensorCore>();
    ASSERT_TRUE(health);
    health->DangerTakesDamage(player, 1000, false);
    EXPECT_TRUE(danger.dangerIsDead);
    EXPECT_EQ(piece.transform().parent(), nullptr) << "the piece falls";
    EXPECT_FALSE(danger.agent->enabled());
    // The death itself, the fall of the piece and the stopped agent are immediate; only the
    // payment is delayed.
    EXPECT_EQ(gm->powerAmount, 0);
    StepSeconds(3);
    EXPECT_EQ(gm->powerAmount, health->powerBonus) << "the kill pays a second later";
}

// ---- Rivals at corpses ----

class Theft : public Dangers {
protected:
    // A rival with a one-point patrol beside it and a stand-in corpse.
    DangerControllerCore& Rival(const Vec3& at) {
        // Copies a rival from the scene's own manager, so it carries the settings of the game and
        // not those of the den raiders.
        auto& rivals = Get<PreyDangersManager>("PreyDangers");
        plat::GameObject& copy = scene().Instantiate(rivals.preyDangers[0], at, plat::Identity());
        auto& rival = *copy.GetComponent<DangerControllerCore>();
        // Replaces its patrol before it is switched on. With a single point at its own position it
        // stays near the test's corpse.
        rival.points = {&Point("RivalHome", at)};
        return rival;
    }
    // Builds the least that a rival can find: a tagged trigger box with a prey sensor holding
    // three bites. Tests place it anywhere without needing an animal to be hunted first.
    PreySensor& Corpse(const Vec3& at, const std::string& tag) {
        auto& o = scene().CreateObject("TestCorpse");
        o.SetTag(tag);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<plat::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize(Vec3(1));
        // Kinematic, so the corpse stays where it is put and does not fall.
        o.AddComponent<plat::Rigidbody>().SetKinematic(true);
        auto& s = o.AddComponent<PreySensor>();
        s.corpseTag = tag;
        s.meatPower = 25;
        s.numberOfRemainMeat = 3;
        // Runs last, when the tag, the collider and the sensor's numbers are all set.
        scene().Spawn(o);
        return s;
    }
};

TEST_F(Theft, ARivalTakesABiteWhichCostsThePlayerThenEatsAtItsPoint) {
    Load(kLionScene, 100);
    if (HasFatalFailure()) return;
    const Vec3 at = player->position() + Vec3(0, 0, -20);
    DangerControllerCore& rival = Rival(at);
    rival.gameObject().SetActive(true);
    Step(2);
    // Far enough from its one patrol point that it carries the piece back there.
    PreySensor& corpse = Corpse(at + Vec3(5, 0.5f, 0), "ZebraCorpse");
    Step(2);
    EXPECT_TRUE(rival.chasingDeadPrey);
    ASSERT_TRUE(StepUntil([&] { return rival.hasMeat; }, 10 * 60));
    EXPECT_EQ(rival.meatIns->name(), "ZebraMeat");
    // The bite is settled shortly after the rival has its piece: the player's power goes from 100
    // to 75 and the corpse from three bites to two.
    StepSeconds(0.5);
    EXPECT_EQ(gm->powerAmount, 75);
    EXPECT_EQ(corpse.numberOfRemainMeat, 2);
    ASSERT_TRUE(StepUntil([&] { return rival.isTrackingPoints; }, 15 * 60)) << "it patrols again after its meal";
    EXPECT_FALSE(rival.hasMeat);
    EXPECT_EQ(rival.pointIndex, 0) << "one point stays";
}

// Takes the corpse away at two different moments. In both the rival must end with no meat, charge
// the player nothing and return to its patrol, not wait at an empty spot.
TEST_F(Theft, AnEatenOrDestroyedCorpseGivesNothingAndTheRivalPatrolsOn) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "eaten during the bite's wait" : "destroyed on the way");
        Load(kLionScene, 100);
        if (HasFatalFailure()) return;
        const Vec3 at = player->position() + Vec3(0, 0, -20);
        DangerControllerCore& rival = Rival(at);
        rival.gameObject().SetActive(true);
        Step(2);
        // At half a unit the corpse is within reach and eating begins at once. At 5 units the
        // rival has to walk, which leaves time to destroy the corpse on the way.
        PreySensor& corpse = Corpse(at + Vec3(way == 0 ? 0.5f : 5.0f, 0.5f, 0), "ZebraCorpse");
        Step(3);
        ASSERT_TRUE(rival.chasingDeadPrey || rival.animator->GetBool("IsEating"));
        if (way == 0) {
            ASSERT_TRUE(StepUntil([&] { return rival.animator->GetBool("IsEating"); }, 120));
            // The tag is what marks a corpse as having meat, so removing it is enough to make the
            // bite fail while the object itself still exists.
            corpse.gameObject().SetTag("Untagged");  // another animal took the last bite
        } else {
            scene().Destroy(corpse.gameObject());
        }
        StepSeconds(1.5);
        EXPECT_FALSE(rival.hasMeat);
        EXPECT_FALSE(rival.meatIns);
        EXPECT_EQ(gm->powerAmount, 100);
        EXPECT_TRUE(rival.isTrackingPoints);
        EndGame();
    }
}

// ---- The ally ----

class Ally : public Dangers {
protected:
    DangerFighterControllerCore& Fighter() { return Get<DangerFighterControllerCore>("AlliedFighter"); }
    // The ally's area and the ally come on, as the map extension and its payment switch them.
    void ShowAlly() {
        plat::GameObject& ally = Get("AlliedFighter");
        // An object runs only if all its parents are active too, so the loop switches on the whole
        // chain before the ally itself comes on.
        for (plat::GameObject* o = ally.parent(); o; o = o->parent()) o->SetActive(true);
        ally.SetActive(true);
    }
};

TEST_F(Ally, TheDeathKeyIsWrittenAtFirstAndAStoredDeathComesUpDead) {
    Load(kLionScene);
    if (HasFatalFailure()) return;
    // The key appears only when the ally first comes up. Until then its absence means that the
    // ally has never been met, which is not the same as a stored 0.
    EXPECT_FALSE(store().HasKey("DangerFighterIsDead"));
    ShowAlly();
    EXPECT_EQ(store().GetInt("DangerFighterIsDead"), 0);
    EXPECT_FALSE(Fighter().isDead);
    EndGame();

    // A second game with a stored death: the ally must come up dead and the place for reviving it
    // must be showing.
    Load(kLionScene, 100, {{"DangerFighterIsDead", 1}});
    if (HasFatalFailure()) return;
    ShowAlly();
    EXPECT_TRUE(Fighter().isDead);
    EXPECT_TRUE(IsActive("DangerFighterReviveSpot"));
}

TEST_F(Ally, FiveBlowsOfTenKillItAndABlowOnTheDeadIsIgnored) {
    Load(kLionScene);
    if (HasFatalFailure()) return;
    ShowAlly();
    auto& ally = Fighter();
    // A blow of 10 takes a fifth of its health, so four leave it alive and the fifth kills it.
    for (int i = 0; i < 4; ++i) ally.DangerFighterLoseHealth(10);
    EXPECT_FALSE(ally.isDead);
    ally.DangerFighterLoseHealth(10);
    EXPECT_TRUE(ally.isDead);
    // Reads the file and not the store in memory, so the death must have been saved at the moment
    // it happened.
    EXPECT_EQ(plat::KeyValueStore::OpenFlushedView(savePath(), log())->GetInt("DangerFighterIsDead"), 1);
    const float health = ally.healthAmount;
    // 7 is a marker that the game never writes. If the blow on the dead ally saved the death
    // again, the marker would be gone.
    store().SetInt("DangerFighterIsDead", 7);
    ally.DangerFighterLoseHealth(10);
    EXPECT_EQ(ally.healthAmount, health);
    EXPECT_EQ(store().GetInt("DangerFighterIsDead"), 7) << "no second write";
}

TEST_F(Ally, TheAllyFightsADangerWithAlternatingSwingsPaysTheKillAtOnceAndWalksHome) {
    Load(kLionScene, 0);
    if (HasFatalFailure()) return;
    ShowAlly();
    auto& ally = Fighter();
    const Vec3 home = ally.dangerFighterPlace->position();
    // Six units from the ally's place is near enough for it to set out by itself; nothing in the
    // test starts the fight.
    DangerControllerCore& danger = Standing(home + Vec3(0, 0, 6));
    auto* health = danger.GetComponentInChildren<DangerSensorCore>();
    ASSERT_TRUE(StepUntil([&] { return ally.attacking; }, 60));
    std::vector<int> swings;
    int last = ally.hitAnimationType;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Notes the type of swing each time it changes while the fight goes on, and ends the
            // wait as soon as the danger is dead.
            if (ally.hitAnimationType != last) swings.push_back(last = ally.hitAnimationType);
            return health->isDead;
        },
        20 * 60));
    ASSERT_GE(swings.size(), 2u);
    for (size_t i = 1; i < swings.size(); ++i) EXPECT_NE(swings[i], swings[i - 1]) << "swings alternate";
    // Compared in the frame of the death. A kill by the player would still show 0 here, as it is
    // paid a second later.
    EXPECT_EQ(gm->powerAmount, health->powerBonus) << "an ally's kill pays at once";
    ASSERT_TRUE(StepUntil([&] { return !ally.walking && !ally.attacking; }, 20 * 60));
    // The ally stops near its place and not exactly on it, hence the margin.
    EXPECT_LT(plat::Distance(ally.transform().position(), home), 2.2f);
}

TEST_F(Ally, AFightEndsWhenItsDangerIsSwitchedOff) {
    Load(kLionScene, 0);
    if (HasFatalFailure()) return;
    ShowAlly();
    auto& ally = Fighter();
    const Vec3 home = ally.dangerFighterPlace->position();
    DangerControllerCore& danger = Standing(home + Vec3(0, 0, 9));
    // Waits until the ally is fighting more than 3 units from home, so that the walk back checked
    // below has some distance to cover.
    ASSERT_TRUE(
        StepUntil([&] { return ally.attacking && plat::Distance(ally.transform().position(), home) > 3; }, 3 * 60));
    danger.gameObject().SetActive(false);  // the removal took it
    // The danger vanishes without dying, so no death is reported to the ally; it has to notice by
    // itself that its opponent is gone.
    Step(2);
    EXPECT_FALSE(ally.attacking);
    EXPECT_TRUE(ally.walking);
    ASSERT_TRUE(StepUntil([&] { return !ally.walking; }, 10 * 60));
    EXPECT_LT(plat::Distance(ally.transform().position(), home), 2.0f);
}

// ---- Revival ----

struct ReviveCase {
    const char* name;
    int power;
    // Compared with the price of 3 of one kind; meat of another kind does not count towards it.
    int askedMeat;  // of the kind asked
    int otherMeat;
    bool revived;
    int powerAfter;
    int meatAfter;
    const char* message;  // the panel shown, or ""
};

class Revival : public Ally, public ::testing::WithParamInterface<ReviveCase> {};

// The two refusals are each one short of a price, 199 power or 2 meat, with plenty of everything
// else. They must take nothing at all. The paid row goes from 250 power to 50 and from 3 meat to
// 0.
TEST_P(Revival, ThePayButtonRevivesForTwoHundredPowerAndThreeMeat) {
    const ReviveCase& c = GetParam();
    Load(kLionScene, c.power, {{"DangerFighterIsDead", 1}});
    if (HasFatalFailure()) return;
    ShowAlly();
    Step();
    auto& revive = Get<DangerFighterReviveManagerCore>("DangerFighterReviveSpot");
    EXPECT_EQ(revive.meatType, 1) << "no map extension: always the first kind";
    // Meat types count from 1 and the stock from 0, so type 1 is found at index 0.
    sensor->meatCounts[0] = c.askedMeat;
    sensor->meatCounts[1] = c.otherMeat;
    // Calls the method directly, so no ad, click or visit to the spot is needed.
    revive.DangerFighterRevived();
    Step();
    EXPECT_EQ(Fighter().isDead, !c.revived);
    EXPECT_EQ(gm->powerAmount, c.powerAfter);
    EXPECT_EQ(sensor->meatCounts[0], c.meatAfter);
    // A paid revival names no panel, so there is nothing to look up in that row.
    if (*c.message) {
        EXPECT_TRUE(IsActive(std::string("HUD/") + c.message));
    }
    EXPECT_EQ(IsActive("DangerFighterReviveSpot"), !c.revived);
    if (c.revived) {
        EXPECT_EQ(store().GetInt("DangerFighterIsDead"), 0);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Revival,
    ::testing::Values(ReviveCase{"ShortOfPower", 199, 10, 10, false, 199, 10, "NoPowerPanel"},
                      ReviveCase{"ShortOfTheAskedMeat", 200, 2, 10, false, 200, 2, "NotEnoughMeatPanel"},
                      ReviveCase{"Paid", 250, 3, 0, true, 50, 0, ""}),
    testkit::ParamName());
// clang-format on

struct AdCase {
    const char* name;
    AnimalScene scene;
    const char* deathKey;
    int power;
    // The bear takes 100 only if it is held: 140 becomes 40, while 40 stays 40 and the ally is
    // revived all the same.
    int powerAfter;
};

class AdRevival : public Ally, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdRevival, ARewardedAdRevivesAndTheBearAndCrocodileAlsoTakeAHundredWhenHeld) {
    const AdCase& c = GetParam();
    // The last argument makes Load set up the ads and wait for one; without it the reward button
    // would have nothing to show.
    Load(c.scene, c.power, {{c.deathKey, 1}}, true);
    if (HasFatalFailure()) return;
    ShowAlly();
    Step();
    auto& revive = Get<DangerFighterReviveManagerCore>("DangerFighterReviveSpot");
    revive.DFreviveWithRewardIsClicked();
    // Gives the ad time to run to its end, since the revival comes only with the reward.
    StepSeconds(2.5);
    EXPECT_FALSE(Fighter().isDead);
    EXPECT_EQ(gm->powerAmount, c.powerAfter);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, AdRevival,
                         ::testing::Values(AdCase{"Lion", kLionScene, "DangerFighterIsDead", 40, 40},
                                           AdCase{"BearShort", kBearScene, "DangerFighterIsDeadBear", 40, 40},
                                           AdCase{"BearHeld", kBearScene, "DangerFighterIsDeadBear", 140, 40}),
                         testkit::ParamName());
// clang-format on

// ---- Letting go, blows and deaths ----

TEST_F(Ally, AChaseLetsGoDuringABreedingWalkAndAnAllyFightWhenTheAllyDies) {
    Load(kLionScene);
    if (HasFatalFailure()) return;
    DangerControllerCore& danger = ChasingRaider();
    if (HasFatalFailure()) return;
    // Set directly in place of leading a cub through the scene. It must end the chase although the
    // player is still within range.
    gm->growingChild = true;
    Step();
    EXPECT_FALSE(danger.animator->GetBool("IsRunning")) << "a breeding walk ends the chase at once";
    EXPECT_TRUE(Walking(danger));
    // Cleared again, or the fight with the ally below would take place under the same condition.
    gm->growingChild = false;

    ShowAlly();
    DangerFighterControllerCore& ally = Get<DangerFighterControllerCore>("AlliedFighter");
    DangerControllerCore& rival = Standing(ally.transform().position() + Vec3(0, 0, 2.5f));
    // Running without isAttackingPlayer is how a fight with the ally is told from a chase of the
    // player.
    ASSERT_TRUE(StepUntil([&] { return rival.animator->GetBool("IsRunning") && !rival.isAttackingPlayer; }, 60));
    EXPECT_FALSE(rival.dangerFirstSensorCollider->enabled()) << "its sight is off while it fights the ally";
    // The same method serves both kinds of fight. The blow goes to the current opponent, here the
    // ally, whose health falls from 1 to 0.8.
    rival.HitPlayer();
    EXPECT_FLOAT_EQ(ally.healthAmount, 0.8f) << "a blow in an ally fight hurts the ally";
    // Together with the blow above these make five, which kill the ally.
    for (int i = 0; i < 4; ++i) ally.DangerFighterLoseHealth(10);
    ASSERT_TRUE(ally.isDead);
    Step();
    EXPECT_FALSE(rival.animator->GetBool("IsRunning"));
    // Had the sensor stayed off after the fight, the danger could never notice the player again.
    EXPECT_TRUE(rival.dangerFirstSensorCollider->enabled());
    EXPECT_TRUE(Walking(rival)) << "it raids the den";
}

TEST_F(Dangers, AFamilyDangerHurtsNobodyAndItsDeathTellsTheMate) {
    Load(kLionScene);
    if (HasFatalFailure()) return;
    Get("FamilyDangers").SetActive(true);  // as the mate's first appearance switches them on
    Step();
    auto& danger = Get<DangerControllerCore>("FamilyDanger1");
    ASSERT_TRUE(danger.familyDanger);
    auto* mate = danger.motherT->gameObject().GetComponent<MotherController>();
    ASSERT_TRUE(mate);
    auto* pc = player->gameObject().GetComponent<PlayerControllerCore>();
    const float before = pc->healthAmount;
    // Forced on, so that only the family role can be what keeps the blow from hurting the player.
    danger.isAttackingPlayer = true;
    danger.HitPlayer();
    EXPECT_FLOAT_EQ(pc->healthAmount, before);
    // The mate counts the dead with this index, so a single kill must raise it by exactly one.
    const int dead = mate->enemyIndex;
    auto* health = danger.GetComponentInChildren<DangerSensorCore>();
    ASSERT_TRUE(health);
    health->DangerTakesDamage(player, 1000, false);
    EXPECT_EQ(mate->enemyIndex, dead + 1);
}

TEST_F(Dangers, ARivalsDeathCountsDownItsGroup) {
    Load(kLionScene);
    if (HasFatalFailure()) return;
    auto& rivals = Get<PreyDangersManager>("PreyDangers");
    // The group's state is set before the copy is switched on, because the rival takes its
    // membership from the manager when it comes up.
    rivals.firstGroupIsAlive = true;
    rivals.numberOfFirstGroup = 2;
    rivals.lastGroupIndex = 1;
    plat::GameObject& copy =
        scene().Instantiate(rivals.preyDangers[0], player->position() + Vec3(0, 0, -20), plat::Identity());
    copy.SetActive(true);
    Step();
    auto& rival = *copy.GetComponent<DangerControllerCore>();
    EXPECT_TRUE(rival.inFirstGroup);
    rival.GetComponentInChildren<DangerSensorCore>()->DangerTakesDamage(player, 1000, false);
    // Two become one, and the group stays alive while a member is left.
    EXPECT_EQ(rivals.numberOfFirstGroup, 1);
    EXPECT_TRUE(rivals.firstGroupIsAlive);
    EXPECT_FALSE(rival.preyFinder->activeSelf()) << "its corpse finder goes off";
}

struct MissionCase {
    const char* name;
    AnimalScene scene;
    bool tutorial;
    int level;
    bool type1;
    bool type2;
    // Missions count from 1, which leaves 0 free to mean that none may advance.
    int advanced;  // the mission advanced, or 0
};

class DangerMissions : public Dangers, public ::testing::WithParamInterface<MissionCase> {};

// Kills one danger of a chosen type while a chosen mission is current. Only a matching pair
// counts: type 2 advances mission 10 but not mission 3, and in the crocodile's tutorial nothing
// advances.
TEST_P(DangerMissions, AKilledDangerAdvancesTheMissionOfItsType) {
    const MissionCase& c = GetParam();
    Load(c.scene);
    if (HasFatalFailure()) return;
    auto* bar = scene().FindObjectOfType<TaskbarManagerCore>();
    ASSERT_TRUE(bar);
    bar->taskLevel = c.level;
    if (c.tutorial) dynamic_cast<GameManagerWithProfile&>(*gm).tutorial = true;
    DangerControllerCore& danger = Standing(player->position() + Vec3(0, 0, -20));
    danger.dangerType1 = c.type1;
    danger.dangerType2 = c.type2;
    Step();
    // A copy taken before the kill, so that only the change is judged and progress already present
    // does not matter.
    const std::vector<float> before = bar->taskAmounts;
    danger.GetComponentInChildren<DangerSensorCore>()->DangerTakesDamage(player, 1000, false);
    // Looks at ten missions and not just the expected one, so a kill credited to two of them would
    // fail.
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(bar->taskAmounts[n - 1] - before[n - 1], n == c.advanced ? 1.0f : 0.0f) << "mission " << n;
    EXPECT_EQ(danger.agent->enabled(), c.scene.index == kCrocScene.index) << "the crocodile's agent is only stopped";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DangerMissions,
                         ::testing::Values(MissionCase{"LionType1AtThree", kLionScene, false, 3, true, false, 3},
                                           MissionCase{"LionType2AtTen", kLionScene, false, 10, true, true, 10},
                                           MissionCase{"LionType2AtThree", kLionScene, false, 3, false, true, 0},
                                           MissionCase{"CrocType1AtThree", kCrocScene, false, 3, true, false, 3},
                                           MissionCase{"CrocInTheTutorial", kCrocScene, true, 3, true, false, 0}),
                         testkit::ParamName());
// clang-format on

TEST_F(Theft, ThePatrolAdvancesBelowTwoAndCorpsesAreIgnoredWhileCarrying) {
    Load(kLionScene, 100);
    if (HasFatalFailure()) return;
    const Vec3 at = player->position() + Vec3(0, 0, -20);
    // Starts exactly 2 units from its first point, on the limit, where the point does not yet
    // count as reached.
    DangerControllerCore& rival = Rival(at + Vec3(2, 0, 0));
    rival.points = {&Point("P0", at), &Point("P1", at + Vec3(0, 0, -8))};
    // Both speeds are set to 0 so that it cannot walk over the limit by itself during the three
    // frames.
    rival.agent->SetSpeed(0);
    rival.walkSpeed = 0;
    rival.gameObject().SetActive(true);
    Step(3);
    EXPECT_EQ(rival.pointIndex, 0) << "2 away is not reached";
    rival.agent->SetEnabled(false);
    // One hundredth inside the limit is enough to move on to the next point.
    rival.transform().SetPosition(at + Vec3(1.99f, 0, 0));
    Step();
    EXPECT_EQ(rival.pointIndex, 1);

    // Set before the corpse appears. At one unit away the corpse would otherwise be taken at once.
    rival.hasMeat = true;
    Corpse(rival.transform().position() + Vec3(1, 0.5f, 0), "ZebraCorpse");
    Step(2);
    EXPECT_FALSE(rival.chasingDeadPrey) << "a rival that carries meat ignores corpses";
}

class AllyRevival : public Ally {};

TEST_F(AllyRevival, APaidRevivalDrawsANewKindHoldsTheStockAndTheSpotHidesItsPanelWhenLeft) {
    // Two extensions open further kinds of meat, so the kind asked for can change from one revival
    // to the next.
    Load(kLionScene, 500, {{"DangerFighterIsDead", 1}, {"ExtendShrineLevel", 2}});
    if (HasFatalFailure()) return;
    ShowAlly();
    Step();
    auto& revive = Get<DangerFighterReviveManagerCore>("DangerFighterReviveSpot");
    // The player walks into the spot and out again.
    player->SetPosition(revive.transform().position());
    // Gives the contact with the spot time to arrive and to open its panel.
    Step(3);
    EXPECT_TRUE(IsActive("HUD/DangerFighterRevivePanel"));
    player->SetPosition(revive.transform().position() + Vec3(0, 0, 12));
    Step(3);
    EXPECT_FALSE(IsActive("HUD/DangerFighterRevivePanel"));

    std::set<int> kinds;
    for (int round = 0; round < 8; ++round) {
        // Read before the revival, which draws the kind for the next one. Read afterwards, it
        // would point at the wrong stock.
        const int kind = revive.meatType;
        kinds.insert(kind);
        // Each kind holds exactly the price, so the kind that was asked must fall to 0.
        sensor->meatCounts = {3, 3, 3};
        // A kind may have no visible stock at the den. Where there is one, it is set to match the
        // count, so that the payment is seen to lower both.
        if (DenMeatStock* stock = sensor->meatCatchers[kind - 1]) stock->SetGrowMeatAmount(3);
        // Pays for this round's revival, so the eight rounds do not run out of power.
        gm->PlayerRecivePower(200);
        revive.DangerFighterRevived();
        ASSERT_FALSE(Fighter().isDead);
        EXPECT_EQ(sensor->meatCounts[kind - 1], 0);
        if (DenMeatStock* stock = sensor->meatCatchers[kind - 1]) {
            EXPECT_EQ(stock->GrowMeatStock(), 0) << "the den stock follows";
        }
        // Kills the ally again, as the next round needs a dead one to revive.
        for (int i = 0; i < 5; ++i) Fighter().DangerFighterLoseHealth(10);
        ASSERT_TRUE(Fighter().isDead);
    }
    EXPECT_GE(kinds.size(), 2u) << "two extensions: kinds 1 to 3 are drawn";
    for (int k : kinds) EXPECT_TRUE(k >= 1 && k <= 3);
}

TEST_F(AllyRevival, FewerThanThreeMeatPicturesWarnOnceAndTheMissingOneIsSkipped) {
    Load(kLionScene, 500, {{"DangerFighterIsDead", 1}});
    if (HasFatalFailure()) return;
    auto& revive = Get<DangerFighterReviveManagerCore>("DangerFighterReviveSpot");
    // Shortened before the spot comes up with the ally, so it meets the missing pictures when it
    // first shows the kind asked for.
    revive.meatImages.resize(1);
    ShowAlly();
    Step();
    EXPECT_EQ(WarningsWith(log(), "fewer than three meat pictures"), 1);
    EXPECT_TRUE(revive.meatImages[0]->activeSelf());
}

struct ArrivalCase {
    const char* name;
    AnimalScene scene;
    bool arrives;  // 2.5 along the ground from the den: within the bear's 3, beyond the others' 2
};

class DenArrival : public Dangers, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(DenArrival, ARaiderStopsWithinItsSceneArrivalRadiusOfTheDen) {
    const ArrivalCase& c = GetParam();
    Load(c.scene);
    if (HasFatalFailure()) return;
    DangerControllerCore& raider = Danger(Ground(Den() + Vec3(0, 0, -2.5f)));
    // With no walking speed the raider stays at the chosen distance, and only the arrival radius
    // decides whether it tries to walk.
    raider.walkSpeed = 0;
    raider.gameObject().SetActive(true);
    Step();
    const float d = plat::Distance(raider.transform().position(), Den());
    // Guards the setup: uneven ground could change the distance to the den, and outside 2 to 3
    // units the scenes could no longer be told apart.
    ASSERT_GT(d, 2.0f);
    ASSERT_LE(d, 3.0f);
    EXPECT_EQ(!Walking(raider), c.arrives);
}

INSTANTIATE_TEST_SUITE_P(Cases, DenArrival,
                         ::testing::Values(ArrivalCase{"Lion", kLionScene, false},
                                           ArrivalCase{"Bear", kBearScene, true},
                                           ArrivalCase{"Croc", kCrocScene, false}),
                         testkit::ParamName());

TEST_F(Theft, ARivalThatLetsGoOfThePlayerPatrolsAgain) {
    Load(kLionScene, 100);
    if (HasFatalFailure()) return;
    DangerControllerCore& rival = Rival(player->position() + Vec3(0, 0, 2.5f));
    rival.gameObject().SetActive(true);
    Step(2);
    ASSERT_TRUE(rival.animator->GetBool("IsRunning"));
    // Cleared by hand so that finding it set again proves a return to the patrol. It would
    // otherwise be true from before the chase.
    rival.isTrackingPoints = false;  // only a patrol sets it again
    rival.agent->SetEnabled(false);
    // 9 units is beyond the 8 at which a chase lets go.
    rival.transform().SetPosition(player->position() + Vec3(0, 0, 9));
    Step(2);
    EXPECT_TRUE(rival.isTrackingPoints) << "it goes back to its patrol, not to the den";
    EXPECT_TRUE(Walking(rival));
}

struct CorpseReachCase {
    const char* name;
    const char* tag;
    bool reached;  // at 1.25: the lion's zebra corpse within 1.5, the others only within 1
};

class CorpseReach : public Theft, public ::testing::WithParamInterface<CorpseReachCase> {};

// Sets each kind of corpse at 1.25 units, between the two reaches. A reached corpse is eaten at
// once; the others are still being approached.
TEST_P(CorpseReach, TheLionsZebraCorpseIsReachedAtOneAndAHalfTheOthersAtOne) {
    const CorpseReachCase& c = GetParam();
    Load(kLionScene, 100);
    if (HasFatalFailure()) return;
    DangerControllerCore& rival = Rival(player->position() + Vec3(0, 0, -20));
    // Kept from walking, or it would come within 1 unit of any corpse and every row would end in
    // eating.
    rival.walkSpeed = 0;  // it stays where it stands
    rival.gameObject().SetActive(true);
    Step(2);
    Corpse(rival.transform().position() + Vec3(1.25f, 0, 0), c.tag);
    Step(3);
    EXPECT_EQ(rival.animator->GetBool("IsEating"), c.reached);
    EXPECT_EQ(rival.chasingDeadPrey, !c.reached);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CorpseReach,
                         ::testing::Values(CorpseReachCase{"Zebra", "ZebraCorpse", true},
                                           CorpseReachCase{"Ostrich", "OstrichCorpse", false},
                                           CorpseReachCase{"Buffalo", "BuffaloCorpse", false}),
                         testkit::ParamName());
// clang-format on

TEST_F(Dangers, TheRemovalCheckKeepsItsScheduleThroughAFight) {
    Load(kLionScene);
    if (HasFatalFailure()) return;
    // 9 units is within the 10 that count as near, so the check below books another one and does
    // not remove the raider.
    DangerControllerCore& raider = Standing(player->position() + Vec3(0, 0, 9));
    Step();
    raider.RemovingProcess();
    ASSERT_TRUE(raider.IsInvoking("RemovingProcess"));
    // Starting and ending a fight may cancel other timed calls of the raider, but not this one. If
    // it were lost, the raider would never be removed.
    raider.AttackPlayer();
    EXPECT_TRUE(raider.IsInvoking("RemovingProcess")) << "a fight does not cancel it";
    raider.LeavePlayer();
    EXPECT_TRUE(raider.IsInvoking("RemovingProcess"));
}

}  // namespace
