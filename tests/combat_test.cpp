// The player's fighting: the swing and its lockout, timed blows on a danger in contact, the blows
// that animation events deal, the floating damage numbers, rage and its end, the bear's fish strike
// and the crocodile's bite.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/hunt_fixture.h"

namespace hunttest {
namespace {

// Table cases print as their names.
template <class Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The vitals of a saved player, so that a test can choose the damage, the damage-number window and
// the health it loads with.
void SaveVitals(plat::KeyValueStore& s, const std::string& suffix, int damage, int firstDamageEntry, float health = 1) {
    s.SetFloat("Health" + suffix, health);
    s.SetFloat("MaxHealth" + suffix, 120);
    s.SetInt("HealthLevel" + suffix, 1);
    s.SetFloat("MaxEnergy" + suffix, 120);
    s.SetInt("EnergyLevel" + suffix, 1);
    s.SetInt("SpeedLevel" + suffix, 1);
    s.SetInt("PlayerDamage" + suffix, damage);
    s.SetInt("DamageParticleMinIdex" + suffix, firstDamageEntry);
    s.SetFloat("PlayerScale" + suffix, 1);
}

class Combat : public HuntTest {
protected:
    // Steps one frame at a time until the condition holds; returns the frames stepped (-1: never).
    int FramesUntil(const std::function<bool()>& cond, int limit) {
        for (int n = 1; n <= limit; ++n) {
            Step(1);
            if (cond()) return n;
        }
        return -1;
    }
    const std::vector<std::string>& Sounds() { return rig_.player->GetComponent<plat::AudioSource>()->played(); }
};

// ---- The swing ----

struct SwingCase {
    const char* name;
    bool strikes;    // the prey reaches the body while the swing may kill
    int lockFrames;  // from the swing's start until the next may start
};

class Swing : public Combat, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(Swing, AStrikeLocksTheNextSwingForFourSecondsAMissForOne) {
    const SwingCase& c = GetParam();
    Build(kLion, [&](plat::Scene& s) {
        Prey(s, "PreyA");
        Prey(s, "PreyB");
    });
    MoveTo("PreyA", Ahead(2.3f));  // in reach of the attack range, not yet touching the body
    ASSERT_GE(FramesUntil([&] { return pc().isAttacking; }, 10), 0);
    EXPECT_TRUE(pc().canHit);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Attack1"});

    if (c.strikes) MoveTo("PreyA", Ahead(0.8f));
    int frames = 0;
    while (pc().isAttacking && frames < 400) {
        // A second prey coming into reach during the lockout starts nothing.
        if (frames == c.lockFrames - 10) MoveTo("PreyB", Ahead(2.3f, 0.5f));
        Step(1);
        ++frames;
    }
    EXPECT_NEAR(frames, c.lockFrames, 1);
    EXPECT_FALSE(pc().canHit);
    EXPECT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Get("PreyA").tag(), c.strikes ? "ZebraCorpse" : "PreySensor");

    // Touched by the body once the swing is over, the prey lives.
    MoveTo("PreyA", Ahead(0.8f));
    MoveAway("PreyB");
    PhysicsSteps(3);
    if (!c.strikes) {
        EXPECT_EQ(Get("PreyA").tag(), "PreySensor");
        EXPECT_TRUE(Get("PreyA").GetComponent<plat::Collider>()->enabled());
    }
    // The next prey coming into reach starts the next swing.
    MoveTo("PreyB", Ahead(2.3f, 0.5f));
    PhysicsSteps(2);
    EXPECT_TRUE(pc().isAttacking);
}

INSTANTIATE_TEST_SUITE_P(Cases, Swing,
                         ::testing::Values(SwingCase{"StruckAPrey", true, 240}, SwingCase{"StruckNothing", false, 60}),
                         testkit::ParamName());

TEST_F(Combat, OneSwingKillsOnePrey) {
    Build(kLion, [&](plat::Scene& s) {
        Prey(s, "PreyA");
        Prey(s, "PreyB");
    });
    MoveTo("PreyA", Ahead(2.3f));
    PhysicsSteps(2);
    MoveTo("PreyA", Ahead(0.8f));
    PhysicsSteps(2);
    MoveTo("PreyB", Ahead(0.6f, 0.4f));
    PhysicsSteps(2);
    EXPECT_EQ(Get("PreyA").tag(), "ZebraCorpse");
    EXPECT_FALSE(Get("PreyA").GetComponent<plat::Collider>()->enabled());
    EXPECT_EQ(Get("PreyB").tag(), "PreySensor");
    EXPECT_EQ(game().Get<plat::Haptics>().impacts().size(), 1u);
}

// ---- Danger blows ----

struct DangerCase {
    const char* name;
    const Animal& animal;
    bool behind;  // the danger touches the animal from behind
    bool struck;
    int periodFrames;  // between the starts of two blows
};

class DangerBlows : public Combat, public ::testing::WithParamInterface<DangerCase> {};

TEST_P(DangerBlows, ADangerInContactIsStruckAgainEachTimeTheBodyTriggerComesBack) {
    const DangerCase& c = GetParam();
    Build(c.animal, [&](plat::Scene& s) { Thing(s, "Danger", "DangerSensor").AddComponent<StandInDanger>(); });
    MoveTo("Danger", Ahead(c.behind ? -0.5f : 0.9f));

    std::vector<int> starts;
    bool held = false;
    for (int frame = 0; frame < 180; ++frame) {
        Step(1);
        const bool now = static_cast<bool>(pc().dangerTarget);
        if (now && !held) starts.push_back(frame);
        held = now;
    }
    auto& danger = Get<StandInDanger>("Danger");
    if (!c.struck) {
        EXPECT_TRUE(starts.empty());
        EXPECT_EQ(danger.blows.count(), 0);
        EXPECT_TRUE(sensor()._collider->enabled());
        EXPECT_TRUE(Sounds().empty());
        return;
    }
    ASSERT_GE(starts.size(), 3u);
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], c.periodFrames) << "blow " << i;
        EXPECT_LE(starts[i] - starts[i - 1], c.periodFrames + 3) << "blow " << i;
    }
    // Each blow's animation event deals the player's damage, not as the ally.
    EXPECT_GE(danger.blows.count(), static_cast<int>(starts.size()) - 1);
    for (size_t i = 0; i < danger.blows.damages.size(); ++i) {
        EXPECT_FLOAT_EQ(danger.blows.damages[i], 50.0f);
        EXPECT_FALSE(danger.blows.allyFlags[i]);
    }
    // The blows alternate, "AttackDanger" with the second sound first.
    ASSERT_GE(Sounds().size(), 3u);
    EXPECT_EQ(Sounds()[0], "Attack2");
    EXPECT_EQ(Sounds()[1], "Attack1");
    EXPECT_EQ(Sounds()[2], "Attack2");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, DangerBlows,
    ::testing::Values(DangerCase{"LionInFront", kLion, false, true, 30},
                      DangerCase{"LionBehind", kLion, true, false, 0},
                      DangerCase{"BearBehind", kBear, true, false, 0},
                      DangerCase{"BearInFront", kBear, false, true, 30},
                      DangerCase{"CrocBehind", kCroc, true, true, 48}),
    testkit::ParamName());
// clang-format on

TEST_F(Combat, ABlowEventAfterTheBlowHasRunOutDoesNothing) {
    Build(kLion, [&](plat::Scene& s) { Thing(s, "Danger", "DangerSensor").AddComponent<StandInDanger>(); });
    auto& danger = Get<StandInDanger>("Danger");
    MoveTo("Danger", Ahead(0.9f));
    PhysicsSteps(2);
    ASSERT_TRUE(pc().dangerTarget);
    // While the blow holds its danger, the event strikes it.
    FireClipEvent("PlayerAndCamera/Player", "HitDangerTarget");
    EXPECT_EQ(danger.blows.count(), 1);
    MoveAway("Danger");
    StepSeconds(0.7);
    ASSERT_FALSE(pc().dangerTarget);
    const int before = danger.blows.count();
    FireClipEvent("PlayerAndCamera/Player", "HitDangerTarget");
    FireClipEvent("PlayerAndCamera/Player", "HitVultureTarget");
    EXPECT_EQ(danger.blows.count(), before);
}

// ---- Enemy fights and damage numbers ----

struct NumberCase {
    const char* name;
    int firstEntry;          // the window's first entry as the save holds it
    std::vector<int> shown;  // the pool entries five blows show, in turn
};

class DamageNumbers : public Combat, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DamageNumbers, FiveBlowsGoRoundTheWindowAndNeverLeaveThePool) {
    const NumberCase& c = GetParam();
    StartGame();
    SaveVitals(store(), "", 50, c.firstEntry);
    Build(kLion, [&](plat::Scene& s) { Thing(s, "Enemy", "Enemy").AddComponent<StandInEnemy>(); });
    MoveTo("Enemy", Ahead(0.9f));
    PhysicsSteps(2);
    ASSERT_TRUE(pc().isFighting);
    EXPECT_FALSE(sensor()._collider->enabled());

    auto& enemy = Get<StandInEnemy>("Enemy");
    std::vector<int> shown;
    for (int blow = 1; blow <= 5; ++blow) {
        // The fight animation deals one blow per loop.
        ASSERT_TRUE(StepUntil([&] { return enemy.blows.count() >= blow; }, 120));
        for (size_t i = 0; i < pc().damageParticles.size(); ++i) {
            plat::GameObject* number = pc().damageParticles[i];
            if (!number->activeSelf()) continue;
            shown.push_back(static_cast<int>(i));
            EXPECT_NEAR(number->transform().position().y, Get("Enemy").transform().position().y + 3.5f, 1e-4);
            number->SetActive(false);
        }
    }
    EXPECT_EQ(shown, c.shown);

    // A dead enemy is retagged; the fight ends and the body trigger comes back.
    Get("Enemy").SetTag("Untagged");
    PhysicsSteps(2);
    EXPECT_FALSE(pc().isFighting);
    EXPECT_TRUE(sensor()._collider->enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageNumbers,
                         ::testing::Values(NumberCase{"FirstRunWindow", 0, {0, 1, 2, 3, 0}},
                                           NumberCase{"Negative", -3, {37, 38, 39, 0, 37}}),
                         testkit::ParamName());

// ---- Rage ----

struct RageCase {
    const char* name;
    const Animal& animal;
    int damage;
    int firstEntry;
    int rageDamage;
    int rageFirstEntry;
    float rageMaxHealth;
    float rageScale;
    int rageHealthLabel;  // at half health
};

class Rage : public Combat, public ::testing::WithParamInterface<RageCase> {};

TEST_P(Rage, ARewardedAdBoostsTheAnimalUntilTheRageRunsOut) {
    const RageCase& c = GetParam();
    WithRewardedAds();
    SaveVitals(store(), std::string(c.animal.keySuffix), c.damage, c.firstEntry, 0.5f);
    Build(c.animal);
    StartAds();
    const float scale = pc().playerScale;
    Get("HUD/RageButton").SetActive(true);
    ASSERT_TRUE(ClickButton("HUD/RageButton"));
    EXPECT_EQ(pc().playerDamage, c.damage);  // nothing before the ad has paid
    WatchRewardedAd();

    EXPECT_EQ(pc().playerDamage, c.rageDamage);
    EXPECT_EQ(pc().damageParticleMinIdex, c.rageFirstEntry);
    EXPECT_EQ(pc().damageParticleIndex, c.rageFirstEntry);
    EXPECT_EQ(pc().damageParticleMaxIndex, c.rageFirstEntry + 3);
    EXPECT_FLOAT_EQ(pc().maxHealth, c.rageMaxHealth);
    EXPECT_FLOAT_EQ(pc().healthAmount, 0.5f);
    EXPECT_NEAR(pc().playerScale, scale + c.rageScale, 1e-5);
    EXPECT_NEAR(player().localScale().x, scale + c.rageScale, 1e-5);
    EXPECT_EQ(pc().healthNumberInBar, c.rageHealthLabel);
    EXPECT_TRUE(IsActive("PlayerAndCamera/Player/RageParticle"));
    EXPECT_FALSE(IsActive("HUD/RageButton"));

    StepSeconds(25.2);
    EXPECT_EQ(pc().playerDamage, c.damage);
    EXPECT_EQ(pc().damageParticleMinIdex, c.firstEntry);
    EXPECT_EQ(pc().damageParticleIndex, c.firstEntry);
    EXPECT_EQ(pc().damageParticleMaxIndex, c.firstEntry + 3);
    EXPECT_FLOAT_EQ(pc().maxHealth, 120);
    EXPECT_NEAR(player().localScale().x, scale, 1e-5);
    EXPECT_EQ(pc().healthNumberInBar, 60);
    EXPECT_FALSE(IsActive("PlayerAndCamera/Player/RageParticle"));
    EXPECT_FALSE(IsActive("HUD/RageButton"));  // the rage button's timer shows it again, not the end of rage
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Rage,
    ::testing::Values(RageCase{"LionUpTo250MovesOneWindow", kLion, 175, 12, 250, 16, 300, 0.195f, 150},
                      RageCase{"LionAbove250TakesTheLastWindow", kLion, 200, 16, 275, 36, 300, 0.195f, 150},
                      RageCase{"BearUpTo250MovesOneWindow", kBear, 150, 4, 200, 8, 240, 0.075f, 120},
                      RageCase{"BearAbove250KeepsTheWindow", kBear, 250, 16, 300, 16, 240, 0.075f, 120}),
    testkit::ParamName());
// clang-format on

TEST_F(Combat, WithoutARewardedAdTheRageButtonChangesNothing) {
    Build(kLion);
    Get("HUD/RageButton").SetActive(true);
    ASSERT_TRUE(ClickButton("HUD/RageButton"));
    StepSeconds(3);
    EXPECT_EQ(pc().playerDamage, 50);
    EXPECT_FLOAT_EQ(pc().maxHealth, 120);
    EXPECT_TRUE(IsActive("HUD/RageButton"));
    EXPECT_FALSE(IsActive("PlayerAndCamera/Player/RageParticle"));
}

// ---- The bear's fish strike and the crocodile's bite ----

TEST_F(Combat, TheBearsStrikeTakesTheFishItMarkedAndReArmsTheCatcherASecondLater) {
    Build(kBear, [&](plat::Scene& s) {
        Thing(s, "Fish", "Fish");
        auto& catcher = s.CreateObject("FishCatcher", s.Find("PlayerAndCamera/Player"));
        static_cast<PlayerControllerBear&>(pc()).fishCatcherCollider = &AddTrigger(catcher);
    });
    auto& bear = static_cast<PlayerControllerBear&>(pc());
    MoveTo("Fish", Ahead(2.3f));
    PhysicsSteps(2);
    ASSERT_EQ(bear.targetFish.get(), &Get("Fish"));
    EXPECT_FALSE(bear.isAttacking);  // a fish in reach is only marked

    bear.CallByName("AttackFish");
    EXPECT_TRUE(bear.isAttacking);
    EXPECT_FALSE(bear.fishCatcherCollider->enabled());
    // The strike's animation grabs the fish.
    ASSERT_TRUE(StepUntil([&] { return Get("Fish").CompareTag("Meat"); }, 60));
    EXPECT_EQ(Get("Fish").transform().parent(), &bear.fishPlace->gameObject());
    EXPECT_TRUE(sensor().hasMeat);
    EXPECT_EQ(sensor().meatIns.get(), &Get("Fish"));
    EXPECT_TRUE(Get("AttackFishParticle").GetComponent<plat::ParticleSystem>()->isPlaying());
    StepSeconds(0.9);
    EXPECT_TRUE(bear.isAttacking);
    StepSeconds(0.2);
    EXPECT_FALSE(bear.isAttacking);
    EXPECT_TRUE(bear.fishCatcherCollider->enabled());
}

TEST_F(Combat, EachBiteOnTheJeepSetsFivePowerPickupsFlyingInTurn) {
    Build(kCroc, [&](plat::Scene& s) {
        auto& croc = static_cast<PlayerControllerCroc&>(pc());
        croc.randomPowers.clear();
        for (int i = 0; i < 3; ++i) croc.randomPowers.push_back(&scenes::MakeOff(s, "Pickup" + std::to_string(i)));
    });
    auto& croc = static_cast<PlayerControllerCroc&>(pc());
    FireClipEvent("PlayerAndCamera/Player", "BiteSafari");
    EXPECT_EQ(croc.randomPowerIndex, 2);  // 0, 1, 2, 0, 1
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsActive("Pickup" + std::to_string(i)));
    EXPECT_EQ(croc.metalParticleIndex, 1);
    EXPECT_TRUE(IsActive("MetalParticle0"));
    EXPECT_NEAR(plat::Distance(Get("MetalParticle0").transform().position(), croc.hitPlaceT->position()), 0, 1e-4);
    FireClipEvent("PlayerAndCamera/Player", "BiteSafari");
    EXPECT_EQ(croc.randomPowerIndex, 1);
    EXPECT_EQ(croc.metalParticleIndex, 2);
}

}  // namespace
}  // namespace hunttest
