#pragma once
// Each common enemy kind's template data: numbers, body, looks and drop
// table. The templates "Enemy_SCR001" ... "Enemy_SCR008" (and the hit splash
// "HitBloodEffect") are registered from these by RegisterEnemyTemplates,
// which lives in app/EnemyTemplates.cpp.
#include <array>
#include <string_view>

#include "foes/EnemyType.h"
#include "pickups/ItemType.h"
#include "platform/Math.h"

namespace horde {

struct EnemyDropChance {
    ItemType itemType = ItemType::EXP_Green_S;
    float dropChancePercent = 0;   // the draws of a table add up; the rest drops nothing
};

struct EnemyKindData {
    EnemyType type = EnemyType::SCR001;
    std::string_view templateName;   // as data/pools.json names it
    std::string_view sprite;         // body sprite (data/sprites/enemies.json)
    std::string_view moveAnimationName;
    // [SECTION] Numbers
    float maxHp = 10;
    float speed = 100;               // distance per physics step x 50 = units per second
    float damage = 5;                // contact damage, rounded up
    float attackSpeed = 1;           // contact hits per second
    // [SECTION] Body: heavier kinds resist knock-back and shoulder through the crowd
    float radius = 0.35f;            // collider, world units
    float mass = 1;
    float linearDrag = 4;            // how fast a knock-back slide dies down
    // [SECTION] Looks
    Vector2 bodySize{0.9f, 0.9f};    // world units
    float moveStrength = 1;          // how lively the walk cycle is
    float moveLength = 0.6f;         // seconds per walk cycle
    // [SECTION] Drop table
    std::array<EnemyDropChance, 3> drops{};
    int dropCount = 0;
};

// The data of one kind; SCR001's for a value outside the list.
const EnemyKindData& EnemyKind(EnemyType type);
const std::array<EnemyKindData, 8>& EnemyKinds();

// Registers the eight enemy templates and the hit splash with Templates
// (replacing any placeholder of the same name).
void RegisterEnemyTemplates();

} // namespace horde
