/*
 * Holds the launch and the switch-off shared by the bouncing orb skills.
 */
#include "skills/OrbSkillBase.h"

#include "hero/PlayerBase.h"
#include "skills/BouncingOrbController.h"
#include "spawning/Pool.h"

namespace horde {

void OrbSkillBase::DeactiveSkill() {
    isActive = false;
    // With no name given, this drops all of the skill's pending calls, whatever a subclass named
    // them.
    CancelInvoke();
}

BouncingOrbController* OrbSkillBase::LaunchOrb(Pool* pool, PlayerBase& hero, const Vector2* scale) {
    auto* orb = pool ? pool->GetAs<BouncingOrbController>() : nullptr;
    // Leaving here keeps lastOrb and orbsLaunched untouched, so they reflect real launches only.
    if (!orb) return nullptr;
    orb->transform().SetPosition(hero.transform().position());
    if (scale) orb->transform().SetLocalScale(*scale);
    orb->SetData(hero.GetRanddomDirection(), bulletSpeed.Value(), HitDamageTruncated(), ScaledDuration(), targetLayer,
                 knockBackForce.Value());
    orb->source = type_Skill;
    lastOrb = orb;
    ++orbsLaunched;
    return orb;
}

} // namespace horde
