// The den's meat stocks and the grow places: meat laid down by the player's body sensor (icons from
// the mouth, or the carried piece dropped), what the catcher counts, shows and stores, reloads, and
// the calls of the upgrade shop, raids and cubs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/family_fixture.h"

namespace testkit {
namespace {

// Each test of this fixture runs once per entry of kStocks, so the bodies take scene, zone, key
// and kind from the parameter and name no animal of their own.
class DenStock : public FamilySceneTest, public ::testing::WithParamInterface<StockCase> {
protected:
    // Opens the stock's scene with `count` meat of its kind and the stock saved at `stock` (-1: none).
    MeatCatcherCore& OpenStock(int count, int stock = -1) {
        const StockCase& c = GetParam();
        std::array<int, 3> counts{};
        counts[static_cast<size_t>(c.kind)] = count;
        Keys more;
        // A stock of -1 leaves the key out altogether, which is not the same as saving 0: the
        // first test needs the key to be absent until laying meat writes it.
        if (stock >= 0) more.emplace_back(c.key, stock);
        Open(c.scene, LaterRun(c.scene, counts, more));
        OpenMeatPlace();
        return Catcher(c.zone);
    }
};

TEST_P(DenStock, IconsLayTheCountDownUnderTheStocksOwnKeyAndAReloadShowsIt) {
    const StockCase& c = GetParam();
    MeatCatcherCore& catcher = OpenStock(3);
    EXPECT_FALSE(catcher.thereIsMeat);
    StandIn(c.zone);
    StepSeconds(2);
    EXPECT_EQ(catcher.amount, 3);
    EXPECT_TRUE(catcher.thereIsMeat);
    EXPECT_EQ(TextOf(std::string(c.zone) + "/" + c.zone + "MeatText"), "3");
    EXPECT_EQ(Body().meatCounts[static_cast<size_t>(c.kind)], 3) << "laying meat down moves none out of the count";
    EXPECT_EQ(FlushedInt(c.key), 3);
    // OpenStock saved none of the other stocks, so a key found here would mean this catcher had
    // written under a neighbour's key.
    for (const StockCase& other : kStocks)
        if (std::string(other.key) != c.key) {
            EXPECT_FALSE(store().HasKey(other.key)) << other.key;
        }

    Leave();
    Reopen(c.scene);
    OpenMeatPlace();
    // Nobody is put in the zone after the reload, so these 3 pieces have to come from the stored
    // key.
    EXPECT_EQ(Catcher(c.zone).amount, 3);
    EXPECT_TRUE(Catcher(c.zone).thereIsMeat);
    // One flag for each piece of the pile, filled from the front: an amount of 3 gives three ones,
    // then three zeros.
    EXPECT_EQ(Shown(c.zone), "111000");
}

TEST_P(DenStock, SettingAndTakingShowExactlyTheStockAndStoreIt) {
    const StockCase& c = GetParam();
    struct Step {
        int saved;
        int setTo;  // -1: one piece taken instead
        const char* shown;
        bool meat;
    };
    // The amount goes from 5 to 2, from 4 to nothing, and from 1 to nothing by taking one piece.
    // Pieces that were showing have to be hidden again, and both ways of changing the amount reach
    // an empty stock.
    for (const Step& s : {Step{5, 2, "110000", true}, Step{4, 0, "000000", false}, Step{1, -1, "000000", false}}) {
        SCOPED_TRACE(std::to_string(s.saved) + " -> " + std::to_string(s.setTo));
        // Each step starts from an empty save, so that nothing stored by the step before can make
        // this one pass.
        DeleteSave();
        MeatCatcherCore* catcher = nullptr;
        {
            std::array<int, 3> counts{};
            counts[static_cast<size_t>(c.kind)] = 8;
            Open(c.scene, LaterRun(c.scene, counts, {{c.key, s.saved}}));
            OpenMeatPlace();
            // Looked up again in each step, because Open builds a new scene and the earlier
            // catcher belonged to the old one.
            catcher = &Catcher(c.zone);
        }
        if (s.setTo >= 0)
            catcher->SetGrowMeatAmount(s.setTo);
        else
            catcher->ReduceGrowMeat();
        const int expected = s.setTo >= 0 ? s.setTo : s.saved - 1;
        EXPECT_EQ(catcher->amount, expected);
        EXPECT_EQ(Shown(c.zone), s.shown);
        EXPECT_EQ(catcher->thereIsMeat, s.meat);
        // There is no Leave or reload before this read, so setting or taking must store the amount
        // by itself.
        EXPECT_EQ(FlushedInt(c.key), expected);
    }
}

TEST_P(DenStock, AFullStockLetsPiecesVanishAndOnlyThePlayersOwnBodyLaysMeat) {
    const StockCase& c = GetParam();
    // Set before OpenStock, because the hook adds the intruder while the scene is built. A
    // kinematic trigger without gravity stays in its far corner until the test moves it into the
    // zone.
    wire = [](plat::Scene& s) {
        auto& intruder = s.CreateObject("Intruder");
        intruder.SetTag("PlayerAttacker");
        intruder.transform().SetPosition(plat::Vec3(-30, 1, -30));
        intruder.AddComponent<plat::SphereCollider>().SetTrigger(true);
        auto& body = intruder.AddComponent<plat::Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
    };
    MeatCatcherCore& catcher = OpenStock(9, scenes::kStockCapacity);
    // An attack collider that is not the player's body starts nothing.
    Get("Intruder").transform().SetPosition(Get(c.zone).transform().position() + plat::Vec3(0, 1, 0));
    StepSeconds(1);
    EXPECT_FALSE(Body().givingMeat[static_cast<size_t>(c.kind)]);

    StandIn(c.zone);
    StepSeconds(1);
    EXPECT_TRUE(Body().givingMeat[static_cast<size_t>(c.kind)]) << "the count is still ahead of the stock";
    // With 9 in the count the routine keeps running, yet the amount, the pile and the stored value
    // must all stop at the capacity.
    EXPECT_EQ(catcher.amount, scenes::kStockCapacity);
    EXPECT_EQ(Shown(c.zone), "111111");
    EXPECT_EQ(FlushedInt(c.key), scenes::kStockCapacity);
    Leave();
    // The count is still ahead of the full stock here, so it is the leaving that has to end the
    // giving.
    EXPECT_FALSE(Body().givingMeat[static_cast<size_t>(c.kind)]);
}

INSTANTIATE_TEST_SUITE_P(NineStocks, DenStock, ::testing::ValuesIn(kStocks), testkit::ParamName());

class DenRaid : public FamilySceneTest, public ::testing::WithParamInterface<StockCase> {};

// The stock may not stay above what the player owns: when the count drops from 1 to 0, the piece
// already laid has to go as well. No frame is stepped in between, so the raid call itself must
// update the catcher.
TEST_P(DenRaid, ARaidOnTheLastLaidPieceEmptiesTheStock) {
    const StockCase& c = GetParam();
    Open(c.scene, LaterRun(c.scene, {1, 0, 0}, {{c.key, 1}}));
    OpenMeatPlace();
    MeatCatcherCore& catcher = Catcher(c.zone);
    ASSERT_TRUE(catcher.thereIsMeat);
    Body().PlayerLoseMeat();
    EXPECT_EQ(Body().meatCounts[0], 0);
    EXPECT_EQ(catcher.amount, 0);
    EXPECT_FALSE(catcher.thereIsMeat);
    EXPECT_EQ(Shown(c.zone), "000000");
}

// The test puts its one piece in the count of kind 0, so the entries chosen here must be stocks of
// that kind.
INSTANTIATE_TEST_SUITE_P(FirstKinds, DenRaid, ::testing::Values(kStocks[0], kStocks[3], kStocks[6]),
                         testkit::ParamName());

// ---- Damaged saves ----

TEST_F(FamilySceneTest, ADamagedStockLoadsAsTheNearestStockThePlaceCanHold) {
    // One value below the range and one above it: -4 has to load as 0 and 40 as the capacity. The
    // count of 50 is higher than both, so it is not what limits the stock.
    for (int saved : {-4, 40}) {
        SCOPED_TRACE(saved);
        DeleteSave();
        Open(kLionScene, LaterRun(kLionScene, {50, 0, 0}, {{"GrowMeatAmount", saved}}));
        OpenMeatPlace();
        MeatCatcherCore& catcher = Catcher("ZebraGrowManager");
        EXPECT_EQ(catcher.amount, saved < 0 ? 0 : scenes::kStockCapacity);
        EXPECT_EQ(Shown("ZebraGrowManager"), saved < 0 ? "000000" : "111111");
        // After the save of -4 the stock is already 0, so these two takes check that an empty
        // stock does not go negative.
        catcher.ReduceGrowMeat();
        catcher.ReduceGrowMeat();
        EXPECT_GE(catcher.amount, 0);
    }
}

// ---- The grow places ----

struct GrowCase {
    const char* name;
    AnimalScene scene;
    // Index into the three meat counts; together with the scene's animal it picks the zone.
    int kind;
    int count;
    int stock;
    // A piece of the zone's own kind adds one to both count and stock without an icon (2 and 2
    // become 3 and 3). A piece of another kind blocks the place: a count of 4 over a stock of 1
    // sends nothing.
    const char* carried;   // the carried piece's name, or null
    bool leaveAfterFirst;  // the player leaves after the first icon
    int stockAfter;
    int countAfter;
    // Without a carried piece or an early exit this is the count minus the stock, and 0 if the
    // stock is ahead: 5 over 2 sends 3, 3 over 5 sends none.
    int iconsSent;
};

void PrintTo(const GrowCase& c, std::ostream* os) { *os << c.name; }

const char* ZoneOf(const AnimalScene& s, int kind) {
    // The kind alone is ambiguous, since several animals have a stock of kind 0, so the animal is
    // compared too. With no match the result is an empty name.
    for (const StockCase& c : kStocks)
        if (std::string(c.scene.animal) == s.animal && c.kind == kind) return c.zone;
    return "";
}

class GrowPlace : public FamilySceneTest, public ::testing::WithParamInterface<GrowCase> {};

TEST_P(GrowPlace, LaysMeatDownAsThePlayerHoldsIt) {
    const GrowCase& c = GetParam();
    std::array<int, 3> counts{};
    counts[static_cast<size_t>(c.kind)] = c.count;
    const char* zone = ZoneOf(c.scene, c.kind);
    Keys more;
    for (const StockCase& s : kStocks)
        if (std::string(s.zone) == zone && std::string(s.scene.animal) == c.scene.animal)
            more.emplace_back(s.key, c.stock);
    Open(c.scene, LaterRun(c.scene, counts, more));
    OpenMeatPlace();
    MeatCatcherCore& catcher = Catcher(zone);
    plat::GameObject* piece = c.carried ? &CarryPiece(c.carried) : nullptr;
    if (piece) {
        plat::Collider* pieceCollider = piece->GetComponent<plat::Collider>();
        EXPECT_FALSE(pieceCollider->enabled()) << "a piece in the mouth is no meat for the catchers";
    }

    // Counts the icons that leave the mouth: each is switched on there.
    const auto& pool = Body().meatForGrow[static_cast<size_t>(c.kind)];
    // Starting from all false means that an icon already on at the first look counts as sent.
    std::vector<bool> was(pool.size(), false);
    int sent = 0;
    int mostStock = catcher.amount;
    auto watch = [&] {
        for (size_t i = 0; i < pool.size(); ++i) {
            const bool on = pool[i]->gameObject().activeSelf();
            // Only the change from off to on counts, so an icon in flight is counted once over
            // many frames, and a reused one again on its next flight.
            if (on && !was[i]) ++sent;
            was[i] = on;
        }
        mostStock = std::max(mostStock, catcher.amount);
    };
    StandIn(zone);
    // Looks once before the loop, to catch an icon switched on as soon as the player stands in the
    // zone.
    watch();
    // The icon already in flight still lands after the player has gone, so a stock of 2 ends at 3
    // with one icon sent.
    if (c.leaveAfterFirst) {
        Leave();
        EXPECT_EQ(FlushedInt(CountKey(c.scene, c.kind)), c.count) << "leaving stores the count";
    }
    for (int f = 0; f < 150; ++f) {
        Step();
        watch();
    }
    EXPECT_EQ(sent, c.iconsSent);
    EXPECT_EQ(catcher.amount, c.stockAfter);
    // The highest amount of any watched frame is checked, because an overshoot that was corrected
    // later would not show in the final amount. The larger of the two is the bound, as a stock
    // saved above the count (5 over 3) is left alone.
    EXPECT_LE(mostStock, std::max(c.stock, Body().meatCounts[static_cast<size_t>(c.kind)]));
    EXPECT_EQ(Body().meatCounts[static_cast<size_t>(c.kind)], c.countAfter);
    EXPECT_EQ(FlushedInt(CountKey(c.scene, c.kind)), c.countAfter);
    EXPECT_FALSE(Body().givingMeat[static_cast<size_t>(c.kind)]) << "the routine has ended";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, GrowPlace,
    ::testing::Values(GrowCase{"FiveZebraOnTwo", kLionScene, 0, 5, 2, nullptr, false, 5, 5, 3},
                      GrowCase{"LeavingAfterTheFirstIcon", kLionScene, 0, 5, 2, nullptr, true, 3, 5, 1},
                      GrowCase{"CarriedZebraDropped", kLionScene, 0, 2, 2, "ZebraMeat", false, 3, 3, 0},
                      GrowCase{"CarriedOstrichBlocksTheZebraPlace", kLionScene, 0, 4, 1, "OstrichMeat", false, 1, 4, 0},
                      GrowCase{"BearFourBuffaloOnOne", kBearScene, 2, 4, 1, nullptr, false, 4, 4, 3},
                      GrowCase{"CrocFishlessZebraOnNothing", kCrocScene, 0, 2, 0, nullptr, false, 2, 2, 2},
                      GrowCase{"CountBelowTheStock", kLionScene, 0, 3, 5, nullptr, false, 5, 3, 0}),
    testkit::ParamName());
// clang-format on

TEST_F(FamilySceneTest, OneIconInFlightAtATimeNeverFillsThePlacePastTheCount) {
    Open(kLionScene, LaterRun(kLionScene, {4, 0, 0}));
    OpenMeatPlace();
    auto& pool = Body().meatForGrow[0];
    // The pool is held by reference, so this shrinks the body's own pool to one icon, which has to
    // fly four times to lay the count of 4.
    pool.resize(1);
    MeatCatcherCore& catcher = Catcher("ZebraGrowManager");
    StandIn("ZebraGrowManager");
    int most = 0;
    for (int f = 0; f < 200; ++f) {
        Step();
        // Sampled in each frame, so that a fifth piece would be noticed even if it were taken
        // back.
        most = std::max(most, catcher.amount);
    }
    EXPECT_EQ(catcher.amount, 4);
    EXPECT_EQ(most, 4);
    EXPECT_EQ(Body().meatCounts[0], 4);
}

}  // namespace
}  // namespace testkit
