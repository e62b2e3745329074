#pragma once
// The prey herds of the animal scenes: each herd is a manager object holding its loop of waypoints
// and its animals, with a template that makes new animals for its refills. The lion hunts zebras,
// ostriches and buffalos; the crocodile deers (its zebra meat), ostriches and buffalos; the bear three
// meat kinds. The first herd of a scene roams from the start, the second and third live in the areas
// that the map extensions switch on.
#include <array>
#include <string>
#include <vector>

#include "platform/mathx.h"
#include "platform/scene.h"
#include "player/animal.h"

class HerdManager;

namespace scenes {

using ::HerdType;

struct Waypoint {
    std::string name;  // a name containing "eat" makes a grazing point
    plat::Vec3 position{0.0f};
};

// A ring of n points around a centre, every third one (the third, sixth, ...) a grazing point.
std::vector<Waypoint> RingLoop(const plat::Vec3& centre, float radius, int n);

struct HerdSpec {
    HerdType type = HerdType::Zebras;
    const Animal* scene = &kLion;  // the animal whose scene the herd lives in
    std::string animal = "Zebra";  // the animals' name
    std::string corpseTag = "ZebraCorpse";
    int meatPower = 25;       // what a rival's bite of one of its corpses costs the player
    plat::Vec3 centre{0.0f};  // where the manager stands and the animals start
    std::vector<Waypoint> loop;
    int animals = 5;
    float spread = 2;              // the animals start on a circle of this radius around the centre
    float yOffset = 0;             // the animals' height above the ground
    float hunterSensorRadius = 8;  // how near a hunter's attack collider raises the alarm
    // Refill target and threshold for herds that take them from the scene (deers).
    int maxNumberOfPreys = 7;
    int minNumberOfPreys = 3;
};

// The layer of the animals (outside the ground's, so that their ground rays pass through them) and of
// their alarm triggers. Animals never pair with one another, and alarm triggers pair only with what
// is neither an animal nor an alarm (the hunters, whatever their layer).
inline constexpr int kPreyLayer = 9;
inline constexpr int kPreyAlarmLayer = 10;

// A herd: its manager on a new object named after the herd, its loop, its template and its starting
// animals (children of the manager's object).
HerdManager& MakeHerd(plat::Scene& scene, const HerdSpec& plan, plat::Transform* player,
                      plat::GameObject* parent = nullptr);

// The objects of a scene's three herds, first kind first: their direct children are the animals.
using HerdObjects = std::array<plat::GameObject*, 3>;

// Places the scene's three herds on its ground; the second and third go into the given areas (null:
// the scene root). Called after the player's rig is made: the herds watch the player's distance.
HerdObjects PlaceHerds(plat::Scene& scene, const Animal& animal, plat::GameObject* secondHerdArea,
                       plat::GameObject* thirdHerdArea);

}  // namespace scenes
