// Every feature of each animal scene can be walked to: for each object that stands for a feature (shown
// at the start or only later), the navigation mesh has a complete way from the player's start to the
// ground below it.
#include <cmath>
#include <string>
#include <vector>

#include "platform/ground.h"
#include "platform/navigation.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

// A feature and the object that stands for it: a name or path, or "#Tag" for every object of the tag.
struct Feature {
    // Only a label for the failure message; the lookup uses object.
    const char* what;
    // Without the leading '#' it names a single object, so a feature with several copies needs a
    // tag or one row per copy.
    const char* object;
};

struct ReachCase {
    const char* name;
    // Passed to Open, so it decides which scene the paths in features are looked up in.
    int index;
    std::vector<Feature> features;
};

// Lets GoogleTest print the scene's name for a parameter instead of its bytes.
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

// How far from the ground below a feature its way may end: the triggers the player walks into are
// wider than this.
constexpr float kReach = 2.0f;
// How far a point may lie from the mesh and still count as on it (an object a little above the ground).
constexpr float kOnMesh = 3.0f;

// Must stay above kCases: both are built at start-up in the order they are written, and With
// copies this list while kCases is being built. Each entry has to exist in every scene that goes
// through With (Croc, Lion and Bear), because a missing object counts as a failure. CrocSub lists
// its own features and does not use it.
const std::vector<Feature> kSharedPlaces{
    {"the den", "#Hole"},
    {"water", "#Water"},
    {"the upgrade stone", "UpgradeStonePlace"},
    {"the upgrade zone", "UpgradeZoneGlow"},
    {"the shrine", "ShrinePlace"},
    {"the shrine's offer zone", "ShrineZoneGlow"},
    {"the allied fighter's place", "DangerFighter/DangerFighterPlace"},
    {"the breeding place", "BreedPlace"},
    {"the breeding zone", "BreedSensor"},
    {"the mate", "Mother"},
    {"the den's meat place", "MeatPlace"},
    {"grow place 1", "GrowPlace1"},
    {"grow place 2", "GrowPlace2"},
    {"grow place 3", "GrowPlace3"},
    {"huge prey 1", "HugePrey/HugePrey1/Giraffe"},
    {"huge prey 2", "HugePrey/HugePrey2/Rhino"},
    {"huge prey 3", "HugePrey/HugePrey3/Elephant"},
    {"danger zone 1", "DangerZones/DangerZone1"},
    {"danger zone 2", "DangerZones/DangerZone2"},
    {"danger zone 3", "DangerZones/DangerZone3"},
    {"danger zone 4", "DangerZones/DangerZone4"},
    {"the rivals' zone 1", "PreyDangers/RivalZone1"},
    {"the rivals' zone 2", "PreyDangers/RivalZone2"},
    {"family danger 1", "FamilyDangers/FamilyDanger1"},
    {"family danger 2", "FamilyDangers/FamilyDanger2"},
    {"family danger 3", "FamilyDangers/FamilyDanger3"},
    {"hunter 1", "Huntermans/Hunterman1"},
    {"hunter 2", "Huntermans/Hunterman2"},
    {"vultures 1", "Vultures/VulturesManager/VultureZone1"},
    {"vultures 2", "Vultures/VulturesManager/VultureZone2"},
    {"vultures 3", "Vultures/VulturesManager/VultureZone3"},
    {"the tribes", "TribesManager/TribeZone"},
};

// Puts the shared places ahead of the scene's own, so failures are reported in that order. The
// argument is a private copy, which makes inserting into it harmless to the caller.
std::vector<Feature> With(std::vector<Feature> own) {
    own.insert(own.begin(), kSharedPlaces.begin(), kSharedPlaces.end());
    return own;
}

// clang-format off
const ReachCase kCases[] = {
    {"Croc", scenes::kCrocSceneIndex,
     With({{"deers", "Deers"},
           {"ostriches", "Ostriches/Ostriches"},
           {"buffalos", "Buffalos/Buffalos"},
           {"the tribe house", "TribeHousePlace"},
           {"the tribe house's gate", "TribeHouseGate"},
           {"the snake island's place", "SnakeIslandUnlocker"},
           {"the snake island's gate", "SnakeIslandGate"},
           {"the snake island", "SnakeIslandEnv"},
           {"the safari's place", "SafariUnlocker"},
           {"the safari's gate", "SafariGate"},
           {"the safari", "SafariEnv"},
           {"the dungeon's place", "DungeonUnlocker"},
           {"the dungeon's gate", "DungeonGate"},
           {"the dungeon", "DungeonEnv"},
           {"the village's place", "VillageUnlocker"},
           {"the village's gate", "VillageGate"},
           {"the village", "VillageEnv/VillageArea"},
           {"the village boss", "VillageEnv/VillageBoss"},
           {"the monkey land's place", "MonkeyLandUnlocker"},
           {"the monkey land's gate", "MonkeyLandGate"},
           {"the monkey land", "MonkeyLandEnv"},
           {"the snake king", "SnakeIslandEnv/SnakeKing"},
           {"the snakes' nest", "SnakeIslandEnv/SnakesManager"},
           {"the lone snake", "SnakeIslandEnv/Snake2"},
           {"the portal", "SnakeIslandEnv/Portal/PortalEntrance"},
           {"the jeep's start", "SafariEnv/JeepFirstPlace"},
           {"the jeep's tour 1", "SafariEnv/JeepPoint0"},
           {"the jeep's tour 2", "SafariEnv/JeepPoint1"},
           {"the jeep's tour 3", "SafariEnv/JeepPoint2"},
           {"the jeep's escape 1", "SafariEnv/JeepRunPoint0"},
           {"the jeep's escape 2", "SafariEnv/JeepRunPoint1"},
           {"the safari's door", "SafariEnv/SafariDoor"},
           {"the safari's elephant", "SafariEnv/Elephant"},
           {"the safari's giraffe", "SafariEnv/Giraffe"},
           {"the gorilla", "MonkeyLandEnv/Gorilla"},
           {"the hippo", "MonkeyLandEnv/Hippo"},
           {"the monkey", "MonkeyLandEnv/Monkey"},
           {"the ambush bush", "Bush"}})},
    {"Lion", scenes::kLionSceneIndex,
     With({{"zebras", "Zebras"},
           {"ostriches", "Ostriches/Ostriches"},
           {"buffalos", "Buffalos/Buffalos"},
           {"the tribe house", "TribeHousePlace"},
           {"the pond's place", "Pond/PondPlace"},
           {"bending plant 1", "BendingPlant1"},
           {"bending plant 2", "BendingPlant2"},
           {"bending plant 3", "BendingPlant3"},
           {"the first danger", "FirstDanger"},
           {"the enemy crocodile", "Crocodiles/Crocodile"},
           {"the enemy crocodile's lair", "Crocodiles/CrocHome"},
           {"the ground-fitting enemy", "Enemy"},
           {"the ally's elephant", "DangerFighter/Elephant"},
           {"the ally's giraffe", "DangerFighter/Giraffe"},
           {"the ally's rhino", "DangerFighter/Rhino"},
           {"the animal chooser", "AnimalChooser/AnimalChoser"}})},
    {"Bear", scenes::kBearSceneIndex,
     With({{"first prey", "Preys"},
           {"zebras", "SecondPreyGroup/Zebras"},
           {"buffalos", "ThirdPreyGroup/Buffalos"},
           {"fish", "#Fish"},
           {"the fish zones", "FishZones"},
           {"the waterfall", "Waterfall"},
           {"hive 1", "Hive1"},
           {"hive 2", "Hive2"}})},
    {"CrocSub", scenes::kCrocSubSceneIndex,
     {{"the village", "VillageEnv/VillageArea"},
      {"villager 1", "VillageEnv/Villager1"},
      {"villager 2", "VillageEnv/Villager2"},
      {"villager 3", "VillageEnv/Villager3"},
      {"the village boss", "VillageEnv/VillageBoss"},
      {"the way back", "Portal/PortalEntrance"}}},
};
// clang-format on

class Reachability : public AnimalSceneTest, public ::testing::WithParamInterface<ReachCase> {
protected:
    // The objects a row stands for, inactive ones too.
    std::vector<plat::GameObject*> ObjectsOf(const Feature& f) {
        // Stays empty when nothing matches; the test reports that as a failure of its own, so a
        // renamed object cannot pass unnoticed.
        std::vector<plat::GameObject*> out;
        if (f.object[0] == '#') {
            // Walks all objects of the scene without asking whether they are active, since many
            // features appear only later in play. Destroyed ones are skipped. Adding 1 to the
            // pointer steps over the '#', so "#Hole" is compared as "Hole", and every object with
            // that tag gets its own check.
            for (const auto& o : scene().objects())
                if (!o->destroyed() && o->tag() == f.object + 1) out.push_back(o.get());
        } else if (plat::GameObject* o = Find(f.object)) {
            out.push_back(o);
        }
        return out;
    }

    // Why the object cannot be walked to from the start, or "" when it can.
    std::string Unreachable(const plat::Vec3& start, const plat::GameObject& o) {
        const plat::Vec3 at = o.transform().position();
        const auto* ground = scene().FindObjectOfType<plat::Ground>();
        // Comes before HeightAt, so the height is only asked for at points that lie on the ground.
        if (!ground || !ground->Contains(at.x, at.z)) return "beyond the ground";
        // The way is measured to the ground under the object, not to the object itself, so a
        // marker that floats or has its pivot high up is judged by where the player would stand.
        const plat::Vec3 below(at.x, ground->HeightAt(at.x, at.z), at.z);
        plat::NavMeshPath path;
        // kOnMesh is the looser limit, for matching points to the mesh; how close the way must end
        // is judged separately below with kReach.
        plat::NavMesh::CalculatePath(scene(), start, below, path, kOnMesh);
        // Has to return before corners.back() is read, because calling back() on an empty list is
        // undefined.
        if (path.status == plat::NavMeshPath::Status::Invalid) return "off the navigation mesh";
        const plat::Vec3 end = path.corners.back();
        // Horizontal only, so a height difference between mesh and ground does not count. An end
        // 1.5 off in x and 1 off in z gives about 1.8 and passes; 2 and 1 give about 2.2 and fail.
        const float gap = std::hypot(end.x - below.x, end.z - below.z);
        // A partial way fails even when it ends within kReach, for instance on the near side of a
        // thin wall, so the distance in the message can be smaller than 2.
        if (path.status == plat::NavMeshPath::Status::Partial || gap > kReach)
            return "the way ends " + std::to_string(gap) + " units short";
        return "";
    }
};

TEST_P(Reachability, EveryFeatureHasAWayFromThePlayersStart) {
    Open(GetParam().index);
    // Lets the scene run one frame before the mesh and the player's position are read.
    Step();
    // An assert rather than an expect: without a mesh each feature would fail and bury the real
    // cause.
    ASSERT_TRUE(plat::NavMesh::Built(scene()));
    const plat::Vec3 start = Get("PlayerAndCamera/Player").transform().position();
    // Failures are gathered instead of stopping at the first, so one run names every unreachable
    // feature of the scene.
    std::vector<std::string> missing;
    for (const Feature& f : GetParam().features) {
        const std::vector<plat::GameObject*> objects = ObjectsOf(f);
        if (objects.empty()) missing.push_back(std::string(f.what) + " (" + f.object + "): no such object");
        // Does not run for an empty list, so a missing object gives one line and not two. With a
        // tag, each object that fails adds its own line, told apart by its path.
        for (const plat::GameObject* o : objects)
            if (const std::string why = Unreachable(start, *o); !why.empty())
                missing.push_back(std::string(f.what) + " (" + o->Path() + "): " + why);
    }
    // Comparing with an empty list makes GoogleTest print the collected reasons when the check
    // fails.
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// Makes one test per row of kCases, so a new scene needs only a new row.
INSTANTIATE_TEST_SUITE_P(Scenes, Reachability, ::testing::ValuesIn(kCases), testkit::ParamName());

}  // namespace
}  // namespace testkit
