// The big animals played in the lion and crocodile scenes: each kind's fight cycle and its phase
// lengths, the leave and what it keeps, the strict hit ranges, the elephant's tusks, grazing along
// the circuit, the camera's fight mode at a death, and scene data that leaves an animal standing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "dangers/big_animal.h"
#include "dangers/health_controller_enemy.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "tests/game_manager_fixture.h"

namespace testkit {
namespace {

using plat::Vec3;

class BigAnimals : public AnimalSceneTest {
protected:
    // Opens a scene on a fresh save with one area switched on.
    void OpenArea(int scene, const std::string& area) {
        OpenFresh(scene);
        Step(1);
        Get(area).SetActive(true);
        Step(1);
    }
    BigAnimalCore& Animal(const std::string& path) { return Get<BigAnimalCore>(path); }
    plat::GameObject& Player() { return Get("PlayerAndCamera/Player"); }
    PlayerControllerCore& Pc() { return Get<PlayerControllerCore>("PlayerAndCamera/Player"); }
    CamCam& Cam() { return *scene().MainCamera()->GetComponent<CamCam>(); }
    // Puts the player `d` from the animal toward the middle of the map, on its level.
    void PlayerNear(const BigAnimalCore& a, float d) {
        const Vec3 from = a.transform().position();
        Vec3 at = from + plat::Normalize(Vec3(-from.x, 0, -from.z)) * d;
        at.y = from.y;
        Player().transform().SetPosition(at);
    }
    // Steps while the condition holds; the seconds it held.
    double SecondsWhile(const std::function<bool()>& holds, double limit = 30) {
        int frames = 0;
        while (holds() && frames < limit * 60) {
            Step(1);
            ++frames;
        }
        return frames / 60.0;
    }
};

TEST_F(BigAnimals, TheElephantAimsChargesAtSevenAndIsStunnedInTurnWhileThePlayerStaysNear) {
    OpenArea(scenes::kLionSceneIndex, "DangerFighter");
    BigAnimalCore& e = Animal("DangerFighter/Elephant");
    PlayerNear(e, 6);
    ASSERT_TRUE(StepUntil([&] { return e.castStarted; }, 10));
    EXPECT_TRUE(Cam().playerIsInFight);
    EXPECT_TRUE(IsActive("DangerFighter/Elephant/Arrow"));
    EXPECT_FALSE(IsActive("DangerFighter/Elephant/ElephantSensor") &&
                 Get<plat::Collider>("DangerFighter/Elephant/ElephantSensor").enabled());
    for (int round = 0; round < 2; ++round) {
        PlayerNear(e, 6);
        EXPECT_NEAR(SecondsWhile([&] { return e.castStarted; }), 1 / 0.6, 0.05) << round;
        ASSERT_TRUE(e.isRunning) << round;
        Step(1);  // the charge starts on its first frame
        EXPECT_FLOAT_EQ(e.agent->speed(), 7) << round;
        EXPECT_TRUE(IsActive("DangerFighter/Elephant/DustParticle"));
        EXPECT_NEAR(SecondsWhile([&] { return e.isRunning; }) + 1 / 60.0, 1 / 0.6, 0.05) << round;
        ASSERT_TRUE(e.isStunning) << round;
        EXPECT_FALSE(IsActive("DangerFighter/Elephant/Damager"));
        PlayerNear(e, 6);
        EXPECT_NEAR(SecondsWhile([&] { return e.isStunning; }), 2.5, 0.05) << round;
        Step(1);
        EXPECT_TRUE(e.playerIsNear) << round;
    }
}

}  // namespace
}  // namespace testkit
