#pragma once
// Space Charm: while active, + scaleIncreasePercent on the hero's SkillSizeA; every change
// makes the skills that show a size rescale their objects.
#include <vector>

#include "skills/StatCharmSkill.h"

namespace horde {

struct SpaceCharmSkillData {
    float scaleIncreasePercent = 0; // a fraction: 0.1 is ten per cent
};

class SpaceCharmSkill : public StatCharmSkill {
public:
    // [SECTION] Fields
    std::vector<SpaceCharmSkillData> spaceCharmSkillDatas; // index = level number, from data/charms.json

    // [SECTION] Charm
    float LevelPercent(int level) const override {
        return PercentAt(spaceCharmSkillDatas, &SpaceCharmSkillData::scaleIncreasePercent, level);
    }
    void SetLevelPercents(const std::vector<float>& fractions) override {
        FillRecords(spaceCharmSkillDatas, &SpaceCharmSkillData::scaleIncreasePercent, fractions);
    }
    ModifiableStat& TargetStat(PlayerBase& hero) const override;

protected:
    void AfterActive(PlayerBase& hero) override;
    void AfterUpgrade(PlayerBase& hero, float sizeBefore) override;
    void AfterDeactive(PlayerBase& hero) override;
};

} // namespace horde
