#pragma once
// The health of a roaming danger, a huge prey or the lion's crocodile, on the hit box that the
// player's blows, the ally's and the crocodile's tail and spikes find by its tag "DangerSensor". A
// blow lowers the health (a fraction of maxHealth), shakes the camera and blinks the body; at 0.05
// or less the danger dies: the reward is paid a second later (at once, straight into the game
// manager, when the ally struck), the hit box is untagged and named "Dead", and the body falls as a
// ragdoll. A plain danger's corpse sinks away 6 s later; a huge prey's body stays where it fell, and
// the crocodile is told it died. DangerSensor, DangerSensorBear and DangerSensorCroc are one
// mechanism; their differences stand in dangers/health_traits.h.
#include <memory>
#include <string>

#include "dangers/health_traits.h"
#include "dangers/ragdolls.h"
#include "platform/effects.h"
#include "platform/handle.h"
#include "platform/navigation.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "player/player_combat_targets.h"

class CamCam;
class EnemyCrocController;
class GameManagerCore;
class PlayerControllerCore;
class PlayerSecondSensorCore;

class DangerSensorCore : public plat::Component, public DangerHealth {
public:
    explicit DangerSensorCore(const DangerHealthTraits& traits);

    const DangerHealthTraits& traits;

    int maxHealth = 0;
    float health = 1;
    bool isDead = false;
    int powerBonus = 25;
    int hugePreyNormalBonus = 0;
    int hugePreyNumber = 1;
    std::string hugePreyname;
    bool itsHugePey = false;
    bool itsCroc = false;  // with itsHugePey: the lion's crocodile

    // Scene data.
    plat::Handle<DangerRagdoll> dangerRagdoll;
    // The roaming danger; told MakeDangerDead by name at its death and switched off before sinking.
    plat::Handle<plat::Component> dangerController;
    plat::GameObject* dangerFirstSensor = nullptr;
    // The huge prey's behaviour, removed at its death.
    plat::Handle<plat::Component> hugePreyController;
    plat::NavMeshAgent* hugePreyAgent = nullptr;
    plat::Image* healthLineImage = nullptr;
    plat::GameObject* hugePreyHealthCanvas = nullptr;
    plat::GameObject* moreBonusRewardPanel = nullptr;
    plat::Handle<EnemyCrocController> enemyCrocController;  // removed at its death
    plat::Handle<PlayerSecondSensorCore> playerSecondSensor;
    plat::Handle<PlayerControllerCore> playerController;
    plat::Renderer* modelRederer = nullptr;
    std::shared_ptr<plat::Material> shineMaterial;
    std::shared_ptr<plat::Material> normalMaterial;
    // The bear's milestone bar, whose huge-prey milestones are called by name; found at creation when
    // the scene leaves it empty.
    plat::Handle<plat::Component> taskbarManagerBear;

    // Found at creation.
    GameManagerCore* gameManager = nullptr;
    CamCam* camCam = nullptr;  // bear

    const plat::WaitSeconds sixSecondDelay{6};
    const plat::WaitSeconds pointOneSecondDelay{0.1};

    void Awake() override;
    void DangerTakesDamage(plat::Transform* attackerT, float damage, bool fighter) override;

    const plat::MethodTable* Methods() const override;

protected:
    void CollectPowerWithDelay();
    plat::Routine BlinkRed();
    plat::Routine DisappearTheCorpse();

private:
    enum class Kind { Plain, HugePrey, Crocodile };
    Kind KindOf() const;
    void Die(plat::Transform* attackerT, bool fighter);
    void ReachMilestone();
    plat::GameObject& DangerObject();
    float MaxHealth() const { return maxHealth > 0 ? static_cast<float>(maxHealth) : 1.0f; }
};

class DangerSensor : public DangerSensorCore {
public:
    DangerSensor() : DangerSensorCore(kLionDangerHealth) {}
};

class DangerSensorBear : public DangerSensorCore {
public:
    DangerSensorBear() : DangerSensorCore(kBearDangerHealth) {}
};

// The crocodile scene's dangers; the tail swipe also pushes them.
class DangerSensorCroc : public DangerSensorCore, public PushedByForce {
public:
    DangerSensorCroc() : DangerSensorCore(kCrocDangerHealth) {}
    plat::Rigidbody* dangerRb = nullptr;
    void ReciveForce(const plat::Vec3& forceDir) override;
};
