#pragma once
// What the danger health and the enemy health share: the camera's shake at a hit and the reward of a
// kill, paid a second after the killing blow.
#include <functional>
#include <string>

#include "platform/handle.h"
#include "platform/object.h"

class PlayerControllerCore;
class PlayerSecondSensorCore;

namespace dangers {

// The reward's delayed call, a second after the killing blow.
inline constexpr const char* kCollectPowerWithDelay = "CollectPowerWithDelay";

// Adds stress to the shake of the scene's main camera.
void ShakeCamera(const plat::Component& from, float stress);

struct KillReward {
    int powerBonus = 0;
    int hugePreyNormalBonus = 0;
    // A huge prey's first-kill key; empty for every other kill, which pays powerBonus.
    std::string firstKillKey;
    plat::GameObject* moreBonusRewardPanel = nullptr;  // shown after a huge prey's reward
    // A first kill's steps before and after its key is written.
    std::function<void()> beforeKeyWritten;
    std::function<void()> afterKeyWritten;
};

// Counts the reward into the game manager through the player's body sensor, with the icons flying
// from the payer, then heals the player. A huge prey pays powerBonus until its key is set, and
// hugePreyNormalBonus after; the key reaches the storage with the collection's own save.
void PayKillReward(plat::Component& payer, PlayerSecondSensorCore* sensor, PlayerControllerCore* controller,
                   const KillReward& reward);

// One warning at creation for a reference the component's kind needs.
void WarnIfMissing(const plat::Component& c, bool missing, const char* what);

}  // namespace dangers
