#pragma once
// The health of the bigger enemies (big animals, hunters, tribesmen, the village and its boss, the
// snake king, the crocodile scene's huge prey), on the enemy's collider object tagged "Enemy", where
// the player's blows and the crocodile's tail and spikes find it. Each blow shakes the camera, blinks
// the body and lowers the health bar with its red trail; a plain enemy's blows also restart the
// player's fight count. At 0.05 or less the enemy dies: the reward comes a second later, the body
// falls as a ragdoll (a plain enemy's corpse sinks away 6 s later; a boss's or huge prey's stays and
// the interstitial countdown comes on 5 s later) or vanishes in its death effect, and the kill
// advances its mission. HealthControllerEnemy, HealthControllerEnemyBear and HealthControllerEnemyCroc
// are one mechanism; their differences stand in dangers/health_traits.h.
#include <memory>
#include <string>
#include <vector>

#include "dangers/health_traits.h"
#include "dangers/ragdolls.h"
#include "platform/effects.h"
#include "platform/handle.h"
#include "platform/navigation.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "player/player_combat_targets.h"

class GameManagerCore;
class PlayerControllerCore;
class PlayerSecondSensorCore;

class HealthControllerEnemyCore : public plat::Component, public EnemyHealth {
public:
    explicit HealthControllerEnemyCore(const EnemyHealthTraits& traits);

    const EnemyHealthTraits& traits;

    float maxHealth = 0;
    float health = 1;
    float currentHealthAmount = 1;  // the red trail's fill
    bool isDead = false;
    bool isUpdating = false;  // a red-trail drain runs
    int powerBonus = 25;
    int hugePreyNormalBonus = 0;
    int hugePreyNumber = 0;
    std::string hugePreyname;
    bool itsHugePrey = false;
    bool itsBoss = false;
    bool itHasRagdoll = true;
    bool hasParticle = false;
    bool hasHealthCanvas = false;
    int missionIndex = 0;
    int renderCount = 0;

    // Scene data.
    plat::Handle<RagdollEnemy> ragdollEnemy;
    plat::GameObject* enemy = nullptr;          // the visible body, hidden by a death effect
    plat::GameObject* deathParticle = nullptr;  // the death effect
    plat::GameObject* healthCanvas = nullptr;
    plat::Image* healthLineImage = nullptr;
    plat::Image* redLine = nullptr;
    plat::NavMeshAgent* agent = nullptr;
    // The mission bar (its current mission read, its InvokeMission called by name); none: no mission.
    plat::Handle<plat::Component> taskbarManager;
    plat::GameObject* interTimer = nullptr;  // the interstitial countdown's object
    plat::GameObject* moreBonusRewardPanel = nullptr;
    plat::Handle<PlayerSecondSensorCore> playerSecondSensor;
    plat::Handle<PlayerControllerCore> playerController;
    std::vector<plat::Renderer*> modelRederers;
    std::shared_ptr<plat::Material> normalMaterial;
    std::shared_ptr<plat::Material> shinyMaterial;
    // The crocodile's game manager, whose achievements its huge prey switch on by name; found at
    // creation when the scene leaves it empty.
    plat::Handle<plat::Component> gameManagerCroc;

    const plat::WaitSeconds pointOneSecondDelay{0.1};
    const plat::WaitSeconds sixSecondDelay{6};

    void Awake() override;
    void Start() override;
    void ReduceHealth(plat::Transform* attackerT, float damage) override;

    const plat::MethodTable* Methods() const override;

protected:
    void CollectPowerWithDelay();
    void InterstitialDelay();
    void MissionInvoke();
    plat::Routine Blink();
    plat::Routine UpdateHealthbar();
    plat::Routine DisappearTheCorpse();

private:
    void Die(plat::Transform* attackerT);
    void EnableAchievement();
    float MaxHealth() const { return maxHealth > 0 ? maxHealth : 1.0f; }
};

class HealthControllerEnemy : public HealthControllerEnemyCore {
public:
    HealthControllerEnemy() : HealthControllerEnemyCore(kLionEnemyHealth) {}
};

class HealthControllerEnemyBear : public HealthControllerEnemyCore {
public:
    HealthControllerEnemyBear() : HealthControllerEnemyCore(kBearEnemyHealth) {}
};

class HealthControllerEnemyCroc : public HealthControllerEnemyCore {
public:
    HealthControllerEnemyCroc() : HealthControllerEnemyCore(kCrocEnemyHealth) {}
};
