/*
 * Each component works alone, on its own object or on the ones it points to, and shares no state
 * with the others. The trigger components pick out colliders by tag and ignore the rest. The
 * wobble and the scale fixer capture a starting value first and compute from it each time, so
 * their changes do not add up.
 */
#include "progression/scene_utilities.h"

#include <cmath>

#include "platform/game.h"
#include "platform/log.h"
#include "platform/null_safe.h"
#include "platform/scene.h"

namespace {

constexpr const char* kPlayerAttacker = "PlayerAttacker";

using plat::SetActive;

}  // namespace

void Deactivator::OnTriggerEnter(plat::Collider& other) {
    if (other.gameObject().CompareTag("PowerCatcher")) gameObject().SetActive(false);
}

void DisableIt::Start() {
    // Distance counts only here; afterwards contact alone decides. Without a player the object
    // stays as the scene set it.
    if (playerT && plat::Distance(transform().position(), playerT->position()) > kHideDistance) SetActive(it, false);
}

void DisableIt::OnTriggerEnter(plat::Collider& other) {
    if (other.gameObject().CompareTag(kPlayerAttacker)) SetActive(it, true);
}

void DisableIt::OnTriggerExit(plat::Collider& other) {
    if (other.gameObject().CompareTag(kPlayerAttacker)) SetActive(it, false);
}

void DisableObjects::OnTriggerEnter(plat::Collider& other) {
    if (other.gameObject().CompareTag(kPieceTag)) other.gameObject().SetActive(false);
}

void Disabler::Start() {
    if (plat::GameObject* cam = scene().MainCamera()) cameraT = &cam->transform();
    mainGroup = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
}

void Disabler::Update() {
    if (!cameraT) return;
    disToCam = std::fabs(transform().position().x - cameraT->position().x);
    const bool near = disToCam < dis;
    // The child is switched and not this object, whose Update must keep running to bring the child
    // back. With dis 30, a gap of 25 along x shows it.
    if (mainGroup && mainGroup->activeSelf() != near) mainGroup->SetActive(near);
}

void FindFillingPosition::Start() {
    if (spine) transform().SetPosition(spine->position() + plat::Vec3(0, height, 0));
}

void Vanisher::OnEnable() { vanishDelta = vanishTime; }

void Vanisher::Update() {
    vanishDelta -= static_cast<float>(time().deltaTime);
    if (vanishDelta < 0) gameObject().SetActive(false);
}

void OJig::Start() {
    basePosition = transform().localPosition();
    baseRotation = transform().localRotation();
    baseScale = transform().localScale();
}

void OJig::Update() {
    const float dt = static_cast<float>(time().deltaTime);
    // The phases are in radians, so a frequency of 10 gives about 1.6 swings a second. They run on
    // even while a channel is switched off.
    positionTime += dt * positionFrequency;
    rotationTime += dt * rotationFrequency;
    scaleTime += dt * scaleFrequency;
    if (jigPosition) transform().SetLocalPosition(basePosition + positionJigAmount * (std::sin(positionTime) * power));
    if (jigRotation) {
        const plat::Vec3 e = rotationJigAmount * (std::sin(rotationTime) * power);
        transform().SetLocalRotation(baseRotation * plat::Euler(e.x, e.y, e.z));
    }
    // With the default amounts and power, x scale swings by 0.1 * 0.1 = 0.01 around its base.
    if (jigScale) transform().SetLocalScale(baseScale + scaleJigAmount * (std::sin(scaleTime) * power));
}

void ObjectRotator::Update() { transform().Rotate(plat::Vec3(0, 0, speed * static_cast<float>(time().deltaTime))); }

// Awake comes before the first OnEnable, which needs this value.
void ScaleFixer::Awake() { firstScale = transform().localScale(); }

void ScaleFixer::OnEnable() {
    // Without a parent, or with one of no width, there is nothing to make up for.
    const float parentX = parent ? parent->localScale().x : 0;
    if (parentX == 0 || !std::isfinite(parentX)) return;
    // With a normal scale of 1, a parent of x scale 2 halves the first scale.
    transform().SetLocalScale(firstScale * (normalParentScale / parentX));
}

void SetPosition::Start() {
    if (target) transform().SetPosition(target->position() + offest);
}
