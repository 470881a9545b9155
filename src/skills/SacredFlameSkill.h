#pragma once
// Sacred Flame: while active, + damageIncreasePercent on the hero's Damage, which every skill's hits multiply in.
#include <vector>

#include "skills/StatCharmSkill.h"

namespace horde {

struct DamageSkillData {
    float damageIncreasePercent = 0; // a fraction: 0.1 is ten per cent
};

class SacredFlameSkill : public StatCharmSkill {
public:
    // [SECTION] Fields
    std::vector<DamageSkillData> sacredFlameSkillDatas; // index = level number, from data/charms.json

    // [SECTION] Charm
    float LevelPercent(int level) const override {
        return PercentAt(sacredFlameSkillDatas, &DamageSkillData::damageIncreasePercent, level);
    }
    void SetLevelPercents(const std::vector<float>& fractions) override {
        FillRecords(sacredFlameSkillDatas, &DamageSkillData::damageIncreasePercent, fractions);
    }
    ModifiableStat& TargetStat(PlayerBase& hero) const override;
};

} // namespace horde
