#pragma once
// The minions' numbers and the cages that free them, read from data/minions.json:
//
//     { "cages": { "firstAtLevel": 5, "delaySeconds": 40, "maxCages": 6, "maxMinions": 2, "distanceFromHero": 20 },
//       "butterfly": { "moveSpeed": 7, "attackRange": 6, "stopDistance": 0.2, "distanceToPlayerMax": 1.5,
//                      "levels": [ { "sizeMinion": 1, "minionColor": [1, 1, 1, 1], "bulletDamage": 10, "cd": 1.2,
//                                    "bulletSpeed": 9, "bulletNumber": 1, "bulletType": "White" }, ... ] } }
//
// A minion's level n (from 1) reads levels[n - 1]; upgrades past the last record do nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/data/DataTable.h"

namespace horde {

// Which sprite a butterfly bullet shows.
enum class ButterFlyBulletType { None = 0, White = 1, Green = 2, Blue = 3, Purple = 4, Yellow = 5 };

struct MinionDataByLevel {
    float sizeMinion = 1;          // uniform scale of the figure
    Color minionColor{1, 1, 1, 1}; // tint of the figure at this level
    int32_t bulletDamage = 0;      // one bullet's damage (the hero's damage stat does not scale it)
    float cd = 1;                  // seconds between attacks
    float bulletSpeed = 1;         // units per second
    int32_t bulletNumber = 1;      // bullets per attack, fanned over 60 degrees around the aim
    ButterFlyBulletType bulletType = ButterFlyBulletType::White;
};

// The numbers of one minion kind that do not change with its level.
struct MinionKindData {
    float moveSpeed = 7;
    float attackRange = 6;            // foes within this of the minion make it attack
    float stopDistance = 0.2f;        // it stops catching up this close to its follow point
    float distanceToPlayerMax = 1.5f; // it starts catching up this far from it
    std::vector<MinionDataByLevel> levels;
};

struct CageRules {
    int32_t firstAtLevel = 5;    // the hero level at which the first cage is placed
    float delaySeconds = 40;     // game seconds from a broken cage to the next one
    int32_t maxCages = 6;        // cages placed in a run, the first included
    int32_t maxMinions = 2;      // cages up to this many free a minion; later ones raise them all a level
    float distanceFromHero = 20; // a cage is placed this far from the hero, toward an open edge
};

struct MinionTable {
    static constexpr const char* kFile = "minions.json";
    CageRules cages;
    MinionKindData butterfly;

    static std::vector<DataError> Read(const DataFile& file, MinionTable& into);
    static MinionTable& Global();
};

// data/minions.json, checked as "minions".
extern const DataTable<MinionTable> kMinionTable;

// The localisation keys of the popup's message.
inline constexpr std::string_view kMinionFoundKey = "minion/found";
inline constexpr std::string_view kMinionUpgradeKey = "minion/upgrade";

} // namespace horde
