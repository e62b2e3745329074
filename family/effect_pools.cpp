/*
 * Plays footprints and splashes from fixed lists and keeps two followers aligned with what they
 * follow. Both managers take the list length once, use the entry at index, then advance it and
 * wrap, so the oldest effect is the next one reused. A footprint resets its own opacity when
 * enabled and fades in Update, so its manager does not track its lifetime.
 */
#include "family/effect_pools.h"

#include "platform/game.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace {
const plat::Vec3 kFootprintLift{0.1f, 0.1f, 0.1f};
}  // namespace

void FootprintController::OnEnable() { delta = 1; }

void FootprintController::Update() {
    // Scaling by frame time keeps the fade equally long at any frame rate.
    delta -= static_cast<float>(time().deltaTime) * speed;
    if (spriteRenderer) spriteRenderer->color = plat::Color{1, 1, 1, delta};
    if (delta < 0 && theParent) theParent->SetActive(false);
}

void FootprintManager::Start() { total = static_cast<int>(footprints.size()); }

void FootprintManager::EnableFootprint(plat::Transform& place, plat::Transform& rot) {
    // Also catches a call made before Start has set total, and keeps the modulo below from
    // dividing by zero.
    if (total <= 0 || index >= total) {
        if (!warned_) log().Warning("FootprintManager on " + gameObject().name() + " has no footprints");
        warned_ = true;
        return;
    }
    plat::GameObject& footprint = *footprints[index];
    footprint.SetActive(true);
    footprint.transform().SetPositionAndRotation(place.position() + kFootprintLift, rot.rotation());
    index = (index + 1) % total;
}

void WaterSplashManager::Awake() { total = static_cast<int>(waterSplashes.size()); }

void WaterSplashManager::EnableWaterSplash(plat::Transform& fishPlace) {
    if (total <= 0 || index >= total) {
        if (!warned_) log().Warning("WaterSplashManager on " + gameObject().name() + " has no splashes");
        warned_ = true;
        return;
    }
    plat::ParticleSystem& splash = *waterSplashes[index];
    splash.Play();
    const plat::Vec3 at = fishPlace.position();
    // Only x and z follow the fish, so one already lifted out still splashes at y = -1.
    splash.transform().SetPosition(plat::Vec3(at.x, kWaterSurfaceY, at.z));
    index = (index + 1) % total;
}

void TargetFollower::Update() {
    if (target) transform().SetPosition(target->position() + offset);
}

void FaceWithCamera::Awake() { cam = scene().MainCamera(); }

void FaceWithCamera::LateUpdate() {
    if (plat::GameObject* c = cam.get()) transform().LookAt(c->transform().position());
}
