/*
 * Both ways of taking the offer end in the same payout, the ad button through the callback it
 * hands to ShowRewarded and the ticket button at once, and the panel closes only after the sensor
 * was given the bonus.
 */
#include "progression/more_bonus_canvas.h"

#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"
#include "publisher/ads_manager.h"

void MoreBonusCanvasCore::MorePowerWithRewardIsClicked() {
    Quorvel::AdsManager::ShowRewarded(*this, [this] { PlayerTakesMorePower(); });
}

void MoreBonusCanvasCore::PlayerTakesMorePower() {
    if (!CanPay()) return;
    sensor->CollectPower(theBonus, takingPowerPlaceT);
    gameObject().SetActive(false);
}

void MoreBonusCanvasCore::PlayerTakesMorePowerWithTicket() {
    // The order of this test matters: the sensor is checked before ConsumeTicket, so a scene that
    // cannot pay costs no ticket and leaves the panel open.
    if (!CanPay() || !manager || !manager->ConsumeTicket()) return;
    sensor->CollectPower(theBonus, takingPowerPlaceT);
    gameObject().SetActive(false);
}

bool MoreBonusCanvasCore::CanPay() const {
    if (sensor) return true;
    log().Warning("The bonus offer " + gameObject().name() + " has no body sensor to pay into");
    return false;
}

const plat::MethodTable* MoreBonusCanvasCore::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.Add(kMorePowerWithRewardIsClicked, &MoreBonusCanvasCore::MorePowerWithRewardIsClicked);
        t.Add("PlayerTakesMorePower", &MoreBonusCanvasCore::PlayerTakesMorePower);
        t.Add(kPlayerTakesMorePowerWithTicket, &MoreBonusCanvasCore::PlayerTakesMorePowerWithTicket);
        return t;
    }();
    return &table;
}
