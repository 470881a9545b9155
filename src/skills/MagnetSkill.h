#pragma once
// Magnet: while active, the hero's item picker is (1 + increaseScalePercent)
// times its size in every axis. Each level sets the size anew (0.5 then 0.8
// gives 1.8x, not 2.3x); taken off, the picker is back to its own size.
#include <vector>

#include "skills/CharmSkill.h"

namespace horde {

struct MagnetSkillData {
    float increaseScalePercent = 0; // a fraction: 0.5 makes the picker 1.5x
};

class MagnetSkill : public CharmSkill {
public:
    // [SECTION] Fields
    std::vector<MagnetSkillData> magnetSkillDatas; // index = level number, from data/charms.json

    // [SECTION] Charm
    float LevelPercent(int level) const override {
        return PercentAt(magnetSkillDatas, &MagnetSkillData::increaseScalePercent, level);
    }
    void SetLevelPercents(const std::vector<float>& fractions) override {
        FillRecords(magnetSkillDatas, &MagnetSkillData::increaseScalePercent, fractions);
    }

    // [SECTION] Skill operations
    void ActiveSkill() override;
    void DeactiveSkill() override;
    void UpgradeSkill() override;
};

} // namespace horde
