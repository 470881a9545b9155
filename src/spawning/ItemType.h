#pragma once
// The kinds of pickup dropped on the ground; each has its own pool in the Spawner.
#include <array>
#include <optional>
#include <string_view>

namespace horde {

enum class ItemType {
    EXP_Green_S,
    EXP_Green_M,
    EXP_Orange,
    EXP_Violet,
    Coin,
    CoinThree,
    CoinBag,
    Chest_Wood,
    Chest_Gold,
    Bomb,
    Blood,
    Magnet
};

inline constexpr int kItemTypeCount = 12;

// Every kind in enum order.
inline constexpr std::array<ItemType, kItemTypeCount> kAllItemTypes{
    ItemType::EXP_Green_S, ItemType::EXP_Green_M, ItemType::EXP_Orange, ItemType::EXP_Violet,
    ItemType::Coin,        ItemType::CoinThree,   ItemType::CoinBag,    ItemType::Chest_Wood,
    ItemType::Chest_Gold,  ItemType::Bomb,        ItemType::Blood,      ItemType::Magnet};

// "EXP_Green_S" ... "Magnet"; "Unknown" for a value outside the list.
constexpr std::string_view ItemTypeName(ItemType type) {
    switch (type) {
    case ItemType::EXP_Green_S:
        return "EXP_Green_S";
    case ItemType::EXP_Green_M:
        return "EXP_Green_M";
    case ItemType::EXP_Orange:
        return "EXP_Orange";
    case ItemType::EXP_Violet:
        return "EXP_Violet";
    case ItemType::Coin:
        return "Coin";
    case ItemType::CoinThree:
        return "CoinThree";
    case ItemType::CoinBag:
        return "CoinBag";
    case ItemType::Chest_Wood:
        return "Chest_Wood";
    case ItemType::Chest_Gold:
        return "Chest_Gold";
    case ItemType::Bomb:
        return "Bomb";
    case ItemType::Blood:
        return "Blood";
    case ItemType::Magnet:
        return "Magnet";
    }
    return "Unknown";
}

// The kind with that exact name; nothing for any other text.
constexpr std::optional<ItemType> ItemTypeFromName(std::string_view name) {
    for (ItemType t : kAllItemTypes)
        if (ItemTypeName(t) == name) return t;
    return std::nullopt;
}

// The four experience droplets.
constexpr bool IsExperience(ItemType type) {
    return type == ItemType::EXP_Green_S || type == ItemType::EXP_Green_M || type == ItemType::EXP_Orange ||
           type == ItemType::EXP_Violet;
}
constexpr bool IsValidItemType(ItemType type) { return int(type) >= 0 && int(type) < kItemTypeCount; }

} // namespace horde
