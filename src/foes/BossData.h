#pragma once
// Each boss's template data, read from data/bosses.json: the numbers every
// boss shares (BossBase's stats), its body and looks, the drop tables it
// carries, and a `numbers` object of its own skills' numbers by name (ranges,
// counts, speeds), which only its own class reads. The file also sizes the
// arena the boss scenario puts up around a fight.
//
//     { "arena": { "size": [28, 16], "wallThickness": 0.5 },
//       "bosses": { "GBS001": { "hpScaleValue": 300, "attackSpeed": 1, "attackDamage": 20, "moveSpeed": 1.6,
//                               "cd": 3, "skill1Damage": 25, "skill2Damage": 15, "skill3Damage": 0,
//                               "stopDistance": 1.5, "radius": 0.9, "mass": 50, "sprite": "boss_gbs001",
//                               "bodySize": [2.2, 2.2], "drops": ["Boss_Chest", "Boss_Exp", "Boss_Coin"],
//                               "numbers": { "skill1Range": 6 } }, ... } }
//
// Every kind GBS001 ... GBS006 must have its record; the drop names are
// checked against data/drops.json by the start-up checks (app/), which know both files.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foes/BossType.h"
#include "platform/Math.h"
#include "platform/data/DataTable.h"
#include "spawning/MiniBossType.h"

namespace horde {

class BossBase;
class MiniBossBase;

struct BossRecord {
    BossType type = BossType::GBS001;
    std::string templateName; // "Boss_" + the id, as the boss scenario asks for it
    // [SECTION] BossBase's stats
    float hpScaleValue = 100; // health per hero level
    float attackSpeed = 1;    // contact hits per second
    float attackDamage = 10;  // contact damage, rounded up
    float moveSpeed = 1.5f;   // world units per second
    float cd = 3;             // seconds between skills
    float skill1Damage = 0, skill2Damage = 0, skill3Damage = 0;
    float stopDistance = 1; // how near the hero it stops walking, world units
    // [SECTION] Body and looks
    float radius = 0.8f; // collider, world units
    float mass = 50;     // only while its body is dynamic
    std::string sprite;  // body sprite (data/sprites/bosses.json)
    Vector2 bodySize{2, 2};
    // [SECTION] What it leaves: drop tables of data/drops.json, each drawn once, in order
    std::vector<std::string> drops;
    // [SECTION] Its own skills' numbers, by name
    std::vector<std::pair<std::string, float>> numbers;

    // The named skill number; 0 when the record has none (the check makes
    // sure every name RequiredBossNumbers lists is there).
    float Number(std::string_view name) const;
    bool HasNumber(std::string_view name) const;
};

// The arena of a fight, centred where the boss scenario makes it.
struct BossArenaData {
    // Inside of the walls, world units. The run's camera shows 18 units of
    // height (32 of width in the desktop's 16:9 window): the walls stand just
    // inside the screen's edges when the fight begins.
    Vector2 size{28, 16};
    float wallThickness = 0.5f;
};

// The numbers each boss's own class reads from `numbers`; the check refuses a
// record without one of them, naming it.
std::vector<std::string_view> RequiredBossNumbers(BossType type);

// [SECTION] Mini-bosses
//
// The file's "miniBosses" object holds one record per kind MBS001 ... MBS010:
//
//     "miniBosses": { "MBS004": { "hpScaleValue": 45, "speed": 105, "damage": 14, "attackSpeed": 1,
//                                 "skill1Range": 6, "skill1CD": 3, "skill1CastTime": 1, "skill1Damage": 22,
//                                 "skillBulletSpeed": 10, "radius": 0.62, "mass": 8, "linearDrag": 3,
//                                 "bodySize": [1.7, 1.6], "sprite": "miniboss_mbs004", "halo": "miniboss_halo_red",
//                                 "numbers": { "skill1DashForce": 180, "aimSeconds": 0.5, "aimLength": 7 } }, ... }
//
// `numbers` holds exactly the kind's own skill numbers (MiniBossNumberNames):
// a missing one or one the kind does not read is refused. What a kind drops
// is its table of the same id in data/drops.json.
struct MiniBossRecord {
    MiniBossType type = MiniBossType::MBS001;
    std::string templateName; // "MiniBoss_" + the id, as data/pools.json names it
    // [SECTION] The common foe's stats
    float hpScaleValue = 50; // health per hero level at the hand-out
    float speed = 100;       // distance per physics step, as the common foes' (x 50 = units per second)
    float damage = 10;       // contact damage, rounded up
    float attackSpeed = 1;   // contact hits per second
    // [SECTION] The skill's cycle
    float skill1Range = 4;    // world units: the hero this near starts a cast
    float skill1CD = 3;       // seconds from a cast's end to the next one's readiness
    float skill1CastTime = 1; // seconds the cast holds it still
    float skill1Damage = 5;
    float skillBulletSpeed = 10; // world units per second
    // [SECTION] Body and looks
    float radius = 0.6f; // collider, world units
    float mass = 8;
    float linearDrag = 3; // how fast a dash or knock-back slide dies down
    Vector2 bodySize{1.6f, 1.6f};
    std::string sprite; // the figure (data/sprites/minibosses.json)
    std::string halo;   // the ring under it that marks a mini-boss
    // [SECTION] Its own skill's numbers, by name
    std::vector<std::pair<std::string, float>> numbers;

    // The named number; 0 when the record has none (the check makes sure it has every one its kind reads).
    float Number(std::string_view name) const;
};

// The numbers each kind's skill reads from its record's `numbers`.
std::vector<std::string_view> MiniBossNumberNames(MiniBossType type);

// Reads the "miniBosses" object into the records; every kind must be there
// (src/foes/MiniBossData.cpp).
void ReadMiniBossRecords(DataReader r, std::array<MiniBossRecord, kMiniBossTypeCount>& into);
std::array<MiniBossRecord, kMiniBossTypeCount> MiniBossDefaults();

struct BossTable {
    static constexpr const char* kFile = "bosses.json";

    BossArenaData arena;
    std::array<BossRecord, kBossTypeCount> bosses = Defaults();
    std::array<MiniBossRecord, kMiniBossTypeCount> miniBosses = MiniBossDefaults();

    const BossRecord& Find(BossType type) const;
    const MiniBossRecord& FindMiniBoss(MiniBossType type) const;

    static std::array<BossRecord, kBossTypeCount> Defaults();
    static BossTable& Global();
    // Reads the arena and every boss; an unknown id, a missing boss or field,
    // a number out of range or a missing required number is an error naming
    // the boss and the field.
    static std::vector<DataError> Read(const DataFile& file, BossTable& into);
};

// data/bosses.json, checked as "bosses". A file with errors is not taken:
// the templates keep pointers to the records.
extern const DataTable<BossTable> kBossTable;

// The record of one boss (from BossTable::Global()).
const BossRecord& BossRecordOf(BossType type);

// Gives a boss the record's stats: the base values of its stats, the health
// per level, the stop distance and the kind.
void ApplyBossRecord(const BossRecord& record, BossBase& boss);

// The record of one mini-boss kind (from BossTable::Global()).
const MiniBossRecord& MiniBossRecordOf(MiniBossType type);

// Gives a mini-boss the record's stats and its skill's cycle (the kind's own
// numbers are read by its template).
void ApplyMiniBossRecord(const MiniBossRecord& record, MiniBossBase& miniBoss);

} // namespace horde
