#pragma once
// Thor's Hand (SSA01), Thunder's super skill: from the moment it is taken, a
// storm of larger strikes every period, each on a random foe on the screen
// (a random point when there is none). One level: upgrades do nothing.
#include "skills/StrikeSkillBase.h"

namespace horde {

class ThorsHandSkill : public StrikeSkillBase {
public:
    // [SECTION] Skill operations
    // The first volley comes at once, then one every period.
    void ActiveSkill() override;
    void UpgradeSkill() override {}
    // The volleys restart one cool-down (without the hero's factor) later at
    // the new period (only while active).
    void UpdateCountDown() override;

protected:
    Vector2 StrikePoint(PlayerBase& hero) override;
    Pool* EffectPool() const override;
    Type_Sound StrikeSound() const override { return Type_Sound::Skill_SSA01_Lightning_Super; }
};

} // namespace horde
