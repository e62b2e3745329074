/*
 * Keeps a walking body at a set height over the ground found by a downward ray, tilts it to the
 * slope, and switches it between following the ground and falling. Each step shares LastRaycast,
 * YOffset, fittingEnabled and inAir: fitting refreshes the ray and tilt, gravity changes the
 * height and decides on take-off or landing, and the transforming step turns these into a new
 * position. Gravity must run before transforming, which reads the offset and mode it leaves.
 * FrameGroundMover runs this sequence from its own frame call.
 */
#include "player/ground_mover.h"

#include <cmath>

#include "platform/game.h"
#include "platform/scene.h"

using plat::Vec3;

plat::RaycastHit GroundMover::Ray(const Vec3& origin, const Vec3& direction, float length) const {
    // The ray's own result is dropped, so callers must test hit() before using the point or
    // normal.
    plat::RaycastHit hit;
    plat::Physics::Raycast(scene(), origin, direction, length, hit, GroundLayerMask, plat::QueryTriggers::Ignore);
    return hit;
}

Vec3 GroundMover::GetUpVector() const {
    if (!RelativeLookUp) return plat::WorldUp();
    return plat::Lerp(transform().up(), plat::WorldUp(), plat::Clamp01(RelativeLookUpBias));
}

plat::RaycastHit GroundMover::CastRay() const {
    const Vec3 up = GetUpVector();
    // The absolute value lets a negative YOffset during a fall lengthen the ray: with a range of 5
    // and an offset of -3 it is 8 long, not 2.
    return Ray(transform().position() + up * RaycastHeightOffset, -up, RaycastCheckRange + std::fabs(YOffset));
}

plat::Quat GroundMover::TiltedHeading() const {
    // The order matters: the yaw turns about world up first, then the ground tilt leans the
    // result.
    return helperRotation * plat::AngleAxis(RotationYAxis, plat::WorldUp());
}

void GroundMover::RotationCalculations() { transform().SetRotation(TiltedHeading()); }

void GroundMover::RefreshLastRaycast() { LastRaycast = CastRay(); }

void GroundMover::RefreshHitGroundVars(const plat::RaycastHit& hit) {
    holdJumpPosition = hit.point;
    freezeJumpYPosition = hit.point.y;
    YOffset = std::fabs(LastRaycast.point.y - transform().position().y);
}

void GroundMover::SettleOnGround() {
    RotationYAxis = transform().eulerAngles().y;
    initialYOffset = YOffset;
    LastRaycast = CastRay();
    RotationOffset = 0;
    MoveForward = false;
}

float GroundMover::StepTime() const {
    return static_cast<float>(clock == Clock::PhysicsStep ? time().fixedDeltaTime : time().deltaTime);
}

float GroundMover::HeadingReference() {
    if (heading == Heading::WorldBearing) return 0;
    plat::GameObject* cam = mainCamera_.get();
    // The camera is looked up again when the kept one is gone, inactive or no longer tagged; with
    // none found the reference yaw is 0.
    if (!cam || !cam->activeInHierarchy() || !cam->CompareTag("MainCamera")) {
        cam = scene().MainCamera();
        mainCamera_ = cam;
    }
    return cam ? cam->transform().eulerAngles().y : 0.0f;
}

void GroundMover::FitToGround() {
    const float dt = StepTime();
    const Vec3 up = GetUpVector();
    const Vec3 position = transform().position();

    plat::RaycastHit ahead;
    if (LookAheadRaycast != 0) {
        // The ahead ray's length takes YOffset with its sign, unlike the ray below the body.
        ahead = Ray(position + up * RaycastHeightOffset + transform().forward() * LookAheadRaycast, -up,
                    RaycastCheckRange + YOffset);
    }
    LastRaycast = CastRay();

    // Without ground the target stays upright, so the body rights itself gradually.
    plat::Quat tilt = plat::Identity();
    if (LastRaycast.hit()) {
        tilt = plat::FromToRotation(plat::WorldUp(), LastRaycast.normal);
        if (ahead.hit()) tilt = plat::Nlerp(tilt, plat::FromToRotation(plat::WorldUp(), ahead.normal), AheadBlend);
    }
    // This blends a share of the remaining tilt: a step of 0.02 at speed 6 covers 0.12 of it.
    helperRotation = plat::Slerp(helperRotation, tilt, dt * FittingSpeed);
    // The rotation and then the position on the ground point, written together.
    if (LastRaycast.hit())
        transform().SetPositionAndRotation(LastRaycast.point + plat::WorldUp() * YOffset, TiltedHeading());
    else
        RotationCalculations();
}

// YVelocity is kept, so a body that lands above its resting height goes on sinking to it in
// HandleGravity.
void GroundMover::HitGround() {
    LastRaycast = CastRay();
    fittingEnabled = true;
    inAir = false;
    freezeJumpYPosition = 0;
}

bool GroundMover::LeavesGround() const { return airborne == Airborne::RiseAndFall && YVelocity > 0; }

void GroundMover::HandleGravity() {
    const float dt = StepTime();
    // On the ground, an offset at or below the resting height is set exactly to it; a larger one
    // still moves with YVelocity.
    if (!fittingEnabled || YOffset > initialYOffset)
        YOffset += YVelocity * dt;
    else
        YOffset = initialYOffset;

    if (inAir) YVelocity -= gravity * dt;

    if (fittingEnabled) {
        if (LastRaycast.hit()) {
            if (LeavesGround())
                inAir = true;
            else if (!inAir)
                return;
        } else if (!inAir) {
            // The ground dropped away: the fall begins where the body stands.
            inAir = true;
            holdJumpPosition = transform().position();
            freezeJumpYPosition = holdJumpPosition.y;
            YVelocity = -1;
            fittingEnabled = false;
        }
    } else if (!inAir) {
        return;
    }

    fittingEnabled = false;
    AirborneStep();
}

void GroundMover::AirborneStep() {
    // A vertical speed of exactly 0 counts as rising for a RiseAndFall body.
    if (airborne == Airborne::FallOnly || YVelocity < 0) {
        LandIfNearGround();
        return;
    }
    // Rising: a body that finds itself more than 0.1 below the ground over it is put back on it.
    const plat::RaycastHit hit = CastRay();
    if (hit.hit() && transform().position().y < hit.point.y - 0.1f) {
        YVelocity = -1;
        YOffset = initialYOffset;
        HitGround();
    }
}

void GroundMover::LandIfNearGround() {
    const float dt = StepTime();
    const plat::RaycastHit hit = CastRay();
    if (!hit.hit()) return;
    // With speed -5, step 0.02, ground at 2 and resting height 0.5, a body at 2.6 lands, since 2.5
    // is not above 2.55.
    if (transform().position().y + YVelocity * dt <= hit.point.y + initialYOffset + 0.05f) {
        // Keep the present height: the new offset is the height above the ground that was found.
        YOffset -= hit.point.y - freezeJumpYPosition;
        HitGround();
    }
}

void GroundMover::HandleTransforming() {
    const float dt = StepTime();
    // The position is worked out in holdJumpPosition and written once at the end: on the ground it
    // starts from the ground point, in the air from the fall's height.
    if (fittingEnabled) {
        if (LastRaycast.hit()) {
            holdJumpPosition = LastRaycast.point + plat::WorldUp() * YOffset;
            freezeJumpYPosition = holdJumpPosition.y;
        } else {
            inAir = true;
        }
    } else {
        // Only the height is replaced; x and z carry on from the previous step.
        holdJumpPosition.y = freezeJumpYPosition + YOffset;
    }

    plat::Quat rotation = transform().rotation();
    bool turned = false;
    if (MoveForward) {
        const float target = HeadingReference() + RotationOffset;
        if (fittingEnabled) {
            // Applied by the next FitToGround.
            RotationYAxis = plat::LerpAngle(RotationYAxis, target, dt * RotateToTargetSpeed);
        } else {
            // Turning in the air runs at 0.15 of the ground rate and is written here, because
            // FrameGroundMover skips FitToGround while fitting is off.
            RotationYAxis = plat::LerpAngle(RotationYAxis, target, dt * RotateToTargetSpeed * 0.15f);
            rotation = TiltedHeading();
            turned = true;
        }
    }

    holdJumpPosition += plat::Forward(rotation) * currentSpeed * dt;
    if (turned)
        transform().SetPositionAndRotation(holdJumpPosition, rotation);
    else
        transform().SetPosition(holdJumpPosition);
}

FrameGroundMover::FrameGroundMover() {
    clock = Clock::FrameCall;
    heading = Heading::WorldBearing;
    airborne = Airborne::RiseAndFall;
}

void FrameGroundMover::Update() {
    if (fittingEnabled) FitToGround();
    UpdateMovement();
}

void FrameGroundMover::UpdateMovement() {
    if (!MovementAllowed()) return;
    HandleInput();
    HandleGravity();
    HandleTransforming();
}
