// Pickups played in the animal scenes: the gem waits 2 s at its start, flies to its counter and pays
// once; a card pickup flies straight to its slot; experience sparks pay five points each.
#include "platform/scene.h"
#include "progression/game_manager_croc.h"
#include "progression/pickups.h"
#include "scenes/registry.h"
#include "scenes/scene_common.h"
#include "tests/harness.h"

namespace testkit {
namespace {

using plat::Vec3;

struct GemCase {
    const char* name;
    int scene;
};

class GemFlight : public GameTest, public ::testing::WithParamInterface<GemCase> {};

// Only the player-visible results are checked: the icon's place, scale and animator flag, and the
// gem count, which may rise by one per flight and no more.
TEST_P(GemFlight, WaitsTwoSecondsPaysOnceAndStartsAgainFromItsFirstPlaceAndScale) {
    StartGame(scenes::GameScenes());
    ASSERT_TRUE(game().LoadFirstScene(GetParam().scene));
    Step();
    auto& gm = *scene().FindObjectOfType<GameManagerCore>();
    auto& gem = Get("HUD/GemIcon");
    const Vec3 start = gem.transform().position();
    const int gems = gm.gemAmount;

    // The first pass leaves the icon at the counter with scale 0.3, so the place and scale checks
    // in the second pass fail unless CreateGem puts both back.
    for (int flight = 0; flight < 2; ++flight) {
        gm.CreateGem();
        Step();
        EXPECT_EQ(gem.transform().position(), start) << flight;
        EXPECT_EQ(gem.transform().localScale(), Vec3(1)) << flight;
        // The wait is bracketed: about 1.9 s in, the icon must still be at its start, and 0.2 s
        // later, at about 2.1 s, it must have left.
        StepSeconds(1.9);
        EXPECT_EQ(gem.transform().position(), start);
        EXPECT_FALSE(gem.GetComponent<plat::Animator>()->GetBool("ScalingDown"));
        StepSeconds(0.2);
        EXPECT_TRUE(gem.GetComponent<plat::Animator>()->GetBool("ScalingDown"));
        EXPECT_NE(gem.transform().position(), start);
        gem.transform().SetLocalScale(Vec3(0.3f));  // its animation shrinks it on the way
        ASSERT_TRUE(StepUntil([&] { return !gem.activeSelf(); }, 60 * 5));
        EXPECT_EQ(gm.gemAmount, gems + flight + 1);
        EXPECT_LT(plat::Distance(gem.transform().position(), gm.gemAmountText->transform().position()), 50);
        // The gem is already paid here. Another second with the same expected total catches a
        // payment that repeats after arrival.
        StepSeconds(1);
        EXPECT_EQ(gm.gemAmount, gems + flight + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, GemFlight,
                         ::testing::Values(GemCase{"Lion", scenes::kLionSceneIndex},
                                           GemCase{"Bear", scenes::kBearSceneIndex},
                                           GemCase{"Croc", scenes::kCrocSceneIndex}),
                         testkit::ParamName());

struct XpCase {
    const char* name;
    int scene;
};

class ExperienceSparks : public GameTest, public ::testing::WithParamInterface<XpCase> {};

TEST_P(ExperienceSparks, EachPaysFivePointsOnArrivalAndWaitsAtItsFirstPlace) {
    StartGame(scenes::GameScenes());
    ASSERT_TRUE(game().LoadFirstScene(GetParam().scene));
    Step();
    auto& gm = *scene().FindObjectOfType<GameManagerWithProfile>();
    const int xp = gm.xpAmount;
    // Read before the sparks are enabled, because the icon moves during its flight and must be
    // back at this place when it ends.
    const Vec3 first = Get("XpIcon1").transform().position();
    gm.EnableXPicons(2);
    ASSERT_TRUE(StepUntil([&] { return !IsActive("XpIcon0") && !IsActive("XpIcon1"); }, 60 * 2));
    // Two sparks at five points each make 10. Both icons must be off first, or the second payment
    // could still be outstanding.
    EXPECT_EQ(gm.xpAmount, xp + 10);
    EXPECT_EQ(Get("XpIcon1").transform().position(), first);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ExperienceSparks,
                         ::testing::Values(XpCase{"Lion", scenes::kLionSceneIndex},
                                           XpCase{"Croc", scenes::kCrocSceneIndex}),
                         testkit::ParamName());

class CardPickup : public GameTest {};

TEST_F(CardPickup, WaitsTwoSecondsThenFliesStraightAt1200AndSwitchesOffWithinTen) {
    AchieveAnObject* card = nullptr;
    // The slot lies along the x axis, so the change in x alone measures the flight. The pickup
    // stays inactive until the test switches it on, which is when its wait begins.
    Play([&](plat::Scene& s) {
        auto& gm = s.CreateObject("GameManagerCroc").AddComponent<GameManagerCroc>();
        scenes::MakeSceneBase(s, gm);
        auto& slot = s.CreateObject("CardSlot");
        slot.transform().SetPosition(Vec3(1000, 0, 0));
        auto& pickup = scenes::MakeOff(s, "CardPickup");
        card = &pickup.AddComponent<AchieveAnObject>();
        card->index = 2;
        card->target = &slot.transform();
        card->gameManagerCroc = &gm;
    });
    Step();
    Get("CardPickup").SetActive(true);
    StepSeconds(2);
    ASSERT_TRUE(card->moving);
    // Sampled after the wait, so that only frames spent flying count toward the speed.
    const float x0 = card->transform().position().x;
    Step(6);
    // Six frames at 60 per second are 0.1 s, so the card should cover 120 units, give or take 1.
    EXPECT_NEAR(card->transform().position().x - x0, 1200.0f * 6 / 60, 1);
    // At 1200 units per second a 1000-unit trip takes 50 frames, so a limit of 60 leaves a little
    // slack.
    ASSERT_TRUE(StepUntil([&] { return !IsActive("CardPickup"); }, 60));
    EXPECT_LT(plat::Distance(card->transform().position(), Vec3(1000, 0, 0)), 10);
    EXPECT_FALSE(card->moving);
}

}  // namespace
}  // namespace testkit

namespace testkit {
namespace {

TEST_F(CardPickup, TheRageTrophyFliesToItsCardWhichIsShownAndStaysShownAfterARestart) {
    StartGame(scenes::GameScenes());
    ASSERT_TRUE(game().LoadFirstScene(scenes::kCrocSceneIndex));
    Step();
    auto& gm = *scene().FindObjectOfType<GameManagerCroc>();
    // The card must start hidden, otherwise finding it shown after the flight would prove nothing.
    ASSERT_FALSE(IsActive("HUD/SpecialCards/SpecialCard2"));
    gm.EnableAchievement(2);
    ASSERT_TRUE(IsActive("HUD/Achivements/Achivement2"));
    ASSERT_TRUE(StepUntil([&] { return !IsActive("HUD/Achivements/Achivement2"); }, 60 * 5));
    EXPECT_TRUE(IsActive("HUD/SpecialCards/SpecialCard2"));
    // Card 0 staying hidden shows that the index passed to EnableAchievement picks the card.
    EXPECT_FALSE(IsActive("HUD/SpecialCards/SpecialCard0"));
    EXPECT_TRUE(store().HasKey("specialcard2"));

    // The achievement is not enabled again after the restart, so the card can only be shown from
    // what was saved.
    Restart(scenes::GameScenes());
    ASSERT_TRUE(game().LoadFirstScene(scenes::kCrocSceneIndex));
    Step();
    EXPECT_TRUE(IsActive("HUD/SpecialCards/SpecialCard2"));
}

}  // namespace
}  // namespace testkit
