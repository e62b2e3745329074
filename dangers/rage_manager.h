#pragma once
// The rage button's timer of the lion and bear scenes: once the shrine has switched it on, the button
// shows for 10 s after every 90 s hidden.
#include "platform/object.h"

class RageManager : public plat::Component {
public:
    plat::GameObject* rageButton = nullptr;
    const float appearTime = 90;
    const float disappearTime = 10;
    float appearDelta = 0;
    float disappearDelta = 0;
    bool itsShowing = false;

    void Start() override;
    void Update() override;
};
