#pragma once
// The crocodile's simpler grown child: steered each frame towards one prey target chosen on its first
// frame, it kills and eats whatever it touches, carries the piece towards the den and drops it only
// when it touches the den hole. It shares the grown children's meat, kind and swimming helpers; no
// scene places it (a scene or a template that wants it adds it).
#include <array>

#include "family/grown_child.h"

class GchildControllerCroc : public plat::Component, public GrownChildCarrier {
public:
    int babyType = 1;
    int numberOfHunted = 100;
    float walkSpeed = kCrocGrownChild.walkSpeed;
    float runSpeed = kCrocGrownChild.runSpeed;
    bool isHunting = true;   // walk mode (scene data may change it)
    bool isRunning = false;  // run mode (scene data may change it)
    bool readyToHunt = false;
    bool readyToRun = false;
    bool hasMeat = false;
    bool hittedPrey = false;
    bool trackingCorpse = false;

    // Scene data.
    std::array<plat::GameObject*, 3> preyContainers{};
    plat::GameObject*& deers = preyContainers[0];
    plat::GameObject*& ostriches = preyContainers[1];
    plat::GameObject*& buffalos = preyContainers[2];
    plat::NavMeshAgent* agent = nullptr;
    plat::Collider* hunterCollider = nullptr;
    plat::Collider* attackCollider = nullptr;
    plat::Collider* mainSensorCollider = nullptr;
    plat::Collider* attackSensorCollider = nullptr;
    GameManagerCroc* gameManagerCroc = nullptr;
    GrownChildSwim swim;
    bool& gChildswimming = swim.gChildswimming;
    plat::GameObject*& waterExplosionPlace = swim.waterExplosionPlace;

    plat::Handle<plat::GameObject> preyTarget;
    plat::Handle<plat::GameObject> corpse;

    // Found at creation.
    PlayerSecondSensorCore* playerSecondSensorCroc = nullptr;
    plat::Animator* animator = nullptr;
    const plat::WaitSeconds twoSecondDelay{2};

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(plat::Collider& other) override;

    plat::Routine TrackPreyCorpse();
    void GchildSwimming() { swim.Swimming(animator); }
    void GchildNotSwimming() { swim.NotSwimming(animator); }
    void ExplodeWater() { swim.Splash(gameManagerCroc); }

    const plat::MethodTable* Methods() const override;

private:
    void ChooseTarget();
    void StartTrackingAgain();
    void Deliver();
    plat::Routine EatMeat(int kind);
    void WalkTo(const plat::Vec3& point);
    void SetSpeed(float speed);
    void SetBool(const char* name, bool on);
    bool chosen_ = false;
};
