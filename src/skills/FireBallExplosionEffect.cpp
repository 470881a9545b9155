/*
 * Shows a blast and, separately, deals area damage. Spawn takes an effect from the pool and sizes
 * it; Init starts the clock, the particles and the delayed release, and Update draws the ring and
 * flash from the share of the duration that has passed. DamageArea is static and touches no effect
 * object, so damage does not depend on a visual being available. Its state lives in the buffers
 * the caller passes in.
 */
#include "skills/FireBallExplosionEffect.h"

#include <algorithm>
#include <cmath>

#include "hero/DamageMeter.h"
#include "hero/IDamageable.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/HitTarget.h"
#include "skills/StraightMissileController.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Pool hand-out and release

FireBallExplosionEffect* FireBallExplosionEffect::Spawn(Vector2 at, float worldRadius) {
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->RocketFXPool() : nullptr;
    auto* blast = pool ? pool->GetAs<FireBallExplosionEffect>() : nullptr;
    if (!blast) return nullptr;
    blast->transform().SetPosition(at);
    blast->SetRadius(worldRadius);
    return blast;
}

void FireBallExplosionEffect::Init() {
    CancelInvoke();
    // Set before SetRadius, which runs Update and so reads this time.
    m_startTime = Time::timeAsDouble();
    for (ParticleSystem* fx : {explosionFx, emberFx}) {
        if (!fx) continue;
        fx->Clear();
        fx->Play();
    }
    // Applies the radius the object already holds; Spawn then sets the one for its own blast.
    SetRadius(radius);
    Invoke(kDestroyEffect, Duration(), &FireBallExplosionEffect::DestroyEffect);
}

void FireBallExplosionEffect::SetRadius(float worldRadius) {
    // The floor keeps a zero or negative radius from reaching the square roots and sizes below.
    radius = std::max(worldRadius, 0.05f);
    // The burst flies about as far as the blast reaches: speed and count grow with the radius.
    if (explosionFx) {
        ParticleSettings& s = explosionFx->settings();
        s.startSpeedMin = 1.4f * radius;
        s.startSpeedMax = 3.6f * radius;
        s.shapeRadius = 0.25f * radius;
        // Size grows with the square root, more slowly than speed and count: radius 4 doubles the
        // particle size, while a base burst of 24 becomes 96.
        s.startSizeMin = 0.22f * std::sqrt(radius);
        s.startSizeMax = 0.48f * std::sqrt(radius);
        if (!s.bursts.empty()) s.bursts[0].count = int(std::lround(float(baseBurst) * radius));
    }
    if (emberFx) {
        ParticleSettings& s = emberFx->settings();
        s.startSpeedMin = 2.0f * radius;
        s.startSpeedMax = 4.5f * radius;
    }
    // Resizes the ring and flash at once instead of leaving the old size until the next frame.
    Update();
}

void FireBallExplosionEffect::DestroyEffect() { ReleaseToPool(); }

// Always above zero, which Update needs because it divides by it. The release timer uses the same
// value, so fading and release end together.
float FireBallExplosionEffect::Duration() const {
    if (explosionFx && explosionFx->settings().duration > 0) return explosionFx->settings().duration;
    return kDefaultDuration;
}

// [SECTION] Life-cycle steps

void FireBallExplosionEffect::Update() {
    float t = std::clamp(float((Time::timeAsDouble() - m_startTime) / double(Duration())), 0.0f, 1.0f);
    if (ring) {
        // Opens fast to the blast radius, so the player sees how far it reached, then fades.
        float grow = 1 - (1 - t) * (1 - t) * (1 - t);
        // The diameter starts at 0.6 of the radius, reaches about 1.83 halfway through and ends at
        // 2, the full circle.
        float diameter = 2 * radius * (0.3f + 0.7f * grow);
        ring->SetSize({diameter, diameter});
        // Fully opaque for the first sixth of the duration, then fades evenly to nothing.
        ring->SetAlpha(std::clamp(1.2f * (1 - t), 0.0f, 1.0f));
    }
    if (flash) {
        // The flash is gone after a third of the duration, widening from 1 to 2.2 times the radius
        // as it fades.
        float f = std::clamp(1 - 3 * t, 0.0f, 1.0f);
        float diameter = 2 * radius * (0.5f + 0.6f * (1 - f));
        flash->SetSize({diameter, diameter});
        flash->SetAlpha(f);
    }
}

// [SECTION] Area damage

int FireBallExplosionEffect::DamageArea(Vector2 center, float radius, uint32_t layerMask, int damage, AreaHits& scratch,
                                        Type_Skill source) {
    // A hit below can set off another blast with the same buffers. Clearing them then would break
    // the outer loop, so the inner blast works on local ones.
    if (scratch.inUse) {
        AreaHits nested;
        return DamageArea(center, radius, layerMask, damage, nested, source);
    }
    scratch.inUse = true;
    scratch.colliders.clear();
    scratch.targets.clear();
    scratch.done.Clear();
    // Foes moved this frame must be where the query looks.
    Physics2D::SyncTransforms();
    Physics2D::OverlapCircleAll(center, radius, layerMask, scratch.colliders);
    // Collect first: a hit may send its foe back to a pool and change the world.
    scratch.targets.assign(scratch.colliders.begin(), scratch.colliders.end());
    int hit = 0;
    for (const Handle<Collider2D>& h : scratch.targets) {
        Collider2D* c = h.Get();
        // An earlier hit in this loop may have destroyed this foe or taken it out of play.
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        IDamageable* receiver = FindDamageable(*c);
        if (!receiver) continue;
        auto* receiverComponent = dynamic_cast<Component*>(receiver);
        // Keyed by the object that holds the damage receiver, not by the collider, so a foe's
        // several colliders count as one. A receiver that is not a component falls back to the
        // collider's object.
        const GameObject* owner = receiverComponent ? &receiverComponent->gameObject() : &c->gameObject();
        if (!scratch.done.Insert(owner)) continue;
        receiver->DealDamage(damage);
        // Credits the amount passed in, whatever the receiver makes of it.
        DamageMeter::Add(source, damage);
        ++hit;
    }
    scratch.inUse = false;
    return hit;
}

} // namespace horde
