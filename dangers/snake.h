#pragma once
// The crocodile scene's snakes: a nest of snakes that its zone wakes all at once, a second snake and
// the snake king, each woken by its own sensor. Woken, a snake chases the player, aims at it once
// within reach and bites; when the player walks out of the nest or the game stops, it lets go and
// goes home. A snake whose health reports its death leaves the cycle; the king's death also plays
// "die", hides his effect and switches the portal on. The three are one mechanism; their differences
// stand in the rows below.
#include <vector>

#include "platform/animator.h"
#include "platform/handle.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"

class GameManagerCore;
class HealthControllerEnemyCore;
class PlayerControllerCore;
class SnakesManager;

struct SnakeTraits {
    float aimRate;            // the aim lasts 1 / aimRate seconds
    const char* biteTrigger;  // the animator trigger of the bite
    bool ofANest;             // woken by its nest; resets "Attack" and its nest when it lets go
    bool opensPortal;         // its death plays "die", hides its effect and shows the portal
};

inline constexpr SnakeTraits kNestSnake{.aimRate = 0.6f,
                                        .biteTrigger = "Attack",
                                        .ofANest = true,
                                        .opensPortal = false};
inline constexpr SnakeTraits kSecondSnake{.aimRate = 0.5f,
                                          .biteTrigger = "bite",
                                          .ofANest = false,
                                          .opensPortal = false};
inline constexpr SnakeTraits kSnakeKing{.aimRate = 0.4f, .biteTrigger = "bite", .ofANest = false, .opensPortal = true};

class SnakeCore : public plat::Component {
public:
    explicit SnakeCore(const SnakeTraits& traits);

    const SnakeTraits& traits;

    float disToAttack = 3;
    float disToDamage = 3;
    float speed = 1;
    float damage = 5;
    float castingTime = 0;
    bool playerIsNear = false;
    bool isCasting = false;
    bool isAttacking = false;
    bool isAwayFromHome = false;
    bool castStarted = false;
    bool runStarted = false;
    plat::Vec3 home{0, 0, 0};

    // Scene data.
    plat::Transform* castParticleT = nullptr;
    plat::Transform* playerT = nullptr;
    plat::NavMeshAgent* agent = nullptr;
    plat::Animator* animator = nullptr;
    PlayerControllerCore* playerControllerCroc = nullptr;
    GameManagerCore* gameManagerCroc = nullptr;  // found at creation when the scene leaves it empty
    plat::Handle<HealthControllerEnemyCore> healthControllerEnemy;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Lets go of the player and heads home.
    void PlayerIsAway();
    void SetHome();
    // Clip events of the bite.
    void HitPlayer();
    void AttackIsDone();

    const plat::MethodTable* Methods() const override;

protected:
    // The first frame on which the health reports the death.
    virtual void OnDeath() {}
    // The game stopped while it was engaged.
    virtual void OnGameStopped() {}

private:
    void Engage();
    void GoHome();
    void SetAimScale(float s);
    float PlayerDistance() const;
    bool dead_ = false;
};

class SnakeController : public SnakeCore {
public:
    SnakeController() : SnakeCore(kNestSnake) {}
    plat::Handle<SnakesManager> snakesManager;

protected:
    void OnGameStopped() override;
};

class Snake2Controller : public SnakeCore {
public:
    Snake2Controller() : SnakeCore(kSecondSnake) {}
};

class SnakeKingController : public SnakeCore {
public:
    SnakeKingController() : SnakeCore(kSnakeKing) {}
    plat::GameObject* castEffectParent = nullptr;
    plat::GameObject* portal = nullptr;
    bool triggerDeath = false;

protected:
    void OnDeath() override;
};

// The nest's zone: the player walking in wakes every snake of it, walking out sends them home.
class SnakesManager : public plat::Component {
public:
    std::vector<plat::Handle<SnakeController>> snakeControllers;
    GameManagerCore* gameManager = nullptr;  // found at creation when the scene leaves it empty
    plat::Collider* thisCollider = nullptr;
    bool managerIsWarned = false;
    bool isChecking = false;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;
    // A snake saw the game stop: the zone goes off until the game runs again.
    void ResetManager();
    plat::Routine CheckPlayer();
};

// A single snake's trigger: the player coming in wakes it; it stays on.
class SnakeSensorCore : public plat::Component {
public:
    plat::Handle<SnakeCore> snake;
    void OnTriggerEnter(plat::Collider& other) override;
};

class SnakeSensor : public SnakeSensorCore {
public:
    plat::Handle<SnakeCore>& snakeController = snake;
};
// Its field is named after the king, though it holds the second snake.
class Snake2Sensor : public SnakeSensorCore {
public:
    plat::Handle<SnakeCore>& snakeKingController = snake;
};
class SnakeKingSensor : public SnakeSensorCore {
public:
    plat::Handle<SnakeCore>& snakeKingController = snake;
};
