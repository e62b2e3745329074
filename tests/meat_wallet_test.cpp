// The body sensor's meat wallet on its own, in a small scene: a saved wallet, one operation, and the
// counts, the den stock, the labels and what the save holds, flushed and as written.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "platform/store.h"
#include "platform/ui.h"
#include "player/meat_wallet.h"
#include "tests/harness.h"
#include "tests/hunt_fixture.h"

namespace testkit {
namespace {

using DenStock = hunttest::StandInStock;  // the den's stock of the first kind

struct WalletCase {
    const char* name;
    std::array<int, 3> counts;  // saved
    int stock;                  // laid down in the den, of the first kind
    void (*op)(MeatWallet&);
    std::array<int, 3> counts_;
    int stock_;
    std::array<int, 3> flushed;  // the counts on disk
    std::array<int, 3> written;  // the counts in the store, flushed or not
};

void PrintTo(const WalletCase& c, std::ostream* os) { *os << c.name; }

class MeatWalletCases : public GameTest, public ::testing::WithParamInterface<WalletCase> {
protected:
    const SecondSensorTraits& traits = kLionSensor;
    std::unique_ptr<MeatWallet> wallet;

    void SetUp() override {
        const WalletCase& c = GetParam();
        StartGame();
        for (int k = 0; k < 3; ++k) store().SetInt(traits.kinds[k].countKey, c.counts[k]);
        store().Flush();
        Play([this, &c](plat::Scene& s) {
            auto& host = s.CreateObject("Sensor").AddComponent<plat::Component>();
            wallet = std::make_unique<MeatWallet>(host, traits);
            for (int k = 0; k < 3; ++k)
                wallet->meatCountTexts[k] = &s.CreateObject("Count" + std::to_string(k)).AddComponent<plat::Text>();
            auto& stock = s.CreateObject("DenStock").AddComponent<DenStock>();
            stock.stock = c.stock;
            wallet->meatCatchers[0] = &stock;
        });
        ASSERT_TRUE(wallet->Load());
    }
    void TearDown() override { wallet.reset(); }
};

TEST_P(MeatWalletCases, LeavesTheCountsTheDenStockAndTheSaveInStep) {
    const WalletCase& c = GetParam();
    c.op(*wallet);
    EXPECT_EQ(wallet->meatCounts, c.counts_);
    EXPECT_EQ(Get<DenStock>("DenStock").stock, c.stock_);
    auto disk = plat::KeyValueStore::OpenFlushedView(savePath(), log());
    ASSERT_TRUE(disk);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(traits.kinds[k].countKey);
        EXPECT_EQ(Get<plat::Text>("Count" + std::to_string(k)).text(), std::to_string(c.counts_[k]));
        EXPECT_EQ(disk->GetInt(traits.kinds[k].countKey), c.flushed[k]);
        EXPECT_EQ(store().GetInt(traits.kinds[k].countKey), c.written[k]);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, MeatWalletCases,
    ::testing::Values(
        // A den raider takes one meat of the first kind; the stock never holds more than the count.
        WalletCase{"RaidAllLaidDown", {2, 0, 0}, 2, [](MeatWallet& w) { w.PlayerLoseMeat(); }, {1, 0, 0}, 1, {1, 0, 0}, {1, 0, 0}},
        WalletCase{"RaidNoneLaidDown", {2, 0, 0}, 0, [](MeatWallet& w) { w.PlayerLoseMeat(); }, {1, 0, 0}, 0, {1, 0, 0}, {1, 0, 0}},
        WalletCase{"RaidStockAboveTheCount", {2, 0, 0}, 3, [](MeatWallet& w) { w.PlayerLoseMeat(); }, {1, 0, 0}, 1, {1, 0, 0}, {1, 0, 0}},
        WalletCase{"RaidNothingLeft", {0, 0, 0}, 0, [](MeatWallet& w) { w.PlayerLoseMeat(); }, {0, 0, 0}, 0, {0, 0, 0}, {0, 0, 0}},
        // A count taken below nothing stops at 0, and the stock with it.
        WalletCase{"TakenBelowNothing", {1, 4, 0}, 1, [](MeatWallet& w) { w.ChangeMeatAmount(0, -3); }, {0, 4, 0}, 0, {0, 4, 0}, {0, 4, 0}},
        // The shop's payment: taken only when there is enough, and saved by the upgrade that follows.
        WalletCase{"SpentWhenThereIsEnough", {5, 0, 0}, 0, [](MeatWallet& w) { EXPECT_TRUE(w.Spend(0, 3)); }, {2, 0, 0}, 0, {5, 0, 0}, {5, 0, 0}},
        WalletCase{"NotSpentWhenShort", {2, 0, 0}, 0, [](MeatWallet& w) { EXPECT_FALSE(w.Spend(0, 3)); }, {2, 0, 0}, 0, {2, 0, 0}, {2, 0, 0}},
        // A gem pack is written for the purchase's own flush.
        WalletCase{"GemPackWrittenUnflushed", {1, 1, 1}, 4, [](MeatWallet& w) { w.ChangeAllOfMeatsAmount(15, true); }, {16, 16, 16}, 4, {1, 1, 1}, {16, 16, 16}},
        // The seven-fold offer at capacity 1 adds six, for the offer's own save.
        WalletCase{"SevenFoldUnsaved", {1, 0, 0}, 0, [](MeatWallet& w) { w.Multiply(0); }, {7, 0, 0}, 0, {1, 0, 0}, {1, 0, 0}}),
    testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace testkit
