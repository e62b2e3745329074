// Prey herds: the alarm and its end, the refill of a shrunken herd, and the rival spawner.
#include <algorithm>
#include <string>
#include <vector>

#include "family/herd_managers.h"
#include "family/prey_controller.h"
#include "family/prey_dangers_manager.h"
#include "family/prey_sensor.h"
#include "platform/ground.h"
#include "platform/physics.h"
#include "player/player_controller_core.h"
#include "scenes/herds.h"
#include "scenes/registry.h"
#include "tests/harness.h"

using namespace testkit;
using plat::Vec3;
using scenes::HerdSpec;
using scenes::HerdType;

namespace {

// The box is 1 high and centred at y -0.5, so its top face lies at y 0, the height at which the
// animals, the attackers and the player are placed. It reaches 300 units each way from the origin,
// which takes in the attackers' parking place at z -250 and the player at (200, 0, 200).
void MakeFlatGround(plat::Scene& s) {
    auto& ground = s.CreateObject("Ground");
    ground.transform().SetPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<plat::BoxCollider>().SetSize(Vec3(600, 1, 600));
}

// A hunter's attack collider: a small kinematic trigger with the given tag, parked far away.
plat::GameObject& MakeAttacker(plat::Scene& s, const std::string& name, const std::string& tag) {
    auto& o = s.CreateObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(Vec3(0, 0, -250));
    // A kinematic body is not moved by gravity or contacts, so the attacker stays exactly where a
    // test puts it and the distances to it can be checked to a tenth of a unit.
    auto& body = o.AddComponent<plat::Rigidbody>();
    body.SetKinematic(true);
    auto& trigger = o.AddComponent<plat::SphereCollider>();
    trigger.SetTrigger(true);
    trigger.SetRadius(0.3f);
    return o;
}

// A herd whose animals stand still while they "run" (speed 0), so that distances stay put: the first
// animal at the centre, the others 6 units around it, each alarm trigger 1 unit wide.
HerdSpec StillHerd(HerdType type, int animals) {
    // The plan alone does not make the animals stand still: PlayHerd sets maxSpeed to 0 on each
    // member once the herd is built.
    HerdSpec plan;
    plan.type = type;
    plan.animals = animals;
    plan.spread = 6;
    plan.hunterSensorRadius = 1;
    plan.loop = scenes::RingLoop(Vec3(0.0f), 14, 6);
    return plan;
}

// Shared fixture for the alarm and refill tests. PlayHerd has to run first, because until then
// herd and player are null and starters is empty.
class HerdTest : public GameTest {
protected:
    HerdManager* herd = nullptr;
    plat::GameObject* player = nullptr;
    // The original members in their creation order. An index here keeps meaning the same animal
    // while the manager's own list shrinks, and clones made by a refill are not added. The
    // pointers do not own the animals.
    std::vector<PreyController*> starters;

    // The extra objects are made before the herd, so the callback must not use the herd pointer.
    // The player starts about 283 units from the centre, far outside the 30 units that count as
    // near, so a test that cares about nearness has to move it. The closing Step runs one frame
    // before the test looks at anything.
    void PlayHerd(const HerdSpec& plan, const std::function<void(plat::Scene&)>& extra = {}) {
        Play([&](plat::Scene& s) {
            MakeFlatGround(s);
            player = &s.CreateObject("Player");
            player->transform().SetPosition(Vec3(200, 0, 200));
            if (extra) extra(s);
            herd = &scenes::MakeHerd(s, plan, &player->transform());
            for (auto& m : herd->members) {
                m->maxSpeed = 0;
                starters.push_back(m.get());
            }
        });
        Step();
    }
    // Running has no flag of its own here; it is read as neither eating nor walking. For an empty
    // herd the answer is true, so the result means something only while there are members.
    bool AllRunning() const {
        return std::all_of(herd->members.begin(), herd->members.end(),
                           [](auto& m) { return !m->eating && !m->walking; });
    }
    // Like AllRunning, this is true for an empty herd.
    bool AllWalking() const {
        return std::all_of(herd->members.begin(), herd->members.end(), [](auto& m) { return m->walking; });
    }
    // The position is read at the time of the call, and at() throws for an index beyond the
    // starters instead of reading past the end.
    Vec3 SensorOf(int i) { return starters.at(i)->hunterSensor->transform().position(); }
    // Puts an attack collider at a point and lets a physics step report the contact.
    void MoveTo(const std::string& name, const Vec3& at) {
        Get(name).transform().SetPosition(at);
        Step(2);
    }
};

// ---- Alarms ----

TEST_F(HerdTest, OneAlarmMakesTheWholeHerdRunASecondIsIgnoredAndBeyondThirtyTheyWalkAgain) {
    // Both attackers carry a tag that zebras react to, so the second one is ignored because an
    // alarm is already on and not because of its tag.
    PlayHerd(StillHerd(HerdType::Zebras, 3), [](plat::Scene& s) {
        MakeAttacker(s, "Lion", "PlayerAttacker");
        MakeAttacker(s, "Cub", "ChildAttacker");
    });
    EXPECT_FALSE(herd->managerIsWarned);
    MoveTo("Lion", SensorOf(0));
    EXPECT_TRUE(herd->managerIsWarned);
    EXPECT_TRUE(AllRunning()) << "every member runs, not only the one that sensed the hunter";

    // A second hunter at another animal changes nothing: the watch keeps measuring the first.
    MoveTo("Cub", SensorOf(1));
    // The offsets 29.9 and 30.1 sit just on either side of the limit of 30. Such a narrow margin
    // works only because the animals do not move during the alarm.
    MoveTo("Lion", SensorOf(0) + Vec3(0, 0, 29.9f));
    EXPECT_TRUE(herd->managerIsWarned);
    EXPECT_TRUE(AllRunning());
    // The cub is still at the second animal's sensor, about 6 units from the first animal. If the
    // watch measured the latest or the nearest hunter, the alarm would hold here.
    MoveTo("Lion", SensorOf(0) + Vec3(0, 0, 30.1f));
    EXPECT_FALSE(herd->managerIsWarned);
    EXPECT_TRUE(AllWalking()) << "the herd walks on; it does not go back to grazing";
    // Eating and walking are separate flags, so AllWalking being true does not by itself rule out
    // an animal that is also marked as eating.
    EXPECT_TRUE(std::none_of(herd->members.begin(), herd->members.end(), [](auto& m) { return m->eating; }));
}

// One herd type meeting one tag. The alarms field is the expected value both of the manager's flag
// and of the whole herd running.
struct TagCase {
    const char* name;
    HerdType type;
    const char* tag;
    bool alarms;
};

class HerdAlarmTag : public HerdTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(HerdAlarmTag, OnlyHuntersTagsRaiseTheAlarm) {
    // The lambda needs no capture, because GetParam is a static member of the parameter interface
    // and can be called from inside it.
    PlayHerd(StillHerd(GetParam().type, 2), [](plat::Scene& s) { MakeAttacker(s, "Visitor", GetParam().tag); });
    MoveTo("Visitor", SensorOf(0));
    EXPECT_EQ(herd->managerIsWarned, GetParam().alarms);
    // With false expected, this says that at least one of the two animals is still eating or
    // walking; together with the flag it shows that the tag had no effect.
    EXPECT_EQ(AllRunning(), GetParam().alarms);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, HerdAlarmTag,
    ::testing::Values(TagCase{"ZebrasPlayer", HerdType::Zebras, "PlayerAttacker", true},
                      TagCase{"ZebrasGrownChild", HerdType::Zebras, "ChildAttacker", true},
                      TagCase{"ZebrasAnyAttacker", HerdType::Zebras, "Attacker", true},
                      TagCase{"ZebrasEnemy", HerdType::Zebras, "Enemy", false},
                      TagCase{"OstrichesPlayer", HerdType::Ostriches, "PlayerAttacker", true},
                      TagCase{"BuffalosGrownChild", HerdType::Buffalos, "ChildAttacker", true},
                      TagCase{"DeersPlayer", HerdType::Deers, "PlayerAttacker", true},
                      TagCase{"DeersPrey", HerdType::Deers, "Prey", false},
                      TagCase{"PreysPlayer", HerdType::Preys, "PlayerAttacker", true},
                      TagCase{"PreysGrownChild", HerdType::Preys, "ChildAttacker", true},
                      TagCase{"PreysOnlyExactTags", HerdType::Preys, "Attacker", false}),
    testkit::ParamName());
// clang-format on

TEST_F(HerdTest, TheGenericHerdWatchesItsFirstMemberAndEndsTheAlarmWhenNoneIsLeft) {
    PlayHerd(StillHerd(HerdType::Preys, 2), [](plat::Scene& s) { MakeAttacker(s, "Lion", "PlayerAttacker"); });
    // The cast is unchecked and relies on the Preys type given in the plan above.
    auto& preys = static_cast<PreysManager&>(*herd);
    // The alarm is raised at the second animal on purpose: the sensing animal and the one the
    // distance is measured from are then different, which the next move makes visible.
    MoveTo("Lion", SensorOf(1));
    ASSERT_TRUE(preys.managerIsWarned);
    // 31 from the second animal but within 30 of the first: the alarm holds.
    const Vec3 first = starters[0]->transform().position();
    MoveTo("Lion", first + Vec3(0, 0, 29));
    EXPECT_TRUE(preys.managerIsWarned);
    for (auto* p : starters) p->MakePreyDead();
    // One call drops both dead animals. The lion has not moved and is still 29 from where the
    // first animal stood, so the alarm ends because the list is empty and not because the hunter
    // got away.
    preys.PreyRemover();
    Step();
    EXPECT_TRUE(preys.preyControllers.empty());
    EXPECT_FALSE(preys.managerIsWarned);
}

// ---- Refills ----

enum class Outcome { Nothing, Refill, Retry };

// A herd of some size loses some animals at once, and the outcome says what the check 2 s later
// does: leave the herd alone, fill it up, or put the check off because the player is near.
struct RefillCase {
    const char* name;
    HerdType type;
    int animals;
    int killed;  // from the front of the list, so the first member left stands off the centre
    bool playerNear;
    Outcome outcome;
    // True when the clones are expected at the manager's own position, false when they are
    // expected at the first surviving member. It is read only for the Refill outcome; Retry cases
    // use the survivor.
    bool atManager;  // where the clones appear
};

class HerdRefill : public HerdTest, public ::testing::WithParamInterface<RefillCase> {
protected:
    // The parameter before is the herd size ahead of the refill. Clones are expected at the end of
    // the list: with 3 survivors and a target of 6, numberWeNeed is 3 and the clones are members
    // 3, 4 and 5. The target and the minimum are checked against ranges because their exact values
    // may differ between runs.
    void ExpectClonesAt(const Vec3& where, int before) {
        const int target = herd->maxNumberOfPreys;
        EXPECT_GE(target, 5);
        EXPECT_LE(target, 7);
        EXPECT_GE(herd->minNumberOfPreys, 2);
        EXPECT_LE(herd->minNumberOfPreys, 4);
        // This has to be an ASSERT, as the loop below indexes up to target - 1 and would read past
        // the end of a shorter list. It leaves only this helper, not the calling test.
        ASSERT_EQ(static_cast<int>(herd->members.size()), target);
        EXPECT_EQ(herd->numberWeNeed, target - before);
        for (int i = before; i < target; ++i) {
            PreyController& clone = *herd->members[i];
            EXPECT_EQ(clone.transform().parent(), &herd->gameObject());
            EXPECT_TRUE(clone.gameObject().activeInHierarchy());
            EXPECT_EQ(clone.gameObject().tag(), "Prey");
            // Only x and z are compared; the height of a clone is left open.
            EXPECT_NEAR(clone.transform().position().x, where.x, 1e-3f);
            EXPECT_NEAR(clone.transform().position().z, where.z, 1e-3f);
        }
        // The pending call must be looked for before time moves on, since it is gone once the herd
        // has walked off. The 1.05 s that follow just cover its delay of 1 s.
        EXPECT_TRUE(herd->IsInvoking("MakeThemWalk"));
        StepSeconds(1.05);
        EXPECT_TRUE(AllWalking()) << "the refilled herd walks off 1 s later";
        EXPECT_FALSE(herd->managerIsWarned);
    }
};

TEST_P(HerdRefill, TheHerdSizeAgainstItsThresholdDecidesTheRefill) {
    const RefillCase& c = GetParam();
    HerdSpec plan = StillHerd(c.type, c.animals);
    PlayHerd(plan);
    // The herd's kind supplies the name of its delayed check, so the same test can ask a zebra
    // herd and a deer herd whether one is still pending.
    const char* check = herd->kind.checkName;
    for (int i = 0; i < c.killed; ++i) starters[i]->MakePreyDead();
    const int left = c.animals - c.killed;
    // Taken before the removal, while the list of starters still matches the herd. With 5 animals
    // and 3 killed, the first survivor is starter 3. With none left the index would be one past
    // the end, so the origin is used, and then only to place the player.
    const Vec3 firstLeft = left > 0 ? starters[c.killed]->transform().position() : Vec3(0.0f);
    if (c.playerNear) player->transform().SetPosition(firstLeft + Vec3(0, 0, 29.5f));
    // No attacker exists in this scene, so the flag is set by hand. The false that ExpectClonesAt
    // wants at the end must then come from the refill or the walk that follows it.
    herd->managerIsWarned = true;  // the herd was running from the hunter
    // Each manager type has its own remover, so the herd is cast to the type the case asked for. A
    // herd type without a branch here fails at once and ends the test.
    switch (c.type) {
        case HerdType::Zebras: static_cast<ZebrasManager*>(herd)->ZebraRemover(); break;
        case HerdType::Deers: static_cast<DeersManager*>(herd)->DeerRemover(); break;
        default: FAIL() << "no such case";
    }
    EXPECT_EQ(static_cast<int>(herd->members.size()), left) << "every dead member is dropped at once";

    // Stopping at 1.95 s and then at 2.05 s brackets the check: nothing may have changed at the
    // first stop, and the outcome must show at the second.
    StepSeconds(1.95);
    EXPECT_EQ(static_cast<int>(herd->members.size()), left) << "the check comes 2 s after the removal";
    StepSeconds(0.1);
    switch (c.outcome) {
        case Outcome::Nothing:
            // The check has run once and left nothing scheduled behind it, neither another check
            // nor a walk.
            EXPECT_EQ(static_cast<int>(herd->members.size()), left);
            EXPECT_FALSE(herd->IsInvoking(check));
            EXPECT_FALSE(herd->IsInvoking("MakeThemWalk"));
            break;
        case Outcome::Refill:
            // The early end of the alarm is asked only of an emptied zebra herd. For the other
            // refills the flag is looked at about a second later, at the end of ExpectClonesAt.
            if (c.atManager && c.type == HerdType::Zebras) {
                EXPECT_FALSE(herd->managerIsWarned) << "an empty zebra herd ends its alarm at the refill";
            }
            // Two kinds of refill meet here. With the player far away, clones join the first
            // survivor. With no zebra left, or at most one deer, the herd is filled at the manager
            // even though the player stands 29.5 from the reference point.
            ExpectClonesAt(c.atManager ? herd->transform().position() : firstLeft, left);
            break;
        // The checks fall at about 2, 7 and 12 s. The first two find the player at 29.5 and put
        // the refill off. The player then moves to 30.5, just past the limit, and the third check
        // fills the herd.
        case Outcome::Retry:
            EXPECT_EQ(static_cast<int>(herd->members.size()), left);
            EXPECT_TRUE(herd->IsInvoking(check));
            StepSeconds(5);
            EXPECT_EQ(static_cast<int>(herd->members.size()), left) << "the player is still near: another 5 s";
            player->transform().SetPosition(firstLeft + Vec3(0, 0, 30.5f));
            StepSeconds(5);
            ExpectClonesAt(firstLeft, left);
            break;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, HerdRefill,
    ::testing::Values(RefillCase{"OneAboveThreshold", HerdType::Zebras, 5, 1, false, Outcome::Nothing, false},
                      RefillCase{"AtThresholdPlayerFar", HerdType::Zebras, 4, 1, false, Outcome::Refill, false},
                      RefillCase{"TwoKilledAtOnce", HerdType::Zebras, 5, 3, false, Outcome::Refill, false},
                      RefillCase{"AtThresholdPlayerNear", HerdType::Zebras, 4, 1, true, Outcome::Retry, false},
                      RefillCase{"EmptyPlayerNear", HerdType::Zebras, 2, 2, true, Outcome::Refill, true},
                      RefillCase{"DeerOneLeftPlayerNear", HerdType::Deers, 3, 2, true, Outcome::Refill, true},
                      RefillCase{"DeerNoneLeftPlayerNear", HerdType::Deers, 2, 2, true, Outcome::Refill, true},
                      RefillCase{"DeerTwoLeftPlayerNear", HerdType::Deers, 3, 1, true, Outcome::Retry, false}),
    testkit::ParamName());
// clang-format on

TEST_F(HerdTest, ARefillEndsAnAlarmAndItsWatch) {
    PlayHerd(StillHerd(HerdType::Zebras, 4), [](plat::Scene& s) { MakeAttacker(s, "Lion", "PlayerAttacker"); });
    auto& zebras = static_cast<ZebrasManager&>(*herd);
    // The hunter goes to the last animal because the first one is killed next, so the animal that
    // raised the alarm is still in the herd at the refill.
    MoveTo("Lion", SensorOf(3));
    ASSERT_TRUE(zebras.managerIsWarned);
    starters[0]->MakePreyDead();
    zebras.ZebraRemover();
    // This covers the 2 s until the check and the 1 s until the herd walks off. Three zebras
    // remain after the kill, so a count above 3 shows that the refill took place.
    StepSeconds(3.1);
    ASSERT_GT(zebras.zebraControllers.size(), 3u);
    EXPECT_FALSE(zebras.managerIsWarned);
    EXPECT_TRUE(AllWalking());
    // Were the watch still on, the hunter leaving would send running animals walking.
    for (auto& m : zebras.zebraControllers) m->PreysRunAway();
    // The lion jumps far beyond 30 units. The first alarm test shows that MoveTo's two frames are
    // enough for an active watch to notice that, so animals still running mean no watch was left.
    MoveTo("Lion", Vec3(0, 0, -250));
    EXPECT_TRUE(AllRunning());
}

// ---- The herds of the animal scenes ----

struct SceneHerdsCase {
    const char* name;
    int index;
    // Entry i here and in corpseTags belongs to the i-th herd in the scene's object order. Kinds
    // are compared by address, so each must be the very object named in the table.
    const HerdKind* kinds[3];
    const char* corpseTags[3];
};

class SceneHerds : public GameTest, public ::testing::WithParamInterface<SceneHerdsCase> {};

TEST_P(SceneHerds, EachAnimalSceneHasItsThreeHerdsTheFirstRoamingOnTheGround) {
    const SceneHerdsCase& c = GetParam();
    StartGame(scenes::GameScenes());
    ASSERT_TRUE(game().LoadFirstScene(c.index));
    Step(30);
    std::vector<HerdManager*> herds;
    // Going through all the objects also reaches the second and third herd, which are inactive at
    // this point. The order found here is the index used with the case's arrays.
    for (auto& o : scene().objects())
        if (auto* h = o->GetComponent<HerdManager>()) herds.push_back(h);
    ASSERT_EQ(herds.size(), 3u);
    auto* ground = scene().FindObjectOfType<plat::Ground>();
    auto* player = scene().FindObjectOfType<PlayerControllerCore>();
    ASSERT_TRUE(ground && player);
    for (int i = 0; i < 3; ++i) {
        HerdManager& herd = *herds[i];
        EXPECT_EQ(&herd.kind, c.kinds[i]) << "herd " << i;
        EXPECT_EQ(herd.playerT, &player->transform());
        EXPECT_EQ(herd.gameObject().activeInHierarchy(), i == 0) << "the map extensions open the others";
        ASSERT_FALSE(herd.members.empty());
        for (auto& m : herd.members) {
            auto* sensor = m->gameObject().GetComponentInChildren<PreySensor>(true);
            ASSERT_NE(sensor, nullptr);
            EXPECT_EQ(sensor->corpseTag, c.corpseTags[i]);
            // The height is checked only for the first herd, the one that is active and has been
            // roaming. It is compared with the ground under the animal's present x and z, not
            // under its starting place.
            if (i > 0) continue;
            const Vec3 p = m->transform().position();
            EXPECT_NEAR(p.y, ground->HeightAt(p.x, p.z), 0.05f) << "grazing on the ground";
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneHerds,
    ::testing::Values(SceneHerdsCase{"Lion", scenes::kLionSceneIndex, {&kZebraHerd, &kOstrichHerd, &kBuffaloHerd},
                                     {"ZebraCorpse", "OstrichCorpse", "BuffaloCorpse"}},
                      SceneHerdsCase{"Croc", scenes::kCrocSceneIndex, {&kDeerHerd, &kOstrichHerd, &kBuffaloHerd},
                                     {"DeerCorpse", "OstrichCorpse", "BuffaloCorpse"}},
                      SceneHerdsCase{"Bear", scenes::kBearSceneIndex, {&kPreyHerd, &kZebraHerd, &kBuffaloHerd},
                                     {"Meat1Corpse", "Meat2Corpse", "Meat3Corpse"}}),
    testkit::ParamName());
// clang-format on

// ---- The rival spawner ----

class RivalSpawnerTest : public GameTest {
protected:
    PreyDangersManager* spawner = nullptr;
    plat::GameObject* player = nullptr;

    // Two zones, two kinds of rival and two short waits. The zones face different ways, so the
    // direction in which a group is lined up tells which zone it came from. The 1 s wait applies
    // before the first group and after a skipped zone, the 3 s wait after a group has been sent.
    void PlaySpawner() {
        Play([&](plat::Scene& s) {
            player = &s.CreateObject("Player");
            auto& zoneA = s.CreateObject("ZoneA");
            zoneA.transform().SetPositionAndRotation(Vec3(50, 0, 0), plat::Euler(0, 90, 0));  // forward +x
            auto& zoneB = s.CreateObject("ZoneB");
            zoneB.transform().SetPosition(Vec3(-50, 0, 0));  // forward +z
            spawner = &s.CreateObject("PreyDangers").AddComponent<PreyDangersManager>();
            // The factory returns an inactive object named Rival, while the helper Rivals looks
            // for active objects bearing the template's name. Renaming and switching on must
            // therefore happen when the spawner uses the template.
            for (const char* kind : {"RivalA", "RivalB"})
                spawner->preyDangers.push_back(plat::Template{kind, [](plat::Scene& sc) -> plat::GameObject& {
                                                                  auto& r = sc.CreateObject("Rival");
                                                                  r.SetActive(false);
                                                                  return r;
                                                              }});
            spawner->zones = {&zoneA.transform(), &zoneB.transform()};
            spawner->playerT = &player->transform();
            spawner->quickTimer = 1;
            spawner->longTimer = 3;
        });
    }
    // The result keeps the scene's object order, which ExpectGroupAt takes as the order of the
    // animals in the line.
    std::vector<plat::GameObject*> Rivals(const std::string& name) {
        std::vector<plat::GameObject*> out;
        for (auto& o : scene().objects())
            if (o->name() == name && o->activeSelf()) out.push_back(o.get());
        return out;
    }
    void ExpectGroupAt(const std::string& name, int count, const Vec3& zone, const Vec3& forward) {
        auto rivals = Rivals(name);
        ASSERT_EQ(static_cast<int>(rivals.size()), count);
        for (int i = 0; i < count; ++i) {
            // Rivals stand 4 units apart along the zone's forward: at the first zone a second one
            // is at (54, 0, 0). Their rotation is expected to be identity, even where the zone
            // itself is turned by 90 degrees.
            EXPECT_NEAR(plat::Distance(rivals[i]->transform().position(), zone + forward * (4.0f * i)), 0.0f, 1e-4f);
            EXPECT_NEAR(plat::QuatAngle(rivals[i]->transform().rotation(), plat::Identity()), 0.0f, 1e-3f);
        }
    }
};

TEST_F(RivalSpawnerTest, GroupsFillOneThenTwoAtRotatingZonesAndADeadGroupIsSentAgain) {
    PlaySpawner();
    Step();
    EXPECT_NEAR(spawner->timeRemaining, 1.0f - 1.0f / 60, 1e-5f) << "the quick wait, counting from the first frame";
    StepSeconds(1.1);
    ASSERT_TRUE(spawner->firstGroupIsAlive);
    EXPECT_EQ(spawner->lastGroupIndex, 1);
    // The group size may be 1 or 2, so the rest of the test is written in terms of the number
    // found.
    const int first = spawner->numberOfFirstGroup;
    EXPECT_TRUE(first == 1 || first == 2);
    ExpectGroupAt("RivalA", first, Vec3(50, 0, 0), Vec3(1, 0, 0));
    EXPECT_EQ(spawner->zoneIndex, 1);
    EXPECT_EQ(spawner->preyDangerIndex, 1);

    StepSeconds(3.1);
    ASSERT_TRUE(spawner->secondGroupIsAlive);
    EXPECT_EQ(spawner->lastGroupIndex, 2);
    const int second = spawner->numberOfSecondGroup;
    ExpectGroupAt("RivalB", second, Vec3(-50, 0, 0), Vec3(0, 0, 1));
    EXPECT_EQ(spawner->zoneIndex, 0) << "the zones wrap";

    StepSeconds(10);  // both groups alive: the spawner rests
    EXPECT_EQ(Rivals("RivalA").size() + Rivals("RivalB").size(), static_cast<size_t>(first + second));

    // One call stands for one dead rival. For a group of two the flag is still true before the
    // second call and turns false only after it.
    for (int i = 0; i < first; ++i) {
        EXPECT_TRUE(spawner->firstGroupIsAlive);
        spawner->CheckFirstGroupIsAlive();
    }
    EXPECT_FALSE(spawner->firstGroupIsAlive);
    StepSeconds(3.1);
    ASSERT_TRUE(spawner->firstGroupIsAlive) << "the freed group is the first again";
    EXPECT_EQ(spawner->lastGroupIndex, 1);
    // The calls above changed only the spawner's bookkeeping, so the old rivals are still active
    // in the scene and the new group adds to them. With two kinds in rotation, the third group is
    // RivalA again.
    EXPECT_GT(Rivals("RivalA").size(), static_cast<size_t>(first));
}

TEST_F(RivalSpawnerTest, AZoneNearThePlayerIsSkippedAndTriedAgainAfterTheQuickWait) {
    PlaySpawner();
    player->transform().SetPosition(Vec3(50, 0, 19.5f));  // within 20 of the first zone
    Step();
    StepSeconds(1.1);
    EXPECT_FALSE(spawner->firstGroupIsAlive);
    // The index does not move on, so the same zone is tried again even though the other one is
    // about 100 units from the player.
    EXPECT_EQ(spawner->zoneIndex, 0);
    // The try at 1 s failed and restarted the wait. After one frame and 1.1 s, about 0.88 s
    // remain; a timer that had not been restarted would be at zero or below.
    EXPECT_GT(spawner->timeRemaining, 0.8f) << "the quick wait starts again";
    player->transform().SetPosition(Vec3(50, 0, 20.5f));
    StepSeconds(1.1);
    ASSERT_TRUE(spawner->firstGroupIsAlive);
    ExpectGroupAt("RivalA", spawner->numberOfFirstGroup, Vec3(50, 0, 0), Vec3(1, 0, 0));
}

}  // namespace
