/*
 * Selects the hero's Speed as the stat this charm changes.
 */
#include "skills/SorcererBootSkill.h"

#include "hero/PlayerBase.h"

namespace horde {

ModifiableStat& SorcererBootSkill::TargetStat(PlayerBase& hero) const { return hero.Speed(); }

} // namespace horde
