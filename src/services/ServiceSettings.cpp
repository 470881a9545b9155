/*
 * Converts advert fill modes to and from their lower-case names and holds the one settings object
 * that callers share and may change.
 */
#include "services/ServiceSettings.h"

namespace horde {

// Matching is exact: "Fill" or an empty name gives nullopt.
std::optional<AdFill> ParseAdFill(std::string_view name) {
    if (name == "fill") return AdFill::Fill;
    if (name == "none") return AdFill::None;
    if (name == "slow") return AdFill::Slow;
    if (name == "flaky") return AdFill::Flaky;
    return std::nullopt;
}

const char* AdFillName(AdFill fill) {
    switch (fill) {
    case AdFill::Fill:
        return "fill";
    case AdFill::None:
        return "none";
    case AdFill::Slow:
        return "slow";
    case AdFill::Flaky:
        return "flaky";
    }
    return "fill";
}

ServiceSettings& ServiceSettings::Current() {
    static ServiceSettings settings;
    return settings;
}

} // namespace horde
