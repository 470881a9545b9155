#include "skills/OrbSkillBase.h"

#include "hero/PlayerBase.h"
#include "skills/BouncingOrbController.h"
#include "spawning/Pool.h"

namespace horde {

void OrbSkillBase::DeactiveSkill() {
    isActive = false;
    CancelInvoke();
}

BouncingOrbController* OrbSkillBase::LaunchOrb(Pool* pool, PlayerBase& hero, const Vector2* scale) {
    Poolable* taken = pool ? pool->Get() : nullptr;
    auto* orb = dynamic_cast<BouncingOrbController*>(taken);
    if (!orb) {
        if (taken) pool->Release(taken);
        return nullptr;
    }
    orb->transform().SetPosition(hero.transform().position());
    if (scale) orb->transform().SetLocalScale(*scale);
    orb->SetData(hero.GetRanddomDirection(), bulletSpeed.Value(), HitDamageTruncated(), ScaledDuration(), targetLayer,
                 knockBackForce.Value());
    lastOrb = orb;
    ++orbsLaunched;
    return orb;
}

} // namespace horde
