/*
 * Pays the player for a kill, in power through the sensor and in health through the controller,
 * and gives the kill code helpers for camera shake and setup warnings. The only state kept between
 * calls is the first-kill key in the store, which decides between the first and the repeat bonus.
 */
#include "dangers/kill_reward.h"

#include "platform/effects.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"

namespace dangers {

void ShakeCamera(const plat::Component& from, float stress) {
    plat::GameObject* cam = from.scene().MainCamera();
    if (auto* shake = cam ? cam->GetComponent<plat::CameraShake>() : nullptr) shake->AddStress(stress);
}

void PayKillReward(plat::Component& payer, PlayerSecondSensorCore* sensor, PlayerControllerCore* controller,
                   const KillReward& reward) {
    auto collect = [&](int amount) {
        if (sensor) sensor->CollectPower(amount, &payer.transform());
    };
    // Without a key each kill pays powerBonus, and neither the store nor the panel is touched.
    if (reward.firstKillKey.empty()) {
        collect(reward.powerBonus);
    } else {
        plat::KeyValueStore& store = payer.store();
        if (store.GetInt(reward.firstKillKey) <= 0) {
            collect(reward.powerBonus);
            // The order matters to the hooks: the first still finds the key unset, the second
            // finds it at 1.
            if (reward.beforeKeyWritten) reward.beforeKeyWritten();
            store.SetInt(reward.firstKillKey, 1);
            if (reward.afterKeyWritten) reward.afterKeyWritten();
        } else {
            collect(reward.hugePreyNormalBonus);
        }
        // Shown for first and repeat kills alike, as long as the reward has a key.
        if (reward.moreBonusRewardPanel) reward.moreBonusRewardPanel->SetActive(true);
    }
    if (controller) controller->IncreaseHealth();
}

void WarnIfMissing(const plat::Component& c, bool missing, const char* what) {
    if (missing) c.log().Warning(c.TypeName() + " on " + c.gameObject().Path() + ": no " + what + " set");
}

}  // namespace dangers
