#pragma once
// The rival spawner: sends small groups of rival predators into the world at rotating zones, at most
// two groups at a time. A spawned rival reads lastGroupIndex on its first frame to learn its group and
// reports its death through CheckFirstGroupIsAlive or CheckSecondGroupIsAlive.
#include <vector>

#include "dangers/danger_spawner.h"

class PreyDangersManager : public DangerSpawnerCore {
public:
    PreyDangersManager() : DangerSpawnerCore(kRivalSpawner) {}

    std::vector<plat::Template>& preyDangers = dangers;  // rival kinds, used in turn
    int& preyDangerIndex = dangerIndex;
    plat::GameObject*& preyDangerIns = dangerIns;

    bool firstGroupIsAlive = false;
    bool secondGroupIsAlive = false;
    int numberOfFirstGroup = 0;
    int numberOfSecondGroup = 0;
    int lastGroupIndex = 0;  // the group filled last, 1 or 2

    void CheckFirstGroupIsAlive();
    void CheckSecondGroupIsAlive();

protected:
    bool Paused() const override { return firstGroupIsAlive && secondGroupIsAlive; }
    void GroupMade() override;
};
