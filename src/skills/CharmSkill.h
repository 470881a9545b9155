#pragma once
// The common part of the eight passive charms (SB001 ... SB008): a per-level
// fraction from data/charms.json (0.1 is ten per cent) and the upgrade step.
// Charms do not use the SkillBase stats: they load level 0 of their skill
// record like every skill, and their upgrades only raise the level number.
#include <vector>

#include "skills/SkillBase.h"

namespace horde {

class CharmSkill : public SkillBase {
public:
    // [SECTION] Per-level fractions
    // The fraction of that level; 0 outside the charm's per-level array.
    virtual float LevelPercent(int level) const = 0;
    // Fills the charm's per-level records from data/charms.json's fractions.
    virtual void SetLevelPercents(const std::vector<float>& fractions) = 0;
    float CurrentPercent() const { return LevelPercent(levelNumber); }

    // [SECTION] Skill operations
    // Charms run no timer that follows the hero's cooldown factor.
    void UpdateCountDown() override {}

protected:
    // Only while active and below the last level of the skill record: the
    // level number goes up by one (and is traced). Returns whether it did.
    bool RaiseCharmLevel();

    // The per-level records of a charm, by the field that holds the fraction.
    template <class Record>
    static float PercentAt(const std::vector<Record>& records, float Record::*field, int level) {
        if (level < 0 || level >= int(records.size())) return 0;
        return records[size_t(level)].*field;
    }
    template <class Record>
    static void FillRecords(std::vector<Record>& records, float Record::*field, const std::vector<float>& fractions) {
        records.assign(fractions.size(), Record{});
        for (size_t i = 0; i < fractions.size(); ++i)
            records[i].*field = fractions[i];
    }
};

} // namespace horde
