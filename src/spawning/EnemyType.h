#pragma once
// The creep kinds the scenarios spawn; each has its own pool in the Spawner.
#include <string_view>

namespace horde {

enum class EnemyType { SCR001 = 0, SCR002, SCR003, SCR004, SCR005, SCR006, SCR007, SCR008 };

// "SCR001" ... "SCR008"; "Unknown" for a value outside the list.
constexpr std::string_view EnemyTypeName(EnemyType type) {
    switch (type) {
    case EnemyType::SCR001:
        return "SCR001";
    case EnemyType::SCR002:
        return "SCR002";
    case EnemyType::SCR003:
        return "SCR003";
    case EnemyType::SCR004:
        return "SCR004";
    case EnemyType::SCR005:
        return "SCR005";
    case EnemyType::SCR006:
        return "SCR006";
    case EnemyType::SCR007:
        return "SCR007";
    case EnemyType::SCR008:
        return "SCR008";
    }
    return "Unknown";
}

} // namespace horde
