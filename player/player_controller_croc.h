#pragma once
// The crocodile's player controller (the crocodile main scene and the sub-scene behind the portal):
// no run effects, a turn value for the animation, swimming.
#include "player/player_controller_core.h"

class PlayerControllerCroc : public PlayerControllerCore {
public:
    PlayerControllerCroc() : PlayerControllerCore(kCrocPlayer) {}

    const plat::WaitSeconds& pointEightSecondDelay = thirdDelay;
    float& DisToHidePlace = hidePlaceArrival;
    bool swimming = false;
    float valueRot = 0;
    float VelocityX = 0;
    bool itsMainScene = true;  // scene flag: false in the sub-scene, where health starts full
    plat::Transform* waterExplosionPlace = nullptr;
    // The hit receiver (CrocRecieverSensor), told by name to take its place for the body's size.
    plat::Component* recieverSensor = nullptr;
    static constexpr const char* kSetMinHeight = "SetMinHeight";
    plat::Component* arrowControllerFullCroc = nullptr;

    void StopMovement() override;
    void StartMovementAfterBirth() override;
    void CheckMotherTut();
    void Swimming();
    void NotSwimming();
    void ExplodeWater();
    // Energy on land: drained every physics step out of the water; refilled while swimming.
    void ConsumeEnergy();
    plat::Routine DrinkWater();

    // The bite on the safari jeep and the breaking of props (player_combat_croc.cpp).
    std::vector<plat::GameObject*> metalParticles;
    int metalParticleIndex = 0;
    std::vector<plat::GameObject*> randomPowers;
    int randomPowerIndex = 0;
    plat::Handle<plat::GameObject> prop;
    void BiteSafari();
    void SetProp(plat::GameObject* breakable);
    void BreakProp();
    void EnableSecondCollider();
    static void AddCrocCombatMethods(plat::MethodTable& t);

    // The turn value: the angle between the crocodile's rotation and the look along the joystick
    // direction, over 180, negative when that direction lies to its left.
    static float TurnValue(const plat::Quat& rotation, const plat::Vec3& direction);

    const plat::MethodTable* Methods() const override;

protected:
    GameManagerCore* FindGameManager() const override;
    void LoadHealth() override;
    void VitalsLoaded() override;
    void BeforeFitting() override;
    void SlowDown(float dt) override;
    void Steered(float dt) override;
    void RunOrWalk(bool running, float dt) override;
};
