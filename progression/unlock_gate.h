#pragma once
// The gate in front of a crocodile area (or the tribe house), whose own trigger closes after each
// unpaid visit. Walking into the gate opens the place's trigger again when the power total covers
// what is left of its price; otherwise the gate shows its shortfall panel, which offers 500 power for
// a rewarded ad or a ticket. After that top-up the gate lets the player in on every visit.
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/physics.h"

class CamCam;
class FreeUnlocker;
class GameManagerCroc;
class PlayerControllerCroc;

class FreeUnlockManager : public plat::Component {
public:
    int unlockCostIndex = 0;  // the guarded place's slot
    plat::GameObject* panel = nullptr;
    plat::Collider* unlockerCollider = nullptr;
    FreeUnlocker* freeUnlocker = nullptr;
    PlayerControllerCroc* playerControllerCroc = nullptr;
    GameManagerCroc* gameManager = nullptr;

    void Awake() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;
};

// The top-up offer's buttons, bound by name in the scenes.
inline constexpr const char* kButtonIsClicked = "ButtonIsClicked";
inline constexpr const char* kAddPowerWithTicket = "AddPowerWithTicket";

// The top-up offer on the gate's shortfall panel; it can also open its area without payment.
class FreeUnlocker : public plat::Component {
public:
    const int addingPowerAmount = 500;
    int rewardedOnce = 0;
    plat::Collider* unlockerCollider = nullptr;
    plat::Animator* powerConAnimator = nullptr;
    GameManagerCroc* gameManagerCroc = nullptr;
    plat::Component* taskbarManagerCroc = nullptr;
    std::string placeName;  // the guarded place's name
    int taskLevel = 0;      // the area's mission
    plat::GameObject* env = nullptr;
    plat::GameObject* bound = nullptr;
    plat::GameObject* boundNoAnim = nullptr;
    bool hasMoreStuff = false;
    std::vector<plat::Transform*> moreStuff;
    plat::GameObject* normalUnlocker = nullptr;  // the guarded place
    CamCam* camCam = nullptr;
    plat::Transform* cameraPlace = nullptr;

    // The offer's controls: a rewarded ad pays AddPower; the ticket control pays at once.
    void ButtonIsClicked();
    void AddPower();
    void AddPowerWithTicket();
    // Opens the area as paid, without taking its price.
    void FreeUnlock();
    void AddMoreStuff();

    const plat::MethodTable* Methods() const override;

private:
    void TopUp(bool withTicket);
};
