#pragma once
// The floating on-screen joystick. A press anywhere on the screen shows the base ring there and the
// knob follows the finger within the drag radius; the drag, scaled so that 100 pixels at the object's
// scale 1 is full deflection, is published as mainDir = (x, 0, y), which the player controller reads
// in every physics step. A press that lands on a button placed in the world clicks that button and
// claims the press until the finger is lifted: such a press does not steer.
#include "platform/mathx.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ui.h"

class JoystickManager : public plat::Component {
public:
    // Scene data.
    plat::Transform* joystickOut = nullptr;  // the base ring, shown while a steering press lasts
    plat::Transform* joystickIn = nullptr;   // the knob

    plat::Vec3 pointA{0, 0, 0};           // the press point (pointer x and y, the joystick object's z)
    plat::Vec3 dir{0, 0, 0};              // the clamped drag divided by 100
    plat::Vec3 mainDir{0, 0, 0};          // the steering output; zero while no press is held
    plat::RaycastHit hit;                 // the last world-button hit
    plat::RectTransform* rect = nullptr;  // the object's own; its local x scale sets the drag radius
    bool worldButton = false;             // the present press began on a world button

    // The drag from the press point to the pointer, clamped to radius × 100 pixels, divided by 100.
    static plat::Vec3 DragDirection(const plat::Vec3& pressPoint, const plat::Vec2& pointer, float radius);

    void Start() override;
    void Update() override;

private:
    // Casts the press into the world; true when it clicked a world button.
    bool PressWorldButton(const plat::Vec2& pointer);
};
