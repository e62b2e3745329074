#pragma once
// The autopilot: a player's finger for headless runs. Each frame it looks at the scene as a player
// looks at the screen (where the animal, the prey, the corpses, the den and the places are; which
// buttons and panels show) and acts only through the joystick, button clicks and taps.
#include <string>
#include <utility>
#include <vector>

#include "platform/game.h"
#include "app/scene_view.h"
#include "platform/mathx.h"

class GameManagerCore;
class PlayerControllerCore;
class PlayerSecondSensorCore;

namespace app {

class Autopilot {
public:
    Autopilot(plat::Game& game, SceneView& view) : game_(game), view_(view) {}
    // Scripts the input for the next frame.
    void BeforeFrame();
    // What it is doing, for the account ("hunting", "eating", ...).
    const std::string& intent() const { return intent_; }

private:
    // Steers toward a point; `slowNear` walks the last few units, so that a small thing is met, not
    // circled.
    void Steer(const plat::Vec3& to, float stopWithin, bool slowNear = false);
    void LetGo();
    bool Click(const std::string& path);
    bool TryButtons();
    bool TryEat();
    bool TryPickUp();
    bool TryDeliver();
    bool TryPlace();
    bool TryDrink();
    bool TryUpgrade();
    void Hunt();

    plat::Game& game_;
    SceneView& view_;
    plat::Scene* scene_ = nullptr;
    GameManagerCore* gm_ = nullptr;
    PlayerControllerCore* player_ = nullptr;
    PlayerSecondSensorCore* sensor_ = nullptr;
    plat::Vec2 anchor_{540, 500};
    std::string intent_ = "waiting";
    int64_t clickCooldownUntil_ = 0;
    int64_t stuckSince_ = 0;
    plat::Vec3 lastPos_{0, 0, 0};
    plat::Handle<plat::GameObject> placeTarget_;
    int64_t placeGiveUpUntil_ = 0;
    bool drinking_ = false;
    plat::Handle<plat::GameObject> corpseTarget_;
    int64_t corpseSince_ = 0;
    std::vector<std::pair<plat::Handle<plat::GameObject>, int64_t>> ignoredCorpses_;  // and until when
};

}  // namespace app
