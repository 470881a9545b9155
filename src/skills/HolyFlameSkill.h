#pragma once
// Holy Flame (SSA04), the super skill of Tidal: a great ring of holy fire
// that works as Tidal's aura, except that each active tick takes a fixed
// tenth of a second off the phase whatever bulletRate is, so a phase lasts
// about D x 10 ticks (plus the tick that ends it). It plays its sound once per
// activation and never reports a cooldown; it has a single level.
#include "skills/AuraSkillBase.h"

namespace horde {

class HolyFlameSkill : public AuraSkillBase {
public:
    static constexpr float kPhaseSecondsPerTick = 0.1f;

    HolyFlameSkill() { defaultScale = {0.5f, 0.5f}; }

    // [SECTION] Fields
    Handle<ParticleSystem> holyFlameEffect; // the ring, a child of the skill set in the template

    // [SECTION] Skill operations
    void ActiveSkill() override;
    // One level only.
    void UpgradeSkill() override {}

protected:
    ParticleSystem* Effect() const override;
    float ActiveTickCost() const override { return kPhaseSecondsPerTick; }
};

} // namespace horde
