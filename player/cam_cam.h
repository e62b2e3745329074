#pragma once
// The camera director on the main camera of every animal scene. Each physics step it follows the
// player at the offset it had at the first frame, widens the field of view while the animal runs and
// turns the view sideways during a fight. On request it flies scripted shots: it leaves the player,
// shows a target, holds there and comes back; while a shot owns the camera (notShowingPlayer) the
// joystick is hidden and, in the lion and crocodile main scenes, the player is stopped. Guarded shots
// do not start while another shows (showingTarget).
#include <vector>

#include "platform/camera.h"
#include "platform/mathx.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "player/animal.h"

class PlayerController;
class PlayerControllerCroc;

class CamCam : public plat::Component {
public:
    CamCam();

    int cameraSpeed;               // rate factor of every follow and flight
    bool animalIsRunning = false;  // written by the player controller
    bool itsMainScene = false;     // scene flag: the crocodile main scene (portal return point)
    bool playerIsInFight = false;
    bool notShowingPlayer = false;  // a shot or a sequence owns the camera
    bool showingTarget = false;     // a guarded shot runs
    // The scene's animal: shots stop the lion, and the crocodile in its main scene, and hide their
    // guide's arrow.
    const Animal* animal = nullptr;
    bool testing = false;  // scene flag: the portal return point is not applied

    // Scene data.
    std::vector<plat::Transform*> hugePreysT;
    std::vector<plat::Transform*> taskTargets;  // 15: the portal, 20: the den with the animal chooser
    std::vector<plat::Transform*> posOnMap;     // portal return points
    plat::Transform* playerT = nullptr;
    plat::Transform* target = nullptr;           // what the camera follows
    plat::Transform* playerAndCamera = nullptr;  // the rig moved to the return point
    plat::Transform* haven = nullptr;
    plat::GameObject* joystickPanel = nullptr;
    plat::GameObject* joystickBack = nullptr;
    std::vector<plat::Vec3> hugePreyOffsets;
    PlayerController* playerController = nullptr;
    // The guides, asked for their steps (GuideSteps): the arrow on and off, the den arrow hidden, the
    // first danger.
    plat::Component* arrowController = nullptr;
    plat::Component* arrowControllerCroc = nullptr;
    plat::Component* arrowControllerFullCroc = nullptr;
    PlayerControllerCroc* playerControllerCroc = nullptr;
    plat::Transform* firstPreysParent = nullptr;
    plat::Transform* secoendPreysParent = nullptr;
    plat::Transform* thirdPreysParent = nullptr;
    plat::GameObject* animalChoserButton = nullptr;
    plat::Transform* mother = nullptr;
    plat::Transform* familyDangers = nullptr;

    // Run time.
    plat::Handle<plat::GameObject> fightTarget;
    plat::Handle<plat::GameObject> enemyType1;
    plat::Handle<plat::GameObject> enemyType2;
    plat::Handle<plat::GameObject> firstDanger;
    plat::Vec3 offset{0, 0, 0};
    plat::Camera* _camera = nullptr;
    const plat::WaitSeconds twoSecondDelay{2};
    bool joystickIson = true;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    void SetPlayerAndCamera();
    void ToggleNotShowingPlayer(bool value);
    void SetFightTarget(plat::Transform* enemy);
    void SetFirstDanger(plat::Transform* danger);
    void SetEnemyType1(plat::Transform* enemy);
    void SetEnemyType2(plat::Transform* enemy);

    // Shots: each returns its routine; the caller starts it on a component of its own.
    plat::Routine ShowTarget(plat::Transform* target, float delay);
    plat::Routine ShowPortalIE(plat::Transform* target, float delay);
    plat::Routine ShowFirstDangerInCroc(float delay);
    plat::Routine FollowMother(plat::Transform* mate);
    plat::Routine FollowFirstDanger(plat::Transform* danger);
    plat::Routine FollowMotherInCrocAndBear();
    plat::Routine FollowEggInCroc(plat::Transform* egg);
    plat::Routine FollowChild(plat::Transform* cub);
    plat::Routine ShowFirstHugePrey();
    plat::Routine ShowSecondHugePrey();
    plat::Routine ShowThirdHugePrey();

    // Operations that run a shot on the director itself (buttons and the unlock places).
    void ShowUnlockPlace(plat::Transform* place);
    void ShowTaskTarget(int n);
    void ShowHugePreyButton(int n);
    void ShowFirstPrey();
    void ShowSecondPrey();
    void ShowThirdPrey();
    void ShowEnemyType1();
    void ShowEnemyType2();
    void ShowPortal();
    void ShowHavenToChooseAnimal();
    void ShowFirstDanger();

    // The yaw the view turns to during a fight: the players's x minus the enemy's, clamped to ±10,
    // times -1.5 degrees.
    static float FightYaw(float playerX, float enemyX);

    const plat::MethodTable* Methods() const override;

private:
    // One flight step toward a point: position += (point - position) × clamp01(dt × cameraSpeed × k).
    void FlyToward(const plat::Vec3& point, float k);
    plat::Vec3 FollowPosition() const;
    float Dt() const;
    // How a shot of one target differs from the plain target shot.
    struct ShotPlan {
        bool approach = true;  // fly until within 2 before the hold starts
        float holdSeconds = 1.5f;
        float holdRate = 1;        // flight factor of the hold
        bool portal = false;       // the portal is shown for the shot and hidden again if far away
        bool firstDanger = false;  // the lion guide's unguarded first-danger shot
    };
    // Wait, hold the player, approach, hold on the target, return and release.
    plat::Routine Shot(plat::Handle<plat::GameObject> shown, float delay, ShotPlan plan);
    plat::Routine HugePreyShot(int index);
    // What the scene's shots do to its player and guide when they take and give back the camera.
    void HoldPlayer();
    void ReleasePlayer();
    void ShowPreyOf(plat::Transform* parent);
    void ShowEnemy(const plat::Handle<plat::GameObject>& enemy);
    void MediumHaptic();
};
