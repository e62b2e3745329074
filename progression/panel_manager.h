#pragma once
// The trigger of the open upgrade stone's zone: entering it (not in mid-swing) opens the upgrade
// shop; leaving it closes the shop, lets the lion's and crocodile's guide check its mate step, and
// marks a paced moment for the interstitial countdown.
#include "platform/object.h"
#include "platform/physics.h"

class PlayerControllerCore;
class PlayerController;
class PlayerControllerBear;
class PlayerControllerCroc;

class PanelManagerCore : public plat::Component {
public:
    plat::GameObject* UpgradePanel = nullptr;  // the upgrade shop's panel
    plat::GameObject* interTimer = nullptr;    // the countdown object

    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

protected:
    virtual const PlayerControllerCore* Controller() const = 0;
    // What leaving the zone does besides closing the shop, before the countdown is marked.
    virtual void Left() {}
};

class PanelManager : public PanelManagerCore {
public:
    PlayerController* playerController = nullptr;  // found at creation
    void Awake() override;

protected:
    const PlayerControllerCore* Controller() const override;
    void Left() override;
};

class PanelManagerBear : public PanelManagerCore {
public:
    PlayerControllerBear* playerControllerBear = nullptr;
    void Awake() override;

protected:
    const PlayerControllerCore* Controller() const override;
};

class PanelManagerCroc : public PanelManagerCore {
public:
    PlayerControllerCroc* playerControllerCroc = nullptr;
    void Awake() override;

protected:
    const PlayerControllerCore* Controller() const override;
    void Left() override;
};

// A zone that shows a panel while the player's body is inside it (the shrine's extension offer).
class OfferZone : public plat::Component {
public:
    plat::GameObject* panel = nullptr;

    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;
};
