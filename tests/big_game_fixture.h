#pragma once
// A small fighting ground for the big game's health components and ragdolls: the hunting ground of
// the player (tests/hunt_fixture.h) with bodies that fall as ragdolls, their hit boxes and health,
// and a stand-in for the components they call by name (the roaming danger, the mission bars, the
// crocodile's game manager).
#include <string>
#include <vector>

#include "dangers/clip_events.h"
#include "dangers/danger_death.h"
#include "dangers/danger_sensor.h"
#include "dangers/enemy_croc.h"
#include "dangers/health_controller_enemy.h"
#include "dangers/ragdolls.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "player/player_second_sensor_links.h"
#include "progression/game_manager_croc.h"
#include "progression/taskbar_manager.h"
#include "progression/taskbar_manager_bear.h"
#include "tests/hunt_fixture.h"

namespace bigtest {

using plat::Vec3;

// Whatever the health components call by name: it records each call and reports a current mission.
class NamedCalls : public testkit::MissionRecorder, public Achievements, public HugePreyMilestones, public DangerDeath {
public:
    NamedCalls()
        : MissionRecorder({"InvokeMission", "EnableAchievement", "FirstHugePreyIsKilled", "SecondHugePreyIsKilled",
                           "ThirdHugePreyIsKilled", "MakeDangerDead"}) {}
    void EnableAchievement(int index) override { CallByName(kEnableAchievement, index); }
    void HugePreyIsKilled(int number) override {
        if (number >= 1 && number <= static_cast<int>(kHugePreyMilestones.size()))
            CallByName(kHugePreyMilestones[number - 1]);
    }
    void MakeDangerDead() override { CallByName(dangers::kMakeDangerDead); }
};

// The parts of a body that falls as a ragdoll: under its root the armature (animator and ragdoll)
// with a dynamic pelvis and a leg, the body collider with its kinematic body, the hit box and a mesh.
struct Body {
    plat::GameObject* root = nullptr;
    plat::GameObject* armature = nullptr;
    plat::Rigidbody* pelvis = nullptr;
    plat::Collider* pelvisCollider = nullptr;
    plat::Collider* legCollider = nullptr;
    plat::Collider* mainCollider = nullptr;
    plat::Rigidbody* mainBody = nullptr;
    plat::GameObject* hitBox = nullptr;
    plat::Collider* hitCollider = nullptr;
    plat::Rigidbody* hitBody = nullptr;
    plat::Animator* animator = nullptr;
    plat::Renderer* mesh = nullptr;
};

inline Body MakeBody(plat::Scene& s, const std::string& name, const Vec3& at, const std::string& hitTag) {
    Body b;
    b.root = &s.CreateObject(name);
    b.root->transform().SetPosition(at);
    b.armature = &s.CreateObject("Armature", b.root);
    b.animator = &b.armature->AddComponent<plat::Animator>();
    auto& pelvis = s.CreateObject("Pelvis", b.armature);
    pelvis.transform().SetLocalPosition(Vec3(0, 1, 0));
    b.pelvis = &pelvis.AddComponent<plat::Rigidbody>();
    auto& pelvisBox = pelvis.AddComponent<plat::BoxCollider>();
    pelvisBox.SetSize(Vec3(0.6f, 0.4f, 1.2f));
    b.pelvisCollider = &pelvisBox;
    auto& leg = s.CreateObject("Leg", &pelvis);
    leg.transform().SetLocalPosition(Vec3(0, -0.5f, 0.3f));
    auto& legBox = leg.AddComponent<plat::BoxCollider>();
    legBox.SetSize(Vec3(0.2f, 0.6f, 0.2f));
    b.legCollider = &legBox;
    auto& main = s.CreateObject("MainCollider", b.root);
    main.transform().SetLocalPosition(Vec3(0, 1, 0));
    auto& mainBox = main.AddComponent<plat::BoxCollider>();
    mainBox.SetSize(Vec3(0.8f, 1, 1.5f));
    b.mainCollider = &mainBox;
    b.mainBody = &main.AddComponent<plat::Rigidbody>();
    b.mainBody->SetKinematic(true);
    b.hitBox = &s.CreateObject(hitTag, b.root);
    b.hitBox->SetTag(hitTag);
    b.hitBox->transform().SetLocalPosition(Vec3(0, 1, 0));
    auto& hit = b.hitBox->AddComponent<plat::BoxCollider>();
    hit.SetTrigger(true);
    hit.SetSize(Vec3(1, 1, 1.6f));
    b.hitCollider = &hit;
    b.hitBody = &b.hitBox->AddComponent<plat::Rigidbody>();
    b.hitBody->SetKinematic(true);
    b.mesh = &s.CreateObject("Mesh", b.root).AddComponent<plat::Renderer>();
    return b;
}

template <class Ragdoll>
Ragdoll& AddRagdoll(const Body& b) {
    auto& r = b.armature->AddComponent<Ragdoll>();
    r.animator = b.animator;
    r.pelvisRb = b.pelvis;
    r.sensorCollider = b.hitCollider;
    r.sensorRigidbody = b.hitBody;
    r.mainCollider = b.mainCollider;
    r.mainRigidbody = b.mainBody;
    return r;
}

class BigGameTest : public hunttest::HuntTest {
protected:
    const std::shared_ptr<plat::Material> shine = std::make_shared<plat::Material>("Shine");
    const std::shared_ptr<plat::Material> normal = std::make_shared<plat::Material>("Normal");

    // A danger's health on its hit box "DangerSensor" under a body at `at`, with its ragdoll.
    DangerSensorCore& AddDanger(plat::Scene& s, const std::string& name, const Vec3& at) {
        Body b = MakeBody(s, name, at, "DangerSensor");
        auto* sensor =
            &scenes::AddNamed<DangerSensorCore, DangerSensor, DangerSensorBear, DangerSensorCroc>(*b.hitBox, *animal_);
        sensor->maxHealth = 100;
        sensor->dangerRagdoll = &AddRagdoll<DangerRagdoll>(b);
        sensor->modelRederer = b.mesh;
        sensor->shineMaterial = shine;
        sensor->normalMaterial = normal;
        WirePlayer(s, *sensor);
        return *sensor;
    }

    // An enemy's health on its "Enemy" object under a body at `at`, with its ragdoll.
    HealthControllerEnemyCore& AddEnemy(plat::Scene& s, const std::string& name, const Vec3& at) {
        Body b = MakeBody(s, name, at, "Enemy");
        auto* h = &scenes::AddNamed<HealthControllerEnemyCore, HealthControllerEnemy, HealthControllerEnemyBear,
                                    HealthControllerEnemyCroc>(*b.hitBox, *animal_);
        h->maxHealth = 100;
        h->ragdollEnemy = &AddRagdoll<RagdollEnemy>(b);
        h->modelRederers = {b.mesh};
        h->shinyMaterial = shine;
        h->normalMaterial = normal;
        WirePlayer(s, *h);
        return *h;
    }

    template <class Health>
    static void WirePlayer(plat::Scene& s, Health& h) {
        plat::GameObject* player = s.Find("PlayerAndCamera/Player");
        h.playerController = player->GetComponent<PlayerControllerCore>();
        h.playerSecondSensor = s.Find("PlayerSecondSensor")->GetComponent<PlayerSecondSensorCore>();
    }

    static NamedCalls& AddCalls(plat::Scene& s, const std::string& name) {
        return s.CreateObject(name).AddComponent<NamedCalls>();
    }

    float Stress() { return scene().MainCamera()->GetComponent<plat::CameraShake>()->totalStressAdded(); }
    int Power() { return gm().powerAmount; }
    plat::Transform& Ally() { return Get("Ally").transform(); }
};

}  // namespace bigtest
