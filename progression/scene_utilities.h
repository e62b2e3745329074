#pragma once
// Small components that scene objects carry: switches that hide or show objects by contact,
// distance or time, placement and scale adjusters, a wobble and a spinner.
#include "platform/object.h"
#include "platform/physics.h"

// Switches its own object off when a collider tagged "PowerCatcher" enters its trigger.
class Deactivator : public plat::Component {
public:
    void OnTriggerEnter(plat::Collider& other) override;
};

// Hides `it` at the first frame when the player is more than 20 away; shows it while the player's
// attack collider is in its trigger.
class DisableIt : public plat::Component {
public:
    static constexpr float kHideDistance = 20;

    plat::GameObject* it = nullptr;
    plat::Transform* playerT = nullptr;

    void Start() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;
};

// Switches off the pieces of broken props that fall into its trigger.
class DisableObjects : public plat::Component {
public:
    static constexpr const char* kPieceTag = "PropPiece";

    void OnTriggerEnter(plat::Collider& other) override;
};

// Shows its first child only while the camera is within `dis` of it along x.
class Disabler : public plat::Component {
public:
    float dis = 0;
    plat::Transform* cameraT = nullptr;
    plat::GameObject* mainGroup = nullptr;
    float disToCam = 0;

    void Start() override;
    void Update() override;
};

// Stands `height` above the spine at the first frame.
class FindFillingPosition : public plat::Component {
public:
    plat::Transform* spine = nullptr;
    float height = 0;

    void Start() override;
};

// Switches its object off `vanishTime` seconds after each switch-on.
class Vanisher : public plat::Component {
public:
    float vanishTime = 12;
    float vanishDelta = 0;

    void OnEnable() override;
    void Update() override;
};

// Wobbles its object's local position, rotation and scale around their first-frame values.
class OJig : public plat::Component {
public:
    float power = 0.1f;
    bool jigPosition = true;
    plat::Vec3 positionJigAmount{0};
    float positionFrequency = 10;
    bool jigRotation = true;
    plat::Vec3 rotationJigAmount{0};  // degrees
    float rotationFrequency = 10;
    bool jigScale = true;
    plat::Vec3 scaleJigAmount{0.1f, -0.1f, 0.1f};
    float scaleFrequency = 10;

    float positionTime = 0;
    float rotationTime = 0;
    float scaleTime = 0;
    plat::Vec3 basePosition{0};
    plat::Quat baseRotation{1, 0, 0, 0};
    plat::Vec3 baseScale{1};

    void Start() override;
    void Update() override;
};

// Spins about its own z axis.
class ObjectRotator : public plat::Component {
public:
    float speed = 0;  // degrees per second

    void Update() override;
};

// Carried by timed effects; it does nothing.
class PEDestoryTimed : public plat::Component {};

// Keeps its size when its parent grows: at each switch-on its scale is its first scale times
// normalParentScale over the parent's x scale.
class ScaleFixer : public plat::Component {
public:
    float normalParentScale = 1;
    plat::Transform* parent = nullptr;
    plat::Vec3 firstScale{1};

    void Awake() override;
    void OnEnable() override;
};

// Stands at `target` plus `offest` at the first frame.
class SetPosition : public plat::Component {
public:
    plat::Transform* target = nullptr;
    plat::Vec3 offest{0};

    void Start() override;
};
