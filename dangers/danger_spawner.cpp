/*
 * Counts down frame by frame and, once the count has run out, either sends a group of dangers to
 * the current zone or waits again because the player is near it. Update owns the clock and the
 * distance test, while CreateGroup draws the size, places the copies and moves the turn on.
 * CreateDanger and the two mission calls skip both the clock and the distance test. Indexing into
 * the lists relies on Usable or a size check having passed first.
 */
#include "dangers/danger_spawner.h"

#include <string>

#include "platform/game.h"
#include "platform/log.h"
#include "platform/random.h"
#include "player/cam_cam.h"
#include "player/player_second_sensor_core.h"
#include "progression/taskbar_manager.h"

void DangerSpawnerCore::Start() { timeRemaining = quickTimer; }

bool DangerSpawnerCore::Usable() {
    if (!zones.empty() && !dangers.empty()) return true;
    if (!warned_) log().Warning("The spawner " + gameObject().name() + " has no zones or no dangers to copy");
    warned_ = true;
    return false;
}

void DangerSpawnerCore::Update() {
    if (Paused()) return;
    // The frame that brings the count to zero or below still returns here; the attempt comes on
    // the next frame.
    if (timeRemaining > 0) {
        timeRemaining -= static_cast<float>(time().deltaTime);
        return;
    }
    if (!Usable()) {
        timeRemaining = longTimer;
        return;
    }
    if (zoneIndex < 0 || zoneIndex >= static_cast<int>(zones.size())) zoneIndex = 0;
    const plat::Transform* zone = zones[zoneIndex];
    // With no player set the zone counts as free, and a distance of exactly 20 counts as near. A
    // near zone leaves zoneIndex alone, so the same zone is tried again.
    if (!playerT || plat::Distance(zone->position(), playerT->position()) > kZoneFreeRange) {
        CreateGroup();
        // The long wait starts even when GroupAllowed refused the group, and in that case neither
        // index has moved.
        timeRemaining = longTimer;
    } else {
        timeRemaining = quickTimer;
    }
}

plat::GameObject& DangerSpawnerCore::MakeCopy(const plat::Template& t, const plat::Vec3& at) {
    plat::GameObject& copy = scene().Instantiate(t, at, plat::Identity());
    copy.SetActive(true);
    dangerIns = &copy;
    return copy;
}

void DangerSpawnerCore::CreateGroup() {
    if (!GroupAllowed()) return;
    if (dangerIndex < 0 || dangerIndex >= static_cast<int>(dangers.size())) dangerIndex = 0;
    howMany = random().Range(spawner.minGroup, spawner.maxGroup + 1);
    // The hook can read the drawn howMany and this group's indices, but none of the group's copies
    // exist yet.
    GroupMade();
    const plat::Transform& zone = *zones[zoneIndex];
    for (int i = 0; i < howMany; ++i)
        MakeCopy(dangers[dangerIndex], zone.position() + zone.forward() * (kGroupSpacing * static_cast<float>(i)));
    // With 3 zones and 2 templates the pairs run 0-0, 1-1, 2-0, 0-1, 1-0, 2-1 and then repeat.
    zoneIndex = (zoneIndex + 1) % static_cast<int>(zones.size());
    dangerIndex = (dangerIndex + 1) % static_cast<int>(dangers.size());
}

// ---- The roaming dangers' spawner ----

bool DangerManagerCore::GroupAllowed() const {
    return !spawner.needsMeat || (playerSecondSensor && playerSecondSensor->meatCounts[0] >= 1);
}

void DangerManagerCore::CreateDanger() {
    if (Usable()) CreateGroup();
}

// The type, 0 or 1, is used directly as the template's index. The group's turn stays where it is,
// and the meat condition is not asked.
void DangerManagerCore::CreateEnemyType(int type) {
    if (!spawner.missionSpawns) {
        log().Warning("The spawner " + gameObject().name() + " makes no mission dangers");
        return;
    }
    if (dangers.size() < 2 || zones.empty()) {
        log().Warning("The spawner " + gameObject().name() + " needs two dangers and a zone for the mission dangers");
        return;
    }
    const plat::Transform& zone = *zones[0];
    plat::GameObject& enemy = MakeCopy(dangers[type], zone.position() + zone.forward());
    if (camCam) {
        if (type == 0)
            camCam->SetEnemyType1(&enemy.transform());
        else
            camCam->SetEnemyType2(&enemy.transform());
    }
    timeRemaining = longTimer;
}

const plat::MethodTable* DangerManagerCore::Methods() const {
    static const plat::MethodTable table = [] {
        using M = DangerManagerCore;
        plat::MethodTable t;
        t.Add(kCreateEnemyType1, &M::CreateEnemyType1).Add(kCreateEnemyType2, &M::CreateEnemyType2);
        return t;
    }();
    return &table;
}
