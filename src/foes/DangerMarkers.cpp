#include "foes/DangerMarkers.h"

#include "platform/GameObject.h"
#include "platform/render/Particles.h"

namespace horde {

// [SECTION] Danger markers

void DangerMarker::SetTimeLife(float time) {
    // A second call while the first is pending sets a new life, not a second release.
    CancelInvoke(kDestroyByPool);
    Invoke(kDestroyByPool, time, &DangerMarker::DestroyByPool);
}

void DangerMarker::DestroyByPool() {
    if (!gameObject().activeSelf()) return;
    ReleaseToPool();
}

// [SECTION] The boss's death burst

void BossDieEffect::Init() {
    float duration = 1;
    if (effect) {
        effect->Clear();
        effect->Play();
        duration = effect->settings().duration;
    }
    Invoke(kDestroyByPool, duration, &BossDieEffect::DestroyByPool);
}

void BossDieEffect::DestroyByPool() {
    if (!gameObject().activeSelf()) return;
    ReleaseToPool();
}

} // namespace horde
