#include "skills/ThunderSkill.h"

#include "hero/PlayerBase.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Skill operations

void ThunderSkill::ActiveSkill() {
    isActive = true;
    StartVolleys(coolDown.Value());
    RaiseOnSkillStartCD(CountDownPeriod());
}

void ThunderSkill::UpgradeSkill() {
    if (!RaiseLevel()) return;
    CancelInvoke(); // also the rest of a running volley; the counter keeps its value
    StartVolleys(coolDown.Value());
}

void ThunderSkill::UpdateCountDown() {
    // The charms change the period also while the hero lies dead; a
    // deactivated skill stays quiet until it is activated again.
    if (!isActive) return;
    StartVolleys(coolDown.Value());
}

// [SECTION] Strikes

Vector2 ThunderSkill::StrikePoint(PlayerBase& hero) {
    return currentThunderNumber == 0 ? hero.GetClosestTarget() : hero.GetRamdomTargetPositionOnScreen();
}

Pool* ThunderSkill::EffectPool() const {
    Spawner* spawner = Spawner::Instance();
    return spawner ? spawner->ThunderEffectPool() : nullptr;
}

} // namespace horde
