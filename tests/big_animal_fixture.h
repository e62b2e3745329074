#pragma once
// The animal scenes opened for the big animals, their throws, the snakes and the ground-fitting
// enemy: an area switched on, the player put where a test needs it, its health lost counted in
// points, and frames stepped while a phase lasts.
#include <cmath>
#include <functional>
#include <string>

#include "platform/ground.h"
#include "platform/physics.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "tests/game_manager_fixture.h"

namespace testkit {

class AnimalAreaTest : public AnimalSceneTest {
protected:
    // Opens a scene on a fresh save with one area switched on.
    void OpenArea(int scene, const std::string& area) {
        OpenFresh(scene);
        Step(1);
        Get(area).SetActive(true);
        Step(1);
    }
    plat::GameObject& Player() { return Get("PlayerAndCamera/Player"); }
    PlayerControllerCore& Pc() { return Get<PlayerControllerCore>("PlayerAndCamera/Player"); }
    CamCam& Cam() { return *scene().MainCamera()->GetComponent<CamCam>(); }
    // Health points the player has lost so far.
    float Lost() { return (1 - Pc().healthAmount) * Pc().maxHealth; }
    // Puts the player on the ground `d` from a point toward the middle of the map.
    void PlayerNear(const plat::Vec3& from, float d) {
        Player().transform().SetPosition(Ground(from + plat::Normalize(plat::Vec3(-from.x, 0, -from.z)) * d));
    }
    // Puts the player on the ground about `d` from a point along world x.
    void PlayerOnGroundAlongX(const plat::Vec3& from, float d) {
        Player().transform().SetPosition(Ground(from + plat::Vec3(d, 0, 0)));
    }
    // Puts the player `d` from a point along world x, on the point's level (for a hit's range, which
    // is measured at once).
    void PlayerAlongX(const plat::Vec3& from, float d) {
        Player().transform().SetPosition(plat::Vec3(from.x + d, from.y, from.z));
    }
    // The ground point under a point.
    plat::Vec3 Ground(const plat::Vec3& near) {
        const float h = scene().FindObjectOfType<plat::Ground>()->HeightAt(near.x, near.z);
        return plat::Vec3(near.x, h, near.z);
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

}  // namespace testkit
