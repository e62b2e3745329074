#pragma once
// The animal scenes with their unlock places, played with the player animal, which the test puts into
// and out of the places, and stand-ins for the mission bar and the first-run guide that record what
// the places ask of them.
#include <functional>
#include <string>
#include <vector>

#include "platform/effects.h"
#include "platform/physics.h"
#include "player/cam_cam.h"
#include "player/player_second_sensor_links.h"
#include "progression/game_manager_core.h"
#include "progression/guide_steps.h"
#include "progression/taskbar_manager.h"
#include "progression/unlock_payment.h"
#include "progression/unlock_place.h"
#include "tests/game_manager_fixture.h"

namespace testkit {

// The first-run guide's step that the upgrade stone asks for.
class TestGuide : public NameRecorder, public GuideSteps {
public:
    TestGuide() : NameRecorder({"TargetIsUpgradeZone"}) {}
    void TargetIsUpgradeZone() override { CallByName(kTargetIsUpgradeZone); }
};

// The mission bar at a given mission, recording the advances asked of it.
class TestMissionBar : public MissionRecorder {
public:
    TestMissionBar()
        : MissionRecorder({"InvokeMission", "ProgressInTask9", "ProgressInTask11", "ProgressInTask14",
                           "ProgressInTask21", "ProgressInTask25", "ProgressInTask27"}) {}
    // Whether the camera was already on a shot when each advance came.
    std::vector<bool> cameraBusyAtAdvance;

private:
    void Recorded(const std::string& call) override {
        if (call.starts_with("InvokeMission")) return;
        const CamCam* cam = FindObjectOfType<CamCam>();
        cameraBusyAtAdvance.push_back(cam && cam->showingTarget);
    }
};

// The lion's guide brings the upgrade stone with its step 4 and the shrine with its step 11 (both are
// off before): a save that pays into one of them is past that step.
inline const std::pair<std::string, int> kLionGuideAtTheStone{"ArrowTargetIndex", 4};
inline const std::pair<std::string, int> kLionGuideAtTheShrine{"ArrowTargetIndex", 11};
inline void AddLionGuideStep(Keys& saved, const AnimalScene& scene, const std::string& place) {
    if (scene.index != kLionScene.index) return;
    if (place == "UpgradeStonePlace") saved.push_back(kLionGuideAtTheStone);
    if (place == "ShrinePlace") saved.push_back(kLionGuideAtTheShrine);
}

class UnlockSceneTest : public AnimalSceneTest {
protected:
    // Runs inside the scene's builder, after the scene's own objects exist and before any comes to life.
    std::function<void(plat::Scene&)> wire;

    plat::SceneRegistry Scenes() {
        plat::SceneRegistry r = scenes::GameScenes();
        auto wrap = [this](void (*build)(plat::Scene&)) {
            return [this, build](plat::Scene& s) {
                build(s);
                if (wire) wire(s);
            };
        };
        r.Register(scenes::kCrocSceneIndex, "crocodile", wrap(scenes::BuildCrocScene));
        r.Register(scenes::kLionSceneIndex, "lion", wrap(scenes::BuildLionScene));
        r.Register(scenes::kBearSceneIndex, "bear", wrap(scenes::BuildBearScene));
        return r;
    }

    void Open(const AnimalScene& c, const Keys& saved = {}) {
        if (!game_) StartGame(Scenes());
        AnimalSceneTest::Open(c.index, saved);
    }
    void Reopen(const AnimalScene& c) {
        Restart(Scenes());
        AnimalSceneTest::Open(c.index);
    }

    // The player's body sensor, which pays.
    UnlockPayer& Sensor() { return Get<UnlockPayer>("PlayerAndCamera/Player/PlayerSecondSensor"); }
    plat::Transform& Mouth() { return Get("PlayerAndCamera/Player/Mouth").transform(); }
    UnlockPlaceCore& Place(const std::string& name) { return Get<UnlockPlaceCore>(name); }
    int Power() { return Gm().powerAmount; }
    int Played(const std::string& clip) { return Gm().audioSource->PlayCount(clip); }

    // Puts the player at a point and steps until a physics step has seen its body there.
    void WalkTo(const plat::Vec3& at) {
        Get("PlayerAndCamera").transform().SetPosition(at);
        PhysicsSteps(1);
    }
    void Enter(const std::string& placeObject) { WalkTo(Get(placeObject).transform().position()); }
    void Leave() { WalkTo(kAway); }

    // Steps frame by frame and returns the frames (counted from 1) in which the power fell.
    std::vector<int> PowerDrops(int frames) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            int before = Power();
            Step();
            if (Power() < before) at.push_back(f);
        }
        return at;
    }

    // A point of the ground clear of every place.
    static inline const plat::Vec3 kAway{-30, 0, 30};
};

}  // namespace testkit
