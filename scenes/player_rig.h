#pragma once
// The player's rig of an animal scene: the rig object that holds the player animal and the main camera
// (moved as one to the portal return point), the player with its controller, animator, body, spine
// bender and run effects, the camera director on the main camera, and the floating joystick in the
// joystick canvas.
#include "platform/scene.h"
#include "player/animal.h"
#include "player/cam_cam.h"
#include "player/joystick_manager.h"
#include "player/player_controller_core.h"

namespace scenes {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kWorldButtonLayer = 12;

struct PlayerRig {
    plat::GameObject* rig = nullptr;  // "PlayerAndCamera"
    plat::GameObject* player = nullptr;
    PlayerControllerCore* controller = nullptr;
    CamCam* camCam = nullptr;
    JoystickManager* joystick = nullptr;
};

// Adds the rig for an animal at a point on the ground. The main camera is the scene's (made if there
// is none); the joystick goes into the given canvas, or into a canvas of its own that is shown at once.
// The crocodile's sub-scene behind the portal is not its main scene.
PlayerRig AddPlayerRig(plat::Scene& scene, const Animal& animal, const plat::Vec3& at,
                       plat::GameObject* joystickCanvas = nullptr, bool itsMainScene = true);

}  // namespace scenes
