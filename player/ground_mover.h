#pragma once
// The ground-fitting mover that every animal walking over uneven ground carries: the player's three
// controllers, the prey and the ground-fitting enemy. It keeps the body at a fixed height above the
// ground point under it, tilts it smoothly to the slope, turns it toward its heading goal, lets it fall
// where the ground drops away and lands it again, and moves it forward by its present speed. It
// writes the object's position and rotation directly.
//
// The owners differ only in how they drive it:
//  - clock: the player moves in the physics step with the step's length; the prey and the enemy move
//    in the frame call with the frame time;
//  - heading: the player's goal (RotationOffset) is relative to the main camera's yaw; the prey's and
//    the enemy's is a world bearing;
//  - airborne branches: the prey also leaves the ground when its vertical speed is positive and, while
//    rising, snaps back onto ground above it; the player only falls and lands.
// Every step is virtual, so an owner with other needs overrides the one step it must change.
//
// A physics-step owner calls the steps from its own FixedUpdate, in its own order (the player steers
// between fitting and gravity). A frame owner derives from FrameGroundMover, whose frame call fits the
// body and then, unless MovementAllowed() says no (a dead prey), runs the movement steps.
#include "platform/mathx.h"
#include "platform/object.h"
#include "platform/physics.h"

class GroundMover : public plat::Component {
public:
    enum class Clock { PhysicsStep, FrameCall };
    enum class Heading { CameraYaw, WorldBearing };
    enum class Airborne { FallOnly, RiseAndFall };

    // How the owner drives the mover (set in the owner's constructor).
    Clock clock = Clock::PhysicsStep;
    Heading heading = Heading::CameraYaw;
    Airborne airborne = Airborne::FallOnly;

    // Scene data.
    float RotationYAxis = 0;           // heading about world up, degrees; the object's yaw at its first frame
    float YOffset = 0;                 // height above the ground point; while falling, above where the fall began
    float FittingSpeed = 6;            // rate factor of the tilt blend
    float RaycastHeightOffset = 0.5f;  // the ground ray starts this far above the body along the up vector
    float RaycastCheckRange = 5;       // base length of the ground ray
    float LookAheadRaycast = 0;        // distance ahead of a second ground ray; 0 switches it off
    float AheadBlend = 0.5f;           // weight of the ahead ray's slope in the tilt
    unsigned GroundLayerMask = 1;      // layers that count as ground (the first only)
    bool RelativeLookUp = true;        // the ray's up leans with the body
    float RelativeLookUpBias = 0.25f;  // share of world up in that up vector
    float RotateToTargetSpeed = 5;     // rate factor of the heading blend
    float gravity = 15;                // fall acceleration, units per second squared

    // State.
    float initialYOffset = 0;                      // resting height, YOffset at the first frame
    plat::RaycastHit LastRaycast;                  // the last ground hit; empty when nothing was hit
    plat::Quat helperRotation = plat::Identity();  // present ground tilt
    bool fittingEnabled = true;                    // on the ground and following it
    bool inAir = false;                            // falling
    float YVelocity = 0;                           // vertical speed while falling, negative downward
    plat::Vec3 holdJumpPosition{0, 0, 0};          // the position integrated in this step
    float freezeJumpYPosition = 0;                 // the height at which the fall began

    // Steering results, written by the owner.
    bool MoveForward = false;  // the heading follows the goal
    float RotationOffset = 0;  // heading goal, degrees (camera-relative or a world bearing)
    float currentSpeed = 0;    // forward speed, units per second

    // The ground below the body: a ray from position + up × RaycastHeightOffset along -up, of length
    // RaycastCheckRange + |YOffset|, against GroundLayerMask, ignoring triggers.
    plat::RaycastHit CastRay() const;
    // World up, or the body's up moved toward world up by clamp01(RelativeLookUpBias) (not normalised).
    plat::Vec3 GetUpVector() const;
    // rotation = helperRotation × (RotationYAxis degrees about world up).
    void RotationCalculations();
    void RefreshLastRaycast();
    // holdJumpPosition = the hit point, freezeJumpYPosition = its height, YOffset = the body's height
    // above LastRaycast's point.
    void RefreshHitGroundVars(const plat::RaycastHit& hit);

    // The start values of the first frame: RotationYAxis = the object's yaw, initialYOffset = YOffset,
    // LastRaycast = one ground ray, no heading goal.
    void SettleOnGround();

    // Tilts the body toward the ground under it and puts it on the ground point (while fitting).
    virtual void FitToGround();
    // Lands the body: fitting on, out of the air.
    virtual void HitGround();
    // Vertical motion: resting height, the fall, take-off and landing.
    virtual void HandleGravity();
    // The position from the ground or the fall, the turn toward the goal, the forward motion.
    virtual void HandleTransforming();

protected:
    // The length of the step the mover is in: the physics step's or the frame's.
    float StepTime() const;
    // The yaw that RotationOffset is added to: the main camera's, or 0 for a world bearing.
    float HeadingReference();

    // While fitting and the last ray found ground: whether the body leaves the ground anyway.
    virtual bool LeavesGround() const;
    // A step in the air: the landing test (and, rising, the snap onto ground above).
    virtual void AirborneStep();
    // Lands when the next height would be at most 0.05 above the resting height over the ground.
    void LandIfNearGround();

private:
    plat::Quat TiltedHeading() const;
    plat::RaycastHit Ray(const plat::Vec3& origin, const plat::Vec3& direction, float length) const;
    plat::Handle<plat::GameObject> mainCamera_;
};

// A mover driven by its own frame call with the frame time.
class FrameGroundMover : public GroundMover {
public:
    FrameGroundMover();
    void Update() override;

protected:
    // Input, gravity and motion; nothing while MovementAllowed() is false.
    virtual void UpdateMovement();
    // The owner's steering for this frame (speed, goal, MoveForward).
    virtual void HandleInput() {}
    // False keeps the body fitted to the ground without moving it (a dead prey).
    virtual bool MovementAllowed() const { return true; }
};
