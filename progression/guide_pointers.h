#pragma once
// The small pointers and warnings around the first-run guides: arrows that turn toward one target
// (the bear scene's mate arrow between the mate and the breeding place, the crocodile's first-mission
// arrow), the markers that hover over their goals, the lion's first-danger warner on the way to the
// den and the crocodile's warning that a danger approaches the den.
#include "platform/mathx.h"
#include "platform/object.h"
#include "progression/guide_steps.h"

namespace plat {
class Animator;
class Collider;
}  // namespace plat

class CamCam;
class PlayerController;

// Turns a transform toward a target, level with the ground: the vertical part of the direction is
// dropped. Nothing happens without a target or straight above or below it.
void TurnLevelToward(plat::Transform& self, const plat::Transform* target);

// Turns its object toward the target every frame, level with the ground.
class PointingArrow : public plat::Component {
public:
    plat::Transform* target = nullptr;
    void Update() override;
};

class ArrowForOneTarget : public PointingArrow {};
// Leads to the first mission of the crocodile scene; the crocodile's sensor shows and hides it.
class MissionArrow : public PointingArrow {};

// The mate arrow of the scenes without a full guide: the mate switches it between herself and the
// breeding place.
class ArrowControllerCroc : public PointingArrow, public GuideSteps {
public:
    plat::Transform* mother = nullptr;
    plat::Transform* breedPlace = nullptr;

    void Start() override { target = mother; }
    void TargetIsMother() override { target = mother; }
    void TargetIsBreedPlace() override { target = breedPlace; }
    const plat::MethodTable* Methods() const override;
};

// A marker hovering over its target at the offset it had in the first frame.
class VerticalArrow : public plat::Component {
public:
    plat::Transform* target = nullptr;
    plat::Vec3 offset{0, 0, 0};

    void Start() override;
    void Update() override;
};

// The lion's trigger on the way to the den: the player's attack collider entering it releases the
// first danger, stops the player and flies the first-danger shot; it fires once per load.
class FirstDangerWarner : public plat::Component {
public:
    PlayerController* playerController = nullptr;  // found at creation
    plat::GameObject* firstDanger = nullptr;
    CamCam* camCam = nullptr;
    plat::Collider* _collider = nullptr;  // its own trigger, taken at creation

    void Awake() override;
    void OnTriggerEnter(plat::Collider& other) override;
};

// The crocodile's warning that a danger comes for the den, shown for `time` seconds after its last
// Warning. A den raider switches its object on and then calls Warning; the first warning of a save
// flies the camera to the raider when the player is away from the den.
class BaseWarning : public plat::Component {
public:
    BaseWarning() : time(10) {}

    float delta = 0;
    float time;
    plat::Animator* animator = nullptr;
    CamCam* camCam = nullptr;

    void Awake() override;
    void Start() override { delta = time; }
    void Update() override;
    void Warning();

    const plat::MethodTable* Methods() const override;
};
