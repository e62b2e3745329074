// Whole hunts played in the animal scenes: the joystick steers the animal to a prey, the swing kills
// it, the animal eats from the corpse, carries the piece to the den hole, and the den pays its power
// into the game manager one tick per frame.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "family/prey_controller.h"
#include "family/prey_sensor.h"
#include "platform/input.h"
#include "platform/store.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"
#include "scenes/registry.h"
#include "tests/harness.h"

namespace testkit {
namespace {

using plat::Vec3;

struct HuntCase {
    const char* name;
    AnimalScene scene;
    const char* prey;  // the animals' object name
    const char* corpseTag;
    int kind;  // the meat kind the corpse yields
    int capacity;
    int extensions;  // map extensions bought (the second and third herds need them)
    int power;       // what the delivery pays
};

void PrintTo(const HuntCase& c, std::ostream* os) { *os << c.name; }

class Hunt : public GameTest, public ::testing::WithParamInterface<HuntCase> {
protected:
    void Load(const HuntCase& c) {
        StartGame(scenes::GameScenes());
        if (c.extensions > 0 || c.capacity > 1) {
            // A scene that has run before, with its map extensions and carrying capacity bought.
            const std::string suffix = c.scene.suffix;
            store().SetInt(c.scene.powerKey, 100);
            store().SetInt(c.scene.extensionKey, c.extensions);
            store().SetInt("MeatCountZebra" + suffix, 0);
            store().SetInt("CapacityLevel" + suffix, c.capacity);
            store().SetInt("StrengthLevel" + suffix, 1);
        }
        ASSERT_TRUE(game().LoadFirstScene(c.scene.index));
        ASSERT_TRUE(ClickButton("HUD/StartButton"));
        sensor_ = scene().FindObjectOfType<PlayerSecondSensorCore>();
        gm_ = scene().FindObjectOfType<GameManagerCore>();
        player_ = &Get("PlayerAndCamera/Player").transform();
    }

    // The nearest living animal of the kind.
    PreyController* NearestPrey(const std::string& name) {
        PreyController* best = nullptr;
        for (PreyController* p : scene().FindObjectsOfType<PreyController>()) {
            if (p->gameObject().name() != name || p->preyIsDead) continue;
            if (!best || Flat(p->transform().position()) < Flat(best->transform().position())) best = p;
        }
        return best;
    }
    float Flat(const Vec3& at) {
        Vec3 d = at - player_->position();
        d.y = 0;
        return plat::Magnitude(d);
    }
    // The hit box of the first corpse with the tag.
    PreySensor* Corpse(const std::string& tag) {
        for (PreySensor* s : scene().FindObjectsOfType<PreySensor>())
            if (s->gameObject().CompareTag(tag)) return s;
        return nullptr;
    }
    // Holds the joystick toward a point each frame until the condition holds (or the time is out);
    // within `near` of the point the finger lets go, so that the animal stops there.
    bool SteerUntil(const std::function<Vec3()>& target, const std::function<bool()>& done, double seconds,
                    float near = 0) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done()) return true;
            if (Flat(target()) > near) {
                HoldJoystickToward(player_->position(), target());
            } else if (input().SourcePointerDown()) {
                Release();
            }
            Step(1);
        }
        return done();
    }

    PlayerSecondSensorCore* sensor_ = nullptr;
    GameManagerCore* gm_ = nullptr;
    plat::Transform* player_ = nullptr;
};

TEST_P(Hunt, JoystickToAPreyKillEatCarryHomeAndCountThePowerIn) {
    const HuntCase& c = GetParam();
    Load(c);
    if (HasFatalFailure()) return;

    // The chase: the swing starts when the prey comes into reach, the body kills it.
    PreyController* target = NearestPrey(c.prey);
    ASSERT_TRUE(target);
    const bool killed = SteerUntil(
        [&] {
            if (!target || target->preyIsDead) target = NearestPrey(c.prey);
            return target ? target->transform().position() : player_->position();
        },
        [&] { return Corpse(c.corpseTag) != nullptr; }, 60);
    ASSERT_TRUE(killed) << "no " << c.prey << " was killed";
    PreySensor* corpse = Corpse(c.corpseTag);
    plat::Handle<plat::GameObject> corpseObject(&corpse->gameObject());

    // The meal: standing in the corpse once it has settled.
    ASSERT_TRUE(
        SteerUntil([&] { return corpseObject->transform().position(); }, [&] { return sensor_->hasMeat; }, 20, 0.6f))
        << "the meal did not end with meat";
    EXPECT_EQ(corpse->numberOfRemainMeat, 2);
    EXPECT_FALSE(sensor_->isEating);
    plat::GameObject* piece = sensor_->meatIns.get();
    ASSERT_TRUE(piece);
    EXPECT_NEAR(piece->transform().localScale().x / 0.5f, 1 + 0.2f * (c.capacity - 1), 1e-4);

    // Home to the den hole.
    store().Flush();
    const int before = gm_->powerAmount;
    const Vec3 hole = sensor_->meatHole->position();
    ASSERT_TRUE(SteerUntil([&] { return hole; }, [&] { return !sensor_->hasMeat; }, 40))
        << "the piece never reached the den";
    Release();
    EXPECT_EQ(sensor_->meatCounts[c.kind], c.capacity);

    // The power comes in one tick per frame and is saved once it is all in.
    int ticks = gm_->powerAmount - before;
    EXPECT_EQ(ticks, 1);
    for (int frame = 1; frame < c.power; ++frame) {
        const int last = gm_->powerAmount;
        Step(1);
        ticks += gm_->powerAmount - last;
        ASSERT_EQ(gm_->powerAmount - last, 1) << "frame " << frame;
    }
    EXPECT_EQ(ticks, c.power);
    auto flushedBefore = plat::KeyValueStore::OpenFlushedView(savePath(), log());
    EXPECT_EQ(flushedBefore->GetInt(c.scene.powerKey), before);
    Step(2);
    EXPECT_EQ(gm_->powerAmount, before + c.power);
    auto flushed = plat::KeyValueStore::OpenFlushedView(savePath(), log());
    EXPECT_EQ(flushed->GetInt(c.scene.powerKey), before + c.power);
    EXPECT_EQ(flushed->GetInt(sensor_->traits.kinds[c.kind].countKey), c.capacity);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scenes, Hunt,
    ::testing::Values(
        HuntCase{"LionZebra", kLionScene, "Zebra", "ZebraCorpse", 0, 1, 0, 25},
        HuntCase{"LionOstrich", kLionScene, "Ostrich", "OstrichCorpse", 1, 2, 1, 35},
        HuntCase{"LionBuffalo", kLionScene, "Buffalo", "BuffaloCorpse", 2, 3, 2, 45},
        HuntCase{"CrocZebraMeatFromADeer", kCrocScene, "Deer", "DeerCorpse", 0, 1, 0, 25}),
    testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace testkit
