#pragma once
// Vultures steal from the player's kills. A spawner keeps one at each of three zones; a vulture waits
// at its perch until a corpse of a kind it eats comes into its hunting trigger, flies down to it,
// eats, takes one bite (which costs the player the corpse's meat power) and flies home with a piece.
// One blow of the player's body kills it: it falls as a ragdoll, pays 25 power and 10 health a second
// later and sinks away; the spawner refills its zone once the player is far from it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "dangers/fighter_traits.h"
#include "family/ragdoll_core.h"
#include "platform/effects.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "player/player_combat_targets.h"

class PlayerControllerCore;
class PlayerSecondSensorCore;

class VulturesManager : public plat::Component {
public:
    std::vector<plat::Template> vultures;  // one per zone
    std::vector<plat::Transform*> zones;
    float timeRemaining = 10;
    float quickTimer = 0;
    float longTimer = 0;
    plat::Transform* playerT = nullptr;
    int zoneIndex = 0;
    bool firstZoneIsEmpty = false;
    bool secondZoneIsEmpty = false;
    bool thirdZoneIsEmpty = false;

    void Start() override;
    void Update() override;
    void CreateVulture();

private:
    bool& ZoneIsEmpty(int zone);
    bool usable_ = false;
};

// The bird: its trips to corpses, and its death as a ragdoll pushed away in the ground plane.
class VultureController : public RagdollCore {
public:
    VultureController();

    // Scene data.
    plat::Transform* firstPlace = nullptr;  // the home perch
    float flyingSpeed = 0;
    unsigned groundLayer = plat::kAllLayers;
    plat::Template meatType1;
    plat::Template meatType2;
    plat::Template meatType3;
    plat::Transform* vultureMouth = nullptr;
    plat::Collider*& huntingCollider = mainCollider;
    plat::Collider*& hittingCollider = sensorCollider;
    plat::Rigidbody*& hittingRigidbody = sensorRigidbody;
    float& playerPower = attackerPower;
    plat::Handle<VulturesManager> vulturesManager;
    bool firstVulture = false;
    bool secondVulture = false;
    bool thirdVulture = false;
    std::array<std::string, 3> preyNames;  // firstPreyName, secondPreyName, thirdPreyName
    std::string& firstPreyName = preyNames[0];
    std::string& secondPreyName = preyNames[1];
    std::string& thirdPreyName = preyNames[2];

    bool isHunting = false;
    bool isRotating = false;
    bool isFlying = false;
    bool hasMeat = false;
    plat::Template meat;
    plat::Handle<plat::GameObject> meatIns;
    plat::Handle<plat::GameObject> corpse;  // the corpse of the current trip
    const plat::WaitSeconds oneSecondDelay{1};
    const plat::WaitSeconds twoSecondDelay{2};

    void Awake() override;
    void Start() override;

    // A trip to a corpse of the first, second or third kind; ignored during a trip.
    void GoToZebraCorpse(plat::Transform* corpse);
    void GoToOstrichCorpse(plat::Transform* corpse);
    void GoToBuffaloCorpse(plat::Transform* corpse);
    void GoToCorpse(int kind, plat::Transform* corpse);

    void MakeVultureDead();
    void ToggleVultureRagdoll(bool state, plat::Transform* attacker);
    void DropTheMeat();
    void DangerRagdollToDisappear() { Freeze(); }

    const plat::MethodTable* Methods() const override;

private:
    plat::Routine GoToCorpseIE(int kind, plat::Handle<plat::GameObject> target);
    plat::Routine TurnToward(plat::Vec3 point);
    void SetFlying(bool on);
    void SetEating(bool on);
};

// The trigger that sees corpses of the kinds the vulture eats.
class VultureHuntingSensor : public plat::Component {
public:
    plat::Handle<VultureController> vultureController;
    std::array<std::string, 3> preyNames;  // firstPreyname, secondPreyname, thirdPreyname
    void OnTriggerEnter(plat::Collider& other) override;
};

// The vulture's hit box (tag "Vulture"): health, reward and the sinking of the body.
class VultureSensorCore : public plat::Component, public VultureHealth {
public:
    plat::Handle<VultureController> vultureController;
    float health = 1;
    int maxHealth = 10;
    bool isDead = false;
    int powerBonus = 25;
    plat::Handle<PlayerSecondSensorCore> playerSecondSensor;
    plat::Handle<PlayerControllerCore> playerController;
    std::shared_ptr<plat::Material> shineMaterial;
    std::shared_ptr<plat::Material> normalMaterial;
    plat::Renderer* modelRederer = nullptr;
    const plat::WaitSeconds sixSecondDelay{6};
    const plat::WaitSeconds pointOneSecondDelay{0.1};

    void DangerTakesDamage(plat::Transform* attacker, float damage) override;
    const plat::MethodTable* Methods() const override;

protected:
    void CollectPowerWithDelay();
    plat::Routine BlinkRed();
    plat::Routine DisappearTheCorpse();
};

class VultureSensor : public VultureSensorCore {};
class VultureSensorBear : public VultureSensorCore {
public:
    plat::Handle<PlayerSecondSensorCore>& playerSecondSensorBear = playerSecondSensor;
    plat::Handle<PlayerControllerCore>& playerControllerBear = playerController;
};
class VultureSensorCroc : public VultureSensorCore {
public:
    plat::Handle<PlayerSecondSensorCore>& playerSecondSensorCroc = playerSecondSensor;
    plat::Handle<PlayerControllerCore>& playerControllerCroc = playerController;
};

// The bird's animation preview from the digit keys of a keyboard.
class Vulture : public plat::Component {
public:
    plat::Animator* vulture = nullptr;
    void Start() override;
    void Update() override;
    plat::Routine fly();
    plat::Routine idle();
    const plat::MethodTable* Methods() const override;
};
