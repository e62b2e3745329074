#include "player/joystick_manager.h"

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "progression/world_button.h"

using plat::Vec2;
using plat::Vec3;

Vec3 JoystickManager::DragDirection(const Vec3& pressPoint, const Vec2& pointer, float radius) {
    Vec3 drag(pointer.x - pressPoint.x, pointer.y - pressPoint.y, 0 - pressPoint.z);
    const float maxLength = radius * 100;
    const float length = plat::Magnitude(drag);
    if (length > maxLength) drag = length > 0 ? drag / length * maxLength : Vec3(0.0f);
    return drag / 100.0f;
}

void JoystickManager::Start() {
    if (joystickOut) joystickOut->gameObject().SetActive(false);
    rect = GetComponent<plat::RectTransform>();
}

bool JoystickManager::PressWorldButton(const Vec2& pointer) {
    plat::Camera* cam = plat::Camera::main(scene());
    const int layer = scene().LayerFromName("WorldButton");
    if (!cam || layer < 0) return false;
    const plat::CameraRay ray = cam->ScreenPointToRay(pointer);
    if (!plat::Physics::Raycast(scene(), ray.origin, ray.direction, 800, hit, 1u << layer, plat::QueryTriggers::Ignore))
        return false;
    // A collider on the button layer without a button still takes the press: it is scenery of the
    // button, and steering from it would surprise the player.
    if (auto* button = hit.collider->gameObject().GetComponent<WorldButton>()) button->ClickTheButton();
    return true;
}

void JoystickManager::Update() {
    // A selected interface element keeps the joystick as it is.
    if (auto* events = scene().FindSystem<plat::EventSystem>(); events && events->currentSelectedGameObject()) return;

    const plat::Input& input = game().Get<plat::Input>();
    const Vec2 pointer = input.PointerPosition();

    if (input.PointerDown()) {
        if (worldButton) return;
        if (PressWorldButton(pointer)) {
            worldButton = true;
            return;
        }
        pointA = Vec3(pointer.x, pointer.y, transform().position().z);
        if (joystickOut) joystickOut->SetPosition(pointA);
        if (joystickIn) joystickIn->SetPosition(pointA);
        if (joystickOut) joystickOut->gameObject().SetActive(true);
    }

    if (input.PointerHeld()) {
        if (worldButton) return;
        // rect is this object's own rectangle: its local x scale sets the drag radius.
        dir = DragDirection(pointA, pointer, transform().localScale().x);
        mainDir = Vec3(dir.x, 0, dir.y);
        if (joystickIn) joystickIn->SetPosition(pointA + dir * 100.0f);
    } else {
        mainDir = Vec3(0.0f);
    }

    if (input.PointerUp()) {
        worldButton = false;
        if (joystickOut) joystickOut->gameObject().SetActive(false);
        if (joystickIn) joystickIn->SetPosition(Vec3(0.0f));
    }
}
