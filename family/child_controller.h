#pragma once
// Cubs and the crocodile's eggs. A cub is born at the end of the breeding walk (the crocodile's hatches
// from an egg that rolls until it touches something). On its first frame it draws the meat kind it
// eats, bounded by the map extensions bought; it walks with the camera following it to the den's meat
// place, where the player gets control back. The cubs of a scene queue up: only the eldest notices
// meat of its kind in the den's stock, walks to that grow place and eats; each piece comes out of the
// stock and out of the player's count and fills a third of its bar. After three pieces it shows its
// grown form, which the game manager counts. The three cubs are one core over child_traits.h.
#include <array>
#include <string>
#include <vector>

#include "family/child_traits.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/ui.h"

class CamCam;
class DenMeatStock;
class GameManagerCore;
class PlayerControllerCore;
class PlayerSecondSensorCore;

class ChildControllerCore : public plat::Component {
public:
    explicit ChildControllerCore(const ChildTraits& traits) : traits(traits) {}

    const ChildTraits& traits;

    int growCost = 3;
    int babyType = 1;  // the meat kind, 1 to 3
    int numberOfEatenMeats = 0;
    std::string meatTag;
    float remainTargetDistance = 0;
    float walkSpeed = 1;
    float runSpeed = 3;

    // Scene data (the cub template's).
    plat::NavMeshAgent* agent = nullptr;
    plat::Transform* childContainer = nullptr;  // its body: distances are measured from it
    plat::Collider* mainCollider = nullptr;
    std::vector<plat::GameObject*> meatImages;  // the kind icons, kind k at k - 1
    plat::GameObject* eatingCanvas = nullptr;
    plat::Image* eatingBar = nullptr;
    std::vector<plat::Transform*> growPlaces;  // where it eats, kind k at k - 1
    plat::Transform* waitPlaceForMeat = nullptr;
    plat::Transform* grownChild = nullptr;  // the grown form, a switched-off child of the template
    plat::GameObject* growParticle = nullptr;
    std::array<DenMeatStock*, 3> meatCatchers{};
    PlayerSecondSensorCore* playerSecondSensor = nullptr;
    plat::Component* guide = nullptr;           // the first-run guide (lion, crocodile), called by step names
    plat::Component* taskbarManager = nullptr;  // the lion's mission bar

    // Found at creation.
    plat::Collider* _collider = nullptr;  // its meat trigger, on only while it is first in the queue
    plat::Animator* animator = nullptr;
    GameManagerCore* gameManager = nullptr;
    CamCam* camCam = nullptr;
    PlayerControllerCore* playerController = nullptr;
    plat::Transform* afterBirthT = nullptr;
    const plat::WaitSeconds oneSecondDelay{1};

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(plat::Collider& other) override;

    // The newborn's walk to the meat place; the game manager runs it on itself.
    plat::Routine GotoMeatPlace(plat::Transform* afterBirth);
    void EnableChildCollider();
    void EnableMeatCanvas();
    void SetNumberOfEatenMeats(int n) { numberOfEatenMeats = n; }
    // The eating clip's events: a piece eaten, and whether meat is left.
    void CheckGrowing();
    void CheckMeatAmount();
    void ChooseBabyType();

    const plat::MethodTable* Methods() const override;

private:
    plat::Routine EatMeat();
    plat::Routine WalkTo(plat::Transform* target, float speed, const char* trigger);
    DenMeatStock* Stock() const;
    bool Grown() const;
    void GoIdleAtPlace();
    void SecondPieceStep();
    void Trigger(const char* name);
    void SetSpeed(float speed);
};

class ChildController : public ChildControllerCore {
public:
    ChildController() : ChildControllerCore(kLionChild) {}
    DenMeatStock*& zebraMeatCatcher = meatCatchers[0];
    DenMeatStock*& ostrichMeatCatcher = meatCatchers[1];
    DenMeatStock*& buffaloMeatCatcher = meatCatchers[2];
    plat::Component*& arrowController = guide;
};

class ChildControllerBear : public ChildControllerCore {
public:
    ChildControllerBear() : ChildControllerCore(kBearChild) {}
    DenMeatStock*& meatType1CatcherBear = meatCatchers[0];
    DenMeatStock*& meatType2CatcherBear = meatCatchers[1];
    DenMeatStock*& meatType3CatcherBear = meatCatchers[2];
};

class ChildControllerCroc : public ChildControllerCore {
public:
    ChildControllerCroc() : ChildControllerCore(kCrocChild) {}
    DenMeatStock*& zebraMeatCatcherCroc = meatCatchers[0];
    DenMeatStock*& ostrichMeatCatcherCroc = meatCatchers[1];
    DenMeatStock*& buffaloMeatCatcherCroc = meatCatchers[2];
    PlayerSecondSensorCore*& playerSecondSensorCroc = playerSecondSensor;
    plat::Component*& arrowControllerFullCroc = guide;
};

// The crocodile's egg: it rolls forward until its trigger touches anything, breaks once, lets its cub
// out, and its shell sinks away.
class CrocEggController : public plat::Component {
public:
    plat::Rigidbody* eggRb = nullptr;
    float power = 0;
    float breakPower = 0;
    plat::Renderer* _renderer = nullptr;
    plat::Collider* mainCollider = nullptr;
    plat::GameObject* brokenEgg = nullptr;
    plat::GameObject* breakParticle = nullptr;
    plat::GameObject* crocBaby = nullptr;
    plat::Rigidbody* topPartRb = nullptr;
    plat::Rigidbody* bottomPartRb = nullptr;
    std::vector<plat::Collider*> partColliders;
    GameManagerCore* gameManagerCroc = nullptr;
    ChildControllerCore* childControllerCroc = nullptr;
    plat::Vec3 forwardDir{0, 0, 1};
    plat::Vec3 breakDir{0, 1, 0};
    bool isBroken = false;
    const plat::WaitSeconds threeSecondDelay{3};

    void Start() override;
    void Update() override;
    void OnTriggerEnter(plat::Collider& other) override;

private:
    plat::Routine BreakTheEgg();
};
