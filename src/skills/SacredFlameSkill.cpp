/*
 * Points the shared stat charm logic at the hero's damage.
 */
#include "skills/SacredFlameSkill.h"

#include "hero/PlayerBase.h"

namespace horde {

ModifiableStat& SacredFlameSkill::TargetStat(PlayerBase& hero) const { return hero.Damage(); }

} // namespace horde
