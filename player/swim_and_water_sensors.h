#pragma once
// Small sensors on the player animal that turn contacts and heights into calls on its controller:
// the crocodile's swim sensor, the crocodile's hit receiver that is switched off while the crocodile
// is deep in the water, and the bear's water detector that blends the bear between land and water.
#include "platform/object.h"
#include "platform/physics.h"

class PlayerControllerCroc;
class PlayerControllerBear;

class PlayerCrocSwimSensor : public plat::Component {
public:
    PlayerControllerCroc* playerControllerCroc = nullptr;  // scene data

    // Every physics step inside a swimming area keeps the crocodile swimming.
    void OnTriggerStay(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;
};

class CrocRecieverSensor : public plat::Component {
public:
    float minHeight = -0.6f;              // scene data: below this height the collider is off
    plat::Collider* _collider = nullptr;  // scene data: the collider switched
    bool crocIsVisible = true;

    void Update() override;
    // Sets the sensor's local z (not its height) to -0.1; the controller calls it after loading and
    // after each strength upgrade.
    void SetMinHeight();

    const plat::MethodTable* Methods() const override;
};

class WaterDetector : public plat::Component {
public:
    PlayerControllerBear* playerControllerBear = nullptr;  // scene data
    unsigned theLayer = plat::kAllLayers;                  // scene data: what the water ray tests
    plat::RaycastHit raycastHit;

    // A ray along the detector's own up axis: over a water bottom the bear sinks into the water
    // blend, over anything else it rises back to land.
    void Update() override;
};
