/*
 * Selects the hero's SkillSizeA as the charm's stat and has the hero rescale its skills after
 * activation, upgrade and deactivation.
 */
#include "skills/SpaceCharmSkill.h"

#include "hero/PlayerBase.h"

namespace horde {

ModifiableStat& SpaceCharmSkill::TargetStat(PlayerBase& hero) const { return hero.SkillSizeA(); }

void SpaceCharmSkill::AfterActive(PlayerBase& hero) { hero.UpdateAllSkillScale(); }
void SpaceCharmSkill::AfterUpgrade(PlayerBase& hero, float) { hero.UpdateAllSkillScale(); }
void SpaceCharmSkill::AfterDeactive(PlayerBase& hero) { hero.UpdateAllSkillScale(); }

} // namespace horde
