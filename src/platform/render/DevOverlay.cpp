/*
 * Keeps the overlay's named text lines, visibility flag and smoothed frame time in one static
 * state that every method reaches through State(). Callers fill it by name and by frame, and
 * whoever draws the overlay reads it back.
 */
#include "platform/render/DevOverlay.h"

#include <algorithm>

namespace horde {
namespace {
struct OverlayState {
    std::vector<std::pair<std::string, std::string>> lines;
    bool visible = false;
    double smoothedMs = 0;
    bool hasSample = false;
};
OverlayState& State() {
    static OverlayState s;
    return s;
}
} // namespace

void DevOverlay::SetLine(std::string_view name, std::string text) {
    auto& lines = State().lines;
    for (auto& l : lines)
        if (l.first == name) {
            l.second = std::move(text);
            return;
        }
    lines.emplace_back(std::string(name), std::move(text));
}

void DevOverlay::RemoveLine(std::string_view name) {
    std::erase_if(State().lines, [&](const auto& l) { return l.first == name; });
}

// This refers to the live list, so calling SetLine or RemoveLine while looping over it can
// invalidate the iterators.
const std::vector<std::pair<std::string, std::string>>& DevOverlay::Lines() { return State().lines; }
void DevOverlay::SetVisible(bool visible) { State().visible = visible; }
bool DevOverlay::IsVisible() { return State().visible; }
void DevOverlay::Toggle() { State().visible = !State().visible; }

void DevOverlay::AddFrameTime(double seconds) {
    auto& s = State();
    double ms = seconds * 1000.0;
    // The first sample is taken whole, so the average need not climb from zero: 20 ms then 30 ms
    // gives 20, then 21.
    if (!s.hasSample) {
        s.smoothedMs = ms;
        s.hasSample = true;
    } else {
        s.smoothedMs += (ms - s.smoothedMs) * 0.1; // about the last ten frames
    }
}

double DevOverlay::SmoothedFrameMs() { return State().smoothedMs; }

void DevOverlay::Reset() { State() = OverlayState{}; }

} // namespace horde
