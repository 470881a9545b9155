#pragma once
// Each common enemy kind's template data: numbers, body and looks, read from
// data/enemies.json (one record per kind, keyed by its id). The templates
// "Enemy_SCR001" ... "Enemy_SCR008" (and the hit splash "HitBloodEffect") are
// registered from these by RegisterEnemyTemplates, which lives in
// app/EnemyTemplates.cpp. What a kind drops is its table in data/drops.json.
//
//     { "kinds": { "SCR001": { "sprite": "enemy_scr001_blob", "moveAnimationName": "hop",
//                              "maxHp": 20, "speed": 95, "damage": 5, "attackSpeed": 1,
//                              "radius": 0.34, "mass": 1, "linearDrag": 4, "bodySize": [0.78, 0.72],
//                              "moveStrength": 1.2, "moveLength": 0.55 }, ... } }
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/data/DataTable.h"
#include "spawning/EnemyType.h"

namespace horde {

struct EnemyKindData {
    EnemyType type = EnemyType::SCR001;
    std::string templateName; // "Enemy_" + the id, as data/pools.json names it
    std::string sprite;       // body sprite (data/sprites/enemies.json)
    std::string moveAnimationName;
    // [SECTION] Numbers
    float maxHp = 10;
    float speed = 100;     // distance per physics step x 50 = units per second
    float damage = 5;      // contact damage, rounded up
    float attackSpeed = 1; // contact hits per second
    // [SECTION] Body: heavier kinds resist knock-back and shoulder through the crowd
    float radius = 0.35f; // collider, world units
    float mass = 1;
    float linearDrag = 4; // how fast a knock-back slide dies down
    // [SECTION] Looks
    Vector2 bodySize{0.9f, 0.9f}; // world units
    float moveStrength = 1;       // how lively the walk cycle is
    float moveLength = 0.6f;      // seconds per walk cycle
};

// The eight kinds' records. Until a file is loaded each kind has the defaults
// above under its own id.
class EnemyKindTable {
public:
    static constexpr const char* kFile = "enemies.json";

    std::array<EnemyKindData, 8> kinds = Defaults();

    static std::array<EnemyKindData, 8> Defaults();
    static EnemyKindTable& Global();
    // Reads every kind of `file` into `into`; an unknown id, a missing kind or
    // field, or a number out of range is an error naming the kind and field.
    static std::vector<DataError> Read(const DataFile& file, EnemyKindTable& into);
};

// data/enemies.json, checked as "enemies". A file with errors is not taken:
// the templates keep pointers to the records.
extern const DataTable<EnemyKindTable> kEnemyKindTable;

// The data of one kind (from EnemyKindTable::Global()); SCR001's for a value outside the list.
const EnemyKindData& EnemyKind(EnemyType type);
const std::array<EnemyKindData, 8>& EnemyKinds();

// Registers the eight enemy templates and the hit splash with Templates
// (replacing any placeholder of the same name).
void RegisterEnemyTemplates();

} // namespace horde
