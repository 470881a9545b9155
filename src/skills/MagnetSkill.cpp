/*
 * Activation and each level gained pass the current fraction to the hero's pick range, and
 * deactivation passes 0; without a hero the call is skipped.
 */
#include "skills/MagnetSkill.h"

#include "hero/PlayerBase.h"

namespace horde {

void MagnetSkill::ActiveSkill() {
    isActive = true;
    if (PlayerBase* hero = Player()) hero->IncreaseExpPickRange(CurrentPercent());
}

void MagnetSkill::DeactiveSkill() {
    isActive = false;
    if (PlayerBase* hero = Player()) hero->IncreaseExpPickRange(0);
}

void MagnetSkill::UpgradeSkill() {
    if (!RaiseCharmLevel()) return;
    if (PlayerBase* hero = Player()) hero->IncreaseExpPickRange(CurrentPercent());
}

} // namespace horde
