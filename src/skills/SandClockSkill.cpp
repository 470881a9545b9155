/*
 * Points the shared stat charm logic at the hero's skill duration.
 */
#include "skills/SandClockSkill.h"

#include "hero/PlayerBase.h"

namespace horde {

ModifiableStat& SandClockSkill::TargetStat(PlayerBase& hero) const { return hero.SkillDuration(); }

} // namespace horde
