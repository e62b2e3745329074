// The breeding walk: the player animal and its mate walk on their own to the hide place.
#include "family/mother_controller.h"
#include "platform/mathx.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"

// Steers the player frame by frame until both arrival flags are set, then waits and has the game
// manager create the egg or the child. Player and mate may arrive in either order.
plat::Routine PlayerControllerCore::StartBreedingProcessIE() {
    // The walk runs on the game manager; the player is checked after every frame.
    plat::Handle<PlayerControllerCore> self(this);
    if (traits.breedingGuideOff && InTutorial() && arrowController) arrowController->gameObject().SetActive(false);
    StartMovement();
    autoRun = true;
    RotationOffset = 0;
    if (animator) animator->SetFloat("Magnitude", 0.3f);
    MotherController* mate = motherController;
    if (mate) mate->MotherGoToHidePlace();
    if (playerSecondSensor) playerSecondSensor->DisableSecondCollider();
    if (gameManager) gameManager->growingChild = traits.growingChildOnWalk;
    plat::Handle<plat::GameObject> hide(hidePlace ? &hidePlace->gameObject() : nullptr);
    // Both handles are tested again after each frame's wait, since either object may be gone by
    // then. Without a hide place the loop is never entered.
    while (self && hide) {
        if (playerReached && motherReached) {
            // Cleared before the wait, so that a later walk does not start with both arrivals
            // already recorded.
            playerReached = false;
            motherReached = false;
            if (makingLoveParticle) makingLoveParticle->SetActive(true);
            co_await threeSecondDelay;
            // The player is tested first because gameManager is its member and must not be read
            // once the player is gone.
            if (!self || !gameManager) co_return;
            if (traits.laysEgg)
                gameManager->CreateCrocEgg();
            else
                gameManager->CreateChild();
            co_return;
        }
        const float dt = static_cast<float>(time().deltaTime);
        const plat::Vec3 goal = hide->transform().position();
        if (camCam) {
            plat::Transform& cam = camCam->transform();
            // Each frame covers the fraction dt of the remaining way: at 0.02 s the camera closes
            // 2% of the gap, so it slows as it nears.
            cam.SetPosition(plat::Lerp(cam.position(), goal + plat::Vec3(0, 13.5f, -11), dt));
        }
        const plat::Vec3 at = transform().position();
        if (plat::Distance(at, goal) < hidePlaceArrival) {
            if (animator) animator->SetFloat("Magnitude", 0);
            currentSpeed = 0;
            MoveForward = false;
            playerReached = true;
        } else {
            // The speed eases toward a third of the maximum: with a maximum of 9 it approaches 3.
            currentSpeed = plat::Lerp(currentSpeed, maxSpeed / 3, dt * AccelerationSpeed);
            // A world bearing: the heading adds the camera's yaw, which is taken off again here.
            RotationOffset = plat::SignedAngle(plat::WorldForward(), goal - at, plat::WorldUp()) - HeadingReference();
            MoveForward = true;
        }
        // This holds on each frame that the mate stands within range, so MotherReachedHidePlace
        // can be called repeatedly while the player is still walking.
        if (mate && plat::Distance(mate->transform().position(), goal) < hidePlaceArrival) {
            mate->MotherReachedHidePlace();
            motherReached = true;
        }
        co_await plat::WaitFrame{};
    }
}
