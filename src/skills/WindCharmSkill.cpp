/*
 * Aims the shared stat charm logic at the hero's cooldown stat and refreshes every skill countdown
 * after activation or upgrade.
 */
#include "skills/WindCharmSkill.h"

#include "hero/PlayerBase.h"

namespace horde {

ModifiableStat& WindCharmSkill::TargetStat(PlayerBase& hero) const { return hero.SkillCountDown(); }

void WindCharmSkill::AfterActive(PlayerBase& hero) { hero.UpdateAllSkillCountDown(); }
void WindCharmSkill::AfterUpgrade(PlayerBase& hero, float) { hero.UpdateAllSkillCountDown(); }

} // namespace horde
