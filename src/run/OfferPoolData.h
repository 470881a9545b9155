#pragma once
// What the level-up pools start a run with, read from data/offers.json:
//
//     { "spellPool": [ {"skill": "SA001", "picks": 5}, ... ],
//       "buffPool":  [ {"skill": "SB001", "picks": 5}, ... ],
//       "superPool": [ {"skill": "SSA01", "picks": 1}, ... ],
//       "testMode": false,
//       "testSkills": ["SA001", "SB002", "SSA03"] }
//
// Each pool lists skills of its own family only, each skill once, with the
// number of times it may be taken (the hero's starting spell spends one).
// Test mode deals testSkills at every opening instead of the pools.
#include <filesystem>
#include <vector>

#include "hero/Type_Skill.h"
#include "platform/data/DataTable.h"

namespace horde {

class SkillOfferPools;

struct OfferPoolEntry {
    Type_Skill skill = Type_Skill::None;
    int picks = 0;
};

class OfferPoolData {
public:
    static constexpr const char* kFile = "offers.json";

    std::vector<OfferPoolEntry> spellPool, buffPool, superPool;
    bool testMode = false;
    std::vector<Type_Skill> testSkills;

    static OfferPoolData& Global();
    static std::vector<DataError> Read(const DataFile& file, OfferPoolData& into);

    // One entry per pick, in file order (the screen shuffles them).
    static std::vector<Type_Skill> Expand(const std::vector<OfferPoolEntry>& pool);
    // Fills the pools and the test settings of a fresh screen.
    void ApplyTo(SkillOfferPools& pools) const;
};

// data/offers.json, checked as "offers".
extern const DataTable<OfferPoolData> kOfferPoolTable;

} // namespace horde
