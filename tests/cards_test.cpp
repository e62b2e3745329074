// The crocodile's ability cards, pressed on the HUD of the crocodile scene: the active time with its
// emptying outline, the cooldown's whole-second countdown and its skip, Rage's boost and its end, the
// tail attack that holds the crocodile until its animation ends, and the spike burst.
#include <set>
#include <vector>

#include "dangers/card_hit_zones.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "player/player_controller_croc.h"
#include "progression/game_manager_croc.h"
#include "scenes/registry.h"
#include "tests/harness.h"

namespace testkit {
namespace {

using plat::Vec3;

// Fixture that starts the crocodile scene from a chosen save. A test calls Load first, since the
// other helpers look things up in the loaded scene, then presses cards and steps frames to watch
// the outcome.
class Cards : public GameTest {
protected:
    // The save is written and flushed before the scene loads, so the crocodile starts from these
    // values. Health is a fraction of maxHealth: 0.5 of 240 shows as 120. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    void Load(int damage = 50, int firstEntry = 0, float health = 1, float maxHealth = 120) {
        StartGame(scenes::GameScenes());
        store().SetFloat("HealthCroc", health);
        store().SetFloat("MaxHealthCroc", maxHealth);
        store().SetInt("HealthLevelCroc", 1);
        store().SetFloat("MaxEnergyCroc", 120);
        store().SetInt("EnergyLevelCroc", 1);
        store().SetInt("SpeedLevelCroc", 1);
        store().SetInt("PlayerDamageCroc", damage);
        store().SetInt("DamageParticleMinIdexCroc", firstEntry);
        store().SetFloat("PlayerScaleCroc", 1);
        store().Flush();
        ASSERT_TRUE(game().LoadFirstScene(scenes::kCrocSceneIndex));
        ASSERT_TRUE(ClickButton("HUD/StartButton"));
        for (const char* card : {"SpecialCard0", "SpecialCard1", "SpecialCard2"})
            Get(card).SetActive(true);  // collected
    }
    PlayerControllerCroc& Croc() { return *scene().FindObjectOfType<PlayerControllerCroc>(); }
    bool Interactable(const std::string& card) { return Get<plat::Button>(card).interactable(); }
    void Press(const std::string& card) { ASSERT_TRUE(ClickButton("HUD/SpecialCards/" + card)); }
};

TEST_F(Cards, APressWhileTheCrocodileLiesDeadChangesNothing) {
    Load();
    // Far more than the 120 maximum health, so a single blow kills.
    Croc().PlayerLoseHealth(10000);
    Step();
    ASSERT_FALSE(scene().FindObjectOfType<GameManagerCroc>()->gameIsRunning);
    // Calls the button's listeners directly instead of going through ClickButton, so the card's
    // handler itself has to refuse the press.
    Get<plat::Button>("SpecialCard2").InvokeListeners();
    Step();
    EXPECT_TRUE(Interactable("SpecialCard2"));
    EXPECT_FALSE(Get("SpecialCard2/Glow").activeSelf());
    EXPECT_EQ(Croc().playerDamage, 50);
}

TEST_F(Cards, ACardIsActiveForAboutThreeAndAThirdSecondsThenCountsItsCooldownDownToOne) {
    Load();
    Press("SpecialCard0");
    EXPECT_FALSE(Interactable("SpecialCard0"));
    EXPECT_TRUE(Get("SpecialCard0/Glow").activeSelf());
    // Just short of the end of the active time: the glow must still be on while the outline is
    // already almost empty.
    StepSeconds(3.25);
    EXPECT_TRUE(Get("SpecialCard0/Glow").activeSelf());
    EXPECT_LT(FillOf("SpecialCard0/GoldenOutline"), 0.05f);
    ASSERT_TRUE(StepUntil([&] { return IsActive("SpecialCard0/TimerBG"); }, 10));
    EXPECT_FALSE(Get("SpecialCard0/Glow").activeSelf());
    EXPECT_FALSE(Get("SpecialCard0/GoldenOutline").activeSelf());

    std::vector<int> shown;
    // Many frames show the same number, so a number is stored only when it differs from the last
    // one. Comparing the whole list then catches a skipped second, a step backwards or a final 0.
    while (IsActive("SpecialCard0/TimerBG") && shown.size() < 60 * 25) {
        const int n = std::stoi(TextOf("SpecialCard0/TimerBG/ReuseTimerText"));
        if (shown.empty() || shown.back() != n) shown.push_back(n);
        Step();
    }
    std::vector<int> expected;
    for (int n = 19; n >= 1; --n) expected.push_back(n);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(Interactable("SpecialCard0"));
    // The cooldown ends once the remaining time has fallen to 1, not to 0, which is why the label
    // never shows 0. The lower bound allows only a slight overshoot by the last frame.
    EXPECT_LE(Croc().reuseDelta[0], 1);
    EXPECT_GT(Croc().reuseDelta[0], 0.95f);
}

TEST_F(Cards, ASkipRewardMakesTheCardReadyOnTheNextFrame) {
    Load();
    Press("SpecialCard1");
    // The skip is tested in the cooldown, so the active time has to run out first.
    ASSERT_TRUE(StepUntil([&] { return IsActive("SpecialCard1/TimerBG"); }, 60 * 4));
    StepSeconds(2);
    Croc().ResetReuseTimerTail();  // the rewarded ad's reward
    // The reset only changes the remaining time. The timer stays visible until the next frame's
    // update notices it, hence the checks on both sides of Step.
    EXPECT_TRUE(IsActive("SpecialCard1/TimerBG"));
    Step();
    EXPECT_FALSE(IsActive("SpecialCard1/TimerBG"));
    EXPECT_TRUE(Interactable("SpecialCard1"));
}

// The saved state, then what Rage must make of it. In the cases below Rage adds 75 damage and 180
// maximum health; the labels are the health fraction times the maximum, so 0.5 gives 210 of 420
// during Rage and 120 of 240 after it.
struct RageCase {
    const char* name;
    int damage, firstEntry;
    float health, maxHealth;
    int rageDamage, rageFirstEntry;
    float rageMaxHealth;
    int rageLabel, normalLabel;
};

class RageCard : public Cards, public ::testing::WithParamInterface<RageCase> {};

TEST_P(RageCard, BoostsTheCrocodileForTheActiveTimeOnly) {
    const auto& c = GetParam();
    Load(c.damage, c.firstEntry, c.health, c.maxHealth);
    auto& croc = Croc();
    Press("SpecialCard2");
    EXPECT_EQ(croc.playerDamage, c.rageDamage);
    // The window of four damage numbers follows the boosted damage: 150 + 75 = 225 moves it from 4
    // to 8, while 200 + 75 = 275 is above 250 and jumps to 36. The current index restarts at the
    // new first entry.
    EXPECT_EQ(croc.damageParticleMinIdex, c.rageFirstEntry);
    EXPECT_EQ(croc.damageParticleIndex, c.rageFirstEntry);
    EXPECT_EQ(croc.damageParticleMaxIndex, c.rageFirstEntry + 3);
    EXPECT_FLOAT_EQ(croc.maxHealth, c.rageMaxHealth);
    EXPECT_EQ(croc.healthNumberInBar, c.rageLabel);
    EXPECT_NEAR(croc.transform().localScale().x, 1.195f, 1e-5);
    EXPECT_TRUE(Get("PlayerAndCamera/Player/RageParticle").activeSelf());

    // The timer appears when the active time ends, and by then each boost checked above must be
    // undone.
    ASSERT_TRUE(StepUntil([&] { return IsActive("SpecialCard2/TimerBG"); }, 60 * 4));
    EXPECT_EQ(croc.playerDamage, c.damage);
    EXPECT_EQ(croc.damageParticleMinIdex, c.firstEntry);
    EXPECT_FLOAT_EQ(croc.maxHealth, c.maxHealth);
    EXPECT_EQ(croc.healthNumberInBar, c.normalLabel);
    EXPECT_NEAR(croc.transform().localScale().x, 1, 1e-5);
    EXPECT_FALSE(Get("PlayerAndCamera/Player/RageParticle").activeSelf());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RageCard,
    ::testing::Values(RageCase{"Above250TakesTheTopWindow", 200, 16, 1, 120, 275, 36, 300, 300, 120},
                      RageCase{"UpTo250MovesOneWindow", 150, 4, 1, 120, 225, 8, 300, 300, 120},
                      RageCase{"HalfHealthKeepsItsFraction", 50, 0, 0.5f, 240, 125, 4, 420, 210, 120}),
    testkit::ParamName());
// clang-format on

TEST_F(Cards, TheTailCardHoldsTheCrocodileUntilItsAnimationEndsAndSweepsBetweenItsEvents) {
    Load();
    auto& croc = Croc();
    Press("SpecialCard1");
    EXPECT_TRUE(croc.stopMoving);
    // Also holds when there is no spine animator at all; the fight test below is the one that
    // requires it to exist.
    EXPECT_FALSE(croc.spineAnimator && croc.spineAnimator->enabled());
    EXPECT_TRUE(Get("PlayerAndCamera/Player/TailTrail1").activeSelf());
    bool swept = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The damager is on for only part of the attack, so its state is latched on each
            // check. Looking only after the wait would miss it.
            swept = swept || IsActive("PlayerAndCamera/Player/TailDamager");
            return !croc.stopMoving;
        },
        60 * 2));
    EXPECT_TRUE(swept);
    EXPECT_FALSE(IsActive("PlayerAndCamera/Player/TailDamager"));
    EXPECT_TRUE(croc.MoveForward);
    EXPECT_FALSE(Get("PlayerAndCamera/Player/TailTrail1").activeSelf());
}

// In a fight the fight's pose takes the animator from the tail attack before its end event: the
// attack then ends with the card's active time, and the crocodile moves again.
TEST_F(Cards, ATailAttackCutShortByAFightEndsWithTheCardsActiveTime) {
    Load();
    auto& croc = Croc();
    // Set before the press, so the fight's pose already competes with the tail attack when it
    // starts.
    croc.animator->SetBool("isFighting", true);
    Press("SpecialCard1");
    EXPECT_TRUE(croc.stopMoving);
    // A longer limit than in the test above, because the release now waits for the card's active
    // time instead of the animation's end.
    ASSERT_TRUE(StepUntil([&] { return !croc.stopMoving; }, 60 * 5));
    EXPECT_TRUE(croc.MoveForward);
    EXPECT_TRUE(croc.spineAnimator && croc.spineAnimator->enabled());
    EXPECT_FALSE(IsActive("PlayerAndCamera/Player/TailDamager"));
    EXPECT_FALSE(Get("PlayerAndCamera/Player/TailTrail1").activeSelf());
}

TEST_F(Cards, TheSpikeBurstsAtTheCrocodileAndSwitchesItselfOffWhenItsEffectEnds) {
    Load();
    // Moves the crocodile away first, so a spike that burst at a fixed spot would fail the
    // distance check.
    Get("PlayerAndCamera").transform().SetPosition(Vec3(5, 0, 3));
    Step(2);
    Press("SpecialCard0");
    EXPECT_TRUE(IsActive("SpikeParticle"));
    EXPECT_LT(plat::Distance(Get("SpikeParticle").transform().position(), Croc().transform().position()), 0.1f);
    // Well inside the card's active time of over three seconds, so the spike must go off with its
    // own effect and not with the card.
    StepSeconds(1.1);
    EXPECT_FALSE(IsActive("SpikeParticle"));
}

TEST_F(Cards, AShortCardListWarnsOnceAndNoCardFires) {
    Load();
    // Leaves one cooldown too few for the three cards. The first card still has its own entry, yet
    // it must not fire either: a short list disables them all.
    Croc().reuseTimes.pop_back();
    Press("SpecialCard0");
    Press("SpecialCard1");
    EXPECT_TRUE(Interactable("SpecialCard0"));
    EXPECT_FALSE(IsActive("SpikeParticle"));
    // Two presses must leave a single warning, so the log is counted after both.
    int warnings = 0;
    for (const auto& line : log().Lines())
        if (line.type == plat::LogType::Warning && line.text.find("card list") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace testkit
