#include "skills/SaphireHeartSkill.h"

#include "hero/PlayerBase.h"

namespace horde {

ModifiableStat& SaphireHeartSkill::TargetStat(PlayerBase& hero) const { return hero.MaxHp(); }

// Taking the charm raises the maximum only; the health stays where it is.
void SaphireHeartSkill::AfterActive(PlayerBase& hero) { hero.UpdateHealthBar(); }

void SaphireHeartSkill::AfterUpgrade(PlayerBase& hero, float maxBefore) {
    float grown = hero.MaxHp().Value() - maxBefore;
    hero.SetCurrentHp(hero.CurrentHp() + RoundUpDamage(grown));
    hero.UpdateHealthBar();
}

// Taken off while the hero lives (it normally goes at death, with 0 health),
// the health must not stay above the lower maximum.
void SaphireHeartSkill::AfterDeactive(PlayerBase& hero) { hero.SetCurrentHp(hero.CurrentHp()); }

} // namespace horde
