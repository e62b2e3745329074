/*
 * Runs the shared life of a player animal, from loading its stats to its physics steps and
 * contacts. Awake fills the stats and the links to other components, and Start relies on the
 * camera found there. Each FixedUpdate then passes through a chain of gates: a stopped game skips
 * everything, stopMoving skips all but the end of a fight, and autoRun skips only the steering.
 * Animal differences come in through traits and virtual hooks.
 */
#include "player/player_controller_core.h"

#include <algorithm>
#include <cmath>

#include "platform/game.h"
#include "platform/input.h"
#include "platform/null_safe.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/joystick_manager.h"
#include "player/player_second_sensor_core.h"
#include "progression/amounts.h"
#include "progression/game_manager_core.h"

using plat::Vec3;

// The delay's length comes from the animal's constants, so it is set in the initializer list; the
// body then chooses the ground mover's modes.
PlayerControllerCore::PlayerControllerCore(const Animal& a) : animal(a), thirdDelay(a.player.thirdDelay) {
    clock = Clock::PhysicsStep;
    heading = Heading::CameraYaw;
    airborne = Airborne::FallOnly;
    RotateToTargetSpeed = a.player.rotateToTargetSpeed;
}

// ---- Creation and first frame ----

void PlayerControllerCore::Awake() {
    // The saved Health key alone tells a returning player from a first run. VitalsLoaded is called
    // only for the former.
    if (store().HasKey(Key("Health"))) {
        LoadVitals();
        VitalsLoaded();
    } else
        WriteFirstRunVitals();
    // Follows both branches, so it works on loaded and first-run stats alike.
    growth.KeepBoughtStats();

    animator = GetComponent<plat::Animator>();
    if (plat::GameObject* cam = scene().MainCamera()) camCam = cam->GetComponent<CamCam>();
    // The crocodile's spine bender is scene data of its tail card; the lion's is its own.
    if (traits.drivesSpine) spineAnimator = GetComponent<plat::SpineBender>();
    gameManager = FindGameManager();
    audioSource = GetComponent<plat::AudioSource>();
    _collider = GetComponent<plat::Collider>();
}

// Health is stored as a share from 0 to 1; a missing or unusable value reads as 1.
void PlayerControllerCore::LoadHealth() { health.LoadHealth(ReadStat("Health", 1, 0, 1)); }

void PlayerControllerCore::LoadVitals() {
    LoadHealth();
    health.LoadMaximum();
    energy.LoadMaximum();
    growth.Load();
}

void PlayerControllerCore::WriteFirstRunVitals() {
    health.WriteFirstRun();
    energy.WriteFirstRun();
    growth.WriteFirstRun();
    store().Flush();
}

void PlayerControllerCore::Start() {
    if (camCam) cameraFirstPos = camCam->transform().position();
    SettleOnGround();
    // The upgrade shop shows the payment sets of the loaded levels.
    if (playerSecondSensor) {
        playerSecondSensor->SetPayButtonForSpeed(speedLevel);
        playerSecondSensor->SetPayButtonForHealth(healthLevel);
        playerSecondSensor->SetPayButtonForEnergy(energyLevel);
    }
}

// ---- Physics step ----

bool PlayerControllerCore::GameRunning() const { return !gameManager || gameManager->gameIsRunning; }

// A fight lasts only while the target exists, still carries the Enemy tag and is within fightDis
// of the head. With the default of 2, an enemy at 1.9 keeps it going and one at 2.1 ends it.
// Without headT the body's position is measured instead.
void PlayerControllerCore::EndFightIfOver() {
    if (!isFighting) return;
    plat::GameObject* enemy = enemyTarget.get();
    const Vec3 head = headT ? headT->position() : transform().position();
    if (enemy && enemy->CompareTag("Enemy") && plat::Distance(head, enemy->transform().position()) <= fightDis) return;
    isFighting = false;
    if (animator) animator->SetBool("isFighting", false);
    // Switched on again here, at the end of the fight.
    if (secondCollider) secondCollider->SetEnabled(true);
}

void PlayerControllerCore::FixedUpdate() {
    if (!GameRunning()) return;
    // Comes before the stopMoving test, so a fight can end while the animal is held still.
    EndFightIfOver();
    if (stopMoving) return;
    BeforeFitting();
    if (fittingEnabled) FitToGround();
    // Only steering is left out during an automatic run; gravity and motion still follow.
    if (!autoRun) movement.Steering(StepTime());
    HandleGravity();
    HandleTransforming();
}

// ---- Contacts ----

void PlayerControllerCore::OnCollisionEnter(plat::Collision& other) {
    if (traits.drivesSpine) {
        // Contact holds the spine still until OnCollisionExit clears the flag.
        noSpine = true;
        movement.HoldSpineStill();
    }
    PickUpGroundMeat(other.gameObject());
}

void PlayerControllerCore::PickUpGroundMeat(plat::GameObject& piece) {
    PlayerSecondSensorCore* sensor = playerSecondSensor;
    // A piece is ignored when there is no sensor, when meat is already carried, or when it is not
    // loose meat.
    if (!sensor || sensor->hasMeat || !PlayerSecondSensorCore::IsLooseMeat(piece)) return;
    if (traits.groundMeatWaitsForMeal && sensor->isEating) return;
    sensor->PickUpTheMeat(&piece);
    // The flag is read again because the guide may move on only if the sensor really took the
    // piece.
    if (!sensor->hasMeat) return;
    if (HuntGuideFlags* guide = HuntGuideOf(arrowController); guide && traits.groundMeatGuideStep && InTutorial())
        guide->TargetIsHaven(kHavenStepAfterGroundMeat);
}

void PlayerControllerCore::OnCollisionExit(plat::Collision&) {
    if (traits.drivesSpine) noSpine = false;
}

// ---- Stop and start ----

void PlayerControllerCore::StartMovementWithTutorial() { StartMovement(); }

void PlayerControllerCore::StartMovementAfterBirth() {
    if (playerSecondSensor) playerSecondSensor->EnableSecondCollider();
    // Clears both the freeze and the automatic run, so the next physics step steers again.
    stopMoving = false;
    autoRun = false;
    MoveForward = true;
    if (joystickCanvas) joystickCanvas->SetActive(true);
    if (gameManager) gameManager->growingChild = false;
}

const plat::MethodTable& PlayerControllerCore::Table() {
    static const plat::MethodTable table = [] {
        // Starts from the vitals' table and adds the movement names, then the combat ones; the
        // named controllers build theirs on this one.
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
