#pragma once
// What each part of the player animal is given when the controller makes it: the component it works
// for (the save, the clock, routines and delayed calls, the body), the animal (its traits) and the
// controller's links to its animator, sound, game manager and body sensor.
#include <string>

#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/object.h"
#include "player/animal.h"

class CamCam;
class PlayerSecondSensorCore;
class GameManagerCore;

// What the controller found at creation or was given as scene data, shared by the parts.
struct PlayerLinks {
    plat::Animator* animator = nullptr;                    // found at creation
    plat::AudioSource* audioSource = nullptr;              // found at creation
    GameManagerCore* gameManager = nullptr;                // found at creation
    CamCam* camCam = nullptr;                              // found at creation: the main camera's
    PlayerSecondSensorCore* playerSecondSensor = nullptr;  // scene data: the body sensor
};

class PlayerPart {
public:
    PlayerPart(plat::Component& host, const Animal& animal, const PlayerLinks& links)
        : host_(host), animal_(animal), traits_(animal.player), links_(links) {}
    PlayerPart(const PlayerPart&) = delete;
    PlayerPart& operator=(const PlayerPart&) = delete;

    // The save key of this animal: the base name and its suffix.
    std::string Key(const char* name) const { return std::string(name) + animal_.keySuffix; }
    // The largest maximum health or energy a save may hold.
    static constexpr float kMaxStat = 100000;
    // A stored float stat: its default when it is not a finite number from lowest to highest.
    float ReadStat(const char* name, float def, float lowest, float highest) const;
    // A stored level or index, held from lowest to highest.
    int ReadLevel(const char* name, int lowest, int highest) const;
    // The points shown for a fraction of a maximum: a finite number, held within 0 and the largest amount.
    static int ShownPoints(float fraction, float maximum);

protected:
    plat::Component& host_;
    const Animal& animal_;
    const PlayerTraits& traits_;
    const PlayerLinks& links_;
};
