#pragma once
// Thunder (SA001): every period a volley of lightning strikes, bulletRate
// seconds apart. The first strike of a volley falls on the nearest foe on the
// screen (on the hero when there is none), the others on random foes on the
// screen; each hurts every foe within sizeB of where it lands.
#include "skills/StrikeSkillBase.h"

namespace horde {

class ThunderSkill : public StrikeSkillBase {
public:
    // [SECTION] Skill operations
    // The first volley comes one cool-down (without the hero's factor) after activation.
    void ActiveSkill() override;
    // Next level; the volleys restart one cool-down later at the new period.
    void UpgradeSkill() override;
    // The volleys restart one cool-down later at the new period (only while active).
    void UpdateCountDown() override;

protected:
    Vector2 StrikePoint(PlayerBase& hero) override;
    Pool* EffectPool() const override;
    Type_Sound StrikeSound() const override { return Type_Sound::Skill_SA001_Lightning; }
};

} // namespace horde
