#pragma once
// The safari's schedule: every 30 s, while the player is more than 15 units away, the manager sends
// the jeep out on a tour and switches itself off; the jeep switches it back on when its run ends.
#include "platform/object.h"

class JeepController;

class SafariManagerCroc : public plat::Component {
public:
    static constexpr float kRetryTime = 5;
    static constexpr float kPlayerDistance = 15;

    float nextJeepTime = 30;
    float nextJeepDelta = 0;
    JeepController* jeepController = nullptr;
    plat::Transform* playerT = nullptr;

    void Start() override;
    void Update() override;
};
