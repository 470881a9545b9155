#include "skills/ThunderEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace horde {

// [SECTION] Pool hand-out

void ThunderEffect::Init() {
    m_age = 0;
    CancelInvoke();
    if (ParticleSystem* fx = thunderEffect.Get()) {
        // A reused effect must not show the sparks of its previous strike.
        fx->Clear();
        fx->Play();
    }
    ShowAt(0);
    Invoke(kDestroyByPool, MainDuration(), &ThunderEffect::DestroyByPool);
}

void ThunderEffect::ShowArea(float radius) {
    areaRadius = radius;
    ShowAt(m_age);
}

float ThunderEffect::MainDuration() const {
    const ParticleSystem* fx = thunderEffect.Get();
    return fx ? fx->settings().duration : 0.0f;
}

void ThunderEffect::DestroyByPool() {
    if (!gameObject().activeSelf()) return;
    ReleaseToPool();
}

// [SECTION] Life-cycle steps

void ThunderEffect::Update() {
    m_age += Time::deltaTime();
    ShowAt(m_age);
}

void ThunderEffect::ShowAt(float age) {
    if (SpriteRenderer* b = bolt.Get()) {
        float t = boltTime > 0 ? age / boltTime : 1.0f;
        // Full strength for the first frames, then a flicker that dies away:
        // real lightning re-strikes along the same channel a few times.
        float flicker = t < 0.25f ? 1.0f : 0.55f + 0.45f * std::cos(age * 90.0f);
        b->SetAlpha(std::clamp(1.0f - t, 0.0f, 1.0f) * flicker);
    }
    if (SpriteRenderer* f = flash.Get()) {
        float t = std::clamp(flashTime > 0 ? age / flashTime : 1.0f, 0.0f, 1.0f);
        float eased = 1.0f - (1.0f - t) * (1.0f - t);
        float s = areaRadius * (flashStartFraction + (1.0f - flashStartFraction) * eased);
        f->transform().SetLocalScale({s, s});
        f->SetAlpha(1.0f - t);
    }
}

} // namespace horde
