#pragma once
// The bonus-power offer: a panel that others switch on (a huge prey's kill reward) offering more
// power for a rewarded ad or a ticket. Taking it counts the bonus up into the power total, the icons
// flying from the offer's place, and closes the panel.
#include "platform/object.h"

class PlayerSecondSensorCore;
class GameManagerCore;

// The offer's buttons, bound by name in the scenes.
inline constexpr const char* kMorePowerWithRewardIsClicked = "MorePowerWithRewardIsClicked";
inline constexpr const char* kPlayerTakesMorePowerWithTicket = "PlayerTakesMorePowerWithTicket";

class MoreBonusCanvasCore : public plat::Component {
public:
    int theBonus = 300;
    plat::Transform* takingPowerPlaceT = nullptr;  // where the power icons fly from

    void MorePowerWithRewardIsClicked();
    void PlayerTakesMorePower();
    // Pays only when a ticket was really spent: a ticket button left up after the last ticket went
    // gives nothing.
    void PlayerTakesMorePowerWithTicket();

    const plat::MethodTable* Methods() const override;

protected:
    PlayerSecondSensorCore* sensor = nullptr;
    GameManagerCore* manager = nullptr;

private:
    // A scene without the player's body sensor (the crocodile sub-scene) takes nothing and pays nothing.
    bool CanPay() const;
};

class MoreBonusCanvas : public MoreBonusCanvasCore {
public:
    PlayerSecondSensorCore*& playerSecondSensor = sensor;
    GameManagerCore*& gameManager = manager;
};

class MoreBonusCanvasBear : public MoreBonusCanvasCore {
public:
    PlayerSecondSensorCore*& playerSecondSensorBear = sensor;
    GameManagerCore*& gameManager = manager;
};

class MoreBonusCanvasCroc : public MoreBonusCanvasCore {
public:
    PlayerSecondSensorCore*& playerSecondSensorCroc = sensor;
    GameManagerCore*& gameManager = manager;
};
