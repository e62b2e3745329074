// The upgrade shop on its own: a shop of its own in the hunting ground, with its own wallet, payment
// sets, level labels and groups, the scene's game manager and the animal's controller, and recorders
// for the guide and the mission bar; one payment, then the level, what was paid, the shown set, the
// messages, the guide's and the missions' steps and what the save holds.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/store.h"
#include "player/meat_wallet.h"
#include "player/upgrade_shop.h"
#include "tests/hunt_fixture.h"

namespace hunttest {
namespace {

using Calls = std::vector<std::string>;
using Meat = std::array<int, 3>;

// The ways to pay: meat of one kind at the button's price, meat at the fixed price of a level step,
// power (strength), a ticket, and a rewarded ad's reward.
enum class Pay { Meat, Step, Power, Ticket, Reward };

struct ShopCase {
    const char* name;
    const Animal& animal;
    int stat;
    Pay pay;
    int kind;   // Meat: the kind paid
    int price;  // Meat, Power: the price; Step: the level step (1 to 4), at its fixed price
    int level;  // bought from: the shown set's level, and the wallet's level of capacity and strength
    Meat meat;
    int power;
    int tickets;
    bool raised_;  // the stat rose one level
    Meat meat_;
    int power_;
    int tickets_;
    std::vector<int> shown_;  // the sets shown after, by level (1 = the first)
    int index_;               // the shown set's index after
    bool noMeat_;             // the not-enough-meat message
    bool noPower_;            // the no-power message
    bool top_;                // "Lvl. Max" and the stat's group hidden (capacity and strength)
    Calls guide_;
    Calls missions_;
};

void PrintTo(const ShopCase& c, std::ostream* os) { *os << c.name; }

class ShopCases : public HuntTest, public ::testing::WithParamInterface<ShopCase> {
protected:
    plat::Component* guide = nullptr;
    plat::Component* taskbar = nullptr;
    std::unique_ptr<MeatWallet> wallet;
    std::unique_ptr<Shop> shop;

    // The number of payment sets of a stat: one per level step below its top.
    int Sets(int stat) const {
        const SecondSensorTraits& t = GetParam().animal.sensor;
        if (stat == kShopCapacity) return t.capacityMaxLevel - 1;
        if (stat == kShopStrength) return t.strengthMaxLevel - 1;
        return GetParam().animal.Is(AnimalKind::Bear) ? 4 : 9;
    }
    static std::string SetName(int stat, int i) { return "Set" + std::to_string(stat) + "_" + std::to_string(i); }

    void SetUp() override {
        const ShopCase& c = GetParam();
        Build(c.animal, [&](plat::Scene& s) {
            s.CreateObject("Shop").AddComponent<plat::Component>();
            guide = &s.CreateObject("Guide").AddComponent<RecordingGuide>(Calls{"ShowCloseHandTut"});
            taskbar = &s.CreateObject("Missions")
                           .AddComponent<testkit::MissionRecorder>(
                               Calls{"ProgressInTask2", "ProgressInTask12", "ProgressInTask15"});
            for (int stat = 0; stat < kShopStats; ++stat)
                for (int i = 1; i <= Sets(stat); ++i) s.CreateObject(SetName(stat, i)).SetActive(false);
            for (const char* name : {"NoMeat", "NoPower"}) s.CreateObject(name).SetActive(false);
            for (const char* name : {"CapacityLevelText", "StrengthLevelText"})
                s.CreateObject(name).AddComponent<plat::Text>();
            s.CreateObject("CapacityButtons");
            s.CreateObject("StrengthButtons");
        });
        plat::Component& host = *Get("Shop").GetComponent<plat::Component>();
        wallet = std::make_unique<MeatWallet>(host, sensor().traits);
        wallet->manager = &gm();
        wallet->notEnoughMeatPanel = &Get("NoMeat");
        wallet->capacityLevelText = &Get<plat::Text>("CapacityLevelText");
        wallet->strengthLevelText = &Get<plat::Text>("StrengthLevelText");
        wallet->capacityButtons = {&Get("CapacityButtons")};
        wallet->strengthButtons = {&Get("StrengthButtons")};
        shop = std::make_unique<Shop>(host, sensor().shop, *wallet, guide, taskbar);
        shop->manager = &gm();
        shop->controller = &pc();
        for (int stat = 0; stat < kShopStats; ++stat)
            for (int i = 1; i <= Sets(stat); ++i) shop->payButtons[stat].push_back(&Get(SetName(stat, i)));
        gm().noPowerPanel = &Get("NoPower");

        wallet->meatCounts = c.meat;
        if (c.stat == kShopCapacity) wallet->capacityLevel = c.level;
        if (c.stat == kShopStrength) wallet->strengthLevel = c.level;
        gm().powerAmount = c.power;
        gm().ticketsCount = c.tickets;
        shop->SetPayButtonFor(c.stat, c.level);
    }
    // The game, with the message routines of the wallet, ends before the shop and the wallet.
    void TearDown() override {
        EndGame();
        shop.reset();
        wallet.reset();
    }

    int Level(int stat) {
        switch (stat) {
            case kShopCapacity: return wallet->capacityLevel;
            case kShopStrength: return wallet->strengthLevel;
            case kShopSpeed: return pc().speedLevel;
            case kShopHealth: return pc().healthLevel;
            default: return pc().energyLevel;
        }
    }
    std::vector<int> Shown(int stat) {
        std::vector<int> on;
        for (int i = 1; i <= Sets(stat); ++i)
            if (IsActive(SetName(stat, i))) on.push_back(i);
        return on;
    }
    const Calls& Recorded(plat::Component* c) { return static_cast<testkit::NameRecorder*>(c)->calls; }
};

TEST_P(ShopCases, TakeThePriceRaiseOneLevelAndMoveTheShownSetOn) {
    const ShopCase& c = GetParam();
    const int before = Level(c.stat);
    switch (c.pay) {
        case Pay::Meat: shop->UpgradeWithMeat(c.stat, c.kind, c.price); break;
        case Pay::Step: shop->CheckMeatForUpgrade(c.stat, c.price); break;
        case Pay::Power: shop->CheckPowerForUpgradeInStrength(c.price); break;
        case Pay::Ticket: shop->UpgradeWithTicket(c.stat); break;
        case Pay::Reward: shop->UpgradeWithReward(c.stat); break;
    }
    Step(1);

    EXPECT_EQ(Level(c.stat), before + (c.raised_ ? 1 : 0));
    EXPECT_EQ(wallet->meatCounts, c.meat_);
    EXPECT_EQ(gm().powerAmount, c.power_);
    EXPECT_EQ(gm().ticketsCount, c.tickets_);
    EXPECT_EQ(Shown(c.stat), c.shown_);
    EXPECT_EQ(shop->payButtonIndices[c.stat], c.index_);
    EXPECT_EQ(IsActive("NoMeat"), c.noMeat_);
    EXPECT_EQ(IsActive("NoPower"), c.noPower_);
    EXPECT_EQ(Recorded(guide), c.guide_);
    EXPECT_EQ(Recorded(taskbar), c.missions_);
    if (c.stat == kShopCapacity || c.stat == kShopStrength) {
        const char* label = c.stat == kShopCapacity ? "CapacityLevelText" : "StrengthLevelText";
        const char* group = c.stat == kShopCapacity ? "CapacityButtons" : "StrengthButtons";
        EXPECT_EQ(IsActive(group), !c.top_);
        if (c.raised_) {
            EXPECT_EQ(Get<plat::Text>(label).text(), c.top_ ? "Lvl. Max" : "Lvl. " + std::to_string(Level(c.stat)));
        }
    }
    // A bought level reaches the disk with what paid for it.
    auto disk = plat::KeyValueStore::OpenFlushedView(savePath(), log());
    ASSERT_TRUE(disk);
    if (c.raised_ && (c.pay == Pay::Meat || c.pay == Pay::Step)) {
        const int paid = c.pay == Pay::Meat ? c.kind : kFixedMeatPrices[c.price - 1].kind;
        EXPECT_EQ(disk->GetInt(sensor().traits.kinds[paid].countKey), c.meat_[paid]);
    }
    if (c.raised_ && c.stat == kShopCapacity) {
        EXPECT_EQ(disk->GetInt(sensor().traits.capacityKey), Level(c.stat));
    }
    if (c.raised_ && c.stat == kShopStrength) {
        EXPECT_EQ(disk->GetInt(sensor().traits.strengthKey), Level(c.stat));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopCases,
    ::testing::Values(
        // Columns: name, animal, stat, pay, kind, price, level, meat, power, tickets;
        //          raised_, meat_, power_, tickets_, shown_, index_, noMeat_, noPower_, top_, guide_, missions_.
        // The lion and the crocodile pay speed, health and energy with meat of the button's kind and price.
        ShopCase{"LionSpeedForZebraMeat", kLion, kShopSpeed, Pay::Meat, 0, 3, 1, {5, 0, 0}, 0, 0,
                 true, {2, 0, 0}, 0, 0, {2}, 1, false, false, false, {}, {}},
        ShopCase{"LionHealthShortOfOstrichMeat", kLion, kShopHealth, Pay::Meat, 1, 6, 1, {9, 5, 0}, 0, 0,
                 false, {9, 5, 0}, 0, 0, {1}, 0, true, false, false, {}, {}},
        ShopCase{"CrocEnergyForBuffaloMeat", kCroc, kShopEnergy, Pay::Meat, 2, 8, 1, {0, 0, 8}, 0, 0,
                 true, {0, 0, 0}, 0, 0, {2}, 1, false, false, false, {}, {}},
        // At the last set it stays shown (the controller hides the whole group at the top).
        ShopCase{"LionLastSpeedSetStays", kLion, kShopSpeed, Pay::Meat, 0, 3, 9, {3, 0, 0}, 0, 0,
                 true, {0, 0, 0}, 0, 0, {9}, 8, false, false, false, {}, {}},
        // Capacity at the fixed prices: 3 and 6 of the first kind, 10 of the second, 10 of the third.
        ShopCase{"LionCapacityStep1", kLion, kShopCapacity, Pay::Step, 0, 1, 1, {4, 0, 0}, 0, 0,
                 true, {1, 0, 0}, 0, 0, {2}, 1, false, false, false, {}, {}},
        ShopCase{"CrocCapacityStep2ShortByOne", kCroc, kShopCapacity, Pay::Step, 0, 2, 2, {5, 9, 9}, 0, 0,
                 false, {5, 9, 9}, 0, 0, {2}, 1, true, false, false, {}, {}},
        ShopCase{"LionCapacityStep3", kLion, kShopCapacity, Pay::Step, 0, 3, 3, {6, 10, 0}, 0, 0,
                 true, {6, 0, 0}, 0, 0, {4}, 3, false, false, false, {}, {}},
        // The last step reaches the top and leaves the sets as they are; the group is hidden.
        ShopCase{"LionCapacityLastStep", kLion, kShopCapacity, Pay::Step, 0, 4, 4, {0, 0, 10}, 0, 0,
                 true, {0, 0, 0}, 0, 0, {4}, 3, false, false, true, {}, {}},
        ShopCase{"BearCapacityLastStepByReward", kBear, kShopCapacity, Pay::Reward, 0, 0, 4, {0, 0, 0}, 0, 0,
                 true, {0, 0, 0}, 0, 0, {4}, 4, false, false, true, {}, {}},
        // Strength with power: the guide's and the missions' steps at levels 2 and 3 differ by animal.
        ShopCase{"LionStrengthTo2", kLion, kShopStrength, Pay::Power, 0, 50, 1, {0, 0, 0}, 50, 0,
                 true, {0, 0, 0}, 0, 0, {2}, 1, false, false, false, {"ShowCloseHandTut"}, {"ProgressInTask2"}},
        ShopCase{"LionStrengthOneShortOfPower", kLion, kShopStrength, Pay::Power, 0, 50, 1, {0, 0, 0}, 49, 0,
                 false, {0, 0, 0}, 49, 0, {1}, 0, false, true, false, {}, {}},
        ShopCase{"LionStrengthTo3", kLion, kShopStrength, Pay::Power, 0, 50, 2, {0, 0, 0}, 75, 0,
                 true, {0, 0, 0}, 25, 0, {3}, 2, false, false, false, {}, {"ProgressInTask12"}},
        ShopCase{"CrocStrengthTo3", kCroc, kShopStrength, Pay::Power, 0, 50, 2, {0, 0, 0}, 50, 0,
                 true, {0, 0, 0}, 0, 0, {3}, 2, false, false, false, {}, {"ProgressInTask15"}},
        ShopCase{"BearStrengthTo2", kBear, kShopStrength, Pay::Power, 0, 50, 1, {0, 0, 0}, 50, 0,
                 true, {0, 0, 0}, 0, 0, {2}, 1, false, false, false, {}, {}},
        // The top strength level hides the group and shows no next set.
        ShopCase{"LionStrengthTop", kLion, kShopStrength, Pay::Power, 0, 50, 9, {0, 0, 0}, 50, 0,
                 true, {0, 0, 0}, 0, 0, {}, 9, false, false, true, {}, {}},
        ShopCase{"BearStrengthTop", kBear, kShopStrength, Pay::Reward, 0, 0, 4, {0, 0, 0}, 0, 0,
                 true, {0, 0, 0}, 0, 0, {}, 4, false, false, true, {}, {}},
        // A ticket pays only while one is held.
        ShopCase{"LionEnergyByTicket", kLion, kShopEnergy, Pay::Ticket, 0, 0, 1, {0, 0, 0}, 0, 1,
                 true, {0, 0, 0}, 0, 0, {2}, 1, false, false, false, {}, {}},
        ShopCase{"CrocSpeedWithoutATicket", kCroc, kShopSpeed, Pay::Ticket, 0, 0, 1, {0, 0, 0}, 0, 0,
                 false, {0, 0, 0}, 0, 0, {1}, 0, false, false, false, {}, {}},
        // The bear pays speed, health and energy at the fixed prices by level step.
        ShopCase{"BearSpeedStep1", kBear, kShopSpeed, Pay::Step, 0, 1, 1, {3, 0, 0}, 0, 0,
                 true, {0, 0, 0}, 0, 0, {2}, 1, false, false, false, {}, {}},
        ShopCase{"BearHealthStep2Short", kBear, kShopHealth, Pay::Step, 0, 2, 2, {5, 0, 0}, 0, 0,
                 false, {5, 0, 0}, 0, 0, {2}, 1, true, false, false, {}, {}},
        // The last step moves only the index; so does the reward's at the fourth set.
        ShopCase{"BearHealthStep4", kBear, kShopHealth, Pay::Step, 0, 4, 4, {0, 0, 10}, 0, 0,
                 true, {0, 0, 0}, 0, 0, {4}, 4, false, false, false, {}, {}},
        ShopCase{"BearEnergyByRewardAtTheFourthSet", kBear, kShopEnergy, Pay::Reward, 0, 0, 4, {0, 0, 0}, 0, 0,
                 true, {0, 0, 0}, 0, 0, {4}, 4, false, false, false, {}, {}}),
    testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace hunttest
