#pragma once
// The mate, one per animal scene, walked by a navigation agent. In a scene's first run three family
// dangers attack her and she runs between her run points, facing her attacker at each; once the third
// is dead she follows the player, keeping 3 to 8 units away, until she comes to the breeding place and
// falls asleep there, which shows the breeding place's unlock zone. From then on she sleeps there,
// leaves only for the breeding walk to the hide place, and walks back to sleep after each birth. On
// later runs she is put asleep at once. Her animal (the scene's) chooses what differs.
#include <vector>

#include "platform/animator.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "player/animal.h"

class GuideSteps;
class MotherSensor;

// Her keys, present once she has slept at the breeding place; the bear's sensor reads the bear's.
inline constexpr const char* kMotherSleepsCrocKey = "MotherIsInSleepPlaceCroc";
inline constexpr const char* kMotherSleepsBearKey = "MotherIsInSleepPlaceBear";
// The bear's mate tutorial has begun (she has been shown).
inline constexpr const char* kMotherTutBearKey = "motherTutBear";

class MotherController : public plat::Component {
public:
    // Scene data (defaults when the scene gives none).
    float minDisToPlayer = 3;
    float maxDisToPlayer = 8;
    float disToSleepPlace = 1;
    float walkSpeed = 1;
    float runSpeed = 3;
    float remainTargetDistance = 0;
    plat::NavMeshAgent* agent = nullptr;
    plat::Transform* motherContainer = nullptr;  // her body: distances are measured from it, it turns
    plat::Transform* playerT = nullptr;
    plat::Transform* breedPlace = nullptr;
    plat::Transform* hidePlace = nullptr;
    std::vector<plat::Transform*> runPoints;
    plat::Collider* mainCollider = nullptr;
    MotherSensor* motherSensor = nullptr;
    plat::GameObject* breedManager = nullptr;   // the breeding place's unlock zone
    plat::GameObject* dangerManager = nullptr;  // bear: the roaming dangers, on once she sleeps
    plat::GameObject* circleCanvas = nullptr;
    plat::Image* circle = nullptr;
    // The guides, asked for their steps (GuideSteps): the lion's or the crocodile's first-run guide,
    // and the small guide that points to her or to the breeding place in the crocodile and bear scenes.
    plat::Component* arrowController = nullptr;
    plat::Component* arrowControllerFullCroc = nullptr;
    plat::Component* arrowControllerCroc = nullptr;
    const Animal* animal = nullptr;          // the scene's; none is taken as the lion's
    plat::Vec3 sleepVector{50, -0.29f, -1};  // her body's local position when put asleep at once
    bool motherSwimming = false;

    // Found at creation, and her own state.
    plat::Animator* animator = nullptr;
    int enemyIndex = 0;  // family dangers dead so far
    int runIndex = 0;
    bool fightIsStarted = false;
    bool startTrackingPlayer = true;
    plat::Handle<plat::GameObject> dangerTarget;
    plat::RoutineHandle runAway;
    plat::RoutineHandle playerTracker;

    void Awake() override;

    // Others' calls.
    void CheckFamilyDangers();
    void SetMotherNextToBreedPlace();
    void MotherGoToHidePlace();
    void MotherReachedHidePlace();
    plat::Routine MotherNeedsSleep();

    // Her sensors' calls.
    void StartFightAndRun();
    void FollowPlayer();
    plat::Routine SleepNextToBreedPlace();  // runs on the sensor, so that her own stop leaves it going
    void Swimming();
    void NotSwimming();
    void SetDangerTarget(plat::Transform* danger);

    const plat::MethodTable* Methods() const override;

    bool IsCroc() const { return animal && animal->Is(AnimalKind::Croc); }
    bool IsBear() const { return animal && animal->Is(AnimalKind::Bear); }

private:
    plat::Routine RunAway();
    plat::Routine TrackPlayer();
    plat::Vec3 BodyPosition() const;
    // A step of the lion's guide, else the crocodile's, when the scene has one.
    void CallGuide(void (GuideSteps::*step)());
    // A step of the small mate arrow (crocodile and bear scenes).
    void CallSmallGuide(void (GuideSteps::*step)());
    void SetSmallGuide(bool on);
    void SetRing(bool green);
    void Trigger(const char* name);
    void ResetTrigger(const char* name);
    void SetAgent(bool on);
    void SetSpeed(float speed);
    float Speed() const;
    void GoTo(const plat::Transform* target);
};

// Her trigger for dangers, the player and the breeding place.
class MotherSensor : public plat::Component {
public:
    MotherController* motherController = nullptr;
    bool following = false;  // she reacts to the player and to the breeding place
    bool dontFight = false;  // she ignores dangers
    plat::Collider* sensorCollider = nullptr;
    const plat::WaitSeconds oneSecondDelay{1};

    void Awake() override;
    void OnTriggerEnter(plat::Collider& other) override;
    // Off, 1 s, on again: whatever stands inside is reported anew.
    plat::Routine ToggleCollider();
};

// Her trigger for water she swims in.
class MotherSwimSensor : public plat::Component {
public:
    MotherController* motherController = nullptr;

    void OnTriggerStay(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;
};
