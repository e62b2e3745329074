#pragma once
// Plays the animal scenes headless for the player's vitals and growth: the scene's player, its
// bars and panels, physics steps counted, and (for the rewarded paths) the publisher layer started
// with the shipped settings so that the ad stand-ins pay.
#include <cmath>
#include <functional>
#include <algorithm>
#include <string>
#include <vector>

#include "player/cam_cam.h"
#include "platform/game.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "player/player_controller_core.h"
#include "progression/taskbar_manager_bear.h"
#include "publisher/ads_manager.h"
#include "publisher/ambrel.h"
#include "tests/game_manager_fixture.h"

namespace testkit {

// The steps that upgrades ask of the mission bars, the milestone bar, the guides and the crocodile's
// hit receiver; a recorder answering them stands in for each.
inline const std::vector<std::string> kUpgradeSteps = {"ProgressInTask2",  "ProgressInTask7",  "ProgressInTask12",
                                                       "ProgressInTask15", "ProgressInTask18", "IncreaseLine",
                                                       "ShowCloseHandTut", "SetMinHeight"};

// A mission bar and the bear's milestone bar at once, recording the upgrades' steps by their names.
class UpgradeStepRecorder : public MissionRecorder, public UpgradeMilestones {
public:
    UpgradeStepRecorder() : MissionRecorder(kUpgradeSteps) {}
    void IncreaseLine() override { CallByName("IncreaseLine"); }
};

class VitalsSceneTest : public AnimalSceneTest {
protected:
    // Opens the scene on a new save; with ads, the publisher layer starts first and the test waits
    // until a rewarded ad is ready.
    void OpenScene(const AnimalScene& c, bool ads = false, const Keys& saved = {}) {
        animal_ = c;
        DeleteSave();
        StartGame(scenes::GameScenes());
        if (ads) {
            game().Get<plat::Resources>().AddFolder(std::string(VANTARO_SOURCE_DIR) + "/app/resources");
            Quorvel::InstallLoadHooks(game());
        }
        Open(c.index, saved);
        ClickButton("StartButton");
        // A new lion or crocodile first watches the guide's shot of the lone prey.
        if (auto* cam = scene().FindObjectOfType<CamCam>(); cam && c.index != scenes::kBearSceneIndex) {
            StepSeconds(2.1);
            ASSERT_TRUE(StepUntil([cam] { return !cam->notShowingPlayer; }, 600));
            StepSeconds(4);  // the follow settles behind the animal again
            // The play starts as from a load, with full energy.
            Pc().energyAmount = 1;
        }
        if (ads) {
            ASSERT_TRUE(StepUntil([this] { return Quorvel::AdsManager::IsRewardedReady(game()); }, 600));
        }
    }

    // Holds the joystick fully deflected for a while, turning the drag slowly so that the animal runs
    // in a wide circle and stays on the ground. The finger stays down.
    void RunFor(double seconds) {
        if (!input().SourcePointerDown()) {
            Press(kThumb);
            Step(1);
        }
        const int64_t frames = static_cast<int64_t>(std::llround(seconds * 60));
        for (int64_t i = 0; i < frames; ++i) {
            heading_ += 0.4f / 60;  // radians per frame
            DragTo(kThumb + plat::Vec2(std::sin(heading_), std::cos(heading_)) * 150.0f);
            Step(1);
        }
    }
    // Runs (the crocodile stands) until the animal is exhausted; the finger is lifted again.
    void Exhaust() {
        PlayerControllerCore& pc = Pc();
        pc.energyAmount = std::min(pc.energyAmount, 0.0502f);
        for (int i = 0; i < 120 && pc.HeCanRun; ++i) RunFor(1.0 / 60);
        Release();
        StepUntil([&] { return !pc.moving; }, 10);
    }

    PlayerControllerCore& Pc() { return Get<PlayerControllerCore>("Player"); }
    NameRecorder& Recorder(const std::string& name) {
        plat::GameObject& o = scene().CreateObject(name);
        auto& r = o.AddComponent<UpgradeStepRecorder>();
        scene().Spawn(o);
        return r;
    }
    std::string Key(const std::string& name) const { return name + animal_.suffix; }
    int ShownNumber(const std::string& text) { return std::stoi(TextOf(text)); }

    // Game seconds until the condition holds (or the limit passes: -1).
    double SecondsUntil(const std::function<bool()>& condition, double limit) {
        const double start = game().time().time;
        if (!StepUntil(condition, static_cast<int64_t>(std::ceil(limit * 60)) + 1)) return -1;
        return game().time().time - start;
    }

    static inline const plat::Vec2 kThumb{540, 500};
    AnimalScene animal_ = kLionScene;
    float heading_ = 0;
};

}  // namespace testkit
