/*
 * Arrows and markers read their target again every frame, so it can be swapped or cleared at any
 * time, and two warners react to danger. TurnLevelToward does the turning, while VerticalArrow
 * keeps the offset measured in Start. FirstDangerWarner uses its collider's enabled state as its
 * fired mark. BaseWarning ties its camera shot to a stored key and its display to a countdown that
 * Warning refills and Update drains.
 */
#include "progression/guide_pointers.h"

#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/player_controller.h"
#include "progression/guide_steps.h"

namespace {
constexpr const char* kFirstBaseWarningKey = "firstBaseWarning";
constexpr const char* kPlayerAttackerTag = "PlayerAttacker";
}  // namespace

void TurnLevelToward(plat::Transform& self, const plat::Transform* target) {
    if (!target) return;
    plat::Vec3 d = target->position() - self.position();
    if (plat::Magnitude(d) < 1e-5f) return;
    d = plat::Normalize(d);
    d.y = 0;
    // A target at (0, 5, 0) from here normalizes to (0, 1, 0) and flattens to zero, which gives no
    // direction to look along.
    if (plat::Magnitude(d) < 1e-5f) return;
    self.SetRotation(plat::LookRotation(d));
}

void PointingArrow::Update() { TurnLevelToward(transform(), target); }

const plat::MethodTable* ArrowControllerCroc::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.Add(kTargetIsMother, &ArrowControllerCroc::TargetIsMother)
            .Add(kTargetIsBreedPlace, &ArrowControllerCroc::TargetIsBreedPlace);
        return t;
    }();
    return &table;
}

void VerticalArrow::Start() {
    if (target) offset = transform().position() - target->position();
}

void VerticalArrow::Update() {
    if (target) transform().SetPosition(target->position() + offset);
}

void FirstDangerWarner::Awake() {
    _collider = GetComponent<plat::Collider>();
    playerController = FindObjectOfType<PlayerController>();
}

void FirstDangerWarner::OnTriggerEnter(plat::Collider& other) {
    if (!other.gameObject().CompareTag(kPlayerAttackerTag)) return;
    if (_collider && !_collider->enabled()) return;
    if (firstDanger) firstDanger->SetActive(true);
    if (playerController) playerController->StopMovement();
    if (camCam && firstDanger) StartRoutine(camCam->FollowFirstDanger(&firstDanger->transform()));
    if (_collider) _collider->SetEnabled(false);
}

void BaseWarning::Awake() {
    // The key is written before the shot, so the save counts as warned even when no camera is set.
    if (store().HasKey(kFirstBaseWarningKey)) return;
    store().SetInt(kFirstBaseWarningKey, 1);
    if (camCam) camCam->ShowFirstDanger();
}

void BaseWarning::Update() {
    delta -= static_cast<float>(plat::Component::time().deltaTime);
    if (delta >= 0) return;
    // Refilled before switching off; otherwise the next activation would hide itself on its first
    // update unless Warning came first.
    delta = time;
    gameObject().SetActive(false);
}

void BaseWarning::Warning() {
    delta = time;
    if (animator) animator->SetTrigger("warning");
}

const plat::MethodTable* BaseWarning::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.Add("Warning", &BaseWarning::Warning);
        return t;
    }();
    return &table;
}
