#pragma once
// The crocodile scene's five closed areas: snake island, safari, dungeon, village and monkey land.
// Once paid, the area's content and its open border come on in place of the closed border, the
// area's mission advances and the camera flies over to show it. Each closes its trigger after an
// unpaid visit; the area gate in front of it opens it again.
#include <vector>

#include "progression/unlock_place.h"

class CamCam;

// What the five areas do differently, side by side.
struct AreaRules {
    int mission;        // the mission that opening the area advances
    bool cameraAlways;  // the camera shot is asked for even without a camera place
    bool cameraFirst;   // the shot comes before the mission step
    bool stones;        // stones of the area join the open border
};

inline constexpr AreaRules kSnakeIsland{.mission = 11, .cameraAlways = true, .cameraFirst = true, .stones = false};
inline constexpr AreaRules kSafari{.mission = 14, .cameraAlways = false, .cameraFirst = false, .stones = true};
inline constexpr AreaRules kDungeon{.mission = 21, .cameraAlways = true, .cameraFirst = false, .stones = false};
inline constexpr AreaRules kVillage{.mission = 25, .cameraAlways = false, .cameraFirst = false, .stones = false};
inline constexpr AreaRules kMonkeyLand{.mission = 27, .cameraAlways = false, .cameraFirst = false, .stones = true};

class AreaUnlockerCore : public CrocNamed<SelfClosingPlace> {
public:
    explicit AreaUnlockerCore(const AreaRules& rules) : CrocNamed(kCrocManager), rules(rules) {}

    const AreaRules& rules;
    plat::GameObject* env = nullptr;          // the area's content
    plat::GameObject* bound = nullptr;        // the open area's border
    plat::GameObject* boundNoAnim = nullptr;  // the closed border
    std::vector<plat::Transform*> addingStones;
    plat::Component* taskbarManagerCroc = nullptr;
    CamCam* camCam = nullptr;
    plat::Transform* cameraPlace = nullptr;

    // Puts the area's stones under the open border.
    void AddSomeStones();

protected:
    void OpenLook() override;
    void OpeningSteps() override;

private:
    void ShowArea();
};

class SnakeUnlockerCroc : public AreaUnlockerCore {
public:
    SnakeUnlockerCroc() : AreaUnlockerCore(kSnakeIsland) {}
    plat::GameObject*& snakeEnv = env;
};

class SafariUnlockerCroc : public AreaUnlockerCore {
public:
    SafariUnlockerCroc() : AreaUnlockerCore(kSafari) {}
    plat::GameObject*& safariEnv = env;
};

class DungeonUnlockerCroc : public AreaUnlockerCore {
public:
    DungeonUnlockerCroc() : AreaUnlockerCore(kDungeon) {}
};

class VillageUnlockerCroc : public AreaUnlockerCore {
public:
    VillageUnlockerCroc() : AreaUnlockerCore(kVillage) {}
};

class MonkeyUnlockerCroc : public AreaUnlockerCore {
public:
    MonkeyUnlockerCroc() : AreaUnlockerCore(kMonkeyLand) {}
};
