#pragma once
// The pool table: which template each Spawner pool makes, its kind and sizes,
// read from data/pools.json:
//
//     { "pools": { "straightBulletPool": { "template": "MagicFlare", "kind": "pool",
//                                          "defaultCapacity": 20, "maxSize": 500 },
//                  "enemySCR001Pool": { "template": "Enemy_SCR001", "kind": "creep",
//                                       "defaultCapacity": 50, "maxSize": 300,
//                                       "timeForCheckPool": 300 }, ... },
//       "mapPools": [ { "template": "Ground_Map_1", "guid": "Ground_Map_1",
//                       "defaultCapacity": 9, "maxSize": 16 }, ... ] }
//
// Every Spawner pool must be listed once; unknown keys are errors.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataTable.h"

namespace horde {

enum class PoolKind { Pool, Creep };

struct PoolSettings {
    std::string name; // the Spawner field: "straightBulletPool", or "mapPools[2]"
    std::string templateName;
    PoolKind kind = PoolKind::Pool;
    int defaultCapacity = 10;
    int maxSize = 10000;
    float timeForCheckPool = 300; // creep pools only
    std::string guid;             // map pools only; defaults to the template name
};

struct PoolTable {
    std::vector<PoolSettings> pools;    // the single pools, in the Spawner's order
    std::vector<PoolSettings> mapPools; // in file order: the first of a guid wins

    static constexpr const char* kFile = "pools.json";

    // Reads an already opened file (tests parse text) into `into`.
    static std::vector<DataError> Read(const DataFile& file, PoolTable& into);
    static PoolTable& Global();

    const PoolSettings* Find(std::string_view name) const;
    // Every template name the table uses, each once, sorted.
    std::vector<std::string> TemplateNames() const;
};

// data/pools.json, checked as "pools".
extern const DataTable<PoolTable> kPoolTable;

} // namespace horde
