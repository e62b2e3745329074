#pragma once
// The allied fighter: it stands at its guard place, runs at any roaming danger that comes into its
// sight, strikes it with alternating swings until it is dead and walks back. Dangers fight back; when
// its health runs out it lies dead, across restarts, until the player revives it at its revive spot
// for 200 power and 3 meat of a drawn kind, or a rewarded ad. The lion's, bear's and crocodile's
// copies are one mechanism; their keys and operations stand side by side in their traits below.
#include <array>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "player/meat_offer_names.h"

class GameManagerCore;
class PlayerSecondSensorCore;

struct AllyTraits {
    const char* deathKey;         // "DangerFighterIsDead" and its copies
    MeatChangeNames meatChanges;  // the wallet's change operation of each kind
    int adRevivalPower;           // what a revival by ad also takes, when held (0: nothing)
};

inline constexpr AllyTraits kLionAlly{
    .deathKey = "DangerFighterIsDead",
    .meatChanges = kSavannaMeatChanges,
    .adRevivalPower = 0,
};
inline constexpr AllyTraits kBearAlly{
    .deathKey = "DangerFighterIsDeadBear",
    .meatChanges = kBearMeatChanges,
    .adRevivalPower = 100,
};
inline constexpr AllyTraits kCrocAlly{
    .deathKey = "DangerFighterIsDeadCroc",
    .meatChanges = kSavannaMeatChanges,
    .adRevivalPower = 100,
};

class DangerFighterControllerCore : public plat::Component {
public:
    explicit DangerFighterControllerCore(const AllyTraits& traits) : traits(traits) {}

    const AllyTraits& traits;

    bool isDead = false;
    float healthAmount = 1;
    float maxHealth = 50;
    float dangerFighterDamage = 20;  // scene data
    float runSpeed = 4;              // scene data
    float walkSpeed = 2;             // scene data
    float remainTargetDistance = 2;  // scene data
    bool attacking = false;
    bool hitting = false;
    bool walking = false;
    plat::Handle<plat::GameObject> dangerTarget;  // the danger's hit box
    int hitAnimationType = 0;

    // Scene data.
    plat::NavMeshAgent* agent = nullptr;
    plat::Transform* dangerFighterPlace = nullptr;
    plat::Collider* detectorCollider = nullptr;
    plat::Collider* attackCollider = nullptr;
    plat::Collider* mainCollider = nullptr;
    plat::GameObject* healthCanvas = nullptr;
    plat::Image* healthLineImage = nullptr;
    plat::GameObject* reviveManager = nullptr;

    plat::Quat healthCanvasFirstRot = plat::Identity();
    plat::Animator* animator = nullptr;  // found at creation

    static constexpr float kHomeReach = 2.0f;

    void Awake() override;
    void Start() override;

    // The fight against one danger; it runs on the detector.
    plat::Routine AttackDanger(plat::Handle<plat::GameObject> dangerT);
    void HitDangerTarget();
    void HittingIsDone();
    void DangerFighterLoseHealth(float amount);
    void DangerFighterBackAlive();

    const plat::MethodTable* Methods() const override;

private:
    void DangerFighterDies();
    plat::Routine BackToHome();
    void SetColliders(bool on);
};

class DangerFighterController : public DangerFighterControllerCore {
public:
    DangerFighterController() : DangerFighterControllerCore(kLionAlly) {}
};
class DangerFighterControllerBear : public DangerFighterControllerCore {
public:
    DangerFighterControllerBear() : DangerFighterControllerCore(kBearAlly) {}
};
class DangerFighterControllerCroc : public DangerFighterControllerCore {
public:
    DangerFighterControllerCroc() : DangerFighterControllerCore(kCrocAlly) {}
};

// The ally's sight: a danger's hit box (named "DangerSensor") entering it starts a fight.
class DangerFighterDetectorCore : public plat::Component {
public:
    DangerFighterControllerCore* dangerFighterController = nullptr;  // scene data
    void OnTriggerEnter(plat::Collider& other) override;
};
class DangerFighterDetector : public DangerFighterDetectorCore {};
class DangerFighterDetectorBear : public DangerFighterDetectorCore {
public:
    DangerFighterControllerCore*& dangerFighterControllerBear = dangerFighterController;
};
class DangerFighterDetectorCroc : public DangerFighterDetectorCore {
public:
    DangerFighterControllerCore*& dangerFighterControllerCroc = dangerFighterController;
};

// The revive panel's buttons, bound by name in the scenes.
inline constexpr const char* kDangerFighterRevived = "DangerFighterRevived";
inline constexpr const char* kDangerFighterReviveIsClicked = "DangerFighterReviveIsClicked";
inline constexpr const char* kDFreviveWithRewardIsClicked = "DFreviveWithRewardIsClicked";

// The revive spot beside the dead ally, with its panel.
class DangerFighterReviveManagerCore : public plat::Component {
public:
    explicit DangerFighterReviveManagerCore(const AllyTraits& traits) : traits(traits) {}

    const AllyTraits& traits;

    int dfReviveCost = 200;
    int meatPrice = 3;
    int meatType = 1;  // the kind asked, 1 to 3

    // Scene data.
    std::vector<plat::GameObject*> meatImages;  // one picture per kind
    plat::GameObject* dfRevivePanel = nullptr;
    plat::GameObject* unlockParticle = nullptr;
    GameManagerCore* gameManager = nullptr;
    PlayerSecondSensorCore* playerSecondSensor = nullptr;
    DangerFighterControllerCore* dangerFighterController = nullptr;

    void Start() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

    // The pay button (the bear's is DangerFighterReviveIsClicked).
    void DangerFighterRevived();
    void DFreviveWithRewardIsClicked();

    const plat::MethodTable* Methods() const override;

private:
    void DangerFighterRevivedWithReward();
    void ChooseMeatType();
    void ShowPicture(int kind, bool on);
    void Revive();
    bool warnedPictures_ = false;
};

class DangerFighterReviveManager : public DangerFighterReviveManagerCore {
public:
    DangerFighterReviveManager() : DangerFighterReviveManagerCore(kLionAlly) {}
};
class DangerFighterReviveManagerBear : public DangerFighterReviveManagerCore {
public:
    DangerFighterReviveManagerBear() : DangerFighterReviveManagerCore(kBearAlly) {}
    void DangerFighterReviveIsClicked() { DangerFighterRevived(); }
    const plat::MethodTable* Methods() const override;
};
class DangerFighterReviveManagerCroc : public DangerFighterReviveManagerCore {
public:
    DangerFighterReviveManagerCroc() : DangerFighterReviveManagerCore(kCrocAlly) {}
};
