#pragma once
// Vector and rotation maths. Conventions: y is up, an identity rotation faces +z with +x on its
// right, angles are in degrees, and Euler angles (x, y, z) compose as R = Ry(y) * Rx(x) * Rz(z):
// roll first, then pitch, then yaw. A positive yaw turns +z toward +x; a positive pitch looks down.
// Every blend with a parameter t clamps t to 0..1 unless its name says Unclamped.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace plat {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
inline Vec3 WorldUp() { return {0.0f, 1.0f, 0.0f}; }
inline Vec3 WorldRight() { return {1.0f, 0.0f, 0.0f}; }
inline Vec3 WorldForward() { return {0.0f, 0.0f, 1.0f}; }

// --- Scalars ---

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where v lies between a and b, 0..1; 0 when a == b.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// current moved toward target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    return std::fabs(target - current) <= maxDelta ? target : current + std::copysign(maxDelta, target - current);
}
// t wrapped into 0..length.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// The shortest turn from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    const float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// Blends two angles along the shorter arc; the result is not wrapped (350 -> 10 at 0.5 gives 360).
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// --- Vectors ---

inline float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
inline Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
inline float Magnitude(const Vec3& v) { return glm::length(v); }
inline float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(b - a); }
// The unit vector along v; a vector shorter than 1e-5 gives zero.
inline Vec3 Normalize(const Vec3& v) {
    const float m = Magnitude(v);
    return m > 1e-5f ? v / m : Vec3(0.0f);
}
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    const Vec3 d = target - current;
    const float m = Magnitude(d);
    return m <= maxDistance || m == 0.0f ? target : current + d / m * maxDistance;
}
// v without its part along the plane's normal.
inline Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    const float n2 = SqrMagnitude(normal);
    return n2 < 1e-12f ? v : v - normal * (Dot(v, normal) / n2);
}
// The unsigned angle between two directions in degrees, 0..180; 0 if either is zero.
float Angle(const Vec3& a, const Vec3& b);
// Angle(from, to), signed so that AngleAxis(result, axis) turns from toward to (with an axis
// perpendicular to both); positive when the two are parallel. About up: +z to +x is +90.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// --- Rotations ---

inline Quat AngleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = Normalize(axis);
    return n == Vec3(0.0f) ? Identity() : glm::angleAxis(degrees * kDegToRad, n);
}
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
// The Euler angles of q, each in [0, 360). At a pitch of +-90 the roll is taken as 0.
Vec3 ToEuler(const Quat& q);

inline Vec3 Forward(const Quat& q) { return q * WorldForward(); }
inline Vec3 Right(const Quat& q) { return q * WorldRight(); }
inline Vec3 Up(const Quat& q) { return q * WorldUp(); }

// The shortest rotation turning from onto to; opposite directions turn half a circle about an axis
// perpendicular to from (about up if it can); a zero vector gives the identity.
Quat FromToRotation(const Vec3& from, const Vec3& to);
// The rotation whose forward is forward and whose up lies toward up. A zero forward gives the
// identity; an up that is zero or parallel to forward gives the shortest turn from +z onto forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = WorldUp());
// The angle between two rotations in degrees, 0 when they are equal within 1e-6 of their dot.
float QuatAngle(const Quat& a, const Quat& b);

// Spherical and normalised linear blends, along the shorter path.
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
inline Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }
Quat Nlerp(const Quat& a, const Quat& b, float t);
inline Quat Lerp(const Quat& a, const Quat& b, float t) { return Nlerp(a, b, t); }
// from turned toward to by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

}  // namespace plat
