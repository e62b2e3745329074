#pragma once
// What the mission bar asks the spawners to create for a mission: the danger spawner's two mission
// dangers and the tribesmen's pair.

class MissionSpawner {
public:
    virtual void CreateEnemyType1() = 0;
    virtual void CreateEnemyType2() = 0;

protected:
    ~MissionSpawner() = default;
};

class TribeSpawner {
public:
    virtual void CreateTribesForMission() = 0;

protected:
    ~TribeSpawner() = default;
};
