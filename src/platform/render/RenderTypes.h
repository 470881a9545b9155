#pragma once
// Small shared pieces of the rendering layer: the sorting-layer table, colour
// gradients and curves over 0..1, and the vertex the batcher hands to SDL.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace horde {

// [SECTION] Sorting layers
// Draw order from back to front. Renderers name their layer; an unknown name
// logs once and falls back to "Default".
struct SortingLayers {
    static constexpr std::string_view kNames[] = {"Ground",  "Shadow", "Default", "Pickups",
                                                  "Enemies", "Player", "Effects", "UI"};
    static constexpr int kCount = int(std::size(kNames));
    static int IndexOf(std::string_view name); // -1 when unknown
    static int IndexOrDefault(std::string_view name);
    static std::string_view NameOf(int index);
};

// [SECTION] Gradients and curves
struct GradientKey {
    float time = 0; // 0..1
    Color color;
};

// Piecewise-linear colour over 0..1 (alpha included). Keys are kept sorted.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::initializer_list<GradientKey> keys);
    static Gradient Constant(Color c) { return Gradient{{0, c}}; }
    static Gradient TwoColors(Color a, Color b) { return Gradient{{0, a}, {1, b}}; }
    void SetKeys(std::vector<GradientKey> keys);
    const std::vector<GradientKey>& Keys() const { return m_keys; }
    Color Evaluate(float t) const;

private:
    std::vector<GradientKey> m_keys{{0, Color::White()}};
};

struct CurveKey {
    float time = 0;
    float value = 1;
};

// Piecewise-linear float over 0..1: size over lifetime, width along a trail.
class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<CurveKey> keys);
    static Curve Constant(float v) { return Curve{{0, v}}; }
    static Curve Linear(float from, float to) { return Curve{{0, from}, {1, to}}; }
    float Evaluate(float t) const;
    const std::vector<CurveKey>& Keys() const { return m_keys; }

private:
    std::vector<CurveKey> m_keys{{0, 1}};
};

inline Color LerpColor(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// "#rrggbb" or "#rrggbbaa"; false for anything else.
bool ParseHexColor(std::string_view text, Color& out);

// [SECTION] Geometry handed to the batcher
enum class BlendMode : uint8_t { Alpha, Additive };

// Same layout as SDL_Vertex: screen position in pixels, colour, atlas UV.
struct RenderVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

struct Color8 {
    uint8_t r, g, b, a;
};
inline Color8 ToColor8(Color c) {
    auto q = [](float v) { return uint8_t(std::lround(Clamp01(v) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

} // namespace horde

namespace horde {
// A rectangle on the screen in pixels: x, y is the top-left corner, y grows down
// (the same convention as SDL's mouse and touch coordinates).
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
};
} // namespace horde
