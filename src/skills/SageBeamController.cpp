/*
 * Adds trail, sparks and a hit count to the straight missile, and lets it pierce by not releasing
 * it on a hit.
 */
#include "skills/SageBeamController.h"

#include "platform/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"

namespace horde {

void SageBeamController::OnLaunched() {
    hitCount = 0;
    if (TrailRenderer* t = trail) {
        t->emitting = true;
        // Drops points left from before the launch, which would otherwise draw a streak from the
        // old place.
        t->Clear();
    }
    if (sageBeamEffect) {
        sageBeamEffect->Clear();
        sageBeamEffect->Play();
    }
}

void SageBeamController::OnReleased() {
    if (TrailRenderer* t = trail) {
        t->emitting = false;
        t->Clear();
    }
    if (sageBeamEffect) sageBeamEffect->Stop();
}

void SageBeamController::OnTriggerEnter2D(Collider2D& other) {
    if (!IsTarget(other)) return;
    // Only strikes reported as successful are counted.
    if (Strike(other)) ++hitCount;
}

} // namespace horde
