#pragma once
// GLM aliases and the few helpers the game needs. The world is left-handed in
// the way the game's layouts are written: +y up, +z forward, +x right.
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};

inline Quat Identity() {
    return Quat(1, 0, 0, 0);
}

// Rotation from Euler angles in degrees, applied z, then x, then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3{x, y, z});
}
// Euler angles in degrees (each in [0, 360)) of a rotation made by Euler().
Vec3 EulerAngles(const Quat& q);
// Rotation whose forward (+z) axis points along `forward` and whose up is as
// close to `up` as possible. A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

Vec3 Lerp(const Vec3& a, const Vec3& b, float t); // t clamped to [0, 1]
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
float Lerp(float a, float b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);
// The same value to the bit (unlike ==, tells -0 from 0 and finds NaN equal to itself).
template <class V> bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b); // degrees
float Clamp01(float v);
float Clamp(float v, float lo, float hi);
float Distance(const Vec3& a, const Vec3& b);
float SqrMagnitude(const Vec3& v);
Vec3 Normalized(const Vec3& v); // zero stays zero

// Translation, rotation, scale.
Mat4 Trs(const Vec3& position, const Quat& rotation, const Vec3& scale);
Vec3 TransformPoint(const Mat4& m, const Vec3& p);
} // namespace math

} // namespace engine
