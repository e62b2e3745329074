#pragma once
// The rival spawner: sends small groups of rival predators into the world at rotating zones, at most
// two groups at a time. A spawned rival reads lastGroupIndex on its first frame to learn its group and
// reports its death through CheckFirstGroupIsAlive or CheckSecondGroupIsAlive.
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

class PreyDangersManager : public plat::Component {
public:
    // Scene data.
    std::vector<plat::Template> preyDangers;  // rival kinds, used in turn
    std::vector<plat::Transform*> zones;      // spawn zones, used in turn; a group stands along the forward
    plat::Transform* playerT = nullptr;
    float quickTimer = 0;  // the wait after a skipped spawn
    float longTimer = 0;   // the wait after a spawn
    float timeRemaining = 10;

    int zoneIndex = 0;
    int preyDangerIndex = 0;
    bool firstGroupIsAlive = false;
    bool secondGroupIsAlive = false;
    int numberOfFirstGroup = 0;
    int numberOfSecondGroup = 0;
    int howMany = 0;
    plat::GameObject* preyDangerIns = nullptr;
    int lastGroupIndex = 0;  // the group filled last, 1 or 2

    void Start() override;
    void Update() override;

    void CheckFirstGroupIsAlive();
    void CheckSecondGroupIsAlive();

private:
    void CreatePreyDanger();
};
