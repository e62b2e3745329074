#pragma once
// The player animal, what the lion's, the bear's and the crocodile's controllers share. The controller
// is the face that scene data, clip events, buttons and other components reach, under the names they
// use; the work lives in the parts it owns: the movement, the health (Vitals), the Energy, the Combat
// and the stat Growth, each given the others it needs. The controller itself loads or writes the
// vitals and levels at creation, runs the physics step (fight end, ground fitting, the movement's
// steering, gravity, motion), and brings the parts together for death, revive and reset. The named controllers
// (PlayerController, PlayerControllerBear, PlayerControllerCroc) add what only their animal has; their constants stand
// side by side in player_controller_traits.h.
#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "player/animal.h"
#include "player/ground_mover.h"
#include "player/player_combat.h"
#include "player/player_energy.h"
#include "player/player_growth.h"
#include "player/player_movement.h"
#include "player/player_vitals.h"

class CamCam;
class GameManagerCore;
class JoystickManager;
class MotherController;

// The vitals' and rage's buttons, bound by name in the scenes.
inline constexpr const char* kFullEnergyWithRewardIsClicked = "FullEnergyWithRewardIsClicked";
inline constexpr const char* kReviveButtonIsClicked = "ReviveButtonIsClicked";
inline constexpr const char* kLoseDeathCost = "LoseDeathCost";
inline constexpr const char* kRageButtonIsClicked = "RageButtonIsClicked";

class PlayerControllerCore : public GroundMover, protected MovementHooks {
public:
    explicit PlayerControllerCore(const Animal& animal);

    const Animal& animal;
    const PlayerTraits& traits = animal.player;
    const VitalsTraits& vitals = animal.vitals;

    // What the parts share: found at creation, and the body sensor (scene data).
    PlayerLinks links;

    // The parts.
    Movement movement{*this, animal, links, *this, *this};
    Energy energy{*this, animal, links, movement};
    Vitals health{*this, animal, links};
    Growth growth{*this, animal, links, movement, health, energy};
    Combat combat{*this, animal, links, growth};

    // ---- The parts' fields, under the names scene data and other components use ----
    // Health.
    float& healthAmount = health.healthAmount;
    float& currentHealthAmount = health.currentHealthAmount;
    float& maxHealth = health.maxHealth;
    int& healthNumberInBar = health.healthNumberInBar;
    plat::Image*& healthLineImage = health.healthLineImage;
    plat::Image*& redLine = health.redLine;
    plat::Text*& healthNumberText = health.healthNumberText;
    plat::Animator*& heartAnimator = health.heartAnimator;
    plat::Renderer*& modelRederer = health.modelRederer;
    std::shared_ptr<plat::Material>& shineMaterial = health.shineMaterial;
    std::shared_ptr<plat::Material>& normalMaterial = health.normalMaterial;
    plat::ParticleSystem*& healParticle = health.healParticle;
    bool& isUpdating = health.isUpdating;
    plat::GameObject*& revivePanel = health.revivePanel;
    plat::GameObject*& resetPanel = health.resetPanel;
    plat::Image*& reviveRing = health.reviveRing;
    float& reviveRingAmount = health.reviveRingAmount;
    plat::GameObject*& reviveParticle = health.reviveParticle;
    // Energy.
    float& energyAmount = energy.energyAmount;
    float& maxEnergy = energy.maxEnergy;
    int& energyNumberInBar = energy.energyNumberInBar;
    float& cunsumingEnergySpeed = energy.cunsumingEnergySpeed;
    float& gettingEnergySpeed = energy.gettingEnergySpeed;
    float& pondFactor = energy.pondFactor;
    bool& energyCanvasIsShowing = energy.energyCanvasIsShowing;
    plat::Image*& energyLineImage = energy.energyLineImage;
    plat::Image*& energyRingImage = energy.energyRingImage;
    plat::GameObject*& energyCanvas = energy.energyCanvas;
    plat::GameObject*& fullEnergyCanvas = energy.fullEnergyCanvas;
    plat::GameObject*& lowEnergyParticle = energy.lowEnergyParticle;
    plat::Animator*& energyBarAnimator = energy.energyBarAnimator;
    plat::Text*& energyNumberText = energy.energyNumberText;
    // Growth.
    int& healthLevel = growth.healthLevel;
    int& energyLevel = growth.energyLevel;
    int& speedLevel = growth.speedLevel;
    int& maxSpeedLevel = growth.maxSpeedLevel;
    std::vector<int>& maxHealthOrEnergyCosts = growth.maxHealthOrEnergyCosts;
    int& playerDamage = growth.playerDamage;
    int& damageParticleMinIdex = growth.damageParticleMinIdex;
    int& damageParticleIndex = growth.damageParticleIndex;
    int& damageParticleMaxIndex = growth.damageParticleMaxIndex;
    float& playerScale = growth.playerScale;
    plat::Text*& healthLevelText = growth.healthLevelText;
    plat::Text*& energyLevelText = growth.energyLevelText;
    plat::Text*& speedLevelText = growth.speedLevelText;
    std::vector<plat::GameObject*>& healthPayButtons = growth.healthPayButtons;
    std::vector<plat::GameObject*>& energyPayButtons = growth.energyPayButtons;
    std::vector<plat::GameObject*>& speedPayButtons = growth.speedPayButtons;
    plat::Component*& taskbarManager = growth.taskbarManager;
    // Movement.
    float& maxSpeed = movement.maxSpeed;
    float& upgradeSpeedAmount = movement.upgradeSpeedAmount;
    float& AccelerationSpeed = movement.AccelerationSpeed;
    float& DecelerationSpeed = movement.DecelerationSpeed;
    float& startAnimSpeed = movement.startAnimSpeed;
    float& stopAnimSpeed = movement.stopAnimSpeed;
    float& slowFactor = movement.slowFactor;
    bool& HeCanRun = movement.HeCanRun;
    bool& moving = movement.moving;
    bool& stopMoving = movement.stopMoving;
    bool& autoRun = movement.autoRun;
    plat::Vec3& dirrot = movement.dirrot;
    bool& noSpine = movement.noSpine;
    plat::SpineBender*& spineAnimator = movement.spineAnimator;
    JoystickManager*& joystickManager = movement.joystickManager;
    plat::Transform*& dustParticle = movement.dustParticle;
    plat::ParticleSystem*& windParticle = movement.windParticle;
    std::vector<plat::TrailRenderer*>& footTrails = movement.footTrails;
    // Combat.
    bool& isAttacking = combat.isAttacking;
    bool& canHit = combat.canHit;
    bool& isFighting = combat.isFighting;
    plat::Handle<plat::GameObject>& enemyTarget = combat.enemyTarget;
    int& hitAnimationType = combat.hitAnimationType;
    plat::Handle<plat::GameObject>& dangerTarget = combat.dangerTarget;
    plat::Handle<plat::GameObject>& vultureTarget = combat.vultureTarget;
    std::vector<plat::GameObject*>& damageParticles = combat.damageParticles;
    plat::ParticleSystem*& hitParticle = combat.hitParticle;
    plat::Transform*& hitPlaceT = combat.hitPlaceT;
    std::vector<plat::AudioClip>& audioClips = combat.audioClips;
    plat::GameObject*& rageParticle = combat.rageParticle;
    plat::GameObject*& rageButton = combat.rageButton;
    int& ragingTime = combat.ragingTime;
    float& normalScale = combat.normalScale;
    float& normalHealth = combat.normalHealth;
    int& normalDamage = combat.normalDamage;
    int& normalMinDamgeIndex = combat.normalMinDamgeIndex;
    int& normalMaxDamageIndex = combat.normalMaxDamageIndex;
    // Links.
    plat::Animator*& animator = links.animator;
    plat::AudioSource*& audioSource = links.audioSource;
    GameManagerCore*& gameManager = links.gameManager;
    PlayerSecondSensorCore*& playerSecondSensor = links.playerSecondSensor;
    CamCam*& camCam = links.camCam;

    // ---- The controller's own ----
    bool motherTutIsDone = false;
    bool firstChildIsBorn = false;
    bool playerReached = false;
    bool motherReached = false;
    float fightDis = 2;
    plat::Vec3 cameraFirstPos{0, 0, 0};

    // Scene data.
    plat::GameObject* joystickCanvas = nullptr;
    // The guide, asked for its steps (GuideSteps: TargetIsMeatPlace, TargetIsMother).
    plat::Component* arrowController = nullptr;
    MotherController* motherController = nullptr;
    plat::Transform* hidePlace = nullptr;
    plat::Transform* headT = nullptr;
    plat::Collider* secondCollider = nullptr;

    // Found at creation.
    plat::Collider* _collider = nullptr;

    const plat::WaitSeconds threeSecondDelay{3};
    const plat::WaitSeconds oneSecondDelay{1};
    const plat::WaitSeconds thirdDelay;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(plat::Collision& other) override;
    void OnCollisionExit(plat::Collision& other) override;

    // The breeding walk (player_breeding.cpp): player and mate walk on their own to the hide place
    // while the camera moves over it; 3 s after both have arrived the game manager makes the cub or
    // the egg. The game manager runs it on itself. Control comes back at the end of the cub's walk.
    plat::GameObject* makingLoveParticle = nullptr;
    float hidePlaceArrival = traits.hidePlaceArrival;
    plat::Routine StartBreedingProcessIE();

    virtual void StopMovement() { movement.StopMovement(); }
    void StartMovement() { movement.StartMovement(); }
    virtual void StartMovementWithTutorial();
    virtual void StartMovementAfterBirth();
    plat::Routine TurnOnSpineAnimator() { return movement.TurnOnSpineAnimator(); }

    // Fighting (the Combat part): the swing (run on the attack-range sensor), a danger blow (run on
    // the body sensor; the bear's and crocodile's name is HitTheEnemy), an enemy fight, the blows that
    // animation events deal, the damage numbers, rage and the attack sounds; and the eating posture.
    plat::Routine Attack() { return combat.Attack(); }
    plat::Routine HitTheDanger(plat::Transform* danger) { return combat.HitTheDanger(danger); }
    plat::Routine HitTheEnemy(plat::Transform* danger) { return combat.HitTheDanger(danger); }
    void SetEnemyTarget(plat::Transform* enemy) { combat.SetEnemyTarget(enemy); }
    void HitDangerTarget() { combat.HitDangerTarget(); }
    void HitEnemy() { combat.HitEnemy(); }
    void HitVultureTarget() { combat.HitVultureTarget(); }
    void PlayDamageParticle(plat::Transform* struck) { combat.PlayDamageParticle(struck); }
    void RageButtonIsClicked() { combat.RageButtonIsClicked(); }
    void PlayerIsInRage() { combat.PlayerIsInRage(); }
    void KeepNormalSituation() { combat.KeepNormalSituation(); }
    void BackToNormalSituation() { combat.BackToNormalSituation(); }
    void MakeAttack1Sound() { combat.MakeAttack1Sound(); }
    void MakeAttack2Sound() { combat.MakeAttack2Sound(); }
    void GrabMeat();
    void MeatIsGrabbed();

    // The save key of this animal: the base name and its suffix.
    std::string Key(const char* name) const { return movement.Key(name); }
    // A stored float stat: its default when it is not a finite number from lowest to highest.
    float ReadStat(const char* name, float def, float lowest, float highest) const {
        return movement.ReadStat(name, def, lowest, highest);
    }
    // "Lvl. " and the level, or "Lvl. Max" (and the buy buttons off) when the level reaches the cap.
    static void ShowLevel(plat::Text* label, std::vector<plat::GameObject*>& buttons, int level, int cap) {
        Growth::ShowLevel(label, buttons, level, cap);
    }

    // ---- Health (the Vitals part), death, revive and reset ----
    void PlayerLoseHealth(float amount);
    void IncreaseHealth();
    void ReviveButtonIsClicked();
    void LoseDeathCost() { health.LoseDeathCost(); }
    void ResetPlayerController();
    void PlayerDies();
    void SaveHealth() { health.SaveHealth(); }
    void ShowRevivePanelWithDelay() { health.ShowRevivePanelWithDelay(); }
    void Revive();
    plat::Routine BlinkWhite() { return health.BlinkWhite(); }
    plat::Routine UpdateHealthbar() { return health.UpdateHealthbar(); }
    plat::Routine FillReviveRing() { return health.FillReviveRing(); }

    // ---- Energy ----
    // The lion's and the bear's drink at a water trigger, which the body sensor switched off.
    plat::Routine DrinkWater(plat::Handle<plat::GameObject> waterCollider) { return energy.DrinkWater(waterCollider); }
    void FullEnergyWithRewardIsClicked();
    void MakeEnergyFull() { energy.MakeEnergyFull(); }

    // ---- Growth ----
    void UpgradeSpeed() { growth.UpgradeSpeed(); }
    void UpgradeStrength() { growth.UpgradeStrength(); }
    void UpdateNewDamage() { growth.UpdateNewDamage(); }
    void UpgradeHealth() { growth.UpgradeHealth(); }
    void SaveMaxHealth() { growth.SaveMaxHealth(); }
    void UpgradeEnergy() { growth.UpgradeEnergy(); }
    void SaveMaxEnergy() { growth.SaveMaxEnergy(); }
    // The health and energy levels that read "Lvl. Max".
    int HealthLevelCap() const { return growth.HealthLevelCap(); }
    int EnergyLevelCap() const { return growth.EnergyLevelCap(); }
    // Puts the live stats together from the bought ones and rage's boost (rage's start and end too).
    void ApplyStats() { growth.ApplyStats(); }

    const plat::MethodTable* Methods() const override;
    static const plat::MethodTable& Table();

protected:
    bool InTutorial() const;
    // The running drain of one physics step.
    void DrainEnergy(float dt) override { energy.DrainEnergy(dt, vitals.offerDuringTutorial || !InTutorial()); }
    // What a revive and a reset share.
    void BackOnYourFeet();
    void SensesOn();
    void PositionWritten();
    static const plat::MethodTable& VitalsTable();
    static void AddCombatMethods(plat::MethodTable& t);
    // Creation steps.
    void LoadVitals();
    void WriteFirstRunVitals();
    virtual void LoadHealth();
    // After the saved vitals were loaded (not on a first run).
    virtual void VitalsLoaded() {}
    virtual GameManagerCore* FindGameManager() const = 0;

    // Physics-step steps.
    bool GameRunning() const;
    void EndFightIfOver();
    // Before the fitting of each unfrozen step.
    virtual void BeforeFitting() {}
    // The movement's steps as this animal takes them (see MovementHooks); by default the movement's own.
    void SlowDown(float dt) override { movement.SlowDown(dt); }
    void SpeedChanged(bool steering) override { movement.SpeedChanged(steering); }
    void Steered(float dt) override { (void)dt; }
    void RunOrWalk(bool running, float dt) override { movement.RunOrWalk(running, dt); }
    void StopRunEffects() override { movement.StopRunEffects(); }
    // Body contact with a loose meat piece: the body sensor takes it when its mouth is free.
    void PickUpGroundMeat(plat::GameObject& piece);
};
