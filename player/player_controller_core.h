#pragma once
// The player animal, what the lion's, the bear's and the crocodile's controllers share: the vitals and
// levels loaded or written at creation, the physics step (fight end, ground fitting, steering from the
// joystick relative to the camera's yaw, gravity, motion), walking and running with their effects,
// the spine bender, stopping and restarting. The named controllers (PlayerController,
// PlayerControllerBear, PlayerControllerCroc) add what only their animal has; their constants stand
// side by side in player_controller_traits.h.
#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "player/ground_mover.h"
#include "player/player_combat_traits.h"
#include "player/player_controller_traits.h"
#include "player/player_vitals_traits.h"

class CamCam;
class GameManagerCore;
class JoystickManager;

class PlayerControllerCore : public GroundMover {
public:
    explicit PlayerControllerCore(const PlayerTraits& traits);

    const PlayerTraits& traits;

    // Vitals and levels.
    float healthAmount = 1;
    float currentHealthAmount = 1;
    float maxHealth = 120;
    int healthNumberInBar = 0;
    float energyAmount = 1;
    float maxEnergy = 120;
    int energyNumberInBar = 0;
    int healthLevel = 1;
    int energyLevel = 1;
    int speedLevel = 1;
    int maxSpeedLevel;
    std::vector<int> maxHealthOrEnergyCosts{120, 140, 160, 185, 210, 240, 280, 320, 370, 420};
    int playerDamage = 50;
    int damageParticleMinIdex = 0;
    int damageParticleIndex = 0;
    int damageParticleMaxIndex = 3;
    float playerScale = 1;

    // Movement.
    float maxSpeed;
    float upgradeSpeedAmount;
    float AccelerationSpeed = 10;
    float DecelerationSpeed = 4;
    float startAnimSpeed = 2;
    float stopAnimSpeed = 3;
    float slowFactor = 1;
    bool HeCanRun = true;
    bool moving = false;
    bool stopMoving = false;  // frozen: camera shots, cut-scenes, the portal
    bool autoRun = false;     // joystick steering skipped (the breeding walk steers)
    plat::Vec3 dirrot{0, 0, 0};
    bool noSpine = false;

    // Fields other components read or write.
    bool isAttacking = false;
    bool canHit = false;
    bool isFighting = false;
    plat::Handle<plat::GameObject> enemyTarget;  // the enemy of the present or last fight
    bool motherTutIsDone = false;
    bool firstChildIsBorn = false;
    bool playerReached = false;
    bool motherReached = false;
    float fightDis = 2;
    plat::Vec3 cameraFirstPos{0, 0, 0};

    // Scene data.
    JoystickManager* joystickManager = nullptr;
    plat::GameObject* joystickCanvas = nullptr;
    // The body sensor and the guide are called by their operation names (EnableSecondCollider;
    // TargetIsMeatPlace, TargetIsMother).
    plat::Component* playerSecondSensor = nullptr;
    plat::Component* arrowController = nullptr;
    plat::Component* motherController = nullptr;
    plat::Transform* hidePlace = nullptr;
    plat::Transform* headT = nullptr;
    plat::Collider* secondCollider = nullptr;
    plat::Transform* dustParticle = nullptr;
    plat::ParticleSystem* windParticle = nullptr;
    std::vector<plat::TrailRenderer*> footTrails;  // exactly four, switched together
    plat::Image* healthLineImage = nullptr;
    plat::Image* redLine = nullptr;
    plat::Text* healthNumberText = nullptr;
    plat::Text* energyNumberText = nullptr;
    plat::Text* healthLevelText = nullptr;
    plat::Text* energyLevelText = nullptr;
    plat::Text* speedLevelText = nullptr;
    std::vector<plat::GameObject*> healthPayButtons;
    std::vector<plat::GameObject*> energyPayButtons;
    std::vector<plat::GameObject*> speedPayButtons;

    // Found at creation.
    plat::Animator* animator = nullptr;
    CamCam* camCam = nullptr;
    plat::SpineBender* spineAnimator = nullptr;
    GameManagerCore* gameManager = nullptr;
    plat::AudioSource* audioSource = nullptr;
    plat::Collider* _collider = nullptr;

    // Fighting and rage (player_combat.cpp). The first entry of the damage-number window is
    // damageParticleMinIdex above; each window has four entries.
    int hitAnimationType = 0;  // the next danger blow: 0 or less "AttackDanger", else "Hit"
    plat::Handle<plat::GameObject> dangerTarget;   // held for the length of one blow
    plat::Handle<plat::GameObject> vultureTarget;  // never set: the body sensor strikes vultures
    std::vector<plat::GameObject*> damageParticles;
    plat::ParticleSystem* hitParticle = nullptr;
    plat::Transform* hitPlaceT = nullptr;
    std::vector<plat::AudioClip> audioClips;  // 0 and 1: the two attack sounds
    plat::GameObject* rageParticle = nullptr;
    plat::GameObject* rageButton = nullptr;
    int ragingTime = CombatTraitsOf(traits).ragingTime;
    float normalScale = 1;
    float normalHealth = 120;
    int normalDamage = 50;
    int normalMinDamgeIndex = 0;
    int normalMaxDamageIndex = 3;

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

    virtual void StopMovement();
    void StartMovement();
    virtual void StartMovementWithTutorial();
    virtual void StartMovementAfterBirth();
    plat::Routine TurnOnSpineAnimator();

    // Fighting: the swing (run on the attack-range sensor), a danger blow (run on the body sensor;
    // the bear's and crocodile's name is HitTheEnemy), an enemy fight, the blows that animation events
    // deal, the damage numbers, rage, the eating posture and the attack sounds.
    plat::Routine Attack();
    plat::Routine HitTheDanger(plat::Transform* danger);
    plat::Routine HitTheEnemy(plat::Transform* danger) { return HitTheDanger(danger); }
    void SetEnemyTarget(plat::Transform* enemy);
    void HitDangerTarget();
    void HitEnemy();
    void HitVultureTarget();
    void PlayDamageParticle(plat::Transform* struck);
    void RageButtonIsClicked();
    void PlayerIsInRage();
    void KeepNormalSituation();
    void BackToNormalSituation();
    // Rage's boost of the animal on top of the bought stats, until BackToNormalSituation.
    void AddRageBoost(const CombatTraits& c);
    void GrabMeat();
    void MeatIsGrabbed();
    void MakeAttack1Sound();
    void MakeAttack2Sound();
    const CombatTraits& Combat() const;
    static void AddCombatMethods(plat::MethodTable& t);

    // The save key of this animal: the base name and its suffix.
    std::string Key(const char* name) const;
    // The largest maximum health or energy a save may hold.
    static constexpr float kMaxStat = 100000;
    // A stored float stat: its default when it is not a finite number from lowest to highest.
    float ReadStat(const char* name, float def, float lowest, float highest) const;
    // A stored level or index, held from lowest to highest.
    int ReadLevel(const char* name, int lowest, int highest) const;
    // "Lvl. " and the level, or "Lvl. Max" (and the buy buttons off) when the level reaches the cap.
    static void ShowLevel(plat::Text* label, std::vector<plat::GameObject*>& buttons, int level, int cap);

    // ---- Vitals and growth: health, death, revive and reset (player_vitals.cpp), energy and
    // drinking (player_energy.cpp), stat growth (player_growth.cpp) ----
    const VitalsTraits& vitals = VitalsTraitsOf(traits);

    // The bought stats: what upgrades change and the save holds. The live fields (maxSpeed,
    // playerScale, maxHealth, playerDamage and the damage-number window) are these with rage's boost
    // added (ApplyStats) and, for the speed, the exhaustion factor applied (ApplySpeed).
    struct RageBoost {
        bool active = false;
        float scale = 0;
        float health = 0;
        int damage = 0;
        // Where the damage-number window goes when the raging damage is above 250: to this first
        // entry, or (negative) it stays. At 250 or less it moves one window (four entries) on.
        int topWindow = -1;
    };
    RageBoost rageBoost;
    float baseMaxSpeed = 0;
    float baseScale = 1;
    float baseMaxHealth = 120;
    int baseDamage = 50;
    int baseDamageMinIdex = 0;
    float exhaustionFactor = 1;  // 0.5 while energy is exhausted

    // Health (scene data unless marked).
    plat::Animator* heartAnimator = nullptr;
    plat::Renderer* modelRederer = nullptr;
    std::shared_ptr<plat::Material> shineMaterial;
    std::shared_ptr<plat::Material> normalMaterial;
    plat::ParticleSystem* healParticle = nullptr;
    bool isUpdating = false;  // a trailing-bar animation runs
    plat::GameObject* revivePanel = nullptr;
    plat::GameObject* resetPanel = nullptr;
    plat::Image* reviveRing = nullptr;
    float reviveRingAmount = 0;
    plat::RoutineHandle fillReviveRing;
    plat::GameObject* reviveParticle = nullptr;

    // Energy (scene data unless marked).
    float cunsumingEnergySpeed = vitals.cunsumingEnergySpeed;
    float gettingEnergySpeed = vitals.gettingEnergySpeed;
    float pondFactor = 1;
    bool energyCanvasIsShowing = false;
    plat::Image* energyLineImage = nullptr;
    plat::Image* energyRingImage = nullptr;
    plat::GameObject* energyCanvas = nullptr;
    plat::GameObject* fullEnergyCanvas = nullptr;
    plat::GameObject* lowEnergyParticle = nullptr;
    plat::Animator* energyBarAnimator = nullptr;
    plat::Handle<plat::GameObject> drinkingWater;  // the water trigger of the drink under way

    // Growth: the mission bar (the bear's milestone bar), called by its step names.
    plat::Component* taskbarManager = nullptr;

    void PlayerLoseHealth(float amount);
    void IncreaseHealth();
    void ReviveButtonIsClicked();
    void LoseDeathCost();
    void ResetPlayerController();
    void PlayerDies();
    void SaveHealth();
    void ShowRevivePanelWithDelay();
    void Revive();
    plat::Routine BlinkWhite();
    plat::Routine UpdateHealthbar();
    plat::Routine FillReviveRing();

    // The lion's and the bear's drink at a water trigger, which the body sensor switched off.
    plat::Routine DrinkWater(plat::Handle<plat::GameObject> waterCollider);
    void FullEnergyWithRewardIsClicked();
    void MakeEnergyFull();

    void UpgradeSpeed();
    void UpgradeStrength();
    void UpdateNewDamage();
    void UpgradeHealth();
    void SaveMaxHealth();
    void UpgradeEnergy();
    void SaveMaxEnergy();

    // The health and energy levels that read "Lvl. Max".
    virtual int HealthLevelCap() const { return static_cast<int>(maxHealthOrEnergyCosts.size()); }
    virtual int EnergyLevelCap() const { return static_cast<int>(maxHealthOrEnergyCosts.size()); }

    // Puts the live scale, maximum health, damage and damage-number window together from the bought
    // ones and rage's boost, and shows the health number (rage's start and end call it too).
    void ApplyStats();

    const plat::MethodTable* Methods() const override;
    static const plat::MethodTable& Table();

protected:
    // Vitals and growth.
    void KeepBoughtStats();
    void ApplySpeed();
    void ShowEnergy();
    bool InTutorial() const;
    // The running drain of one physics step, and what follows every drain: the low-energy panel
    // (with the offer when `offer`), the number, exhaustion below 0.05.
    void DrainEnergy(float dt);
    void AfterDrain(bool offer);
    void Exhaust();
    void RestoreRunning();
    // One frame of a drink or a swim; false when the energy was topped up to full instead.
    bool RefillEnergy(float amount);
    // Switches a water trigger on again after a drink.
    void ReArmWater(plat::Handle<plat::GameObject> water);
    // What a revive and a reset share.
    void FullHealth();
    void EnergyFull();
    void BackOnYourFeet();
    void SensesOn();
    void PositionWritten();
    // Raises the health or energy maximum by one level; false at the top.
    bool RaiseMaximum(float& base, int& level, int cap);
    static const plat::MethodTable& VitalsTable();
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
    // Whether the joystick counts as held: a touch on the screen on phones, the primary mouse button
    // elsewhere; never while stopped.
    bool JoystickHeld() const;
    void Steering(float dt);
    // Speed and animation fall toward standing.
    virtual void SlowDown(float dt);
    // The effects of the present speed (the dust).
    virtual void SpeedChanged(bool steering);
    // What steering with a deflection of at least 0.1 adds for this animal.
    virtual void Steered(float dt) { (void)dt; }
    virtual void RunOrWalk(bool running, float dt);
    virtual void StopRunEffects();
    void SpineToward(float returnToPose, float slither, float dt);
    // Body contact with a loose meat piece: the body sensor takes it when its mouth is free.
    void PickUpGroundMeat(plat::GameObject& piece);
    void SetMagnitude(float target, float rate);
    // Fighting helpers (player_combat.cpp).
    void RestartExtensionPanel();
    void PlayHitEffect();
    void ShowHealthNumber();
    void PlayClip(size_t index);
};
