#pragma once
// Bear fishing: fish swim their routes in the water and flee while a hunter is near; the bear stands
// over one until its eating circle fills, then strikes (its strike's grab event takes the fish, which
// becomes the meat it carries home). The fish manager tops the water up 5 s after a catch, at rotating
// spawn zones away from the player.
#include <vector>

#include "family/route_mover.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"

class FishesManager;
class PlayerControllerBear;
class PlayerSecondSensorBear;

// A trigger on the bear with an eating circle that fills while the bear stands at its food.
class BearCircleTrigger : public plat::Component {
public:
    explicit BearCircleTrigger(float speed) : fillingSpeed(speed) {}

    // Scene data.
    plat::GameObject* fillingCanvas = nullptr;
    plat::Image* fillingCircle = nullptr;
    PlayerControllerBear* playerControllerBear = nullptr;
    PlayerSecondSensorBear* playerSecondSensorBear = nullptr;

    float fillingAmount = 0;
    float fillingSpeed;  // per second

protected:
    bool CarriesNothing() const;
    // One step of filling, the circle shown; true (and the circle empty and hidden) once it is full.
    bool Fill();
    void HideCircle();
};

// The trigger under the bear that runs the fishing circle.
class FishCatcher : public BearCircleTrigger {
public:
    FishCatcher() : BearCircleTrigger(1) {}

    plat::Collider* secondCollider = nullptr;  // scene data: the bear's body trigger, off for 0.1 s when a fish leaves
    const plat::WaitSeconds pointOneSecondDelay{0.1};

    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerStay(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

private:
    // Fishing goes on only while the bear carries nothing.
    bool Fishes(const plat::Collider& other) const;
    void StartFishing();
    plat::Routine ResetSecondCollider();
};

class FishController : public RouteFollower {
public:
    FishController() : RouteFollower(kFishRoute) {}

    bool isRunning = false;
    bool isGrabbed = false;
    FishesManager* fishesManager = nullptr;  // scene data
    plat::Animator* animator = nullptr;      // found at creation

    void Awake() override;
    void Start() override;

    void Running(bool state);
    // Caught: it stops swimming, flees no more and leaves the stock.
    void FishIsGrabbed();
    void TrackPoints(float dt) { FollowRoute(isRunning, dt); }

    const plat::MethodTable* Methods() const override;

protected:
    void RouteStep(float dt) override;
};

// The trigger around a fish that makes it flee from hunters.
class FishDetector : public plat::Component {
public:
    FishController* fishController = nullptr;  // scene data

    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;
};

class FishesManager : public plat::Component {
public:
    // Scene data.
    int maxNumberOfPreys = 7;
    int minNumberOfPreys = 3;  // restocking starts at or below this count
    int currentNumberOfFishes = 0;
    std::vector<plat::Transform*> zones;  // spawn points, used in turn
    plat::Transform* playerT = nullptr;
    plat::Template fishForIns;

    int numberWeNeed = 0;
    int zoneIndex = 0;
    plat::Handle<plat::GameObject> fishIns;  // the latest clone

    // A zone nearer the player than this on x is skipped once.
    static constexpr float kZoneFreeRangeX = 10.0f;
    // The wait between a catch and the stock check.
    static constexpr double kRestockDelay = 5.0;

    void FishRemover();
    void CheckNumberOfFishes();
    void HowManyWeNeed();

    const plat::MethodTable* Methods() const override;

private:
    void NextZone();
    bool warned_ = false;
};
