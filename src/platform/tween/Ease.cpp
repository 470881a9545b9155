/*
 * Turns linear progress into eased progress with one closed formula per curve, and converts curves
 * to and from their names. Evaluate deals with the ends first, so the formulas only see t strictly
 * between 0 and 1. The bounce curves all reuse OutBounce, mirrored or squeezed into half the
 * range, and both name lookups search the one table kNames.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/Math.h"

namespace horde {
namespace {

constexpr float kBack = 1.70158f;
// The in-out curve halves its result, so it needs a larger constant to dip as far as InBack does,
// about 0.1 below 0.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;

// Four parabolas that meet at height 1, with low points at 0, 0.75, 0.9375 and 0.984375.
// Subtracting 1.5 / d centres the second: at t = 1 / d it gives 0.25 + 0.75 = 1, where the first
// one ended.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

constexpr std::array<std::pair<Ease, std::string_view>, 15> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

} // namespace

float Easing::Evaluate(Ease ease, float t) {
    // The end points are pinned so that a finished tween lands exactly.
    if (!(t > 0.0f)) return 0.0f;
    // Needed because not every formula ends on 1: OutElastic would give about 1.0005 here.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InBack:
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        // Runs from 0 to 1 in the first half and, after the shift by 2, from -1 to 0 in the
        // second; both halves give 0.5 where they meet.
        float u = 2.0f * t;
        if (t < 0.5f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
        u -= 2.0f;
        return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

std::string_view Easing::Name(Ease ease) {
    for (auto& [e, name] : kNames)
        if (e == ease) return name;
    return "Linear";
}

bool Easing::FromName(std::string_view name, Ease& out) {
    for (auto& [e, n] : kNames)
        if (n == name) {
            // Written only on a match, so a failed lookup leaves the caller's value as it was.
            out = e;
            return true;
        }
    return false;
}

} // namespace horde
