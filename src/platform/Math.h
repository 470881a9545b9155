#pragma once
// Small 2D maths used everywhere: world units, degrees for rotation.
#include <algorithm>
#include <cmath>

namespace horde {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 MoveTowards(Vector2 from, Vector2 to, float maxDelta) {
        Vector2 d = to - from;
        float m = d.Magnitude();
        if (m <= maxDelta || m < 1e-6f) return to;
        return from + d / m * maxDelta;
    }
    // Counter-clockwise rotation by degrees.
    Vector2 Rotated(float degrees) const {
        float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c};
    }
    // Angle of the vector in degrees, counter-clockwise from +x.
    float AngleDeg() const { return std::atan2(y, x) * kRad2Deg; }

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; // x, y is the lower-left corner in world space
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Whole numbers from float products. Tuning values such as 0.3f are not exact in binary, so
// 200 * 0.3f comes out as 60.0000038 and a plain ceil would heal 61: both roundings forgive a
// few parts in a million before they step. Non-finite values give 0 and huge ones stop at the
// int range instead of overflowing.
// SaturateToInt is the exact conversion under them: toward zero, NaN gives 0, and anything
// beyond the int range (infinities included) stops at its end.
inline float RoundingNoise(float v) { return std::fabs(v) * 1e-6f + 1e-6f; }
inline int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return int(v);
}
inline int CeilToInt(float v) { return std::isfinite(v) ? SaturateToInt(std::ceil(double(v) - RoundingNoise(v))) : 0; }
inline int FloorToInt(float v) {
    return std::isfinite(v) ? SaturateToInt(std::floor(double(v) + RoundingNoise(v))) : 0;
}
inline int TruncToInt(float v) {
    if (!std::isfinite(v)) return 0;
    return SaturateToInt(std::trunc(double(v) + (v >= 0 ? RoundingNoise(v) : -RoundingNoise(v))));
}

// The signed turn from one angle to another in degrees, the short way: (-180, 180].
inline float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

inline float MoveTowards(float from, float to, float maxDelta) {
    if (std::fabs(to - from) <= maxDelta) return to;
    return from + (to > from ? maxDelta : -maxDelta);
}

} // namespace horde
