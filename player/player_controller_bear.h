#pragma once
// The bear's player controller (the bear scene): dust and a water splash that follow the speed in and
// out of water, the standing pose at a hive, lower level caps.
#include "player/player_controller_core.h"

// The delayed call that arms the fish catcher again after a strike (the bear's name table serves it).
inline constexpr const char* kEnableFishCatcherCollider = "EnableFishCatcherCollider";

class PlayerControllerBear : public PlayerControllerCore {
public:
    PlayerControllerBear() : PlayerControllerCore(kBear) {
        maxHealthLevel = 5;
        maxEnergyLevel = 5;
    }

    const plat::WaitSeconds& pointFiveSecondDelay = thirdDelay;
    int& maxHealthLevel = growth.maxHealthLevel;
    int& maxEnergyLevel = growth.maxEnergyLevel;
    bool isFishing = false;   // standing in a fishing or honey trigger
    bool IsStanding = false;  // standing at a hive
    float isInWater = 1;      // 1 on dry ground, 0 in water
    plat::Transform* waterSplashParticle = nullptr;
    plat::Component*& taskbarManagerBear = taskbarManager;  // the milestone bar

    // Fishing and the hive (player_combat_bear.cpp).
    plat::Handle<plat::GameObject> targetFish;
    plat::Transform* fishPlace = nullptr;
    plat::ParticleSystem* attackFishParticle = nullptr;
    plat::Collider* fishCatcherCollider = nullptr;
    void AttackFish();
    void GrabFish();
    void EnableFishCatcherCollider();
    void SetTargetFish(plat::Transform* fish);
    void EatingHoneyState(bool state);
    const plat::MethodTable* Methods() const override;

protected:
    GameManagerCore* FindGameManager() const override;
    void SpeedChanged(bool steering) override;
    void Steered(float dt) override;
};
