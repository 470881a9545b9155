#pragma once
// The kinds of pickup dropped on the ground; each has its own pool in the Spawner.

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

} // namespace horde
