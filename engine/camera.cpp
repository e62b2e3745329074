/*
 * Converts between world points and screen pixels for a perspective camera. The conversions share
 * At1, which gives the view's half extents at depth 1, and take the pixel size from the game's
 * Screen. Pixels start at the lower left, and a screen point's z is depth along the view axis, not
 * distance from the camera.
 */
#include "platform/camera.h"

#include <cmath>

namespace plat {

bool Screen::SetResolution(int width, int height) {
    // A refused size leaves the old one in place; aspect divides by the height, so zero must not
    // get in.
    if (width < 1 || height < 1) return false;
    width_ = width;
    height_ = height;
    return true;
}

Camera* Camera::main(Scene& scene) {
    GameObject* o = scene.MainCamera();
    return o ? o->GetComponent<Camera>() : nullptr;
}

int Camera::pixelWidth() const { return game().Get<Screen>().width(); }
int Camera::pixelHeight() const { return game().Get<Screen>().height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

namespace {
// Half the view's height and width at depth 1.
struct Frustum {
    float halfH, halfW;
};
Frustum At1(const Camera& c) {
    // The clamp keeps the tangent positive and finite. A 60 degree view gives halfH = tan 30 =
    // 0.577, and at 16:9 halfW = 1.026.
    float fov = std::isfinite(c.fieldOfView) ? Clamp(c.fieldOfView, 1e-3f, 179.0f) : 60.0f;
    float halfH = std::tan(fov * 0.5f * kDegToRad);
    return {halfH, halfH * c.aspect()};
}
}  // namespace

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Transform& t = transform();
    Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const Frustum f = At1(*this);
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // A point in the camera's own plane has no projection; the screen's centre at depth 0 stands
    // in for the division by zero.
    if (std::fabs(local.z) < 1e-7f) return {w * 0.5f, h * 0.5f, 0.0f};
    float nx = local.x / (local.z * f.halfW);
    float ny = local.y / (local.z * f.halfH);
    return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, local.z};
}

CameraRay Camera::ScreenPointToRay(const Vec2& screen) const {
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    Vec2 p = screen;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        log().Warning("ScreenPointToRay: the screen point is not a finite number; using the screen's centre");
        p = Vec2(w * 0.5f, h * 0.5f);
    }
    const Frustum f = At1(*this);
    // Maps pixels to -1..1 and then to the plane at depth 1. Because z is 1, scaling local by
    // nearClipPlane puts the ray's origin on the near plane.
    Vec3 local((p.x / w * 2 - 1) * f.halfW, (p.y / h * 2 - 1) * f.halfH, 1.0f);
    const Transform& t = transform();
    Vec3 dir = Normalize(t.rotation() * local);
    Vec3 origin = t.position() + t.rotation() * (local * nearClipPlane);
    return {origin, dir};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    const Frustum f = At1(*this);
    Vec3 local((screen.x / w * 2 - 1) * f.halfW * screen.z, (screen.y / h * 2 - 1) * f.halfH * screen.z, screen.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

}  // namespace plat
