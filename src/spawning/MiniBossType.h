#pragma once
// The mini-boss kinds the scenarios spawn; each has its own pool in the Spawner.
#include <optional>
#include <string_view>

namespace horde {

enum class MiniBossType { MBS001 = 0, MBS002, MBS003, MBS004, MBS005, MBS006, MBS007, MBS008, MBS009, MBS010 };
inline constexpr int kMiniBossTypeCount = 10;

// "MBS001" ... "MBS010"; "Unknown" for a value outside the list.
constexpr std::string_view MiniBossTypeName(MiniBossType type) {
    constexpr std::string_view names[] = {"MBS001", "MBS002", "MBS003", "MBS004", "MBS005",
                                          "MBS006", "MBS007", "MBS008", "MBS009", "MBS010"};
    int i = int(type);
    return i >= 0 && i < kMiniBossTypeCount ? names[i] : "Unknown";
}

// The kind named exactly (case matters); none for any other text.
constexpr std::optional<MiniBossType> MiniBossTypeFromName(std::string_view name) {
    for (int i = 0; i < kMiniBossTypeCount; ++i)
        if (MiniBossTypeName(MiniBossType(i)) == name) return MiniBossType(i);
    return std::nullopt;
}

// Whether the kind has a template of its own, rather than the placeholder its
// pool falls back on: `horde --check-data` warns about scenario entries that
// bring a kind without one. Whoever writes a kind's template says so here.
// All ten have theirs (app/MiniBossTemplates.cpp); the check stays for a kind added later.
constexpr bool MiniBossTemplateBuilt(MiniBossType type) { return int(type) >= 0 && int(type) < kMiniBossTypeCount; }

} // namespace horde
