#pragma once
// Ring pools of pre-placed effects, used in turn instead of being created (the hunters' footprints,
// the splashes of a fish snatched from the water), and two followers: one keeps an object at a fixed
// offset from a target, the other keeps it facing the camera.
#include <vector>

#include "platform/effects.h"
#include "platform/object.h"
#include "platform/ui.h"

// One footprint: it fades out over 20 s from the moment it is switched on, then switches its parent off.
class FootprintController : public plat::Component {
public:
    // Scene data.
    plat::Image* spriteRenderer = nullptr;  // the footprint's sprite
    plat::GameObject* theParent = nullptr;  // switched off once the footprint has faded

    float delta = 1;      // the current opacity
    float speed = 0.05f;  // opacity lost per second

    void OnEnable() override;
    void Update() override;
};

class FootprintManager : public plat::Component {
public:
    std::vector<plat::GameObject*> footprints;  // scene data; each holds a FootprintController
    int index = 0;                              // the next footprint to use
    int total = 0;                              // the list's length, taken on the first frame

    void Start() override;
    // Places the next footprint at the foot (a little above it) with the walker's rotation.
    void EnableFootprint(plat::Transform& place, plat::Transform& rot);

private:
    bool warned_ = false;
};

class WaterSplashManager : public plat::Component {
public:
    std::vector<plat::ParticleSystem*> waterSplashes;  // scene data
    int index = 0;
    int total = 0;  // the list's length, taken at creation

    // The water's surface, where every splash plays.
    static constexpr float kWaterSurfaceY = -1.0f;

    void Awake() override;
    // Plays the next splash on the water's surface under the given point.
    void EnableWaterSplash(plat::Transform& fishPlace);

private:
    bool warned_ = false;
};

class TargetFollower : public plat::Component {
public:
    plat::Transform* target = nullptr;  // scene data
    plat::Vec3 offset{0.0f};            // scene data

    void Update() override;
};

// Turns its forward axis toward the main camera after everything of the frame has moved.
class FaceWithCamera : public plat::Component {
public:
    plat::Handle<plat::GameObject> cam;  // the main camera, found at creation

    void Awake() override;
    void LateUpdate() override;
};
