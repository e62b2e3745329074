// The health of dangers, huge prey and enemies: blows against the maximum, what a dead body ignores,
// the shake, blink and reward of each kind and striker, first-kill bonuses with their milestones and
// achievements, missions, the interstitial after a boss, the red trail, the sinking corpses, and what
// bad scene data still lets happen.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "tests/big_game_fixture.h"

namespace bigtest {
namespace {

// Limited to types with a name member, so gtest shows a failing row by its name and other types
// keep gtest's own printing. Inside a tuple parameter gtest prints the elements one by one and so
// comes here too.
template <class Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Counts Warning lines whose text contains the part, over the whole log. Returning a count instead
// of a yes or no lets a test hold that a warning came once and was not repeated by a later blow.
int Warnings(plat::Log& log, const std::string& part) {
    int n = 0;
    for (const auto& line : log.Lines())
        if (line.type == plat::LogType::Warning && line.text.find(part) != std::string::npos) ++n;
    return n;
}

// ---- Blows against the maximum, for both families ----

struct BlowCase {
    const char* name;
    // Dealt one step apart, in points of a maximum of 100: a blow of 25 takes a quarter of the
    // health.
    std::vector<float> damages;
    int killingBlow;  // 1-based; 0: survives
    // A fraction of the maximum, not points: one blow of 94 out of 100 leaves 0.06. The rows sit
    // on both sides of the killing threshold, 0.06 alive and 0.04 dead.
    float healthLeft;
};

// The bool picks the family, true for an enemy and false for a danger. Combined with the four blow
// rows it makes eight tests that hold both classes to the same rule.
class Blows : public BigGameTest, public ::testing::WithParamInterface<std::tuple<bool, BlowCase>> {};

TEST_P(Blows, KillOnlyAtFiveHundredthsOrLessAndADeadBodyIgnoresEveryLaterBlow) {
    const auto& [enemyFamily, c] = GetParam();
    // Build's callback fills just one of the two pointers. The lambdas below and the final checks
    // choose the family by which one is not null.
    DangerSensorCore* danger = nullptr;
    HealthControllerEnemyCore* enemy = nullptr;
    Build(kLion, [&](plat::Scene& s) {
        if (enemyFamily)
            enemy = &AddEnemy(s, "Foe", Vec3(0, 0, 10));
        else
            danger = &AddDanger(s, "Foe", Vec3(0, 0, 10));
        AddCalls(s, "Bar").mission = 1;
    });
    auto hit = [&](float d) {
        if (enemy) enemy->ReduceHealth(&player(), d);
        if (danger) danger->DangerTakesDamage(&player(), d, false);
    };
    auto dead = [&] { return enemy ? enemy->isDead : danger->isDead; };
    if (enemy) enemy->taskbarManager = &Get<NamedCalls>("Bar");
    for (size_t i = 0; i < c.damages.size(); ++i) {
        hit(c.damages[i]);
        // The index is 0-based and killingBlow 1-based, hence the + 1. Without the second
        // condition a surviving row, with killingBlow 0, would be expected dead from its first
        // blow on. For {94, 2} the body must be alive after blow 1 and dead after blow 2.
        EXPECT_EQ(dead(), static_cast<int>(i) + 1 >= c.killingBlow && c.killingBlow > 0) << "after blow " << i + 1;
        Step(1);
    }
    EXPECT_NEAR(enemy ? enemy->health : danger->health, c.healthLeft, 1e-5f);
    if (!dead()) return;

    // The snapshot must wait for the first reward. Taken earlier, the power still on its way would
    // look like pay for the extra blow.
    StepSeconds(2);  // the reward is paid
    const int power = Power();
    const float stress = Stress();
    const auto calls = Get<NamedCalls>("Bar").calls;
    hit(50);
    // Read before any step, so a short blink could not come and go unseen.
    EXPECT_EQ(Get<plat::Renderer>("Foe/Mesh").sharedMaterial(), normal) << "no blink";
    // As long a wait as the first reward was given, so that a second payment would have time to
    // show.
    StepSeconds(2);
    EXPECT_EQ(Power(), power);
    EXPECT_FLOAT_EQ(Stress(), stress);
    EXPECT_EQ(Get<NamedCalls>("Bar").calls, calls);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Blows,
    ::testing::Combine(::testing::Bool(),
                       ::testing::Values(BlowCase{"FourQuarters", {25, 25, 25, 25}, 4, 0},
                                         BlowCase{"NinetyFourLeavesSixHundredths", {94}, 0, 0.06f},
                                         BlowCase{"NinetyFourThenTwo", {94, 2}, 2, 0.04f},
                                         BlowCase{"NinetySix", {96}, 1, 0.04f})),
    [](const auto& info) {
        // The parameter is a tuple without a name of its own, so the family is put before the
        // row's name. This also keeps the test names unique, as in EnemyNinetySix and
        // DangerNinetySix.
        return std::string(std::get<0>(info.param) ? "Enemy" : "Danger") + std::get<1>(info.param).name;
    });
// clang-format on

// ---- Danger kinds and strikers ----

enum class Kind { Plain, HugePrey, Crocodile };

struct StrikeCase {
    const char* name;
    Kind kind;
    // Decides both who is passed as the striker and the flag given with the blow; the two must
    // agree.
    bool ally;
    // The rise in stress expected from the killing blow: 0.7 for a plain danger, 1.0 for huge prey
    // and the crocodile, and none when an ally strikes.
    float shake;
};

class DangerDeaths : public BigGameTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(DangerDeaths, TheStrikerDecidesTheShakeAndHowThePowerIsPaidAndTheKindWhatBecomesOfTheBody) {
    const StrikeCase& c = GetParam();
    DangerSensorCore* danger = nullptr;
    Build(kLion, [&](plat::Scene& s) {
        s.CreateObject("Ally").transform().SetPosition(Vec3(3, 0, 10));
        danger = &AddDanger(s, "Foe", Vec3(0, 0, 10));
        danger->powerBonus = 40;
        danger->hugePreyname = "Giraffe";
        // The recorder sits on the root object and is wired below as the plain danger's controller
        // or as the huge prey's. What the sensor does to its controller can then be read from it:
        // a call by name, or its removal.
        auto& calls = s.Find("Foe")->AddComponent<NamedCalls>();
        if (c.kind == Kind::Plain) danger->dangerController = &calls;
        if (c.kind != Kind::Plain) {
            // The crocodile takes this branch too: it is huge prey with itsCroc set on top, so it
            // gets the same panel and health canvas.
            danger->itsHugePey = true;
            danger->moreBonusRewardPanel = &s.CreateObject("MoreBonusCanvas");
            // Hidden at the start, so the ally rows can show that their kill does not bring the
            // offer up.
            danger->moreBonusRewardPanel->SetActive(false);
            danger->hugePreyHealthCanvas = &s.CreateObject("HugePreyHealthCanvas");
        }
        if (c.kind == Kind::HugePrey) danger->hugePreyController = &calls;
        if (c.kind == Kind::Crocodile) {
            danger->itsCroc = true;
            danger->hugePreyname = "Crocodile";
            // Put on an object of its own, so its removal can be checked apart from the danger's
            // body.
            auto& croc = s.CreateObject("Croc").AddComponent<EnemyCrocController>();
            danger->enemyCrocController = &croc;
        }
    });
    // Half health leaves room for healing to show. The player's kill is expected to add 10 points,
    // which is 10 / maxHealth on this scale of 0 to 1.
    pc().healthAmount = 0.5f;
    const int power = Power();
    const float stress = Stress();
    danger->DangerTakesDamage(c.ally ? &Ally() : &player(), 100, c.ally);
    // Read in the same frame as the blow, so the difference is what the blow itself added.
    EXPECT_NEAR(Stress() - stress, c.shake, 1e-5f);
    // The renamed object is the sensor's own, not the root. That is why the lookups of "Foe"
    // further down still find the body.
    EXPECT_EQ(danger->gameObject().name(), "Dead");
    EXPECT_EQ(danger->gameObject().tag(), "Untagged");
    if (c.ally) {
        EXPECT_EQ(Power(), power + 40) << "paid at once";
        // The ally's bonus came within the call; two more seconds show that the delayed payment of
        // a player's kill does not follow on top.
        StepSeconds(2);
        EXPECT_EQ(Power(), power + 40);
        EXPECT_FLOAT_EQ(pc().healthAmount, 0.5f) << "no healing";
        EXPECT_EQ(store().GetInt("GiraffeBigBonus"), 0);
        if (c.kind != Kind::Plain) {
            EXPECT_FALSE(Get("MoreBonusCanvas").activeSelf());
        }
    } else {
        // Just short of the one-second delay, so nothing may be paid yet. The next wait ends 2.15
        // s after the blow, when all 40 must have been counted in.
        StepSeconds(0.95);
        EXPECT_EQ(Power(), power);
        StepSeconds(1.2);
        EXPECT_EQ(Power(), power + 40) << "counted in from a second after the blow";
        EXPECT_NEAR(pc().healthAmount, 0.5f + 10 / pc().maxHealth, 1e-5f);
    }
    if (c.kind == Kind::Crocodile) {
        // A null component means it was taken off the object, not merely disabled. A plain
        // danger's controller stays on and is told of the death instead.
        EXPECT_EQ(Find("Croc")->GetComponent<EnemyCrocController>(), nullptr) << "removed";
        EXPECT_FALSE(Get("HugePreyHealthCanvas").activeSelf());
    }
    if (c.kind == Kind::HugePrey) {
        EXPECT_EQ(Find("Foe")->GetComponent<NamedCalls>(), nullptr) << "removed";
        EXPECT_FALSE(Get("HugePreyHealthCanvas").activeSelf());
    }
    if (c.kind == Kind::Plain) {
        // Comparing the whole list also rules out a second call or any other call.
        EXPECT_EQ(Get<NamedCalls>("Foe").calls, std::vector<std::string>{"MakeDangerDead"});
    }

    // The body: a plain corpse sinks away after 6 s; the others stay.
    plat::GameObject& foe = Get("Foe");
    // The player's rows have used 0.95 + 1.2 s and the ally's 2 s, so this ends about 6 s after
    // the blow in both. The height is then taken while the body still lies at rest.
    StepSeconds(4);  // 6 s after the blow
    EXPECT_TRUE(foe.activeSelf());
    const float lying = foe.transform().position().y;
    StepSeconds(5);
    if (c.kind != Kind::Plain) {
        // About 41 s after the blow by now, well beyond the time in which a plain corpse starts to
        // sink.
        StepSeconds(30);
        EXPECT_TRUE(foe.activeSelf());
        EXPECT_FLOAT_EQ(foe.transform().position().y, lying);
        return;
    }
    EXPECT_LT(foe.transform().position().y, lying - 1) << "sinking";
    EXPECT_FALSE(Get<NamedCalls>("Foe").enabled()) << "the danger is switched off before it sinks";
    // The limit counts steps: 60 * 40 is 40 s at 60 steps a second.
    ASSERT_TRUE(StepUntil([&] { return !foe.activeSelf(); }, 60 * 40));
    // The corpse is switched off once it comes within half a unit of height -5. The extra
    // thousandth allows for float rounding.
    EXPECT_LE(std::abs(foe.transform().position().y + 5), 0.5f + 1e-3f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DangerDeaths,
                         ::testing::Values(StrikeCase{"PlainByPlayer", Kind::Plain, false, 0.7f},
                                           StrikeCase{"PlainByAlly", Kind::Plain, true, 0},
                                           StrikeCase{"HugePreyByPlayer", Kind::HugePrey, false, 1.0f},
                                           StrikeCase{"HugePreyByAlly", Kind::HugePrey, true, 0},
                                           StrikeCase{"CrocodileByPlayer", Kind::Crocodile, false, 1.0f},
                                           StrikeCase{"CrocodileByAlly", Kind::Crocodile, true, 0}),
                         testkit::ParamName());
// clang-format on

// ---- First kills ----

struct FirstKillCase {
    const char* name;
    const Animal& animal;
    bool enemyFamily;
    // True stores the key before the blow, as if this kind had been killed in an earlier game.
    bool keySet;
    // Picks the milestone. Numbers 1 to 3 lead to a named call on the bear's mission bar, and for
    // the crocodile to the achievement one lower; 0 and 4 lead to none.
    int hugePreyNumber;
    // The name of the prey followed by the animal's suffix. A danger in the lion scene uses no
    // suffix, while an enemy there uses "Lion", so the two families keep separate records.
    const char* key;
    int paid;
    std::vector<std::string> calls;  // on the mission bar (bear) or the game manager (crocodile)
};

class FirstKills : public BigGameTest, public ::testing::WithParamInterface<FirstKillCase> {};

TEST_P(FirstKills, TheBigBonusIsPaidOnceThenTheNormalBonusAndBothShowTheOffer) {
    const FirstKillCase& c = GetParam();
    DangerSensorCore* danger = nullptr;
    HealthControllerEnemyCore* enemy = nullptr;
    Build(c.animal, [&](plat::Scene& s) {
        // One recorder serves both roles: the crocodile's game manager for an enemy, the bear's
        // mission bar for a danger. In the lion rows its list must stay empty although it is wired
        // up.
        auto& calls = AddCalls(s, "Calls");
        auto& panel = s.CreateObject("MoreBonusCanvas");
        panel.SetActive(false);
        if (c.enemyFamily) {
            enemy = &AddEnemy(s, "Foe", Vec3(0, 0, 10));
            enemy->itsHugePrey = true;
            enemy->hugePreyname = "Rhino";
            enemy->hugePreyNumber = c.hugePreyNumber;
            enemy->powerBonus = 300;
            enemy->hugePreyNormalBonus = 30;
            enemy->moreBonusRewardPanel = &panel;
            enemy->gameManagerCroc = &calls;
        } else {
            danger = &AddDanger(s, "Foe", Vec3(0, 0, 10));
            danger->itsHugePey = true;
            danger->hugePreyname = "Rhino";
            danger->hugePreyNumber = c.hugePreyNumber;
            danger->powerBonus = 300;
            danger->hugePreyNormalBonus = 30;
            danger->moreBonusRewardPanel = &panel;
            danger->taskbarManagerBear = &calls;
        }
    });
    // Written after the scene is built, so the lower bonus also shows that the key is looked up at
    // the kill and not remembered from load.
    if (c.keySet) store().SetInt(c.key, 1);
    const int power = Power();
    if (enemy) enemy->ReduceHealth(&player(), 100);
    if (danger) danger->DangerTakesDamage(&player(), 100, false);
    // Covers the second before payment and the time that 300 power needs to be counted in.
    StepSeconds(5);
    EXPECT_EQ(Power(), power + c.paid);
    EXPECT_EQ(store().GetInt(c.key), 1);
    EXPECT_TRUE(Get("MoreBonusCanvas").activeSelf());
    EXPECT_EQ(Get<NamedCalls>("Calls").calls, c.calls);
    // The achievement index is one less than the number, so number 0 would ask for index -1. The
    // crocodile then makes no call and logs one warning, while the bonus is still paid.
    if (c.hugePreyNumber < 1 && c.enemyFamily && c.animal.Is(AnimalKind::Croc)) {
        EXPECT_EQ(Warnings(log(), "achievement"), 1);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstKills,
    ::testing::Values(
        FirstKillCase{"LionDangerFirst", kLion, false, false, 1, "RhinoBigBonus", 300, {}},
        FirstKillCase{"LionDangerLater", kLion, false, true, 1, "RhinoBigBonus", 30, {}},
        FirstKillCase{"LionEnemyFirst", kLion, true, false, 1, "RhinoBigBonusLion", 300, {}},
        FirstKillCase{"BearEnemyLater", kBear, true, true, 1, "RhinoBigBonusBear", 30, {}},
        FirstKillCase{"BearDanger0", kBear, false, false, 0, "RhinoBigBonusBear", 300, {}},
        FirstKillCase{"BearDanger1", kBear, false, false, 1, "RhinoBigBonusBear", 300, {"FirstHugePreyIsKilled"}},
        FirstKillCase{"BearDanger2", kBear, false, false, 2, "RhinoBigBonusBear", 300, {"SecondHugePreyIsKilled"}},
        FirstKillCase{"BearDanger3", kBear, false, false, 3, "RhinoBigBonusBear", 300, {"ThirdHugePreyIsKilled"}},
        FirstKillCase{"BearDanger4", kBear, false, false, 4, "RhinoBigBonusBear", 300, {}},
        FirstKillCase{"BearDangerLater", kBear, false, true, 2, "RhinoBigBonusBear", 30, {}},
        FirstKillCase{"CrocEnemy1", kCroc, true, false, 1, "RhinoBigBonusCroc", 300, {"EnableAchievement0"}},
        FirstKillCase{"CrocEnemy2", kCroc, true, false, 2, "RhinoBigBonusCroc", 300, {"EnableAchievement1"}},
        FirstKillCase{"CrocEnemy3", kCroc, true, false, 3, "RhinoBigBonusCroc", 300, {"EnableAchievement2"}},
        FirstKillCase{"CrocEnemy0", kCroc, true, false, 0, "RhinoBigBonusCroc", 300, {}},
        FirstKillCase{"CrocEnemyLater", kCroc, true, true, 2, "RhinoBigBonusCroc", 30, {}}),
    testkit::ParamName());
// clang-format on

// ---- Enemy health: missions, the interstitial, death effects, the red trail, the corpse ----

struct MissionCase {
    const char* name;
    const Animal& animal;
    // The mission the bar stands at when the enemy dies. The enemy belongs to mission 16, so bars
    // at 3 and 16 still get the call and a bar at 17 does not.
    int level;
    std::vector<std::string> calls;
};

class EnemyMissions : public BigGameTest, public ::testing::WithParamInterface<MissionCase> {};

TEST_P(EnemyMissions, AKillAdvancesItsMissionOnlyUntilTheBarHasPassedIt) {
    const MissionCase& c = GetParam();
    HealthControllerEnemyCore* enemy = nullptr;
    Build(c.animal, [&](plat::Scene& s) {
        enemy = &AddEnemy(s, "Foe", Vec3(0, 0, 10));
        enemy->missionIndex = 16;
        auto& bar = AddCalls(s, "Bar");
        bar.mission = c.level;
        enemy->taskbarManager = &bar;
    });
    enemy->ReduceHealth(&player(), 100);
    EXPECT_EQ(Get<NamedCalls>("Bar").calls, c.calls);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, EnemyMissions,
                         ::testing::Values(MissionCase{"LionAt16", kLion, 16, {"InvokeMission16"}},
                                           MissionCase{"LionAt3", kLion, 3, {"InvokeMission16"}},
                                           MissionCase{"LionAt17", kLion, 17, {}},
                                           MissionCase{"CrocAt16", kCroc, 16, {"InvokeMission16"}},
                                           MissionCase{"CrocAt17", kCroc, 17, {}},
                                           MissionCase{"BearNone", kBear, 1, {}}),
                         testkit::ParamName());
// clang-format on

struct BossCase {
    const char* name;
    bool boss;
    bool hugePrey;
    bool ragdoll;
    // Whether a blow starts the player's fight count. It matters to the timing below because the
    // count, on running out, switches on the same object as the interstitial does.
    bool fightCount;
    bool interstitial;
    bool sinks;
};

class EnemyBodies : public BigGameTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(EnemyBodies, BossesAndHugePreyStayAndCallTheInterstitialOthersCountTheFightAndSink) {
    const BossCase& c = GetParam();
    HealthControllerEnemyCore* enemy = nullptr;
    Build(kLion, [&](plat::Scene& s) {
        enemy = &AddEnemy(s, "Foe", Vec3(0, 0, 10));
        enemy->itsBoss = c.boss;
        enemy->itsHugePrey = c.hugePrey;
        enemy->itHasRagdoll = c.ragdoll;
        // The timer object is the one visible sign of both the fight count and the interstitial.
        // The test tells them apart by when it comes on: within 3.2 s of the death, or at 5 s.
        enemy->interTimer = s.Find("InterTimer");
    });
    // Leaves 0.6 of the health. The fight count is thus checked on a living enemy first, and the
    // later blow of 70 is more than enough to kill.
    enemy->ReduceHealth(&player(), 40);
    Step(2);
    EXPECT_EQ(sensor().normalizedFightTime > 0, c.fightCount);
    StepSeconds(5);  // the fight count has run out and switched the countdown on, if it ran
    // Switched off by hand, so that finding it on afterwards can be put down to the killing blow.
    Get("InterTimer").SetActive(false);
    enemy->ReduceHealth(&player(), 70);
    StepSeconds(3.2);
    EXPECT_EQ(IsActive("InterTimer"), c.fightCount) << "the killing blow's fight count";
    // With a fight count the timer is already on and could tell nothing about the interstitial. In
    // the other rows it must still be off at 3.2 + 1.6 = 4.8 s and may come on by 5.1 s.
    if (!c.fightCount) {
        StepSeconds(1.6);
        EXPECT_FALSE(IsActive("InterTimer"));
        StepSeconds(0.3);
        EXPECT_EQ(IsActive("InterTimer"), c.interstitial) << "5 s after the death";
    }

    const float lying = Get("Foe/Enemy").transform().position().y;
    // The two paths have used different times, 3.2 s and 5.1 s. The unequal waits bring both to a
    // little over 7 s after the killing blow, when a sinking body is already on its way down.
    StepSeconds(c.fightCount ? 4 : 2);  // 8 s after the death
    EXPECT_EQ(Get("Foe/Enemy").transform().position().y < lying - 0.1f, c.sinks);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyBodies,
    ::testing::Values(BossCase{"Plain", false, false, true, true, false, true},
                      BossCase{"Boss", true, false, true, false, true, false},
                      BossCase{"HugePrey", false, true, true, false, true, false},
                      BossCase{"BossWithoutRagdoll", true, false, false, false, false, false}),
    testkit::ParamName());
// clang-format on

TEST_F(BigGameTest, AnEnemyCorpseSinksStraightDownAtPointThreePerSecondAndGoesOffNearMinusThree) {
    HealthControllerEnemyCore* enemy = nullptr;
    Build(kLion, [&](plat::Scene& s) { enemy = &AddEnemy(s, "Foe", Vec3(0, 0, 10)); });
    enemy->ReduceHealth(&player(), 100);
    // Past the rest of about 6 s, so the second measured next lies wholly within the sinking.
    StepSeconds(6.5);
    plat::Transform& body = enemy->transform();
    const Vec3 start = body.position();
    StepSeconds(1);
    const Vec3 moved = start - body.position();
    EXPECT_NEAR(moved.y, 0.3f, 0.02f);
    EXPECT_NEAR(moved.x, 0, 1e-4f);
    EXPECT_NEAR(moved.z, 0, 1e-4f);
    ASSERT_TRUE(StepUntil([&] { return !enemy->gameObject().activeSelf(); }, 60 * 30));
    // It goes off half a unit above height -3, the same margin a danger's corpse has above -5.
    EXPECT_NEAR(body.position().y, -2.5f, 0.01f);
}

TEST_F(BigGameTest, ADeathEffectHidesTheBodyAndTheRewardStillComesASecondLater) {
    HealthControllerEnemyCore* enemy = nullptr;
    Build(kLion, [&](plat::Scene& s) {
        // The health sits on the visible body itself, which the death effect hides.
        enemy = &AddEnemy(s, "Foe", Vec3(0, 0, 10));
        enemy->itHasRagdoll = false;
        enemy->hasParticle = true;
        enemy->enemy = s.Find("Foe");
        // Made a child of the body on purpose. The kill has to detach the effect before it hides
        // the body, or the effect would be hidden along with its parent.
        auto& effect = s.CreateObject("DeathParticle", s.Find("Foe"));
        effect.SetActive(false);
        enemy->deathParticle = &effect;
    });
    const int power = Power();
    enemy->ReduceHealth(&player(), 100);
    EXPECT_FALSE(Get("Foe").activeSelf());
    EXPECT_TRUE(IsActive("DeathParticle"));
    EXPECT_EQ(Get("DeathParticle").parent(), nullptr);
    // The object that carries the health is inactive during this wait, so the payment may not
    // depend on that object still being updated.
    StepSeconds(1.5);
    EXPECT_EQ(Power(), power + 25);
}

TEST_F(BigGameTest, TheRedTrailHoldsASecondAfterTheFirstOfSeveralBlowsThenDrainsToTheFinalHealth) {
    HealthControllerEnemyCore* enemy = nullptr;
    Build(kLion, [&](plat::Scene& s) {
        enemy = &AddEnemy(s, "Foe", Vec3(0, 0, 10));
        enemy->hasHealthCanvas = true;
        auto& canvas = s.CreateObject("HealthCanvas");
        enemy->healthCanvas = &canvas;
        enemy->healthLineImage = &s.CreateObject("HealthLine", &canvas).AddComponent<plat::Image>();
        enemy->redLine = &s.CreateObject("RedLine", &canvas).AddComponent<plat::Image>();
        enemy->redLine->SetFillAmount(1);
    });
    enemy->ReduceHealth(&player(), 20);
    StepSeconds(0.5);
    // Comes inside the hold of the first blow. The health line drops at once to 0.6, but the red
    // trail's second must not start again.
    enemy->ReduceHealth(&player(), 20);
    EXPECT_NEAR(FillOf("HealthLine"), 0.6f, 1e-5f);
    // 0.95 s after the first blow. Had the second blow restarted the hold, the trail would stay
    // full until 1.5 s and the check at 1.15 s would fail.
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(FillOf("RedLine"), 1) << "held a second from the first blow";
    StepSeconds(0.2);
    EXPECT_LT(FillOf("RedLine"), 1);
    // The lower bound shows a gradual drain; a trail that jumped straight to the health line would
    // read 0.6 here.
    EXPECT_GT(FillOf("RedLine"), 0.8f);
    StepSeconds(1);
    EXPECT_NEAR(FillOf("RedLine"), 0.6f, 1e-5f);
    // The flag must be down again once the trail has caught up with the health.
    EXPECT_FALSE(enemy->isUpdating);
}

// ---- Bad scene data ----

TEST_F(BigGameTest, AMaximumOfZeroWarnsOnceAndCountsAsOnePoint) {
    HealthControllerEnemyCore* enemy = nullptr;
    DangerSensorCore* danger = nullptr;
    Build(kLion, [&](plat::Scene& s) {
        enemy = &AddEnemy(s, "Foe", Vec3(0, 0, 10));
        enemy->maxHealth = 0;
        danger = &AddDanger(s, "Other", Vec3(5, 0, 10));
        danger->maxHealth = -3;
        danger->dangerController = &AddCalls(s, "OtherController");
    });
    EXPECT_EQ(Warnings(log(), "maxHealth"), 2);
    // With the maximum taken as 1, this leaves 0.1, above the threshold of 0.05. The further 0.1
    // brings the health to zero and kills. The danger's maximum of -3 is treated the same way.
    enemy->ReduceHealth(&player(), 0.9f);
    danger->DangerTakesDamage(&player(), 0.9f, false);
    EXPECT_FALSE(enemy->isDead);
    EXPECT_FALSE(danger->isDead);
    enemy->ReduceHealth(&player(), 0.1f);
    danger->DangerTakesDamage(&player(), 0.1f, false);
    EXPECT_TRUE(enemy->isDead);
    EXPECT_TRUE(danger->isDead);
    EXPECT_EQ(Warnings(log(), "maxHealth"), 2);
}

TEST_F(BigGameTest, AHugePreyWithoutItsPartsWarnsOnceAndStillDiesIsRenamedAndPays) {
    DangerSensorCore* danger = nullptr;
    Build(kLion, [&](plat::Scene& s) {
        danger = &AddDanger(s, "Foe", Vec3(0, 0, 10));
        danger->itsHugePey = true;
        danger->hugePreyname = "Elephant";
        // Taken away by hand; the controller, bar and panel are simply not set here. Each missing
        // part gives its own warning at load.
        danger->dangerRagdoll = nullptr;
        danger->powerBonus = 200;
    });
    EXPECT_EQ(Warnings(log(), "DangerSensor: no "), 4);  // ragdoll, controller, bar, panel
    const int power = Power();
    danger->DangerTakesDamage(&player(), 100, false);
    EXPECT_EQ(danger->gameObject().name(), "Dead");
    EXPECT_EQ(danger->gameObject().tag(), "Untagged");
    StepSeconds(3);
    EXPECT_EQ(Power(), power + 200);
    // The first-kill record is written even without a panel to show, so a second elephant would
    // not pay the big bonus again.
    EXPECT_EQ(store().GetInt("ElephantBigBonus"), 1);
    EXPECT_EQ(Warnings(log(), "DangerSensor: no "), 4);
}

}  // namespace
}  // namespace bigtest
