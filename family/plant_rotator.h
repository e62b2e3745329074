#pragma once
// A bending plant: it leans away along the player's heading while the player walks through it (up to
// 30 degrees) and springs back upright once the player has passed.
#include "platform/object.h"
#include "platform/physics.h"

class PlantRotator : public plat::Component {
public:
    plat::Transform* playerT = nullptr;  // scene data
    float bendSpeed = 100;               // degrees per second
    float backSpeed = 3;                 // rate factor of the return

    plat::Quat firstRot = plat::Identity();  // upright, taken on the first frame
    bool lionIsAround = false;
    bool itsStable = true;

    static constexpr float kMaxLean = 30.0f;   // degrees
    static constexpr float kRestAngle = 4.0f;  // degrees

    void Start() override;
    void Update() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;
};
