/*
 * Turns layer names into draw-order indices, samples colour gradients and float curves, and parses
 * hex colours. Gradient and Curve sort their keys when these are set and never leave the list
 * empty; Evaluate relies on both, reading the front key unchecked and scanning forward for the
 * first key at or past t.
 */
#include "platform/render/RenderTypes.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "platform/Log.h"

namespace horde {

int SortingLayers::IndexOf(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

int SortingLayers::IndexOrDefault(std::string_view name) {
    int i = IndexOf(name);
    if (i >= 0) return i;
    // Remembers names already logged, so a bad name looked up every frame gives one error.
    static std::unordered_set<std::string> reported;
    if (reported.insert(std::string(name)).second)
        Log::Error("Unknown sorting layer \"" + std::string(name) + "\"; drawing in \"Default\"");
    return IndexOf("Default");
}

std::string_view SortingLayers::NameOf(int index) {
    return index >= 0 && index < kCount ? kNames[index] : std::string_view("Default");
}

Gradient::Gradient(std::initializer_list<GradientKey> keys) { SetKeys(std::vector<GradientKey>(keys)); }

void Gradient::SetKeys(std::vector<GradientKey> keys) {
    if (keys.empty()) keys.push_back({0, Color::White()});
    // Stable, so keys with equal times keep the caller's order and make a hard step: with two keys
    // at 0.5, t = 0.5 gives the first colour and anything just above starts from the second.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
    m_keys = std::move(keys);
}

Color Gradient::Evaluate(float t) const {
    if (t <= m_keys.front().time) return m_keys.front().color;
    for (size_t i = 1; i < m_keys.size(); ++i) {
        if (t <= m_keys[i].time) {
            const auto& a = m_keys[i - 1];
            const auto& b = m_keys[i];
            float span = b.time - a.time;
            return LerpColor(a.color, b.color, span > 1e-6f ? (t - a.time) / span : 1);
        }
    }
    return m_keys.back().color;
}

Curve::Curve(std::initializer_list<CurveKey> keys) : m_keys(keys) {
    if (m_keys.empty()) m_keys.push_back({0, 1});
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::Evaluate(float t) const {
    // Outside the keyed range the end values hold; nothing is extrapolated.
    if (t <= m_keys.front().time) return m_keys.front().value;
    for (size_t i = 1; i < m_keys.size(); ++i) {
        if (t <= m_keys[i].time) {
            const auto& a = m_keys[i - 1];
            const auto& b = m_keys[i];
            float span = b.time - a.time;
            // Keys closer than 1e-6 take the later value instead of dividing by almost zero.
            return Lerp(a.value, b.value, span > 1e-6f ? (t - a.time) / span : 1);
        }
    }
    return m_keys.back().value;
}

bool ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float v[4] = {1, 1, 1, 1};
    // Reads one pair of digits per channel: "#ff8000" stops after three, giving 1, 128/255 and 0
    // with alpha left at 1. A bad digit returns before out is written.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = hex(text[1 + i * 2]), lo = hex(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        v[i] = float(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

} // namespace horde
