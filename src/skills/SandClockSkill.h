#pragma once
// Sand Clock: while active, + durationIncreasePercent on the hero's SkillDuration, which every skill's durations
// multiply in.
#include <vector>

#include "skills/StatCharmSkill.h"

namespace horde {

struct DurationSkillData {
    float durationIncreasePercent = 0; // a fraction: 0.1 is ten per cent
};

class SandClockSkill : public StatCharmSkill {
public:
    // [SECTION] Fields
    std::vector<DurationSkillData> durationSkillDatas; // index = level number, from data/charms.json

    // [SECTION] Charm
    float LevelPercent(int level) const override {
        return PercentAt(durationSkillDatas, &DurationSkillData::durationIncreasePercent, level);
    }
    void SetLevelPercents(const std::vector<float>& fractions) override {
        FillRecords(durationSkillDatas, &DurationSkillData::durationIncreasePercent, fractions);
    }
    ModifiableStat& TargetStat(PlayerBase& hero) const override;
};

} // namespace horde
