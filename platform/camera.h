#pragma once
// The screen and the cameras. A camera looks along its object's forward (+z) with +x to the right and
// +y up; screen points are pixels with the origin at the bottom-left corner. Projection and the ray
// through a screen point use the same maths, so the one undoes the other.
#include "platform/game.h"
#include "platform/mathx.h"
#include "platform/object.h"

namespace plat {

// The screen of the running game: 1080 x 1920 pixels unless a test chooses another size.
class Screen : public GameSystem {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    // Sizes below 1 pixel are refused.
    bool SetResolution(int width, int height);

private:
    int width_ = 1080;
    int height_ = 1920;
};

// A ray from an origin along a unit direction.
struct CameraRay {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // The main camera of the scene: the camera on the first active object tagged "MainCamera".
    static Camera* main(Scene& scene);

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Pixels (x, y) and the depth along the camera's forward (z); a point behind the camera has a
    // negative z, and one in the camera's own plane projects to the screen's centre with z 0.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The ray from the near plane through the screen point. A point that is not a finite number
    // gives the ray through the screen's centre and a warning.
    CameraRay ScreenPointToRay(const Vec2& screen) const;
    // The world point at the given depth in front of the camera under a screen point.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
};

}  // namespace plat
