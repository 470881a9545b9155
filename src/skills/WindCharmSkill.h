#pragma once
// Wind Charm: while active, - CDReducePercent on the hero's SkillCountDown (a negative
// percent bonus lowers the cooldown factor); taking and upgrading it restart every
// skill's timer at the new period. Taken off, the skills keep their shorter timers
// until they next restart.
#include <vector>

#include "skills/StatCharmSkill.h"

namespace horde {

struct CountDownData {
    float CDReducePercent = 0; // a fraction: 0.1 is ten per cent
};

class WindCharmSkill : public StatCharmSkill {
public:
    // [SECTION] Fields
    std::vector<CountDownData> countDownDatas; // index = level number, from data/charms.json

    // [SECTION] Charm
    float LevelPercent(int level) const override {
        return PercentAt(countDownDatas, &CountDownData::CDReducePercent, level);
    }
    void SetLevelPercents(const std::vector<float>& fractions) override {
        FillRecords(countDownDatas, &CountDownData::CDReducePercent, fractions);
    }
    ModifiableStat& TargetStat(PlayerBase& hero) const override;

protected:
    float ModifierValue(float fraction) const override { return -fraction; }
    void AfterActive(PlayerBase& hero) override;
    void AfterUpgrade(PlayerBase& hero, float factorBefore) override;
};

} // namespace horde
