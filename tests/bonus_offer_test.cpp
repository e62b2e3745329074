// The bonus-power offer in each animal scene: paid by a rewarded ad or by a ticket, and nothing for a
// ticket button pressed after the last ticket went.
#include "platform/resources.h"
#include "publisher/ambrel.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

struct OfferCase {
    const char* name;
    int index;
    const char* powerKey;
    const char* panel;   // the offer's panel
    const char* prefix;  // of its buttons
};

// clang-format off
const OfferCase kOffers[] = {
    {"Lion", scenes::kLionSceneIndex, "PowerAmount", "HUD/MoreBonusCanvas", "MoreBonus"},
    {"Bear", scenes::kBearSceneIndex, "PowerAmountBear", "HUD/MoreBonusCanvas", "MoreBonus"},
    {"Croc", scenes::kCrocSceneIndex, "PowerAmountCroc", "HUD/MoreBonusCanvas", "MoreBonus"},
    // The sub-scene's offer pays into the crocodile's body sensor there.
    {"CrocSub", scenes::kCrocSubSceneIndex, "PowerAmountCroc", "HUD/BonusOffer", "Bonus"},
};
// clang-format on

class BonusOffer : public AnimalSceneTest, public ::testing::WithParamInterface<OfferCase> {
protected:
    std::string Button(const char* kind) { return std::string(GetParam().panel) + "/" + GetParam().prefix + kind; }
    void ShowOffer() {
        Get(GetParam().panel).SetActive(true);
        Step();
    }
    int FlushedPower() { return Flushed()->GetInt(GetParam().powerKey); }
};

TEST_P(BonusOffer, ATicketOnAStockOfOnePaysTheBonusAndTheButtonsTurnBack) {
    Open(GetParam().index, {{GetParam().powerKey, 100}, {"ticketsCount", 1}});
    Step();
    ShowOffer();
    ASSERT_TRUE(IsActive(Button("TicketButton")));
    ASSERT_TRUE(ClickButton(Button("TicketButton")));
    EXPECT_FALSE(IsActive(GetParam().panel));
    EXPECT_EQ(Gm().ticketsCount, 0);
    EXPECT_FALSE(IsOn(Button("TicketButton")));
    EXPECT_TRUE(IsOn(Button("RewardButton")));
    StepSeconds(3);  // the bonus counts up, two units at a time
    EXPECT_EQ(Gm().powerAmount, 400);
    EXPECT_EQ(FlushedPower(), 400);
}

TEST_P(BonusOffer, ATicketButtonPressedWithNoTicketLeftPaysNothing) {
    Open(GetParam().index, {{GetParam().powerKey, 100}});
    Step();
    ShowOffer();
    Get<plat::Button>(Button("TicketButton")).InvokeListeners();
    StepSeconds(3);
    EXPECT_EQ(Gm().powerAmount, 100);
    EXPECT_EQ(Gm().ticketsCount, 0);
    EXPECT_TRUE(IsActive(GetParam().panel));
}

TEST_P(BonusOffer, AWatchedAdPaysTheBonus) {
    StartGame(scenes::GameScenes());
    game().Get<plat::Resources>().AddFolder(std::string(VANTARO_SOURCE_DIR) + "/app/resources");
    Quorvel::InstallLoadHooks(game());
    Open(GetParam().index, {{GetParam().powerKey, 100}});
    StepSeconds(6);  // the ad layer starts up
    ShowOffer();
    ASSERT_TRUE(ClickButton(Button("RewardButton")));
    StepSeconds(5);
    EXPECT_EQ(Gm().powerAmount, 400);
    EXPECT_FALSE(IsActive(GetParam().panel));
}

INSTANTIATE_TEST_SUITE_P(Scenes, BonusOffer, ::testing::ValuesIn(kOffers), testkit::ParamName());

}  // namespace
}  // namespace testkit
