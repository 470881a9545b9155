#pragma once
// Ruby Heart: while active, every 3 seconds (scaled time, not shortened by the
// hero's cooldown factor) the hero heals healIncreasePercent of its maximum
// health, truncated; a heal below one point heals nothing. The first heal
// comes at once, and again at once after each upgrade.
#include <vector>

#include "skills/CharmSkill.h"

namespace horde {

struct RubyHeartSkillData {
    float healIncreasePercent = 0; // a fraction of the maximum health
};

class RubyHeartSkill : public CharmSkill {
public:
    static constexpr InvokeName kHealPlayer{"HealPlayer"};
    static constexpr float kHealPeriod = 3; // seconds

    // [SECTION] Fields
    std::vector<RubyHeartSkillData> rubyHeartSkillDatas; // index = level number, from data/charms.json

    // [SECTION] Charm
    float LevelPercent(int level) const override {
        return PercentAt(rubyHeartSkillDatas, &RubyHeartSkillData::healIncreasePercent, level);
    }
    void SetLevelPercents(const std::vector<float>& fractions) override {
        FillRecords(rubyHeartSkillDatas, &RubyHeartSkillData::healIncreasePercent, fractions);
    }

    // [SECTION] Skill operations
    void ActiveSkill() override;
    void DeactiveSkill() override;
    // Next level, and the heals restart with an immediate one.
    void UpgradeSkill() override;

    // One heal, when the hero is below its maximum.
    void HealPlayer();

private:
    void StartHealing();
};

} // namespace horde
