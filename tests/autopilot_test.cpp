// The autopilot's finger on a small hunting ground: what it walks to when nothing else calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "app/autopilot.h"
#include "app/scene_view.h"
#include "dangers/danger_sensor.h"
#include "dangers/health_controller_enemy.h"
#include "platform/input.h"
#include "progression/scene_flow.h"
#include "tests/hunt_fixture.h"
#include "tests/unlock_fixture.h"

namespace hunttest {
namespace {

class AutopilotTest : public HuntTest {
protected:
    // A piece lying loose on the ground, as a danger drops it.
    static plat::GameObject& LoosePiece(plat::Scene& s, const std::string& name, const Vec3& at) {
        auto& o = s.CreateObject(name);
        o.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.5f));
        scenes::LayLooseMeat(o, at);
        return o;
    }
    // Plays frames with the autopilot's finger until `done` or the seconds run out.
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        app::SceneView view(game());
        app::Autopilot pilot(game(), view);
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            pilot.BeforeFrame();
            Step(1);
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(AutopilotTest, WalksToMeatLyingOnTheGroundAndCarriesItHome) {
    Build(kBear, [&](plat::Scene& s) { LoosePiece(s, "Dropped", Vec3(-6, 0, 6)); });
    ASSERT_TRUE(PlayUntil([&] { return sensor().hasMeat; }, 20));
    EXPECT_EQ(sensor().meatIns.get(), &Get("Dropped"));
    // With the piece in its mouth it heads for the den.
    const float before = plat::Distance(player().position(), Hole());
    PlayUntil([] { return false; }, 1);
    EXPECT_LT(plat::Distance(player().position(), Hole()), before);
}

// The den takes a piece as the animal comes into it; one taken up inside it (a danger dropped it at
// the den) goes in after a step out and back.
TEST_F(AutopilotTest, BringsInAPieceTakenUpInsideTheDen) {
    Build(kLion, [&](plat::Scene& s) {
        const Vec3 hole = s.Find("Den/MeatHole")->transform().position();
        LoosePiece(s, "DroppedAtTheDen", Vec3(hole.x + 1.2f, 0, hole.z + 1.2f));
    });
    EnterHole();
    ASSERT_TRUE(PlayUntil([&] { return sensor().hasMeat; }, 5));
    EXPECT_TRUE(PlayUntil([&] { return !sensor().hasMeat; }, 10)) << "the piece went into the den";
}

TEST_F(AutopilotTest, LeavesMeatThatHangsFromACarrier) {
    Build(kBear, [&](plat::Scene& s) {
        auto& beak = s.CreateObject("Beak");
        beak.transform().SetPosition(Vec3(-6, 0, 6));
        auto& piece = LoosePiece(s, "Carried", Vec3(-6, 0, 6));
        piece.transform().SetParent(&beak, true);
    });
    const Vec3 start = player().position();
    PlayUntil([] { return false; }, 3);
    EXPECT_FALSE(sensor().hasMeat);
    EXPECT_LT(plat::Distance(player().position(), start), 1.0f);
}

}  // namespace
}  // namespace hunttest

// ---- The steps, each in a scene of its own ----

namespace {

using plat::Vec3;

// An animal scene played by the autopilot alone: each case sets one situation up and shows what the
// finger does about it.
class AutopilotStep : public testkit::UnlockSceneTest {
public:
    using testkit::UnlockSceneTest::Find;
    using testkit::UnlockSceneTest::game;
    using testkit::UnlockSceneTest::Get;
    using testkit::UnlockSceneTest::Gm;
    using testkit::UnlockSceneTest::IsOn;
    using testkit::UnlockSceneTest::scene;
    using testkit::UnlockSceneTest::store;

    PlayerControllerCore& Player() { return *scene().FindObjectOfType<PlayerControllerCore>(); }
    PlayerSecondSensorCore& Sensor() { return *scene().FindObjectOfType<PlayerSecondSensorCore>(); }
    Vec3 At() { return Player().transform().position(); }
    void PutPlayerAt(const Vec3& at) { WalkTo(at); }

    // Plays with the autopilot's finger until `done` or the seconds run out; notes each intent shown.
    bool Play(const std::function<bool()>& done, double seconds) {
        app::SceneView view(game());
        app::Autopilot pilot(game(), view);
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            pilot.BeforeFrame();
            if (intents.empty() || intents.back() != pilot.intent()) intents.push_back(pilot.intent());
            Step(1);
            if (done()) return true;
        }
        return false;
    }
    bool Intended(const std::string& prefix) const {
        return std::any_of(intents.begin(), intents.end(), [&](auto& i) { return i.rfind(prefix, 0) == 0; });
    }
    std::vector<std::string> intents;
};

struct StepCase {
    const char* name;
    testkit::AnimalScene scene;
    testkit::Keys keys;
    // After the game has started: the situation.
    std::function<void(AutopilotStep&)> setUp;
    // What the finger's input comes to.
    std::function<bool(AutopilotStep&)> done;
    const char* intent;  // shown on the way
    double seconds;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class AutopilotSteps : public AutopilotStep, public ::testing::WithParamInterface<StepCase> {};

TEST_P(AutopilotSteps, GiveTheInputTheSituationCallsFor) {
    const StepCase& c = GetParam();
    Open(c.scene, c.keys);
    // The autopilot starts the game itself.
    ASSERT_TRUE(Play([&] { return Gm().gameIsRunning; }, 10));
    if (c.setUp) c.setUp(*this);
    EXPECT_TRUE(Play([&] { return c.done(*this); }, c.seconds)) << ::testing::PrintToString(intents);
    EXPECT_TRUE(Intended(c.intent)) << ::testing::PrintToString(intents);
}

// The nearest live danger's hit box of the scene.
DangerSensorCore* FirstDanger(AutopilotStep& t) {
    for (auto* d : t.scene().FindObjectsOfType<DangerSensorCore>())
        if (!d->isDead && !d->itsHugePey) return d;
    return nullptr;
}

// Wakes the bear's family dangers (as the mate's first appearance does) and puts the player a few
// units from the first, with health at the given share.
std::function<void(AutopilotStep&)> NearADanger(float health) {
    return [health](AutopilotStep& t) {
        t.Get("FamilyDangers").SetActive(true);
        DangerSensorCore* d = FirstDanger(t);
        ASSERT_NE(d, nullptr);
        t.PutPlayerAt(d->transform().position() + Vec3(5, 0, 0));
        t.Player().healthAmount = health;
        t.intents.clear();
    };
}

float DistanceToHole(AutopilotStep& t) {
    Vec3 d = t.Sensor().meatHole->position() - t.At();
    d.y = 0;
    return plat::Magnitude(d);
}

// The lion with its stone, breeding place and shrine paid and its guide done.
const testkit::Keys kLionPaid{{"LevelNumber", 2},          {"StoneUnlockedLion", 1},   {"unlockAmounts0Lion", 50},
                              {"BreedUnlockedLion", 1},    {"unlockAmounts1Lion", 50}, {"ShrineUnlockedLion", 1},
                              {"unlockAmounts2Lion", 100}, {"PowerAmount", 300}};

// The crocodile's sub-scene, its village a walk from the start.
const testkit::AnimalScene kCrocSub{kCroc, scenes::kCrocSubSceneIndex, "CrocSub"};

bool AVillagerDied(AutopilotStep& t) {
    for (auto* e : t.scene().FindObjectsOfType<HealthControllerEnemyCore>())
        if (e->isDead) return true;
    return false;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, AutopilotSteps,
    ::testing::Values(
        // The mate's dangers of the bear's first run: with little health the animal runs home.
        StepCase{"ADangerWithLowHealthSendsItHome", testkit::kBearScene, {}, NearADanger(0.3f),
                 [start = std::make_shared<float>(-1)](AutopilotStep& t) {
                     if (*start < 0) *start = DistanceToHole(t);
                     return DistanceToHole(t) < *start - 4;
                 },
                 "running home from a", 6},
        StepCase{"ADangerWithHealthIsFought", testkit::kBearScene, {}, NearADanger(1),
                 [](AutopilotStep& t) { return t.Player().isFighting || t.Intended("fighting a"); }, "fighting a", 6},
        // The stone open and the meat held for a step: it walks into the upgrade zone and pays.
        StepCase{"TheStoneOpenAndThePriceHeldBuysAnUpgrade", testkit::kLionScene,
                 [] {
                     auto k = kLionPaid;
                     k.push_back({"PowerAmount", 0});
                     k.push_back({"MeatCountZebra", 5});
                     return k;
                 }(),
                 nullptr, [](AutopilotStep& t) { return t.Sensor().meatCounts[0] < 5; }, "buying an upgrade", 40},
        // The lion's guide at the lake (two zebra meat held): into the water, the first danger let go
        // by the warner and left alone until it has stolen a piece from the den, then fought for it,
        // and the piece brought home, which brings the stone.
        StepCase{"TheLionGuidesFirstDangerStealsBeforeItIsFoughtForThePiece", testkit::kLionScene,
                 {{"ArrowTargetIndex", 2}}, nullptr,
                 [](AutopilotStep& t) { return t.store().GetInt("ArrowTargetIndex") == 4 && t.IsOn("UpgradeStonePlace"); },
                 "watching the first danger", 90},
        // The crocodile's guide at its open stone with power for two strength levels: it buys one, with
        // power, keeps its meat and leaves the shop, which brings the guide's mate step.
        StepCase{"TheCrocodilesGuideReachesItsMateStepAfterOneStrengthLevel", testkit::kCrocScene,
                 {{"ArrowTargetIndexCroc", 3}, {"StoneUnlockedCroc", 1}, {"unlockAmounts0", 50},
                  {"PowerAmountCroc", 300}, {"MeatCountZebraCroc", 5}},
                 nullptr,
                 [](AutopilotStep& t) {
                     return t.store().GetInt("ArrowTargetIndexCroc") == 4 && t.Sensor().strengthLevel == 2 &&
                            t.Sensor().meatCounts[0] >= 5;
                 },
                 "buying an upgrade", 60},
        // The crocodile's guide at the breeding place, paid, with the mate asleep there: it walks into
        // the breeding zone, takes the offer, and the first hatching brings the guide's meat-place step.
        StepCase{"TheCrocodilesGuideBreedsAtItsPaidBreedingPlace", testkit::kCrocScene,
                 {{"ArrowTargetIndexCroc", 5}, {"StoneUnlockedCroc", 1}, {"unlockAmounts0", 50},
                  {"BreedUnlockedCroc", 1}, {"unlockAmounts1", 50}, {"StrengthLevelCroc", 2},
                  {"PowerAmountCroc", 300}, {"MeatCountZebraCroc", 5}},
                 nullptr, [](AutopilotStep& t) { return t.store().GetInt("ArrowTargetIndexCroc") == 6; },
                 "going to breed", 90},
        // A new save's crocodile in the sub-scene (no cards yet) walks into the village's people and
        // bites them.
        StepCase{"ANewSavesCrocodileBitesTheSubScenesVillagers", kCrocSub, {}, nullptr, AVillagerDied,
                 "fighting a VillageEnv", 20},
        // The cards collected (in the main scene): the village's people who come within the spike
        // burst's reach are struck with it before the bite.
        StepCase{"TheCardsStrikeTheSubScenesVillagers", kCrocSub,
                 {{"PowerAmountCroc", 150}, {"specialcard0", 1}, {"specialcard1", 1}, {"specialcard2", 1}}, nullptr,
                 AVillagerDied, "striking with the spike card", 20},
        // At low health in the sub-scene, which has no den, the crocodile runs to the way back and
        // travels through it to the main scene.
        StepCase{"LowHealthInTheSubSceneTakesTheWayBack", kCrocSub, {},
                 [](AutopilotStep& t) {
                     t.Player().healthAmount = 0.3f;
                     t.intents.clear();
                 },
                 [](AutopilotStep& t) { return t.game().sceneIndex() == scenes::kCrocSceneIndex; },
                 "running to the way back from a", 30},
        // A ticket held: the breeding offer is taken by ticket.
        StepCase{"ATicketHeldTakesTheBreedingOfferByTicket", testkit::kLionScene,
                 [] {
                     auto k = kLionPaid;
                     k.push_back({"ticketsCount", 1});
                     k.push_back({"PowerAmount", 0});
                     return k;
                 }(),
                 nullptr, [](AutopilotStep& t) { return t.Gm().ticketsCount == 0; }, "breeding", 60},
        // A full hive a little way off: the bear walks in, stands still until it has eaten it empty.
        StepCase{"AFullHiveIsEatenEmpty", testkit::kBearScene, {},
                 [](AutopilotStep& t) { t.PutPlayerAt(t.Get("Hive1").transform().position() + Vec3(-4, 0, 0)); },
                 [](AutopilotStep& t) { return !t.Get("Hive1").CompareTag("Honey"); }, "taking honey", 30},
        // The first map extension's huge prey, with strength at a third of its levels and nothing to
        // pay for: the lion goes after it.
        StepCase{"StrengthEnoughSendsItAfterTheFirstHugePrey", testkit::kLionScene,
                 [] {
                     auto k = kLionPaid;
                     k.push_back({"PowerAmount", 0});
                     k.push_back({"StrengthLevel", 4});
                     k.push_back({"MeatCountZebra", 0});  // a wallet saved before: its levels are read
                     k.push_back({"ExtendShrineLevel", 1});
                     return k;
                 }(),
                 [](AutopilotStep& t) { t.intents.clear(); },
                 [](AutopilotStep& t) { return t.Intended("going to a huge prey") || t.Intended("fighting a HugePrey"); },
                 "", 30},
        // Every place and extension of the lion paid and the price of another animal held: it walks
        // into the chooser, buys the next animal there (the bear) and plays it.
        StepCase{"TwoThousandPowerAndNothingLeftBuysTheNextAnimalAndPlaysIt", testkit::kLionScene,
                 [] {
                     auto k = kLionPaid;
                     for (const char* place : {"Pond", "DangerFighter", "TribeHouse"})
                         k.push_back({std::string(place) + "UnlockedLion", 1});
                     for (int i = 3; i < 6; ++i) k.push_back({"unlockAmounts" + std::to_string(i) + "Lion", 1000});
                     k.push_back({"ExtendShrineLevel", 3});
                     k.push_back({"PowerAmount", 9000});  // the upgrade shop takes its share first
                     return k;
                 }(),
                 [](AutopilotStep& t) {
                     t.Get("BreedSensor").SetActive(false);  // no mate to breed with just now
                     t.PutPlayerAt(t.scene().FindObjectOfType<AnimalChoser>()->transform().position() + Vec3(0, 0, 8));
                 },
                 [](AutopilotStep& t) {
                     return t.game().sceneIndex() == scenes::kBearSceneIndex &&
                            t.game().store().GetInt("BearLevelIsUnlocked") == 1;
                 },
                 "buying the Bear", 60},
        // The crocodile's rate-us panel (the first map extension shows it) has no way to close it: its
        // button is pressed once and the play goes on.
        StepCase{"TheRateUsPanelIsPressedOnceAndLeft", testkit::kCrocScene, {},
                 [](AutopilotStep& t) {
                     t.Get("HUD/RateUsPanel").SetActive(true);
                     t.intents.clear();
                 },
                 [](AutopilotStep& t) { return t.Intended("rating the game") && t.intents.back() != "rating the game"; },
                 "rating the game", 5},
        // The snake island open and its portal showing (as the snake king's death shows it), set a
        // little way off: the crocodile walks in and takes the travel panel to the sub-scene.
        StepCase{"AnOpenPortalIsWalkedIntoAndTravelledThrough", testkit::kCrocScene,
                 {{"SnakeIslandUnlockedCroc", 1}, {"unlockAmounts5", 500}, {"ShrineUnlockedCroc", 1}},
                 [](AutopilotStep& t) {
                     plat::GameObject& portal = t.Get("Portal");
                     portal.SetActive(true);
                     portal.transform().SetPosition(t.At() + Vec3(8, 0, 0));  // clear of the island's snakes
                 },
                 [](AutopilotStep& t) { return t.game().sceneIndex() == scenes::kCrocSubSceneIndex; },
                 "going to the portal", 90},
        // The snake island open and its king alive, nothing else to do: the crocodile seeks him out,
        // and his death shows the portal.
        StepCase{"TheSnakeKingIsSoughtOutForThePortal", testkit::kCrocScene,
                 {{"SnakeIslandUnlockedCroc", 1}, {"unlockAmounts5", 500}, {"ShrineUnlockedCroc", 1},
                  {"specialcard0", 1}, {"specialcard1", 1}, {"specialcard2", 1}},
                 [](AutopilotStep& t) { t.intents.clear(); },
                 [](AutopilotStep& t) { return t.Get("Portal").activeInHierarchy(); }, "going to the snake king", 120}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The loader has no player: the finger waits and touches nothing.
class AutopilotWithoutAPlayer : public testkit::GameTest {};

TEST_F(AutopilotWithoutAPlayer, Waits) {
    Play([](plat::Scene& s) { s.CreateObject("Nothing"); });
    app::SceneView view(game());
    app::Autopilot pilot(game(), view);
    for (int frame = 0; frame < 60; ++frame) {
        pilot.BeforeFrame();
        Step(1);
        EXPECT_EQ(pilot.intent(), "waiting");
        EXPECT_FALSE(input().SourcePointerDown());
    }
}

}  // namespace
