// The upgrade shop in the animal scenes: its buttons pay by rewarded ad, ticket, meat or power and
// raise speed, capacity, strength, health and energy one level at a time; the shown payment set
// moves on; meat shortages and power shortages show one message; the den stock follows the wallet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store.h"
#include "player/player_second_sensor_core.h"
#include "player/player_second_sensor_links.h"
#include "tests/hunt_fixture.h"
#include "tests/vitals_fixture.h"

namespace testkit {
namespace {

// The den's meat stock of one kind, as a grow place's meat catcher keeps it.
class DenStock : public plat::Component, public DenMeatStock {
public:
    int stock = 0;
    int GrowMeatStock() const override { return stock; }
    void SetGrowMeatAmount(int n) override { stock = n; }
    void ReduceGrowMeat() override {
        if (stock > 0) stock -= 1;
    }
};

class Shop : public VitalsSceneTest {
protected:
    // Opens the scene with the shop panel shown, as the upgrade zone shows it.
    void OpenShop(const AnimalScene& c, bool ads = false) {
        OpenScene(c, ads);
        Get("UpgradeShop").SetActive(true);
    }
    PlayerSecondSensorCore& Sensor() { return Get<PlayerSecondSensorCore>("PlayerSecondSensor"); }
    void GiveMeat(int kind, int n) { Sensor().meatCounts[static_cast<size_t>(kind)] = n; }
    int Meat(int kind) { return Sensor().meatCounts[static_cast<size_t>(kind)]; }
    DenStock& StockOf(int kind) {
        plat::GameObject& o = scene().CreateObject("DenStock" + std::to_string(kind));
        auto& stock = o.AddComponent<DenStock>();
        scene().Spawn(o);
        Sensor().meatCatchers[static_cast<size_t>(kind)] = &stock;
        return stock;
    }
    // Which entries of a stat's payment list are shown.
    std::vector<int> Shown(const std::string& stat) {
        std::vector<int> on;
        for (int i = 1; Find(stat + "PaySet" + std::to_string(i)); ++i)
            if (IsOn(stat + "PaySet" + std::to_string(i))) on.push_back(i);
        return on;
    }
    bool Pay(const std::string& stat, int entry) { return ClickButton(stat + "PayButton" + std::to_string(entry)); }
};

// ---- Meat ----

TEST_F(Shop, SpeedPaidWithAllTheZebraMeatTakesTheDenStockDownToTheCount) {
    OpenShop(kLionScene);
    DenStock& den = StockOf(0);
    GiveMeat(0, 3);
    ASSERT_TRUE(Pay("Speed", 1));  // 3 zebra meat
    GiveMeat(0, 5);
    den.stock = 2;
    ASSERT_TRUE(Pay("Speed", 2));  // 5 zebra meat
    EXPECT_EQ(Meat(0), 0);
    EXPECT_EQ(den.stock, 0);
    EXPECT_EQ(Pc().speedLevel, 3);
    EXPECT_FLOAT_EQ(Pc().maxSpeed, 5.8f);
    EXPECT_EQ(TextOf("MeatCountTextZebra"), "0");
    EXPECT_EQ(Shown("Speed"), std::vector<int>{3});
    auto saved = Flushed();  // the wallet's save flushes the speed level with it
    EXPECT_EQ(saved->GetInt("MeatCountZebra"), 0);
    EXPECT_EQ(saved->GetInt("SpeedLevel"), 3);
}

TEST_F(Shop, AMeatShortageShowsOneMessageAndChangesNothing) {
    OpenShop(kLionScene);
    GiveMeat(1, 4);
    Sensor().CallByName("UpgradeHealthWithMeatType2", 6);
    Step(1);
    EXPECT_TRUE(IsActive("NotEnoughMeatPanel"));
    StepSeconds(1);
    Sensor().CallByName("UpgradeHealthWithMeatType2", 6);
    StepSeconds(1.01);
    EXPECT_FALSE(IsActive("NotEnoughMeatPanel"));  // the second tap showed nothing more
    EXPECT_EQ(Meat(1), 4);
    EXPECT_EQ(Pc().healthLevel, 1);
    EXPECT_EQ(Shown("Health"), std::vector<int>{1});
}

// ---- Capacity ----

TEST_F(Shop, CapacityClimbsItsFixedMeatPricesToTheTop) {
    OpenShop(kCrocScene);
    // Level 1 to 2: 3 of the first kind, 2 to 3: 6 of it, 3 to 4: 10 of the second, 4 to 5: 10 of the third.
    const int prices[4][3] = {{3, 0, 0}, {6, 0, 0}, {0, 10, 0}, {0, 0, 10}};
    for (int step = 1; step <= 4; ++step) {
        for (int k = 0; k < 3; ++k) GiveMeat(k, prices[step - 1][k] - 1);
        ASSERT_TRUE(Pay("Capacity", step));
        EXPECT_EQ(Sensor().capacityLevel, step) << "one short";
        for (int k = 0; k < 3; ++k) GiveMeat(k, prices[step - 1][k]);
        StepSeconds(2);  // the message is over
        ASSERT_TRUE(Pay("Capacity", step));
        EXPECT_EQ(Sensor().capacityLevel, step + 1);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Meat(k), 0) << "step " << step << " kind " << k;
        EXPECT_EQ(TextOf("CapacityLevelText"), step == 4 ? "Lvl. Max" : "Lvl. " + std::to_string(step + 1));
        EXPECT_EQ(Flushed()->GetInt("CapacityLevelCroc"), step + 1);
    }
    // The last step leaves the sets as they were; the whole group is hidden.
    EXPECT_EQ(Shown("Capacity"), std::vector<int>{4});
    EXPECT_EQ(Sensor().capacityPayButtonIndex, 3);
    EXPECT_FALSE(IsOn("CapacityButtons"));
}

TEST_F(Shop, TheLastCapacityStepByRewardedAdRaisesTheIndexAndLeavesTheSets) {
    OpenShop(kLionScene, /*ads=*/true);
    GiveMeat(0, 9);
    GiveMeat(1, 10);
    for (int step = 1; step <= 3; ++step) ASSERT_TRUE(Pay("Capacity", step));
    ASSERT_EQ(Sensor().capacityLevel, 4);
    ASSERT_TRUE(ClickButton("CapacityAdButton4"));
    ASSERT_TRUE(StepUntil([this] { return Sensor().capacityLevel == 5; }, 300));
    EXPECT_EQ(Sensor().capacityPayButtonIndex, 4);
    EXPECT_EQ(Shown("Capacity"), std::vector<int>{4});
    EXPECT_EQ(TextOf("CapacityLevelText"), "Lvl. Max");
    EXPECT_EQ(Flushed()->GetInt("CapacityLevel"), 5);
}

// ---- Strength ----

struct PowerCase {
    AnimalScene scene;
    int power;
    bool bought;
};

class StrengthWithPower : public Shop, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(StrengthWithPower, TakesTheWholeTotalOrShowsOnlyTheNoPowerMessage) {
    const PowerCase& c = GetParam();
    OpenShop(c.scene);
    Gm().powerAmount = c.power;
    ASSERT_TRUE(Pay("Strength", 1));  // 50 power
    EXPECT_EQ(Gm().powerAmount, c.bought ? 0 : c.power);
    EXPECT_EQ(Sensor().strengthLevel, c.bought ? 2 : 1);
    EXPECT_EQ(Pc().playerDamage, c.bought ? 50 + Pc().vitals.strengthDamageStep : 50);
    EXPECT_EQ(IsActive("NoPowerPanel"), !c.bought);
    EXPECT_EQ(Get<plat::Animator>("PowerCounter").currentState(), "Idle");  // no power-lost warning
    if (c.bought) {
        // The level is durable with the price and the damage: the step cannot be bought twice.
        auto saved = Flushed();
        EXPECT_EQ(saved->GetInt(Sensor().traits.strengthKey), 2);
        EXPECT_EQ(saved->GetInt(Key("PlayerDamage")), Pc().playerDamage);
        EXPECT_EQ(saved->GetInt(Key("PowerAmount")), 0);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Animals, StrengthWithPower,
                         ::testing::Values(PowerCase{kLionScene, 50, true}, PowerCase{kLionScene, 49, false},
                                           PowerCase{kBearScene, 50, true}, PowerCase{kBearScene, 49, false},
                                           PowerCase{kCrocScene, 50, true}, PowerCase{kCrocScene, 49, false}),
                         [](const auto& info) {
                             return std::string(info.param.scene.animal) + (info.param.bought ? "Exact" : "OneShort");
                         });
// clang-format on

struct HookCase {
    AnimalScene scene;
    std::vector<std::string> missions;  // after strength 2 and 3
    std::vector<std::string> guide;
};

class StrengthHooks : public Shop, public ::testing::WithParamInterface<HookCase> {};

TEST_P(StrengthHooks, AdvanceTheGuideAndTheMissionsAtLevelsTwoAndThree) {
    const HookCase& c = GetParam();
    OpenShop(c.scene);
    NameRecorder& missions = Recorder("Missions");
    plat::GameObject& guideObject = scene().CreateObject("Guide");
    auto& guide = guideObject.AddComponent<hunttest::RecordingGuide>(std::vector<std::string>{kShowCloseHandTut});
    scene().Spawn(guideObject);
    Sensor().taskbar = &missions;
    Sensor().guide = &guide;
    Gm().powerAmount = 1000;
    ASSERT_TRUE(Pay("Strength", 1));
    ASSERT_TRUE(Pay("Strength", 2));
    EXPECT_EQ(missions.calls, c.missions);
    EXPECT_EQ(guide.calls, c.guide);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Animals, StrengthHooks,
    ::testing::Values(HookCase{kLionScene, {"ProgressInTask2", "ProgressInTask12"}, {"ShowCloseHandTut"}},
                      HookCase{kCrocScene, {"ProgressInTask2", "ProgressInTask15"}, {"ShowCloseHandTut"}},
                      HookCase{kBearScene, {}, {}}),
    AnimalName());
// clang-format on

TEST_F(Shop, TheTopStrengthLevelHidesTheGroupAndShowsNoNextSet) {
    OpenShop(kLionScene);
    Gm().powerAmount = 10000;
    for (int step = 1; step <= 9; ++step) {
        ASSERT_EQ(Shown("Strength"), std::vector<int>{step});
        ASSERT_TRUE(Pay("Strength", step));
    }
    EXPECT_EQ(Sensor().strengthLevel, 10);
    EXPECT_EQ(TextOf("StrengthLevelText"), "Lvl. Max");
    EXPECT_FALSE(IsOn("StrengthButtons"));
    EXPECT_EQ(Shown("Strength"), std::vector<int>{});
    EXPECT_EQ(Pc().playerDamage, 275);
}

// ---- Rewarded ads and tickets ----

TEST_F(Shop, ARewardedSpeedUpgradeReachesTheSaveWithItsOwnFlush) {
    OpenShop(kLionScene, /*ads=*/true);
    ASSERT_TRUE(ClickButton("SpeedAdButton1"));
    EXPECT_EQ(Pc().speedLevel, 1);  // not before the ad pays
    ASSERT_TRUE(StepUntil([this] { return Pc().speedLevel == 2; }, 300));
    EXPECT_EQ(Flushed()->GetInt("SpeedLevel"), 2);
    EXPECT_EQ(Shown("Speed"), std::vector<int>{2});
}

class Tickets : public Shop, public ::testing::WithParamInterface<AnimalScene> {};

TEST_P(Tickets, PayOnlyWhileATicketIsHeld) {
    OpenShop(GetParam());
    const std::string ticket = GetParam().index == kCrocScene.index ? "UpgradeEnergyWithTicketIsClicked"
                                                                    : "UpgradeEnergyWithTicket";
    // A stale ticket button with no ticket held gives nothing.
    Sensor().CallByName(ticket);
    EXPECT_EQ(Pc().energyLevel, 1);
    EXPECT_EQ(Gm().ticketsCount, 0);

    Gm().PlayerRecivesTickets(1);
    ASSERT_TRUE(IsActive("EnergyTicketButton1"));
    ASSERT_FALSE(IsActive("EnergyAdButton1"));
    ASSERT_TRUE(ClickButton("EnergyTicketButton1"));
    EXPECT_EQ(Pc().energyLevel, 2);
    EXPECT_EQ(Pc().maxEnergy, GetParam().index == kBearScene.index ? 240 : 140);
    EXPECT_EQ(Gm().ticketsCount, 0);
    EXPECT_EQ(Flushed()->GetInt("ticketsCount"), 0);
    EXPECT_TRUE(IsActive("EnergyAdButton2"));  // back to ads once the last ticket is spent
}

INSTANTIATE_TEST_SUITE_P(Animals, Tickets, ::testing::Values(kLionScene, kBearScene, kCrocScene), AnimalName());

// ---- The shown payment set ----

TEST_F(Shop, TheLastSpeedSetStaysShownAndALevelPastTheListShowsNothing) {
    OpenShop(kLionScene);
    PlayerSecondSensorCore& sensor = Sensor();
    for (int level = 1; level < 9; ++level) sensor.CallByName("UpgradeSpeedWithReward");
    ASSERT_EQ(sensor.speedPayButtonIndex, 8);
    sensor.CallByName("UpgradeSpeedWithReward");  // to the top
    EXPECT_EQ(sensor.speedPayButtonIndex, 8);
    EXPECT_EQ(Shown("Speed"), std::vector<int>{9});
    EXPECT_FALSE(IsOn("SpeedPayButtons"));
    EXPECT_EQ(TextOf("SpeedLevelText"), "Lvl. Max");
    sensor.SetPayButtonForSpeed(10);
    EXPECT_EQ(sensor.speedPayButtonIndex, 8);
    EXPECT_EQ(Shown("Speed"), std::vector<int>{9});
}

TEST_F(Shop, TheBearPaysSpeedHealthAndEnergyAtTheFixedPrices) {
    OpenShop(kBearScene);
    GiveMeat(0, 9);
    ASSERT_TRUE(Pay("Speed", 1));
    ASSERT_TRUE(Pay("Speed", 2));
    EXPECT_EQ(Meat(0), 0);
    GiveMeat(1, 10);
    ASSERT_TRUE(Pay("Speed", 3));  // level 3 to 4: 10 of the second kind
    EXPECT_EQ(Meat(1), 0);
    EXPECT_NEAR(Pc().maxSpeed, 7.7f, 1e-4f);
    EXPECT_EQ(Shown("Speed"), std::vector<int>{4});

    for (int step = 1; step <= 3; ++step) {
        GiveMeat(0, 9);
        GiveMeat(1, 10);
        ASSERT_TRUE(Pay("Health", step));
    }
    GiveMeat(2, 10);
    ASSERT_TRUE(Pay("Health", 4));  // level 4 to 5: 10 of the third kind, and only the index moves
    EXPECT_EQ(Meat(2), 0);
    EXPECT_EQ(Pc().maxHealth, 600);
    EXPECT_EQ(TextOf("HealthLevelText"), "Lvl. Max");
    EXPECT_EQ(Sensor().healthPayButtonIndex, 4);
    EXPECT_EQ(Shown("Health"), std::vector<int>{4});
}

TEST_F(Shop, TheNextLoadShowsTheSetsOfTheStoredLevels) {
    OpenShop(kLionScene);
    Gm().powerAmount = 1000;
    GiveMeat(0, 20);
    ASSERT_TRUE(Pay("Strength", 1));
    ASSERT_TRUE(Pay("Strength", 2));
    ASSERT_TRUE(Pay("Capacity", 1));
    ASSERT_TRUE(Pay("Health", 1));
    ASSERT_TRUE(Pay("Energy", 1));
    ASSERT_TRUE(Pay("Energy", 2));
    Reopen(kLionScene.index);
    Step(1);
    EXPECT_EQ(Shown("Strength"), std::vector<int>{3});
    EXPECT_EQ(Shown("Capacity"), std::vector<int>{2});
    EXPECT_EQ(Shown("Health"), std::vector<int>{2});
    EXPECT_EQ(Shown("Energy"), std::vector<int>{3});
    EXPECT_EQ(Shown("Speed"), std::vector<int>{1});
    EXPECT_EQ(TextOf("StrengthLevelText"), "Lvl. 3");
    EXPECT_EQ(TextOf("EnergyLevelText"), "Lvl. 3");
}

}  // namespace
}  // namespace testkit
