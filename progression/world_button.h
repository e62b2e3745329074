#pragma once
// A button placed in the 3D world. The joystick clicks it when a press lands on its collider (on the
// layer "WorldButton"); a click calls every listener of its interface button, as a press on a
// screen button would.
#include "platform/object.h"
#include "platform/ui.h"

class WorldButton : public plat::Component {
public:
    plat::Button* theButton = nullptr;  // scene data

    void ClickTheButton();

    const plat::MethodTable* Methods() const override;
};
