#pragma once
// The six bosses; the key of the boss scenarios and of data/bosses.json.
#include <optional>
#include <string_view>

namespace horde {

enum class BossType { GBS001 = 0, GBS002, GBS003, GBS004, GBS005, GBS006 };
inline constexpr int kBossTypeCount = 6;

// "GBS001" ... "GBS006"; "Unknown" for a value outside the list.
constexpr std::string_view BossTypeName(BossType type) {
    constexpr std::string_view names[] = {"GBS001", "GBS002", "GBS003", "GBS004", "GBS005", "GBS006"};
    int i = int(type);
    return i >= 0 && i < kBossTypeCount ? names[i] : "Unknown";
}

// The boss named exactly (case matters); none for any other text.
constexpr std::optional<BossType> BossTypeFromName(std::string_view name) {
    for (int i = 0; i < kBossTypeCount; ++i)
        if (BossTypeName(BossType(i)) == name) return BossType(i);
    return std::nullopt;
}

} // namespace horde
