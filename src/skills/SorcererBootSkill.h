#pragma once
// Sorcerer Boots: while active, + speedIncreasePercent on the hero's Speed.
#include <vector>

#include "skills/StatCharmSkill.h"

namespace horde {

struct SorcererBootSkillData {
    float speedIncreasePercent = 0; // a fraction: 0.1 is ten per cent
};

class SorcererBootSkill : public StatCharmSkill {
public:
    // [SECTION] Fields
    std::vector<SorcererBootSkillData> sorcererBootSkillDatas; // index = level number, from data/charms.json

    // [SECTION] Charm
    float LevelPercent(int level) const override {
        return PercentAt(sorcererBootSkillDatas, &SorcererBootSkillData::speedIncreasePercent, level);
    }
    void SetLevelPercents(const std::vector<float>& fractions) override {
        FillRecords(sorcererBootSkillDatas, &SorcererBootSkillData::speedIncreasePercent, fractions);
    }
    ModifiableStat& TargetStat(PlayerBase& hero) const override;
};

} // namespace horde
