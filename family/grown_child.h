#pragma once
// Grown children: cubs that have grown hunt on their own for good. A grown child walks towards the
// first living animal of the herd of its kind, chases any live hit box that enters its hunting range,
// lunges and kills, eats from the corpse for 2 s, carries each piece to the den and drops it into the
// hole, which pays the player that kind's meat and power; it walks back to the corpse until the corpse
// is eaten, then hunts again, and after three deliveries it may choose another kind, as far as the map
// extensions allow. The bear's children fish their first kind in the river; the crocodile's swim and
// splash. One core over grown_child_traits.h; every activity is one routine, handing over by flags.
#include <array>
#include <string>
#include <vector>

#include "family/grown_child_traits.h"
#include "platform/animator.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace plat {
class Random;
}
class GameManagerCore;
class GameManagerCroc;
class PlayerSecondSensorCore;
class WaterSplashManager;

// The meat a grown child carries: the kinds' templates, the mouth it holds a piece in, the den it
// brings it to, and its own pieces, which it switches off once they have dropped into the hole and
// takes again for its next meals.
struct GrownChildMeat {
    std::array<plat::Template, 3> templates;
    plat::Transform* gChildMouth = nullptr;
    plat::Transform* haven = nullptr;
    plat::Transform* meatHole = nullptr;
    plat::Handle<plat::GameObject> meatIns;  // the piece now or last carried
    std::array<std::vector<plat::Handle<plat::GameObject>>, 3> pieces;

    // Puts a piece of the kind (0 to 2) into the mouth; null without a template.
    plat::GameObject* TakePiece(plat::Scene& scene, int kind);
    // Lets the carried piece (or fish) go: detached, it drops 5 below the hole in 1 s and is switched
    // off at the end; without a hole it goes off at once.
    void DropCarried(plat::Component& host);
};

// The kind (1 to 3) a grown child chooses at an extension level: from 1 up to, not including,
// min(level + 2, 4).
int DrawGrownChildKind(plat::Random& random, int extensionLevel);
// The first direct child of a container with the tag (null: none, or no container).
plat::GameObject* FirstTagged(const plat::GameObject* container, const char* tag);
// Which of the three kinds a word of a piece's name pays (-1: none).
int KindOfPieceName(const GrownChildTraits& traits, const std::string& name);
// Which eating routine a corpse tag starts (-1: none of the three).
int KindOfCorpseTag(const GrownChildTraits& traits, const std::string& tag);

// In water or not, and the splashes while in it.
struct GrownChildSwim {
    bool gChildswimming = false;
    plat::GameObject* waterExplosionPlace = nullptr;

    void Swimming(plat::Animator* animator);
    void NotSwimming(plat::Animator* animator);
    void Splash(GameManagerCroc* gameManagerCroc) const;
};

// The meat a grown child carries, under the names its scene data uses.
struct GrownChildCarrier {
    GrownChildMeat carry;
    plat::Template& meat = carry.templates[0];
    plat::Template& ostrichMeat = carry.templates[1];
    plat::Template& buffaloMeat = carry.templates[2];
    plat::Transform*& gChildMouth = carry.gChildMouth;
    plat::Transform*& haven = carry.haven;
    plat::Transform*& meatHole = carry.meatHole;
    plat::Handle<plat::GameObject>& meatIns = carry.meatIns;
};

class GrownChildCore : public plat::Component, public GrownChildCarrier {
public:
    explicit GrownChildCore(const GrownChildTraits& traits)
        : traits(traits),
          walkSpeed(traits.walkSpeed),
          runSpeed(traits.runSpeed),
          disToCorpse(traits.disToCorpse),
          disToHaven(traits.disToHaven) {}

    const GrownChildTraits& traits;

    int babyType = 1;          // the kind hunted now, 1 to 3
    int numberOfHunted = 100;  // pieces delivered since the kind was last chosen
    float walkSpeed;
    float runSpeed;
    float attackDis = 5;  // the chase turns into the lunge below this distance
    float disToCorpse;
    float disToHaven;
    bool tracking = false;
    bool running = false;
    bool trackingCorpse = false;
    bool hasMeat = false;
    bool hittedPrey = false;

    // Scene data.
    std::array<plat::GameObject*, 3> preyContainers{};  // the herd (or fish) containers of kinds 1 to 3
    plat::NavMeshAgent* agent = nullptr;
    plat::Collider* hunterCollider = nullptr;      // the hunting range, on only while tracking
    plat::Collider* mainSensorCollider = nullptr;  // the bite, on only during the lunge

    plat::Handle<plat::GameObject> preyTarget;  // the herd animal walked towards
    plat::Handle<plat::GameObject> corpse;      // the hit box killed, walked to or eaten from

    // Found at creation (the crocodile's manager is scene data).
    GameManagerCore* gameManager = nullptr;
    PlayerSecondSensorCore* playerSecondSensor = nullptr;
    plat::Animator* animator = nullptr;

    const plat::WaitSeconds oneSecondDelay{1};
    const plat::WaitSeconds twoSecondDelay{2};

    void Awake() override;
    void Start() override;
    // The bite collider.
    void OnTriggerEnter(plat::Collider& other) override;

    // The hunting sensor's calls.
    void RunTowardsPreyTarget(plat::GameObject* target);
    void TrackNewCorpse(plat::GameObject* newCorpse);
    // The chase's call.
    void AttackPreyTarget(plat::GameObject* target);

protected:
    // The start of every new hunt after the first wait: the tracking routine, which chooses the target.
    virtual void NewHunt();
    // The preparation at the start of the tracking.
    virtual void PrepareForTracking();
    // Chooses the target (and, after three deliveries, the kind).
    virtual void SetPreyTarget();
    void ChooseGChildType();
    // The first direct child of the kind's container (1 to 3) with the tag, into `into` (kept
    // without one, with one warning).
    bool TakeFirstTagged(int kind, const char* tag, plat::Handle<plat::GameObject>& into);
    void ClearHunt();

    plat::Routine FirstTracking();
    plat::Routine TrackPreyTarget(bool chooseTarget);
    plat::Routine RunTowardsPreyTargetIE(plat::Handle<plat::GameObject> target);
    plat::Routine AttackPreyTargetIE(plat::Handle<plat::GameObject> target);
    plat::Routine TrackNewCorpseIE(plat::Handle<plat::GameObject> newCorpse);
    plat::Routine TrackPreyCorpseIE();
    plat::Routine EatZebraMeat() { return EatMeat(0); }
    plat::Routine EatOstrichMeat() { return EatMeat(1); }
    plat::Routine EatBuffaloMeat() { return EatMeat(2); }
    plat::Routine EatMeat(int kind);

    // One step of the corpse approach; false once it has handed over (eating or a new hunt).
    bool ApproachCorpse(bool onlyWithoutMeat);
    void Deliver();
    // Pays one piece of a kind (0 to 2) through the player's wallet.
    void Pay(int kind);
    void SetSpeed(float speed);
    void WalkTo(const plat::Vec3& point);
    void SetBool(const char* name, bool on);
    void Trigger(const char* name);
    bool Near(const plat::Transform& t, float reach) const;
    void WarnOnce(const std::string& what);

    // Counts the walks started (tracking a herd or a fish): an older walk ends at its next step.
    int walkEpoch_ = 0;

private:
    int eatenKind_ = 0;
    std::vector<std::string> warned_;
};

class GrownChildController : public GrownChildCore {
public:
    GrownChildController() : GrownChildCore(kLionGrownChild) {}
    plat::GameObject*& zebras = preyContainers[0];
    plat::GameObject*& ostriches = preyContainers[1];
    plat::GameObject*& buffalos = preyContainers[2];
};

class GrownChildControllerBear : public GrownChildCore {
public:
    GrownChildControllerBear() : GrownChildCore(kBearGrownChild) {}
    plat::GameObject*& firstPreysParent = preyContainers[0];  // the fish
    plat::GameObject*& secondPreysParent = preyContainers[1];
    plat::GameObject*& thirdPreysParent = preyContainers[2];
    plat::Template& meatType1 = carry.templates[0];
    plat::Template& meatType2 = carry.templates[1];
    plat::Template& meatType3 = carry.templates[2];

    // Scene data.
    plat::Transform* fishPlace = nullptr;  // where a caught fish is held
    plat::GameObject* fishCatcherObject = nullptr;
    plat::GameObject* hunterObject = nullptr;
    WaterSplashManager* waterSplashManager = nullptr;

    plat::Handle<plat::GameObject> fishTarget;  // the fish walked towards
    plat::Handle<plat::GameObject> targetFish;  // the fish being caught and carried
    bool isFishing = false;

    // Chooses the target and starts fishing (kind 1) or tracking on land.
    void CheckTargetType();
    // The fish catcher's calls.
    void SetTargetFish(plat::GameObject* theFish);
    void RunTowardFish();
    void AttackFish();
    // The catching clip's event.
    void GrabFish();
    // The catcher gave a catch up: its fish left and nothing stayed inside.
    void FishGotAway();
    plat::Routine TrackPreyCorpse() { return TrackPreyCorpseIE(); }

    const plat::MethodTable* Methods() const override;

protected:
    void NewHunt() override { CheckTargetType(); }
    void PrepareForTracking() override { PrepareForTrackingPreys(); }
    void SetPreyTarget() override;

private:
    void PrepareForTrackingPreys();
    void PrepareForTrackingFishes();
    void Hunts(bool onLand);
    plat::Routine TrackFishTarget();
    plat::Routine GoToHavenWithFish();
};

class GrownChildControllerCroc : public GrownChildCore {
public:
    GrownChildControllerCroc() : GrownChildCore(kCrocGrownChild) {}
    plat::GameObject*& deers = preyContainers[0];
    plat::GameObject*& ostriches = preyContainers[1];
    plat::GameObject*& buffalos = preyContainers[2];
    GameManagerCroc* gameManagerCroc = nullptr;  // scene data
    GrownChildSwim swim;
    bool& gChildswimming = swim.gChildswimming;
    plat::GameObject*& waterExplosionPlace = swim.waterExplosionPlace;

    void Awake() override;
    void GchildSwimming() { swim.Swimming(animator); }
    void GchildNotSwimming() { swim.NotSwimming(animator); }
    // A clip's event: one splash while in water.
    void ExplodeWater() { swim.Splash(gameManagerCroc); }

    const plat::MethodTable* Methods() const override;
};

// The hunting sensor beside the hunting range: a corpse entering it is walked to, a live hit box chased.
class HunterSensorCore : public plat::Component {
public:
    GrownChildCore* child = nullptr;  // scene data
    void OnTriggerEnter(plat::Collider& other) override;
};

class HunterSensor : public HunterSensorCore {
public:
    GrownChildCore*& gChildController = child;
};

class HunterSensorBear : public HunterSensorCore {
public:
    GrownChildCore*& gChildControllerBear = child;
};

class HunterSensorCroc : public HunterSensorCore {
public:
    GrownChildCore*& gChildControllerCroc = child;
};

// A trigger of the grown child that takes no part in the hunt.
class GchildAttackSensor : public plat::Component {
public:
    GrownChildCore* gChildController = nullptr;
};

// The bear child's fish catcher: a fish entering it while the child carries nothing becomes the
// catch; every stay report (once per physics step for each collider inside) fills the catch by
// fillingSpeed × the step and steps the run towards the fish; other fish leaving start it over.
class FishCatcherGchild : public plat::Component {
public:
    GrownChildControllerBear* grownChildControllerBear = nullptr;  // scene data
    float fillingAmount = 0;
    float fillingSpeed = 0.25f;  // per second
    plat::Handle<plat::GameObject> currentTarget;
    // A catch with nothing staying inside for this long is given up.
    static constexpr float kGiveUpAfter = 2.0f;

    void Update() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerStay(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

private:
    bool ChildCarries() const;
    void StartFishing();
    float quiet_ = 0;  // time since the last stay report while catching
};

// The crocodile child's swim sensor: a "Swim" volume staying inside makes it swim, one leaving ends it.
class SwimmngSensor : public plat::Component {
public:
    GrownChildControllerCroc* gChildControllerCroc = nullptr;  // scene data
    void OnTriggerStay(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;
};
