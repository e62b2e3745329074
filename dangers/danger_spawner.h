#pragma once
// The spawners of dangers: each counts down while its object is on and, whenever the count runs out,
// tries its current zone. A zone more than 20 from the player gets a group (its first danger on the
// zone, the others 4 and 8 units along the zone's forward, all from the current template; zones and
// templates in turn, each on its own); a nearer zone is tried again after the short wait. The roaming
// dangers' spawners send a group only while the player holds meat of the first kind and make the two
// mission dangers when the task bar asks; the rival spawner keeps two groups at most (its own file).
#include <vector>

#include "dangers/roaming_traits.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "progression/mission_spawners.h"

class CamCam;
class PlayerSecondSensorCore;

class DangerSpawnerCore : public plat::Component {
public:
    explicit DangerSpawnerCore(const SpawnerTraits& traits) : spawner(traits) {}

    const SpawnerTraits& spawner;

    // Scene data.
    std::vector<plat::Template> dangers;  // used in turn
    std::vector<plat::Transform*> zones;  // used in turn; a group stands along the zone's forward
    plat::Transform* playerT = nullptr;
    float quickTimer = 0;  // the wait after a near zone, and the first one
    float longTimer = 0;   // the wait after an attempt
    float timeRemaining = 10;

    int zoneIndex = 0;
    int dangerIndex = 0;
    int howMany = 0;
    plat::GameObject* dangerIns = nullptr;  // the latest copy

    // A zone this near the player (or nearer) is not used.
    static constexpr float kZoneFreeRange = 20.0f;
    static constexpr float kGroupSpacing = 4.0f;

    void Start() override;
    void Update() override;

protected:
    // The countdown stands still (the rival spawner with both groups alive).
    virtual bool Paused() const { return false; }
    // A group may come now (the player holds meat of the first kind).
    virtual bool GroupAllowed() const { return true; }
    // After a group of howMany was made, before the indices move.
    virtual void GroupMade() {}
    // Makes one copy of a template, switched on, with no rotation.
    plat::GameObject& MakeCopy(const plat::Template& t, const plat::Vec3& at);
    bool Usable();
    // A group at the current zone from the current template, then both indices move on.
    void CreateGroup();

private:
    bool warned_ = false;
};

// The roaming dangers' spawner.
class DangerManagerCore : public DangerSpawnerCore, public MissionSpawner {
public:
    using DangerSpawnerCore::DangerSpawnerCore;

    PlayerSecondSensorCore* playerSecondSensor = nullptr;  // scene data
    CamCam* camCam = nullptr;                              // scene data (lion, crocodile)

    // The mission dangers, asked by the task bar: one copy of the first or second template one unit
    // ahead of the first zone, shown by the camera's button; the long wait starts again.
    void CreateEnemyType1() override { CreateEnemyType(0); }
    void CreateEnemyType2() override { CreateEnemyType(1); }
    void CreateDanger();

    const plat::MethodTable* Methods() const override;

protected:
    bool GroupAllowed() const override;

private:
    void CreateEnemyType(int type);
};

class DangerManager : public DangerManagerCore {
public:
    DangerManager() : DangerManagerCore(kRoamingSpawner) {}
};

class DangerManagerBear : public DangerManagerCore {
public:
    DangerManagerBear() : DangerManagerCore(kRoamingSpawnerBear) {}
    PlayerSecondSensorCore*& playerSecondSensorBear = playerSecondSensor;
};

class DangerManagerCroc : public DangerManagerCore {
public:
    DangerManagerCroc() : DangerManagerCore(kRoamingSpawner) {}
    PlayerSecondSensorCore*& playerSecondSensorCroc = playerSecondSensor;
};
