// The game managers' two-second messages: one at a time, dropped not queued, on game time.
#include <gtest/gtest.h>

#include "player/player_second_sensor_core.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

constexpr int kTwoSeconds = 120;  // frames at 60 per second

struct MessageCase {
    AnimalScene scene;
    const char* message;  // the manager's method name
    const char* panel;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.scene.animal << " " << c.message; }

class Message : public AnimalSceneTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(Message, ShowsOnceForTwoSecondsOfGameTime) {
    const MessageCase& c = GetParam();
    Open(c.scene.index);
    Gm().CallByName(c.message);
    EXPECT_TRUE(IsOn(c.panel));
    EXPECT_TRUE(Gm().somethingIsShowing);
    Step(60);
    Gm().CallByName(c.message);  // dropped, not queued
    Step(kTwoSeconds - 60 - 1);
    EXPECT_TRUE(IsOn(c.panel));
    Step();
    EXPECT_FALSE(IsOn(c.panel));
    EXPECT_FALSE(Gm().somethingIsShowing);
    Step(kTwoSeconds);
    EXPECT_FALSE(IsOn(c.panel));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EachAnimal, Message,
    ::testing::Values(MessageCase{kLionScene, "NoPowerPanelAppear", "NoPowerPanel"},
                      MessageCase{kLionScene, "NoGemPanelAppear", "NoGemPanel"},
                      MessageCase{kLionScene, "ComingSoonPanelAppear", "ComingSoonPanel"},
                      MessageCase{kLionScene, "NeedsCrocPowerPanelAppear", "NeedsCrocPowerPanel"},
                      MessageCase{kBearScene, "NoPowerPanelAppear", "NoPowerPanel"},
                      MessageCase{kBearScene, "NoGemPanelAppear", "NoGemPanel"},
                      MessageCase{kCrocScene, "NoPowerPanelAppear", "NoPowerPanel"},
                      MessageCase{kCrocScene, "NoGemPanelAppear", "NoGemPanel"},
                      MessageCase{kCrocScene, "NeedsLionPowerPanelAppear", "NeedsLionPowerPanel"}),
    [](const auto& info) { return std::string(info.param.scene.animal) + info.param.message; });
// clang-format on

TEST_F(AnimalSceneTest, MessageTimeIsGameTime) {
    Open(kBearScene.index);
    game().SetTimeScale(0.5);
    Step();
    Gm().NoPowerPanelAppear();
    Step(2 * kTwoSeconds - 1);
    EXPECT_TRUE(IsOn("NoPowerPanel"));
    Step();
    EXPECT_FALSE(IsOn("NoPowerPanel"));

    // Game time standing still holds the message up.
    game().SetTimeScale(0);
    Step();
    Gm().NoGemPanelAppear();
    Step(5 * kTwoSeconds);
    EXPECT_TRUE(IsOn("NoGemPanel"));
    game().SetTimeScale(1);
    Step(kTwoSeconds + 1);
    EXPECT_FALSE(IsOn("NoGemPanel"));
}

TEST_F(AnimalSceneTest, DifferentMessagesBlockEachOther) {
    for (const AnimalScene& s : {kLionScene, kBearScene, kCrocScene}) {
        SCOPED_TRACE(s.animal);
        OpenFresh(s.index);
        Gm().NoPowerPanelAppear();
        Step(60);
        Gm().NoGemPanelAppear();
        EXPECT_FALSE(IsOn("NoGemPanel"));
        Step(kTwoSeconds);
        EXPECT_FALSE(IsOn("NoPowerPanel"));
        EXPECT_FALSE(IsOn("NoGemPanel"));

        // And the other way round; once the first is gone the next one shows.
        Gm().NoGemPanelAppear();
        Step(30);
        Gm().NoPowerPanelAppear();
        EXPECT_FALSE(IsOn("NoPowerPanel"));
        Step(kTwoSeconds);
        Gm().NoPowerPanelAppear();
        EXPECT_TRUE(IsOn("NoPowerPanel"));
    }
}

TEST_F(AnimalSceneTest, LionComingSoonWaitsItsTurnLikeTheOthers) {
    Open(kLionScene.index);
    Gm().NoPowerPanelAppear();
    Gm().ComingSoonPanelAppear();
    EXPECT_FALSE(IsOn("ComingSoonPanel"));
    Step(kTwoSeconds);
    Gm().ComingSoonPanelAppear();
    Gm().NoGemPanelAppear();
    EXPECT_TRUE(IsOn("ComingSoonPanel"));
    EXPECT_FALSE(IsOn("NoGemPanel"));
}

TEST_F(AnimalSceneTest, BearAndCrocComingSoonIgnoresTheOtherMessages) {
    for (const AnimalScene& s : {kBearScene, kCrocScene}) {
        SCOPED_TRACE(s.animal);
        OpenFresh(s.index);
        // It shows while another message is up, and holds none of them off.
        Gm().NoPowerPanelAppear();
        Gm().ComingSoonPanelAppear();
        EXPECT_TRUE(IsOn("ComingSoonPanel"));
        Step(kTwoSeconds);
        EXPECT_FALSE(IsOn("ComingSoonPanel"));
        Gm().ComingSoonPanelAppear();
        Gm().NoGemPanelAppear();
        EXPECT_TRUE(IsOn("NoGemPanel"));
        Step(kTwoSeconds);

        // Pressed twice 1 s apart: off 2 s after the first press; the second ends unseen 1 s later.
        Gm().ComingSoonPanelAppear();
        Step(60);
        Gm().ComingSoonPanelAppear();
        Step(60);
        EXPECT_FALSE(IsOn("ComingSoonPanel"));
        EXPECT_FALSE(Gm().somethingIsShowing);
        Step(60);
        EXPECT_FALSE(IsOn("ComingSoonPanel"));
    }
}

// Something on another object asks for a message, as the player's body sensor does; the player's
// death then switches that object off.
class MessageAsker : public plat::Component {
public:
    void AskForPower() { FindObjectOfType<GameManagerCore>()->NoPowerPanelAppear(); }
};

TEST_F(AnimalSceneTest, MessageOutlivesTheObjectThatAskedForIt) {
    Play([](plat::Scene& s) {
        scenes::BuildLionScene(s);
        s.CreateObject("Sensor").AddComponent<MessageAsker>();
    });
    Get<MessageAsker>("Sensor").AskForPower();
    Step(30);
    EXPECT_TRUE(IsOn("NoPowerPanel"));
    Get("Sensor").SetActive(false);
    Step(kTwoSeconds - 30);
    EXPECT_FALSE(IsOn("NoPowerPanel"));
    EXPECT_FALSE(Gm().somethingIsShowing);

    Gm().NoGemPanelAppear();
    EXPECT_TRUE(IsOn("NoGemPanel"));
}

// The player's body sensor asks for the not-enough-meat message, and then dies: switching the sensor's
// object off must neither leave the message up nor block the next one.
TEST_F(AnimalSceneTest, TheMeatMessageOutlivesTheBodySensorSwitchedOffByADeath) {
    Play([](plat::Scene& s) { scenes::BuildLionScene(s); });
    auto& sensor = Get<PlayerSecondSensorCore>("PlayerSecondSensor");
    sensor.NoMeatPanelAppear();
    Step(30);
    ASSERT_TRUE(IsOn("NotEnoughMeatPanel"));
    sensor.gameObject().SetActive(false);
    Step(kTwoSeconds - 30);
    EXPECT_FALSE(IsOn("NotEnoughMeatPanel"));
    EXPECT_FALSE(sensor.panelIsShowing);
    sensor.gameObject().SetActive(true);
    sensor.NoMeatPanelAppear();
    Step(1);
    EXPECT_TRUE(IsOn("NotEnoughMeatPanel"));
}

}  // namespace
}  // namespace testkit
