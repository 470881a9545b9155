#pragma once
// Tidal (SA004): a ring of water around the hero. In its active phase it
// hurts every target within S once per bulletRate seconds, for about D
// seconds; then it rests for one period P, raising the HUD's cooldown, and
// starts again. The tick that ends a phase still hurts, and so does the first
// tick after the rest.
#include "skills/AuraSkillBase.h"

namespace horde {

class TidalSkill : public AuraSkillBase {
public:
    TidalSkill() { defaultScale = {0.13f, 0.13f}; }

    // [SECTION] Fields
    Handle<ParticleSystem> sonicEffect; // the ring, a child of the skill set in the template
    bool isFirstTimePlaySound = true;   // the sound plays on the first tick of each phase

    // [SECTION] Skill operations
    // Shows the ring and ticks at once.
    void ActiveSkill() override;
    // Next level, and a new phase starts at once with the new numbers.
    void UpgradeSkill() override;

protected:
    ParticleSystem* Effect() const override;
    float ActiveTickCost() const override { return bulletRate.Value(); }
    void OnTick() override;
    void OnPhaseEnd() override;
};

} // namespace horde
