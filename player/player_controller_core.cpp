#include "player/player_controller_core.h"

#include <algorithm>
#include <cmath>

#include "platform/game.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/joystick_manager.h"
#include "player/player_second_sensor_core.h"
#include "progression/amounts.h"
#include "progression/game_manager_core.h"

using plat::Vec3;

namespace {

void ShowText(plat::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetFill(plat::Image* image, float fill) {
    if (image) image->SetFillAmount(fill);
}

// The points shown for a fraction of a maximum: a finite number, held within 0 and the largest amount.
int ShownPoints(float fraction, float maximum) {
    const float points = std::ceil(fraction * maximum);
    return std::isfinite(points) ? static_cast<int>(std::clamp(points, 0.0f, static_cast<float>(kMaxAmount))) : 0;
}

}  // namespace

PlayerControllerCore::PlayerControllerCore(const PlayerTraits& t) : traits(t), thirdDelay(t.thirdDelay) {
    clock = Clock::PhysicsStep;
    heading = Heading::CameraYaw;
    airborne = Airborne::FallOnly;
    RotateToTargetSpeed = t.rotateToTargetSpeed;
}

// ---- Creation and first frame ----

void PlayerControllerCore::Awake() {
    if (store().HasKey(Key("Health"))) {
        LoadVitals();
        VitalsLoaded();
    } else
        WriteFirstRunVitals();
    growth.KeepBoughtStats();

    animator = GetComponent<plat::Animator>();
    if (plat::GameObject* cam = scene().MainCamera()) camCam = cam->GetComponent<CamCam>();
    // The crocodile's spine bender is scene data of its tail card; the lion's is its own.
    if (traits.drivesSpine) spineAnimator = GetComponent<plat::SpineBender>();
    gameManager = FindGameManager();
    audioSource = GetComponent<plat::AudioSource>();
    _collider = GetComponent<plat::Collider>();
}

float PlayerControllerCore::ReadStat(const char* name, float def, float lowest, float highest) const {
    const std::string key = Key(name);
    const float stored = store().GetFloat(key, def);
    if (std::isfinite(stored) && stored >= lowest && stored <= highest) return stored;
    log().Warning("The stored \"" + key + "\" is not a number from " + std::to_string(lowest) + " to " +
                  std::to_string(highest) + "; it reads as " + std::to_string(def));
    return def;
}

int PlayerControllerCore::ReadLevel(const char* name, int lowest, int highest) const {
    return ReadClamped(store(), log(), Key(name), lowest, std::max(highest, lowest));
}

void PlayerControllerCore::LoadHealth() { health.LoadHealth(ReadStat("Health", 1, 0, 1)); }

void PlayerControllerCore::LoadVitals() {
    LoadHealth();

    maxHealth = ReadStat("MaxHealth", 120, 1, kMaxStat);
    SetFill(healthLineImage, healthAmount);
    healthNumberInBar = ShownPoints(healthAmount, maxHealth);
    ShowText(healthNumberText, std::to_string(healthNumberInBar));

    healthLevel = ReadLevel("HealthLevel", 1, HealthLevelCap());
    ShowLevel(healthLevelText, healthPayButtons, healthLevel, HealthLevelCap());

    maxEnergy = ReadStat("MaxEnergy", 120, 1, kMaxStat);
    energyNumberInBar = ShownPoints(energyAmount, maxEnergy);
    ShowText(energyNumberText, std::to_string(energyNumberInBar));

    energyLevel = ReadLevel("EnergyLevel", 1, EnergyLevelCap());
    ShowLevel(energyLevelText, energyPayButtons, energyLevel, EnergyLevelCap());

    speedLevel = ReadLevel("SpeedLevel", 1, maxSpeedLevel);
    maxSpeed += upgradeSpeedAmount * static_cast<float>(speedLevel - 1);
    ShowLevel(speedLevelText, speedPayButtons, speedLevel, maxSpeedLevel);

    playerDamage = ReadLevel("PlayerDamage", 0, kMaxAmount);
    // The damage numbers' window: any start lies in the pool, which is used round; held where its
    // arithmetic cannot overflow.
    damageParticleMinIdex = damageParticleIndex = ReadLevel("DamageParticleMinIdex", -kMaxAmount, kMaxAmount);
    damageParticleMaxIndex = damageParticleMinIdex + 3;

    playerScale = ReadStat("PlayerScale", traits.firstRunScale, 0.01f, 100);
    transform().SetLocalScale(Vec3(1.0f) * playerScale);
}

void PlayerControllerCore::WriteFirstRunVitals() {
    plat::KeyValueStore& s = store();
    healthAmount = 1;
    maxHealth = 120;
    ShowText(healthNumberText, "120");
    s.SetFloat(Key("Health"), 1);
    s.SetFloat(Key("MaxHealth"), 120);
    healthLevel = 1;
    s.SetInt(Key("HealthLevel"), 1);
    energyAmount = 1;
    maxEnergy = 120;
    ShowText(energyNumberText, "120");
    s.SetFloat(Key("MaxEnergy"), 120);
    energyLevel = 1;
    s.SetInt(Key("EnergyLevel"), 1);
    speedLevel = 1;
    s.SetInt(Key("SpeedLevel"), 1);
    damageParticleMinIdex = 0;
    playerDamage = 50;
    s.SetInt(Key("PlayerDamage"), 50);
    s.SetInt(Key("DamageParticleMinIdex"), 0);
    damageParticleIndex = 0;
    damageParticleMaxIndex = 3;
    playerScale = traits.firstRunScale;
    transform().SetLocalScale(Vec3(1.0f) * playerScale);
    s.SetFloat(Key("PlayerScale"), playerScale);
    s.Flush();
}

void PlayerControllerCore::Start() {
    if (camCam) cameraFirstPos = camCam->transform().position();
    SettleOnGround();
    // The upgrade shop shows the payment sets of the loaded levels.
    if (playerSecondSensor) {
        playerSecondSensor->CallByName("SetPayButtonForSpeed", speedLevel);
        playerSecondSensor->CallByName("SetPayButtonForHealth", healthLevel);
        playerSecondSensor->CallByName("SetPayButtonForEnergy", energyLevel);
    }
}

// ---- Physics step ----

bool PlayerControllerCore::GameRunning() const { return !gameManager || gameManager->gameIsRunning; }

void PlayerControllerCore::EndFightIfOver() {
    if (!isFighting) return;
    plat::GameObject* enemy = enemyTarget.get();
    const Vec3 head = headT ? headT->position() : transform().position();
    if (enemy && enemy->CompareTag("Enemy") && plat::Distance(head, enemy->transform().position()) <= fightDis)
        return;
    isFighting = false;
    if (animator) animator->SetBool("isFighting", false);
    if (secondCollider) secondCollider->SetEnabled(true);
}

void PlayerControllerCore::FixedUpdate() {
    if (!GameRunning()) return;
    EndFightIfOver();
    if (stopMoving) return;
    BeforeFitting();
    if (fittingEnabled) FitToGround();
    if (!autoRun) movement.Steering(StepTime());
    HandleGravity();
    HandleTransforming();
}

// ---- Contacts ----

void PlayerControllerCore::OnCollisionEnter(plat::Collision& other) {
    if (traits.drivesSpine) {
        noSpine = true;
        movement.HoldSpineStill();
    }
    PickUpGroundMeat(other.gameObject());
}

void PlayerControllerCore::PickUpGroundMeat(plat::GameObject& piece) {
    auto* sensor = dynamic_cast<PlayerSecondSensorCore*>(playerSecondSensor);
    if (!sensor || sensor->hasMeat || !PlayerSecondSensorCore::IsLooseMeat(piece)) return;
    if (traits.groundMeatWaitsForMeal && sensor->isEating) return;
    sensor->PickUpTheMeat(&piece);
    if (!sensor->hasMeat) return;
    if (traits.groundMeatGuideStep && InTutorial() && arrowController)
        arrowController->CallByName(kGuideHavenStep, kHavenStepAfterGroundMeat);
}

void PlayerControllerCore::OnCollisionExit(plat::Collision&) {
    if (traits.drivesSpine) noSpine = false;
}

// ---- Stop and start ----

void PlayerControllerCore::StartMovementWithTutorial() { StartMovement(); }

void PlayerControllerCore::StartMovementAfterBirth() {
    if (playerSecondSensor) playerSecondSensor->CallByName("EnableSecondCollider");
    stopMoving = false;
    autoRun = false;
    MoveForward = true;
    if (joystickCanvas) joystickCanvas->SetActive(true);
    if (gameManager) gameManager->growingChild = false;
}

const plat::MethodTable& PlayerControllerCore::Table() {
    static const plat::MethodTable table = [] {
        plat::MethodTable t(&VitalsTable());
        t.Add("StopMovement", &PlayerControllerCore::StopMovement)
            .Add("StartMovement", &PlayerControllerCore::StartMovement)
            .Add("StartMovementWithTutorial", &PlayerControllerCore::StartMovementWithTutorial)
            .Add("StartMovementAfterBirth", &PlayerControllerCore::StartMovementAfterBirth)
            .AddRoutine("StartBreedingProcessIE", &PlayerControllerCore::StartBreedingProcessIE)
            .AddRoutine("TurnOnSpineAnimator", &PlayerControllerCore::TurnOnSpineAnimator);
        AddCombatMethods(t);
        return t;
    }();
    return table;
}

const plat::MethodTable* PlayerControllerCore::Methods() const { return &Table(); }
