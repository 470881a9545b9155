#pragma once
// Easing curves for tweens and procedural poses: the usual Penner set.
// Every curve maps 0 to exactly 0 and 1 to exactly 1; Back and Elastic
// overshoot in between.
#include <string_view>

namespace horde {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace Easing {
// The eased progress for t in [0, 1]; t outside is clamped.
float Evaluate(Ease ease, float t);
// "Linear", "OutQuad"...; for logs and data files.
std::string_view Name(Ease ease);
// Looks a curve up by its name; false when there is none.
bool FromName(std::string_view name, Ease& out);
} // namespace Easing

} // namespace horde
