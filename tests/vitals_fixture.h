#pragma once
// Plays the animal scenes headless for the player's vitals and growth: the scene's player, its
// bars and panels, physics steps counted, and (for the rewarded paths) the publisher layer started
// with the shipped settings so that the ad stand-ins pay.
#include <cmath>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <string>
#include <vector>

#include "player/cam_cam.h"
#include "platform/game.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "player/player_controller_core.h"
#include "publisher/ads_manager.h"
#include "publisher/ambrel.h"
#include "tests/game_manager_fixture.h"

namespace testkit {

struct AnimalCase {
    const char* animal;
    int index;
    const char* suffix;  // of the animal's save keys
};
inline const AnimalCase kLionScene{"Lion", scenes::kLionSceneIndex, ""};
inline const AnimalCase kBearScene{"Bear", scenes::kBearSceneIndex, "Bear"};
inline const AnimalCase kCrocScene{"Croc", scenes::kCrocSceneIndex, "Croc"};

inline std::string PrintAnimal(const ::testing::TestParamInfo<AnimalCase>& info) { return info.param.animal; }

// Stands in for the components that upgrades call by step name (mission bars, the milestone bar, the
// guides, the crocodile's hit receiver) and records the steps in order.
class StepRecorder : public plat::Component {
public:
    std::vector<std::string> steps;
    const plat::MethodTable* Methods() const override {
        static const plat::MethodTable table = [] {
            plat::MethodTable t;
            t.Add("ProgressInTask2", &StepRecorder::Step<0>)
                .Add("ProgressInTask7", &StepRecorder::Step<1>)
                .Add("ProgressInTask12", &StepRecorder::Step<2>)
                .Add("ProgressInTask15", &StepRecorder::Step<3>)
                .Add("ProgressInTask18", &StepRecorder::Step<4>)
                .Add("IncreaseLine", &StepRecorder::Step<5>)
                .Add("ShowCloseHandTut", &StepRecorder::Step<6>)
                .Add("SetMinHeight", &StepRecorder::Step<7>);
            return t;
        }();
        return &table;
    }

private:
    static constexpr const char* kNames[] = {"ProgressInTask2", "ProgressInTask7", "ProgressInTask12", "ProgressInTask15",
                                             "ProgressInTask18", "IncreaseLine", "ShowCloseHandTut", "SetMinHeight"};
    template <int N>
    void Step() {
        steps.push_back(kNames[N]);
    }
};

class VitalsSceneTest : public AnimalSceneTest {
protected:
    // Opens the scene on a new save; with ads, the publisher layer starts first and the test waits
    // until a rewarded ad is ready.
    void OpenScene(const AnimalCase& c, bool ads = false, const Keys& saved = {}) {
        animal_ = c;
        EndGame();
        std::error_code ec;
        for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(savePath() + end, ec);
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
    StepRecorder& Recorder(const std::string& name) {
        plat::GameObject& o = scene().CreateObject(name);
        auto& r = o.AddComponent<StepRecorder>();
        scene().Spawn(o);
        return r;
    }
    std::string Key(const std::string& name) const { return name + animal_.suffix; }
    int ShownNumber(const std::string& text) { return std::stoi(TextOf(text)); }

    // Steps frames until n more physics steps have run.
    void PhysicsSteps(int n) {
        const int64_t target = game().time().physicsStepCount + n;
        StepUntil([&] { return game().time().physicsStepCount >= target; }, 10 * static_cast<int64_t>(n) + 10);
    }
    // Game seconds until the condition holds (or the limit passes: -1).
    double SecondsUntil(const std::function<bool()>& condition, double limit) {
        const double start = game().time().time;
        if (!StepUntil(condition, static_cast<int64_t>(std::ceil(limit * 60)) + 1)) return -1;
        return game().time().time - start;
    }

    static inline const plat::Vec2 kThumb{540, 500};
    AnimalCase animal_ = kLionScene;
    float heading_ = 0;
};

}  // namespace testkit
