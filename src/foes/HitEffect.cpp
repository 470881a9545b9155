/*
 * Restarts a pooled particle burst on Init and sends it back after the burst's duration, or after
 * 0.5 s without particles.
 */
#include "foes/HitEffect.h"

#include "platform/render/Particles.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

void HitEffect::Init() {
    float duration = 0.5f;
    if (hitEffect) {
        hitEffect->Clear();
        hitEffect->Play();
        duration = hitEffect->settings().duration;
    }
    Invoke(kDestroyByPool, duration, &HitEffect::DestroyByPool);
}

void HitEffect::DestroyByPool() {
    if (!gameObject().activeSelf()) return;
    Pool* own = OwnerPool();
    Spawner* spawner = Spawner::Instance();
    // The shared blood pool stands in only when the object has no owner pool.
    ReleaseToPool(own ? own : (spawner ? spawner->HitBloodEffect() : nullptr));
}

} // namespace horde
