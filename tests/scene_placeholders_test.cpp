// The objects a scene's builder makes early under a name for later work to fill (areas, groups of
// enemies, what the unlock places switch on) all hold something once the scene has loaded, as do the
// references the first-run guide, the camera and the bear's body sensor keep to them.
#include <string>
#include <vector>

#include "dangers/ground_enemy.h"
#include "dangers/roaming_danger.h"
#include "player/cam_cam.h"
#include "player/player_second_sensor_bear.h"
#include "progression/arrow_controller.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

struct PlaceholderCase {
    const char* name;
    int index;
    std::vector<const char*> objects;  // names or paths
};

void PrintTo(const PlaceholderCase& c, std::ostream* os) { *os << c.name; }

// Whether the object or anything below it carries a component.
bool HoldsSomething(const plat::GameObject& o) {
    if (!o.components().empty()) return true;
    for (const plat::GameObject* child : o.children())
        if (HoldsSomething(*child)) return true;
    return false;
}

// What every animal scene fills: the huge prey, the dangers and fighters, the family's dangers, and
// what the unlock places show once open.
const std::vector<const char*> kShared{
    "HugePrey1",
    "HugePrey2",
    "HugePrey3",
    "Huntermans",
    "PreyDangers",
    "Vultures",
    "DangerFighter",
    "AnimalChooser",
    "FamilyDangers",
    "UpgradeZoneGlow",
    "StoneUnlockBurst",
    "ShrineZoneGlow",
    "ShrineUnlockBurst",
    "ShrineRealModel",
    "AlliedFighter",
    "DangerFighterUnlockBurst",
    "BreedSensor",
    "BreedZoneGlow",
    "BreedUnlockBurst",
    "BreedRealModel",
    "MeatPlaceUnlockBurst",
    "MeatPlaceRealModel",
};

std::vector<const char*> With(std::vector<const char*> own) {
    own.insert(own.begin(), kShared.begin(), kShared.end());
    return own;
}

// Left out: the dungeon's content ("DungeonEnv"), the shrine's shop button ("HUD/ShopButton") and the
// bear's upgrade button ("HUD/UpgradeButton") are switched by the places, and nothing in the game
// gives them content yet.
// clang-format off
const PlaceholderCase kCases[] = {
    {"Lion", scenes::kLionSceneIndex,
     With({"Ostriches", "Buffalos", "OstrichGrowManager", "BuffaloGrowManager", "Pond", "Crocodiles", "FirstDanger",
           "RoamingDangers", "RageManager", "TribeHouseRealModel", "HUD/XpContainer", "HUD/TaskbarContainer"})},
    {"Croc", scenes::kCrocSceneIndex,
     With({"Ostriches", "Buffalos", "OstrichGrowManager", "BuffaloGrowManager", "Tribes", "DangerManager",
           "TribeHouseRealModel", "SnakeIslandEnv", "SafariEnv", "VillageEnv", "MonkeyLandEnv", "HUD/XpContainer",
           "HUD/TaskbarContainer"})},
    {"Bear", scenes::kBearSceneIndex,
     With({"SecondPreyGroup", "ThirdPreyGroup", "SecondPreyGrowManager", "ThirdPreyGrowManager", "Tribes",
           "RoamingDangers", "RageManager"})},
    {"CrocSub", scenes::kCrocSubSceneIndex, {"VillageEnv"}},
};
// clang-format on

class ScenePlaceholders : public AnimalSceneTest, public ::testing::WithParamInterface<PlaceholderCase> {};

TEST_P(ScenePlaceholders, NoneHoldsNothingOnceTheSceneHasLoaded) {
    Open(GetParam().index);
    Step();
    std::vector<std::string> empty;
    for (const char* name : GetParam().objects) {
        const plat::GameObject* o = Find(name);
        if (!o)
            empty.push_back(std::string(name) + " (missing)");
        else if (!HoldsSomething(*o))
            empty.push_back(name);
    }
    EXPECT_EQ(empty, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScenePlaceholders, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The references kept to placeholders point at the objects that now hold their content.
class PlaceholderLinks : public AnimalSceneTest {
protected:
    void ExpectFilled(const plat::GameObject* o, const char* what) {
        ASSERT_NE(o, nullptr) << what;
        EXPECT_TRUE(HoldsSomething(*o)) << what << " (" << o->Path() << ")";
    }
};

TEST_F(PlaceholderLinks, TheLionsGuideCameraAndMeatCarriersReachTheirDangers) {
    Open(scenes::kLionSceneIndex);
    Step();
    auto& guide = Get<ArrowControllerCore>("ArrowController");
    ExpectFilled(guide.crocodiles, "the guide's crocodiles");
    EXPECT_EQ(guide.crocodiles, Find("Crocodiles"));
    ExpectFilled(guide.firstFamilyDangers, "the guide's first family dangers");
    auto* cam = scene().MainCamera()->GetComponent<CamCam>();
    ASSERT_NE(cam->familyDangers, nullptr);
    ExpectFilled(&cam->familyDangers->gameObject(), "the camera's family dangers");
    // Both meat carriers of the tutorial point the guide at the piece they carry off.
    EXPECT_TRUE(Get<DangerControllerCore>("FirstDanger").meatOnGround) << "the den raider";
    EXPECT_TRUE(Get<EnemyController>("Enemy").meatOnGround) << "the ground-fitting enemy";
}

TEST_F(PlaceholderLinks, TheCrocodilesCameraAndTheBearsSensorReachTheFamilysDangers) {
    for (int index : {scenes::kCrocSceneIndex, scenes::kBearSceneIndex}) {
        SCOPED_TRACE(index);
        OpenFresh(index);
        Step();
        auto* cam = scene().MainCamera()->GetComponent<CamCam>();
        ASSERT_NE(cam->familyDangers, nullptr);
        ExpectFilled(&cam->familyDangers->gameObject(), "the camera's family dangers");
    }
    auto& sensor = Get<PlayerSecondSensorBear>("PlayerAndCamera/Player/PlayerSecondSensor");
    ExpectFilled(sensor.familyDangers, "the bear sensor's family dangers");
}

// The ground-fitting enemy, fetching meat during the tutorial, points the guide's meat step at the
// piece it carries off.
TEST_F(PlaceholderLinks, TheGroundFittingEnemysPieceBecomesTheGuidesMeat) {
    Open(scenes::kLionSceneIndex);
    Step();
    ASSERT_TRUE(GmAs<GameManager>().tutorial);
    auto& enemy = Get<EnemyController>("Enemy");
    auto& hole = scene().CreateObject("NearHole");
    hole.transform().SetPosition(enemy.transform().position() + plat::Vec3(0, 0, 1));
    enemy.StartRoutine(enemy.GoToDefinedTarget(&hole.transform(), {&hole.transform()}));
    ASSERT_TRUE(StepUntil([&] { return enemy.meatIns.get() != nullptr; }, 60 * 5));
    StepSeconds(1);  // it sets off with the piece
    EXPECT_EQ(Get<ArrowControllerCore>("ArrowController").MeatOnGround(), &enemy.meatIns->transform());
}

}  // namespace
}  // namespace testkit
