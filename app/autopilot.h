#pragma once
// The autopilot: a player's finger for headless runs. Each frame it looks at the scene as a player
// looks at the screen (where the animal, the prey, the corpses, the dangers, the mate, the den, the
// places, the shop, the arrows and the portal are; which buttons and panels show) and acts only
// through the joystick, button clicks and taps. Its steps are tried in order of urgency; the first
// that has something to do acts for the frame.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/game.h"
#include "app/scene_view.h"
#include "platform/mathx.h"

class DangerControllerCore;
class GameManagerCore;
class PlayerControllerCore;
class PlayerSecondSensorCore;

namespace app {

// A target followed with a give-up clock: one that brings no progress within 20 s is left alone for a
// minute, so that no step locks the finger on something it cannot reach.
class Pursuit {
public:
    static constexpr int64_t kGiveUpFrames = 20 * 60;
    static constexpr int64_t kLeftAloneFrames = 60 * 60;

    // Whether `target` may be followed now. A new target starts the clock; false while the target is
    // left alone, and once its clock has run out (from then on it is left alone).
    bool Follow(plat::GameObject* target, int64_t frame);
    // Something came of it (a blow landed, a payment went in): the clock starts again.
    void Progress(int64_t frame) { since_ = frame; }
    // Done with the current target, or given up on it: it is left alone for a minute.
    void LeaveAlone(int64_t frame);
    bool LeftAlone(const plat::GameObject* target, int64_t frame);
    void Drop() { target_.reset(); }
    plat::GameObject* target() const { return target_.get(); }

private:
    plat::Handle<plat::GameObject> target_;
    int64_t since_ = 0;
    std::vector<std::pair<plat::Handle<plat::GameObject>, int64_t>> leftAlone_;  // and until when
};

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
    bool Click(std::string_view path);
    // Walks to a target under a pursuit's give-up clock; false when the target is left alone.
    bool Approach(Pursuit& pursuit, plat::GameObject& target, const char* intent, float stopWithin = 0);
    bool TryButtons();
    bool TryOffers();
    bool TryDanger();
    bool TryLionGuide();
    // Presses a crocodile's ability card that reaches `foe`; false when none does.
    bool UseCard(const plat::GameObject& foe);
    // The lion guide's first danger while its course waits for it to steal a piece from the den.
    DangerControllerCore* GuideRaiderToSteal();
    // The lion guide's stored step while its tutorial runs, else -1.
    int LionGuideStep() const;
    // The lion guide points at the open stone's shop: the power is kept for its strength step.
    bool GuideAtTheShop() const;
    bool TryEat();
    bool TryPickUp();
    bool TryDeliver();
    bool TryFamily();
    bool TryForage();
    bool TryHive();
    plat::GameObject* DrinkingWater();
    plat::GameObject* HugePreyInReach();
    bool StrongEnoughFor(int hugePreyNumber) const;
    bool TryPlace();
    bool TryExtension();
    bool TryDrink();
    // `onlyStat`: the pay buttons of that stat only, paid with power.
    bool TryUpgrade(const char* onlyStat = nullptr);
    bool TryMission();
    // `wayBackToo`: the sub-scene's way back as well as the main scene's portal.
    bool TryPortal(bool wayBackToo = false);
    bool TryTravel();
    bool TryNextAnimal();
    bool SomethingLeftToBuy();
    int AnimalPrice() const;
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
    plat::Handle<plat::GameObject> rateUsPressed_;  // the rate-us button pressed while its panel shows
    int64_t stuckSince_ = 0;
    plat::Vec3 lastPos_{0, 0, 0};
    plat::Handle<plat::GameObject> placeTarget_;
    int64_t placeGiveUpUntil_ = 0;
    bool drinking_ = false;
    int64_t atHoleSince_ = 0;  // carrying, at the den's hole since
    bool leavingHole_ = false;
    bool hadMeat_ = false, fishedLast_ = false;  // the last piece picked up was a fish
    plat::Handle<plat::GameObject> corpseTarget_;
    int64_t corpseSince_ = 0;
    std::vector<std::pair<plat::Handle<plat::GameObject>, int64_t>> ignoredCorpses_;  // and until when
    Pursuit danger_, guide_, family_, forage_, hive_, extension_, upgrade_, mission_, travel_, hugePrey_;
    std::string boughtAnimal_;  // bought in the chooser in this scene, to be played ("Croc", "Bear", ...)
    int boughtInLoad_ = -1;
    float dangerHealth_ = 0;  // the fought danger's health last seen
    // The shop's pay buttons clicked in this visit of the upgrade zone.
    std::vector<plat::Handle<plat::GameObject>> triedPayButtons_;
};

}  // namespace app
