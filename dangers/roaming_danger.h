#pragma once
// A roaming danger: a hostile animal on a navigation agent. Its role comes from scene data: a family
// danger runs at the mate again and again; a den raider walks to the den, steals one meat of the first
// kind (and 25 power), eats it at its eating place and leaves once the player is far; a prey danger
// (a rival predator) patrols and steals bites from corpses. Whatever its role it fights the player or
// the ally that enters its first sensor until the target is out of reach or out of play, then goes
// back to raiding or patrolling. DangerController, DangerControllerBear and DangerControllerCroc are
// one mechanism; their differences stand in dangers/roaming_traits.h.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dangers/danger_death.h"
#include "dangers/roaming_traits.h"
#include "platform/animator.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/scene.h"

class CamCam;
class DangerFighterControllerCore;
class GameManagerCore;
class MotherController;
class PlayerControllerCore;
class PlayerSecondSensorCore;
class PreyDangersManager;

class DangerControllerCore : public plat::Component, public DangerDeath {
public:
    explicit DangerControllerCore(const RoamingTraits& traits) : traits(traits) {}

    const RoamingTraits& traits;

    int pointIndex = 0;
    float remainTargetDistance = 1.5f;  // scene data: the reach
    float walkSpeed = 1;
    float runSpeed = 3;
    float playerHealthReduction = 10;
    bool familyDanger = false;
    bool havenDanger = false;
    bool preyDanger = false;
    bool dangerType1 = true;   // its death counts for mission 3
    bool dangerType2 = false;  // its death counts for mission 10
    bool hasMeat = false;
    bool chasingDeadPrey = false;
    bool attacking = false;
    bool isAttackingPlayer = false;
    bool isTrackingPoints = false;
    bool warned = false;  // the den warning was raised (crocodile)
    bool inFirstGroup = false;
    bool inSecondGroup = false;
    bool dangerIsDead = false;

    // Scene data.
    plat::Transform* dangerContainer = nullptr;
    plat::Transform* playerT = nullptr;
    plat::Transform* dangerFighterT = nullptr;
    plat::Transform* motherT = nullptr;
    MotherController* motherScript = nullptr;  // the mate (else the one on motherT)
    plat::Transform* haven = nullptr;
    plat::Transform* dangerZone = nullptr;  // the den raider's eating place
    plat::Transform* dangerMouth = nullptr;
    std::vector<plat::Transform*> points;
    std::array<plat::Template, 3> meatTemplates;  // the three kinds; the first is the den's
    plat::Template& meat = meatTemplates[0];
    plat::GameObject* preyFinder = nullptr;
    plat::NavMeshAgent* agent = nullptr;
    DangerFighterControllerCore* dangerFighterController = nullptr;
    plat::Collider* dangerFirstSensorCollider = nullptr;
    plat::Collider* containerCollider = nullptr;
    PreyDangersManager* preyDangersManager = nullptr;
    plat::Component* taskbarManager = nullptr;   // the mission bar (lion, crocodile)
    plat::Component* arrowController = nullptr;  // the first-run guide (lion)
    // Lion tutorial: points the guide at the piece a raider stole (the guide's meatOnGround), wired
    // by the scene where the guide has it.
    std::function<void(plat::Transform* piece)> meatOnGround;
    CamCam* camCam = nullptr;                   // crocodile
    plat::GameObject* baseWarning = nullptr;    // the den warning (crocodile)
    plat::GameObject* verticalArrow = nullptr;  // the marker above it (may be absent)

    plat::Handle<plat::GameObject> meatIns;  // the piece made last
    // How a dropped piece comes to lie loose where the player's body takes it (scene data); without
    // it the piece is let fall with its body's gravity.
    void (*layLooseMeat)(plat::GameObject& piece) = nullptr;

    // Found at creation.
    plat::Animator* animator = nullptr;
    GameManagerCore* gameManager = nullptr;
    PlayerSecondSensorCore* playerSecondSensor = nullptr;
    PlayerControllerCore* playerController = nullptr;  // on playerT unless scene data sets it

    const plat::WaitSeconds oneSecondDelay{1};

    // A chase or fight lets go beyond this; the removal takes a danger this far from the player.
    static constexpr float kLetGoRange = 8.0f;
    static constexpr float kRemovalRange = 10.0f;
    static constexpr double kRemovalPeriod = 5.0;
    static constexpr float kPatrolReach = 2.0f;

    void Awake() override;
    void Start() override;

    void AttackPlayer();
    void AttackDangerFighter();
    void LeavePlayer();
    void LeaveDangerFighter();
    void HitPlayer();
    void RunAgain();
    void ActivateConCollider();
    void DeactivateConCollider();
    void DropTheMeat();
    void MakeDangerDead() override;
    void RemovingProcess();
    // A corpse of kind 0..2 came into the corpse finder.
    void GoToCorpse(int kind, plat::Transform* corpse);
    void GoToZebraCorpse(plat::Transform* c) { GoToCorpse(0, c); }
    void GoToOstrichCorpse(plat::Transform* c) { GoToCorpse(1, c); }
    void GoToBuffaloCorpse(plat::Transform* c) { GoToCorpse(2, c); }

    plat::Routine AttackFamily();
    plat::Routine AttackHaven();
    plat::Routine TrackPoints();
    plat::Routine AttackPlayerIE() { return Fight(true); }
    plat::Routine AttackDangerFighterIE() { return Fight(false); }

    const plat::MethodTable* Methods() const override;

private:
    plat::Routine Fight(bool player);
    plat::Routine GoToCorpseIE(int kind, plat::Handle<plat::GameObject> corpse);
    // Stops every routine of the danger (not its removal check); a piece being eaten goes.
    void StopActivities();
    // One frame of eating: the piece shrinks; false once it is gone.
    bool ShrinkPiece();
    plat::Vec3 ContainerPosition() const;
    bool PlayerInReach();
    void SetBool(const char* name, bool on);
    void SetTrigger(const char* name);
    void WalkTo(const plat::Transform* target, float speed);
    plat::GameObject* MakePiece(const plat::Template& t, const std::string& suffix);
    void RaidWarning();
    void Missions();
    int FirstKindCount() const;
    bool Tutorial() const;
    void WarnOnce(const std::string& what);
    bool warnedOnce_ = false;
    bool fighting_ = false;  // a chase of the player or a fight with the ally runs
    plat::Handle<plat::GameObject> eatingPiece_;
};

class DangerController : public DangerControllerCore {
public:
    DangerController() : DangerControllerCore(kLionRoaming) {}
    plat::Template& ostrichMeat = meatTemplates[1];
    plat::Template& buffaloMeat = meatTemplates[2];
};

class DangerControllerBear : public DangerControllerCore {
public:
    DangerControllerBear() : DangerControllerCore(kBearRoaming) {}
    plat::Transform*& eatingZone = dangerZone;
    plat::Template& meatType2 = meatTemplates[1];
    plat::Template& meatType3 = meatTemplates[2];
    DangerFighterControllerCore*& dangerFighterControllerBear = dangerFighterController;
    PlayerControllerCore*& playerScript = playerController;
    void GoToFirstPreyCorpse(plat::Transform* c) { GoToCorpse(0, c); }
    void GoToSecondPreyCorpse(plat::Transform* c) { GoToCorpse(1, c); }
    void GoToThirdPreyCorpse(plat::Transform* c) { GoToCorpse(2, c); }
};

class DangerControllerCroc : public DangerControllerCore {
public:
    DangerControllerCroc() : DangerControllerCore(kCrocRoaming) {}
    plat::Template& ostrichMeat = meatTemplates[1];
    plat::Template& buffaloMeat = meatTemplates[2];
    DangerFighterControllerCore*& dangerFighterControllerCroc = dangerFighterController;
    plat::Component*& taskbarManagerCroc = taskbarManager;
    void GoToDeerCorpse(plat::Transform* c) { GoToCorpse(0, c); }
};

// The danger's first sensor: the player or the ally entering it starts a fight (a carried piece falls).
class EnemyFirstSensorCore : public plat::Component {
public:
    DangerControllerCore* dangerController = nullptr;  // scene data
    void OnTriggerEnter(plat::Collider& other) override;
};

class EnemyFirstSensor : public EnemyFirstSensorCore {};
class EnemyFirstSensorBear : public EnemyFirstSensorCore {
public:
    DangerControllerCore*& dangerControllerBear = dangerController;
};
class EnemyFirstSensorCroc : public EnemyFirstSensorCore {
public:
    DangerControllerCore*& dangerControllerCroc = dangerController;
};

// The rival's corpse finder: a corpse of the scene's three kinds entering it sends the rival to it,
// unless the rival carries a piece.
class DangerPreyFinderCore : public plat::Component {
public:
    DangerControllerCore* dangerController = nullptr;  // scene data
    void OnTriggerEnter(plat::Collider& other) override;
};

class DangerPreyFinder : public DangerPreyFinderCore {};
class DangerPreyFinderBear : public DangerPreyFinderCore {
public:
    DangerControllerCore*& dangerControllerBear = dangerController;
};
class DangerPreyFinderCroc : public DangerPreyFinderCore {
public:
    DangerControllerCore*& dangerControllerCroc = dangerController;
};
