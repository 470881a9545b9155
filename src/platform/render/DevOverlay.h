#pragma once
// The developer overlay, toggled with F3: frame time, fixed steps, object and
// body counts, draw batches, plus any lines other modules set by name
// (pools report their sizes here).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace horde {

class DevOverlay {
public:
    // Adds or replaces the line called `name`; shown as "name: text" in the order first set.
    static void SetLine(std::string_view name, std::string text);
    static void RemoveLine(std::string_view name);
    static const std::vector<std::pair<std::string, std::string>>& Lines();

    static void SetVisible(bool visible);
    static bool IsVisible();
    static void Toggle();

    // Frame time smoothing, fed by the renderer once per drawn frame.
    static void AddFrameTime(double seconds);
    static double SmoothedFrameMs();
    static void Reset();
};

} // namespace horde
