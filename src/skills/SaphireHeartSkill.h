#pragma once
// Sapphire Heart: while active, + hpIncreasePercent on the hero's MaxHp. Taking it leaves the
// health as it is; an upgrade also heals by what the maximum grew, rounded up.
#include <vector>

#include "skills/StatCharmSkill.h"

namespace horde {

struct SaphireHeartSkillData {
    float hpIncreasePercent = 0; // a fraction: 0.1 is ten per cent
};

class SaphireHeartSkill : public StatCharmSkill {
public:
    // [SECTION] Fields
    std::vector<SaphireHeartSkillData> saphireHeartSkillDatas; // index = level number, from data/charms.json

    // [SECTION] Charm
    float LevelPercent(int level) const override {
        return PercentAt(saphireHeartSkillDatas, &SaphireHeartSkillData::hpIncreasePercent, level);
    }
    void SetLevelPercents(const std::vector<float>& fractions) override {
        FillRecords(saphireHeartSkillDatas, &SaphireHeartSkillData::hpIncreasePercent, fractions);
    }
    ModifiableStat& TargetStat(PlayerBase& hero) const override;

protected:
    void AfterActive(PlayerBase& hero) override;
    void AfterUpgrade(PlayerBase& hero, float maxBefore) override;
    void AfterDeactive(PlayerBase& hero) override;
};

} // namespace horde
