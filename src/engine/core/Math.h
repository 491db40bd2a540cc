/*
 * Supplies the small value types for 2D and 3D points and colours, with the arithmetic that goes
 * with them. Operators return new values, and the compound ones are built on the plain ones, so
 * each formula stands in one place. Angles come in as degrees and are converted to radians just
 * before the trigonometry. ParseHexColor turns text into a Color and reports failure through its
 * result.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <string_view>

namespace Engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Starts at the origin. Equality compares the floats exactly, so values that went through
// different arithmetic may differ in the last bit.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root; enough for comparing lengths, provided the other side is squared
    // too.
    constexpr float SqrLength() const { return x * x + y * y; }
    Vec2 Normalized() const {
        const float len = Length();
        // A vector of length 1e-6 or less gives zero instead of dividing by almost nothing, so
        // callers can't count on a unit-length result. (3, 4) has length 5 and gives (0.6, 0.8).
        return len > 1e-6f ? Vec2{x / len, y / len} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: values outside 0 to 1 extrapolate along the line through a and b.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose, with z set to 0; the way back, xy(), has to be asked for because it
    // drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: 2D points widen freely
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        const float len = Length();
        return len > 1e-6f ? Vec3{x / len, y / len, z / len} : Vec3{};
    }
    // Multiplies component by component, unlike operator*, which takes one factor for all three.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

// Rotates v by the given angle (degrees, counter-clockwise about z).
inline Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * kDeg2Rad;
    // Most objects are not turned: the cosine of a zero is 1 and its sine the zero itself, so
    // the sums below come out bit for bit as with the library's values.
    const float c = r == 0 ? 1.0f : std::cos(r), s = r == 0 ? r : std::sin(r);
    // For (1, 0) and 90 degrees, c is about 0 and s is 1, which gives about (0, 1):
    // counter-clockwise with y pointing up.
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// Like the vector versions, leaves t unclamped: Lerp(10, 20, 1.5) is 25.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Channels are floats with 1 as full intensity, so a default Color is opaque white.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// "#RRGGBB" or "#RRGGBBAA" (alpha 1 when absent); false, leaving `out` alone, for anything else.
// Content, rich-text markup and animation keys all write colours this way.
inline bool ParseHexColor(std::string_view s, Color& out) {
    // Accepting just these two lengths leaves an even number of digits after the '#', so s[i + 1]
    // below stays in range.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha keeps its 1 when the text has just three pairs.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        const int hi = hex(s[i]), lo = hex(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Each pair maps 0..255 onto 0..1: in "#FF8000" the pairs are 255, 128 and 0, giving 1,
        // about 0.502 and 0.
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written after every pair has decoded, so a bad digit late in the text can't leave a
    // half-changed colour.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace Engine
