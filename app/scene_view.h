#pragma once
// What the autopilot and the account look at in the running scene, found once and then kept: the
// game manager, the player and its body sensor, and the lists of prey, corpses, places, dangers,
// enemies, grown children and mission bars, looked up again every half second and whenever the
// scene changes.
#include <string>
#include <vector>

#include "dangers/danger_sensor.h"
#include "dangers/health_controller_enemy.h"
#include "dangers/vultures.h"
#include "family/fishing.h"
#include "family/grown_child.h"
#include "family/honey_and_bees.h"
#include "family/mother_controller.h"
#include "family/prey_controller.h"
#include "family/prey_sensor.h"
#include "platform/game.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "progression/arrow_controller.h"
#include "progression/game_manager_core.h"
#include "progression/guide_pointers.h"
#include "progression/taskbar_manager.h"
#include "progression/taskbar_manager_bear.h"
#include "progression/unlock_place.h"

namespace app {

class SceneView {
public:
    explicit SceneView(plat::Game& game) : game_(game) {}

    // Brings the view up to date with the frame about to be looked at.
    void Refresh() {
        plat::Scene* scene = game_.scene();
        const int64_t frame = game_.time().frameCount;
        const bool changed = scene != scene_ || loads_ != game_.loadCount();
        if (!changed && frame < nextLookup_ && gm && player) return;
        scene_ = scene;
        loads_ = game_.loadCount();
        nextLookup_ = frame + 30;
        gm = nullptr;
        player = nullptr;
        sensor = nullptr;
        mother = nullptr;
        lionGuide = nullptr;
        meat.clear();
        Fill(scene, prey, corpses, places, dangers, enemies, vultures, grownChildren, missionBars, milestoneBars,
             arrows, fish, hives, swarms);
        if (!scene) return;
        gm = scene->FindObjectOfType<GameManagerCore>();
        player = scene->FindObjectOfType<PlayerControllerCore>();
        sensor = scene->FindObjectOfType<PlayerSecondSensorCore>();
        mother = scene->FindObjectOfType<MotherController>();
        lionGuide = scene->FindObjectOfType<ArrowController>();
        for (auto* m : scene->FindGameObjectsWithTag("Meat")) meat.emplace_back(m);
    }

    plat::Handle<GameManagerCore> gm;
    plat::Handle<PlayerControllerCore> player;
    plat::Handle<PlayerSecondSensorCore> sensor;
    plat::Handle<MotherController> mother;    // the mate, once she shows
    plat::Handle<ArrowController> lionGuide;  // the lion's first-run guide, while it shows
    std::vector<plat::Handle<PreyController>> prey;
    std::vector<plat::Handle<PreySensor>> corpses;  // hit boxes, alive or dead
    std::vector<plat::Handle<UnlockPlaceCore>> places;
    std::vector<plat::Handle<plat::GameObject>> meat;              // objects tagged "Meat", loose or carried
    std::vector<plat::Handle<DangerSensorCore>> dangers;           // roaming dangers' and huge prey's hit boxes
    std::vector<plat::Handle<HealthControllerEnemyCore>> enemies;  // the bigger enemies' health
    std::vector<plat::Handle<VultureSensorCore>> vultures;
    std::vector<plat::Handle<GrownChildCore>> grownChildren;
    std::vector<plat::Handle<TaskbarManagerCore>> missionBars;    // the lion's and crocodile's
    std::vector<plat::Handle<TaskbarManagerBear>> milestoneBars;  // the bear's
    std::vector<plat::Handle<PointingArrow>> arrows;              // arrows that lead to one target
    std::vector<plat::Handle<FishController>> fish;               // the bear's
    std::vector<plat::Handle<HiveManager>> hives;                 // the bear's
    std::vector<plat::Handle<BeesManager>> swarms;                // the bear's, near the hives

private:
    // Lists made anew from what the scene holds now (empty without a scene).
    template <class... T>
    static void Fill(plat::Scene* scene, std::vector<plat::Handle<T>>&... lists) {
        auto one = [scene]<class U>(std::vector<plat::Handle<U>>& list) {
            list.clear();
            if (scene) scene->ForEachObjectOfType<U>([&list](U& u) { list.emplace_back(&u); });
        };
        (one(lists), ...);
    }

    plat::Game& game_;
    plat::Scene* scene_ = nullptr;
    int loads_ = -1;
    int64_t nextLookup_ = 0;
};

// Each live member of a kept list, active in the scene.
template <class T, class F>
void ForEachActive(const std::vector<plat::Handle<T>>& list, F&& f) {
    for (auto& h : list)
        if (T* t = h.get(); t && !t->destroyed() && t->gameObject().activeInHierarchy()) f(*t);
}

// The name of the outermost object a part belongs to (a danger's hit box is renamed at its death).
inline std::string OutermostName(const plat::GameObject& part) {
    const plat::GameObject* o = &part;
    while (o->parent()) o = o->parent();
    return o->name();
}

}  // namespace app
