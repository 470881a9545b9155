/*
 * Activation and a changed period both restart the volleys through StartVolleys, differing only in
 * the first delay.
 */
#include "skills/ThorsHandSkill.h"

#include "hero/PlayerBase.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Skill operations

void ThorsHandSkill::ActiveSkill() {
    isActive = true;
    StartVolleys(0);
}

void ThorsHandSkill::UpdateCountDown() {
    // Without this check a period change would set a deactivated skill striking again.
    if (!isActive) return;
    StartVolleys(coolDown.Value());
}

// [SECTION] Strikes

Vector2 ThorsHandSkill::StrikePoint(PlayerBase& hero) { return hero.GetRamdomTargetPositionOnScreen(); }

Pool* ThorsHandSkill::EffectPool() const {
    Spawner* spawner = Spawner::Instance();
    return spawner ? spawner->ThorsHandEffectPool() : nullptr;
}

} // namespace horde
