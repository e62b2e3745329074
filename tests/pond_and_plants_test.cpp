// The lion's pond and bending plants, played in the lion scene: the pond is paid unit by unit, then
// a fountain plays, the pond rises and its water (twice as quick to drink) comes on; plants lean away
// from the lion walking through them and spring back.
#include <string>

#include "family/plant_rotator.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "player/player_controller_core.h"
#include "progression/game_manager.h"
#include "progression/pond_manager.h"
#include "scenes/registry.h"
#include "tests/harness.h"

using namespace testkit;
using plat::Vec3;

namespace {

// Each test calls Load itself, and the pointers below are null until it succeeds. A failed ASSERT
// inside Load returns only from Load, which is why the tests check HasFatalFailure before they
// touch the scene.
class LionForaging : public GameTest {
protected:
    // The lion scene after its first map extension (which shows the pond's area), with power to pay.
    void Load(int power, bool pondBought = false, int paidIntoPond = 0) {
        StartGame(scenes::GameScenes());
        // The store is emptied and refilled before the scene loads, so the scene comes up from
        // exactly these values and nothing carries over from an earlier Load in the same test.
        store().DeleteAll();
        store().SetInt("PowerAmount", power);
        store().SetInt("ExtendShrineLevel", 1);
        store().SetInt("unlockAmounts3Lion", paidIntoPond);
        if (pondBought) store().SetInt("PondUnlockedLion", 1);
        ASSERT_TRUE(game().LoadFirstScene(scenes::kLionSceneIndex));
        ASSERT_TRUE(ClickButton("HUD/StartButton"));
        player = &Get("PlayerAndCamera/Player");
        gm = scene().FindObjectOfType<GameManager>();
        pond = &Get<PondManager>("Pond/PondPlace");
        water = &Get<plat::BoxCollider>("Pond/PondBasin/PondWater");
    }
    // Moves the object onto the player rather than the player to the object, so contact starts
    // without any walking or steering.
    void ToPlayer(const std::string& name) { Get(name).transform().SetPosition(player->transform().position()); }
    void Away(const std::string& name) { Get(name).transform().SetPosition(Vec3(35, 0, 35)); }
    float ModelY() { return pond->pondModel->localPosition().y; }

    plat::GameObject* player = nullptr;
    GameManager* gm = nullptr;
    PondManager* pond = nullptr;
    plat::BoxCollider* water = nullptr;
};

TEST_F(LionForaging, ALoadWithTheFlagComesUpOpenAndOneWithoutLocked) {
    // Both cases run in one test, so the game is ended at the bottom of the loop before the next
    // Load starts another.
    for (bool bought : {true, false}) {
        SCOPED_TRACE(bought ? "bought" : "not bought");
        Load(100, bought);
        if (HasFatalFailure()) return;
        EXPECT_EQ(pond->isUnlocked, bought);
        EXPECT_EQ(IsActive("Pond/PondPlace"), !bought);
        EXPECT_EQ(water->enabled(), bought);
        // The model's local height tells the two states apart: -3 while locked, 0 once the pond
        // has risen.
        EXPECT_EQ(ModelY(), bought ? 0.0f : -3.0f);
        EndGame();
    }
}

TEST_F(LionForaging, TheLastUnitPlaysTheFountainAndThePondRisesThenOpens) {
    // With 299 already paid, one more unit completes the price of 300, so power drops only from
    // 100 to 99.
    Load(100, false, 299);
    if (HasFatalFailure()) return;
    const int sounds = gm->audioSource->PlayCount("PlaceOpened");
    ToPlayer("Pond/PondPlace");
    Step(3);
    EXPECT_TRUE(pond->isUnlocked);
    EXPECT_FALSE(water->enabled());
    EXPECT_TRUE(pond->fountainParticle->isPlaying());
    EXPECT_FALSE(IsActive("Pond/PondPlace/PondFillingCanvas"));
    // Reads what has been flushed to the save, not the values in memory, so the purchase must
    // already be stored before the pond starts to rise.
    EXPECT_EQ(plat::KeyValueStore::OpenFlushedView(savePath(), log())->GetInt("PondUnlockedLion"), 1);
    EXPECT_EQ(gm->audioSource->PlayCount("PlaceOpened"), sounds + 1);
    EXPECT_EQ(gm->powerAmount, 99);

    // The waits add up from the payment: about 0.95 s is still before the rise, 3.05 s is partway
    // up, 5.15 s is at the top with the zone still there, and 6.15 s is after the opening.
    StepSeconds(0.9);
    EXPECT_EQ(ModelY(), -3.0f) << "the rise starts 1 s after the payment";
    StepSeconds(2.1);
    EXPECT_GT(ModelY(), -3.0f);
    EXPECT_LT(ModelY(), 0.0f);
    StepSeconds(2.1);
    EXPECT_NEAR(ModelY(), 0.0f, 1e-4f);
    EXPECT_TRUE(IsActive("Pond/PondPlace"));
    // Reaching full height is not enough to drink; the water comes on only when the zone goes.
    EXPECT_FALSE(water->enabled());
    StepSeconds(1);
    EXPECT_FALSE(IsActive("Pond/PondPlace")) << "6 s after the payment the zone is gone";
    EXPECT_TRUE(water->enabled());
}

TEST_F(LionForaging, LeavingUnpaidKeepsWhatWasPaidAndNoPowerShowsTheMessage) {
    // A power of 50 cannot cover the price, so the pond stays locked however long the visits last.
    Load(50);
    if (HasFatalFailure()) return;
    ToPlayer("Pond/PondPlace");
    StepSeconds(0.5);
    Away("Pond/PondPlace");
    Step(2);
    // The amount paid in half a second is read back rather than fixed, and the check below then
    // shows that each unit stored was taken from the power exactly once.
    const int paid = store().GetInt("unlockAmounts3Lion");
    EXPECT_GT(paid, 0);
    EXPECT_EQ(gm->powerAmount, 50 - paid);
    EXPECT_FALSE(pond->isUnlocked);

    // The rest of the power goes in on the next visit; then there is none left.
    ToPlayer("Pond/PondPlace");
    StepSeconds(2);
    EXPECT_EQ(gm->powerAmount, 0);
    Away("Pond/PondPlace");
    Step(2);
    EXPECT_EQ(store().GetInt("unlockAmounts3Lion"), 50);
    ToPlayer("Pond/PondPlace");
    Step(2);
    EXPECT_TRUE(IsActive("HUD/NoPowerPanel"));
    EXPECT_EQ(store().GetInt("unlockAmounts3Lion"), 50);
}

// The factor is the expected gain per second as a multiple of the lion's gettingEnergySpeed.
struct DrinkCase {
    const char* name;
    const char* water;
    float factor;
};

class PondDrink : public LionForaging, public ::testing::WithParamInterface<DrinkCase> {};

TEST_P(PondDrink, DrinkingAtThePondIsTwiceAsQuick) {
    const DrinkCase& c = GetParam();
    // The pond is loaded as bought in both cases, so its water is enabled and only the place of
    // drinking differs.
    Load(100, true);
    if (HasFatalFailure()) return;
    auto* lion = player->GetComponent<PlayerControllerCore>();
    lion->energyAmount = 0.2f;
    ToPlayer(c.water);
    // Measuring begins after 1.5 s, which keeps the start of drinking out of the measured second.
    StepSeconds(1.5);
    const float from = lion->energyAmount;
    StepSeconds(1);
    const float gained = lion->energyAmount - from;
    // The tolerance is 5% of the expected gain, so at the pond it is a tenth of
    // gettingEnergySpeed.
    EXPECT_NEAR(gained, c.factor * lion->gettingEnergySpeed, 0.05f * c.factor * lion->gettingEnergySpeed);
}

INSTANTIATE_TEST_SUITE_P(Cases, PondDrink,
                         ::testing::Values(DrinkCase{"Water", "Water", 1},
                                           DrinkCase{"Pond", "Pond/PondBasin/PondWater", 2}),
                         testkit::ParamName());

// ---- Bending plants ----

TEST_F(LionForaging, APlantLeansUpToThirtyDegreesSpringsBackAndBendsOnlyFromRest) {
    Load(100);
    if (HasFatalFailure()) return;
    auto& plant = Get<PlantRotator>("BendingPlant1");
    player->transform().SetRotation(plat::Identity());
    const plat::Quat upright = plant.transform().rotation();
    // The angle is measured from the rotation the plant had before it was touched, whatever the
    // direction of the lean.
    auto lean = [&] { return plat::QuatAngle(plant.transform().rotation(), upright); };
    ToPlayer("BendingPlant1");
    StepSeconds(1);
    // One frame's turn at 60 frames a second. With a bendSpeed of 120 it would be 2 degrees, so
    // the lean could end anywhere from 30 up to just over 32.
    const float step = plant.bendSpeed / 60.0f;
    EXPECT_GE(lean(), 30.0f);
    EXPECT_LT(lean(), 30.0f + step + 0.01f) << "the rotation that crosses 30 degrees is the last";
    const float held = lean();
    StepSeconds(0.5);
    EXPECT_NEAR(lean(), held, 1e-3f);

    // The lion leaves: the plant springs back; coming back meanwhile does not bend it again.
    Away("BendingPlant1");
    // Short enough to catch the plant on its way back, so the return of the lion falls in the
    // middle of the spring.
    StepSeconds(0.2);
    const float springing = lean();
    EXPECT_LT(springing, held);
    ToPlayer("BendingPlant1");
    Step(3);
    // A new bend would make the angle grow; a smaller one shows that the spring carried on despite
    // the contact.
    EXPECT_LT(lean(), springing);
    Away("BendingPlant1");
    // Allows up to five seconds of frames. The plant may come to rest slightly off upright, so the
    // check below accepts any lean under 4 degrees.
    ASSERT_TRUE(StepUntil([&] { return plant.itsStable; }, 5 * 60));
    EXPECT_LT(lean(), 4.0f);
    const float resting = lean();
    StepSeconds(1);
    EXPECT_EQ(lean(), resting) << "at rest it stays where it stopped";
}

}  // namespace
