#include "skills/MagicFlareController.h"

#include "platform/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "skills/SkillSystem.h"

namespace horde {

void MagicFlareController::OnLaunched() {
    if (TrailRenderer* t = trail) t->Clear();
}

void MagicFlareController::OnTriggerEnter2D(Collider2D& other) {
    // One target per flare, also when two are touched in the same step.
    if (!IsTarget(other)) return;
    if (Strike(other))
        if (SkillSystem* system = SkillSystem::Instance()) ++system->flareHits;
    if (ParticleSystem* fx = hitEffect.Get()) {
        fx->transform().SetPosition(transform().position());
        fx->Emit(hitBurstCount);
    }
    DestroyByPool();
}

} // namespace horde
