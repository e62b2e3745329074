#pragma once
// A small hunting ground for the player's fighting, sensors and wallet: a flat floor, the animal's
// game manager with the scene base and HUD, the player rig and the hunt on it, and stand-ins for the
// family's and dangers' components that the hunt calls (dangers, vultures, enemies, den stocks, the
// guide and the mission bar). Things are brought into the player's triggers by moving them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "family/prey_sensor.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "player/player_combat_targets.h"
#include "player/player_controller.h"
#include "player/player_controller_bear.h"
#include "player/player_controller_croc.h"
#include "player/player_second_sensor.h"
#include "player/player_second_sensor_bear.h"
#include "player/player_second_sensor_croc.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"
#include "progression/guide_steps.h"
#include "progression/taskbar_manager.h"
#include "publisher/ads_manager.h"
#include "publisher/settings.h"
#include "scenes/hunt_rig.h"
#include "scenes/player_rig.h"
#include "scenes/scene_common.h"
#include "tests/harness.h"
#include "tests/publisher_fixture.h"

namespace hunttest {

using plat::Vec3;

// Records every blow a danger, vulture or enemy takes.
struct Blows {
    std::vector<float> damages;
    std::vector<bool> allyFlags;
    int count() const { return static_cast<int>(damages.size()); }
};

class StandInDanger : public plat::Component, public DangerHealth {
public:
    Blows blows;
    void DangerTakesDamage(plat::Transform*, float damage, bool allyStruck) override {
        blows.damages.push_back(damage);
        blows.allyFlags.push_back(allyStruck);
    }
};

class StandInVulture : public plat::Component, public VultureHealth {
public:
    Blows blows;
    void DangerTakesDamage(plat::Transform*, float damage) override { blows.damages.push_back(damage); }
};

class StandInEnemy : public plat::Component, public EnemyHealth {
public:
    Blows blows;
    void ReduceHealth(plat::Transform*, float damage) override { blows.damages.push_back(damage); }
};

// A den meat stock: what the meat catcher of a grow place keeps.
class StandInStock : public plat::Component, public DenMeatStock {
public:
    int stock = 0;
    std::vector<int> setTo;
    int GrowMeatStock() const override { return stock; }
    void SetGrowMeatAmount(int n) override {
        stock = n;
        thereIsMeat = n > 0;
        setTo.push_back(n);
    }
    void ReduceGrowMeat() override {
        if (stock > 0) stock -= 1;
        thereIsMeat = stock > 0;
    }
};

// The mission bar: its current mission and the advances it was called with.
class StandInMissions : public testkit::MissionRecorder {
public:
    StandInMissions()
        : MissionRecorder({"ProgressInTask1", "ProgressInTask8", "ProgressInTask14", "ProgressInTask17"}) {}
};

// A first-run guide with its flags, recording the steps it is asked for under their names (those of
// its list).
class RecordingGuide : public testkit::NameRecorder, public HuntGuideFlags {
public:
    using NameRecorder::NameRecorder;
    void TargetIsHaven(int textIndex) override { CallByName(kGuideHavenStep, textIndex); }
    void TargetIsPrey() override { CallByName(kTargetIsPrey); }
    void TargetIsUpgradeStone() override { CallByName(kTargetIsUpgradeStone); }
    void TargetIsMeatPlaceAgain() override { CallByName(kTargetIsMeatPlaceAgain); }
    void ShowCloseHandTut() override { CallByName(kShowCloseHandTut); }
    void TargetIsLake() override { CallByName(kTargetIsLake); }
    void TargetIsMeat() override { CallByName(kTargetIsMeat); }
};

// The first-run guide of the hunt: its flags and the steps it was called with.
class StandInGuide : public RecordingGuide {
public:
    StandInGuide()
        : RecordingGuide({"TargetIsLake", "TargetIsUpgradeStone", "TargetIsPrey", "TargetIsMeat",
                          "TargetIsMeatPlaceAgain", "TargetIsHaven"}) {}
};

class HuntTest : public testkit::GameTest {
protected:
    using Extra = std::function<void(plat::Scene&)>;

    // Builds the hunting ground for an animal, the player at the origin facing +z.
    void Build(const Animal& animal = kLion, const Extra& extra = {}) {
        animal_ = &animal;
        Play([&](plat::Scene& s) {
            GameManagerCore* gm = &scenes::AddNamed<GameManagerCore, GameManager, GameManagerBear, GameManagerCroc>(
                s.CreateObject("GameManager"), animal);
            auto& hud = scenes::MakeSceneBase(s, *gm);
            auto& floor = s.CreateObject("Floor");
            floor.transform().SetPosition(Vec3(0, -0.5f, 0));
            floor.AddComponent<plat::BoxCollider>().SetSize(Vec3(400, 1, 400));
            rig_ = scenes::AddPlayerRig(s, gm->animal, Vec3(0));
            scenes::AddHunt(s, *gm, hud);
            if (extra) extra(s);
        });
        Step(1);
    }

    // Starts the rewarded ads of the publisher layer, so that rewarded buttons pay; call before Build.
    void WithRewardedAds() {
        StartGame();
        game().Get<plat::Resources>().AddJson("AmbrelSettings", pubtest::DefaultSettings().dump());
        ads_ = true;
    }
    void StartAds() {
        Quorvel::AdSettingsOf(game())->Initialize(game());
        Quorvel::AdsManager::Initialize(game());
        StepUntil([&] { return Quorvel::AdsManager::IsRewardedReady(game()); }, 60 * 10);
    }
    // Steps until the rewarded ad shown last has paid (or a few seconds passed).
    void WatchRewardedAd() { StepSeconds(2.5); }

    PlayerControllerCore& pc() { return *rig_.controller; }
    PlayerSecondSensorCore& sensor() { return Get<PlayerSecondSensorCore>("PlayerSecondSensor"); }
    GameManagerCore& gm() { return Get<GameManagerCore>("GameManager"); }
    plat::Transform& player() { return rig_.player->transform(); }
    // A point in front of the player (+z) at body height, in world space.
    Vec3 Ahead(float z, float x = 0) { return player().TransformPoint(Vec3(x, 1, z)); }

    // A small kinematic trigger with a tag, parked far away until a test moves it in.
    plat::GameObject& Thing(plat::Scene& s, const std::string& name, const std::string& tag, float size = 0.3f) {
        auto& o = s.CreateObject(name);
        o.SetTag(tag);
        o.transform().SetPosition(Vec3(0, 1, 100 + static_cast<float>(s.objects().size())));
        auto& box = o.AddComponent<plat::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize(Vec3(size));
        auto& body = o.AddComponent<plat::Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        return o;
    }
    // A prey's hit box, alive; its corpse tag is the first kind of the animal.
    plat::GameObject& Prey(plat::Scene& s, const std::string& name, const std::string& corpseTag = "ZebraCorpse") {
        auto& o = Thing(s, name, "PreySensor");
        o.AddComponent<PreySensor>().corpseTag = corpseTag;
        return o;
    }
    // A corpse with bites to eat.
    plat::GameObject& Corpse(plat::Scene& s, const std::string& name, const std::string& tag, int bites = 3) {
        auto& o = Thing(s, name, tag, 1.0f);
        o.AddComponent<PreySensor>().numberOfRemainMeat = bites;
        return o;
    }
    static plat::Collider& AddTrigger(plat::GameObject& o, float size = 0.5f) {
        auto& box = o.AddComponent<plat::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize(Vec3(size));
        return box;
    }
    // A corpse made while the game runs, lying in the body trigger.
    plat::GameObject& SpawnCorpse(const std::string& name, const std::string& tag, int bites = 3) {
        auto& o = Corpse(scene(), name, tag, bites);
        o.transform().SetPosition(Ahead(0.5f));
        scene().Spawn(o);
        return o;
    }
    // Eats a meal from a fresh corpse of that tag until a piece is in the mouth; returns the piece.
    plat::GameObject* Eat(const std::string& tag, const std::string& name = "Meal") {
        SpawnCorpse(name, tag);
        StepUntil([&] { return sensor().hasMeat; }, 180);
        MoveAway(name);
        PhysicsSteps(2);
        return sensor().meatIns.get();
    }
    void MoveTo(const std::string& name, const Vec3& at) { Get(name).transform().SetPosition(at); }
    void MoveAway(const std::string& name) { MoveTo(name, Vec3(0, 1, -200)); }

    // The den hole's trigger position.
    Vec3 Hole() { return Get("Den/MeatHole").transform().position(); }
    // Carries the body trigger into the den hole (the player jumps there) and back out.
    void EnterHole() {
        player().SetPosition(Hole() - Vec3(0, 0.5f, 0.5f));
        PhysicsSteps(2);
    }
    void LeaveHole() {
        player().SetPosition(Vec3(0));
        PhysicsSteps(2);
    }

    const Animal* animal_ = &kLion;
    bool ads_ = false;
    scenes::PlayerRig rig_;
};

}  // namespace hunttest
