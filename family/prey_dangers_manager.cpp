#include "family/prey_dangers_manager.h"

#include "platform/game.h"
#include "platform/random.h"

namespace {
constexpr float kZoneFreeRange = 20.0f;  // a zone this close to the player is skipped
constexpr float kRivalSpacing = 4.0f;
}  // namespace

void PreyDangersManager::Start() { timeRemaining = quickTimer; }

void PreyDangersManager::Update() {
    if (firstGroupIsAlive && secondGroupIsAlive) return;
    if (timeRemaining > 0) {
        timeRemaining -= static_cast<float>(time().deltaTime);
        return;
    }
    if (zones.empty() || preyDangers.empty()) return;
    plat::Transform* zone = zones[zoneIndex];
    if (!playerT || plat::Distance(zone->position(), playerT->position()) > kZoneFreeRange) {
        CreatePreyDanger();
        timeRemaining = longTimer;
    } else {
        timeRemaining = quickTimer;
    }
}

void PreyDangersManager::CreatePreyDanger() {
    howMany = random().Range(1, 3);
    if (!firstGroupIsAlive) {
        firstGroupIsAlive = true;
        numberOfFirstGroup = howMany;
        lastGroupIndex = 1;
    } else if (!secondGroupIsAlive) {
        secondGroupIsAlive = true;
        numberOfSecondGroup = howMany;
        lastGroupIndex = 2;
    }
    const plat::Transform& zone = *zones[zoneIndex];
    for (int i = 0; i < howMany; ++i) {
        const plat::Vec3 at = zone.position() + zone.forward() * (kRivalSpacing * static_cast<float>(i));
        preyDangerIns = &scene().Instantiate(preyDangers[preyDangerIndex], at, plat::Identity());
        preyDangerIns->SetActive(true);
    }
    zoneIndex = (zoneIndex + 1) % static_cast<int>(zones.size());
    preyDangerIndex = (preyDangerIndex + 1) % static_cast<int>(preyDangers.size());
}

void PreyDangersManager::CheckFirstGroupIsAlive() {
    numberOfFirstGroup -= 1;
    if (numberOfFirstGroup <= 0) firstGroupIsAlive = false;
}

void PreyDangersManager::CheckSecondGroupIsAlive() {
    numberOfSecondGroup -= 1;
    if (numberOfSecondGroup <= 0) secondGroupIsAlive = false;
}
