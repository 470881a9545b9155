#pragma once
// The charms' per-level fractions, read from data/charms.json:
//
//     { "charms": {
//         "SB001": { "healIncreasePercent": [0.01, 0.015, 0.02, 0.025, 0.03] },
//         "SB007": { "CDReducePercent": [0.06, 0.12, 0.18, 0.24, 0.3] },
//         ... } }
//
// One record per buff id (SB001 ... SB008), each holding one array under the
// field name of its charm (0.1 is ten per cent, index = level number). An
// array must have at least as many entries as the buff has levels in
// data/skills.json, so no level a card can reach reads past its end.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "hero/Type_Skill.h"
#include "platform/data/DataTable.h"

namespace horde {

class SkillDataTable;

struct CharmLevels {
    std::string skillID;          // "SB001"
    std::vector<float> fractions; // index = level number
};

class CharmDataTable {
public:
    static constexpr const char* kFile = "charms.json";
    // A reduction of the cooldown factor by this much or more would make
    // periods vanish; the largest reduction allowed.
    static constexpr float kMaxCooldownReduction = 0.9f;
    // The largest bonus any other charm may give (1000 per cent).
    static constexpr float kMaxBonus = 10.0f;

    std::vector<CharmLevels> charms; // in id order

    // The field each charm's array sits under ("healIncreasePercent" for
    // SB001); empty for anything that is not a buff.
    static std::string_view FieldName(Type_Skill buff);

    // Reads an already opened file (tests parse text). With skills, every
    // array must be at least as long as that buff's level list.
    static std::vector<DataError> Read(const DataFile& file, CharmDataTable& into, const SkillDataTable* skills);
    static CharmDataTable& Global();

    // The fractions of that buff id; nullptr when there is no record.
    const std::vector<float>* Find(std::string_view skillID) const;
};

// data/charms.json, checked as "charms". A load checks the lengths against
// the loaded skill table, so the skills load first; the check reads
// data/skills.json itself (whose own errors its check reports).
extern const DataTable<CharmDataTable> kCharmTable;

} // namespace horde
