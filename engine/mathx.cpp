#include "platform/mathx.h"

namespace plat {

float Angle(const Vec3& a, const Vec3& b) {
    const float denominator = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
    if (denominator < 1e-15f) return 0.0f;
    return std::acos(Clamp(Dot(a, b) / denominator, -1.0f, 1.0f)) * kRadToDeg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Quat Euler(float x, float y, float z) {
    return AngleAxis(y, WorldUp()) * AngleAxis(x, WorldRight()) * AngleAxis(z, WorldForward());
}

Vec3 ToEuler(const Quat& q) {
    // R = Ry Rx Rz has m[1][2] = -sin x (row 1, column 2), m[0][2] = sin y cos x, m[2][2] = cos y cos x,
    // m[1][0] = cos x sin z and m[1][1] = cos x cos z. GLM indexes matrices [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    const float cosX = std::sqrt(at(0, 2) * at(0, 2) + at(2, 2) * at(2, 2));
    float x = std::atan2(-at(1, 2), cosX);
    float y, z;
    if (cosX > 1e-5f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        const float d = Repeat(radians * kRadToDeg, 360.0f);
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 a = Normalize(from), b = Normalize(to);
    if (a == Vec3(0.0f) || b == Vec3(0.0f)) return Identity();
    const float d = Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Half a turn: about the part of up perpendicular to from, or of right if from is vertical.
        Vec3 axis = ProjectOnPlane(WorldUp(), a);
        if (SqrMagnitude(axis) < 1e-6f) axis = ProjectOnPlane(WorldRight(), a);
        return glm::angleAxis(kPi, Normalize(axis));
    }
    const Vec3 c = Cross(a, b);
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = Normalize(forward);
    if (f == Vec3(0.0f)) return Identity();
    const Vec3 right = Normalize(Cross(Normalize(up), f));
    if (right == Vec3(0.0f)) return FromToRotation(WorldForward(), f);
    const glm::mat3 basis(right, Cross(f, right), f);  // columns: the rotated x, y and z axes
    return glm::normalize(glm::quat_cast(basis));
}

float QuatAngle(const Quat& a, const Quat& b) {
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    Quat end = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        end = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - 1e-6f) return glm::normalize(a * (1.0f - t) + end * t);
    const float theta = std::acos(cosTheta);
    const float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1.0f - t) * theta) / s) + end * (std::sin(t * theta) / s));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
    const Quat end = glm::dot(a, b) < 0.0f ? -b : b;
    const float u = Clamp01(t);
    return glm::normalize(a * (1.0f - u) + end * u);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = QuatAngle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace plat
