/*
 * Builds, reads and blends rotations and vectors on top of GLM, without keeping state. Angles come
 * in and go out in degrees and become radians just around the trigonometric calls. Before dividing
 * by a length or an angle the code tests for a tiny one and returns a fixed result, so a zero
 * vector or two equal rotations give no NaN.
 */
#include "engine/math/Math.hpp"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat Euler(const Vec3& d) {
    const Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

namespace {
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // fmod keeps the sign, so -90 leaves the line above as 270. A rounding error such as -0.0001
    // would become 359.9999; this turns it into 0.
    if (a >= 359.9995f) a = 0;
    return a;
}
} // namespace

Vec3 EulerAngles(const Quat& qin) {
    const Quat q = glm::normalize(qin);
    // Inverse of R = Ry * Rx * Rz.
    const Mat4 m = glm::mat4_cast(q);
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    // With x near 90 or -90 degrees, y and z turn about the same line and can't be told apart, so
    // z is set to 0 and y takes the whole turn.
    if (std::fabs(sx) > 0.99999f) {
        x = std::copysign(kPi / 2, sx);
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    } else {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (SqrMagnitude(forward) < 1e-12f) return Identity();
    const Vec3 f = glm::normalize(forward);
    // up x forward is right: (0,1,0) x (0,0,1) = (1,0,0). Swapping the operands would mirror the
    // basis.
    Vec3 r = glm::cross(up, f);
    if (SqrMagnitude(r) < 1e-12f) {
        // Forward is parallel to up: pick any right axis.
        r = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap at 1 keeps rounding from
    // making acos return NaN.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // 90 degrees apart with a limit of 30 gives t = 1/3.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}
float SqrMagnitude(const Vec3& v) {
    return glm::dot(v, v);
}
Vec3 Normalized(const Vec3& v) {
    const float l = glm::length(v);
    return l < 1e-9f ? Vec3(0) : v / l;
}

Mat4 Trs(const Vec3& p, const Quat& r, const Vec3& s) {
    Mat4 m = glm::translate(Mat4(1.0f), p) * glm::mat4_cast(r);
    return glm::scale(m, s);
}

Vec3 TransformPoint(const Mat4& m, const Vec3& p) {
    return Vec3(m * Vec4(p, 1.0f));
}

} // namespace engine::math
