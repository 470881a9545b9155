/*
 * Runs one blast from its pool hand-out to its return. Init resets the state and schedules the
 * return, SetData arms the hit, DealDamage strikes when that timer fires, and Update only animates
 * the ring. Init clears onHit and cancels the timers, so the user of a blast must set onHit and
 * call SetData after the hand-out. Position and scale are read when the hit fires, not when it is
 * armed.
 */
#include "pickups/BombExplosionEffect.h"

#include <algorithm>
#include <cmath>

#include "hero/IDamageable.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace horde {

namespace {
// Searches the collider's own object first, then the object of the body it is attached to, so a
// collider on a child object still finds the receiver on its body.
template <class T> T* FindOn(Collider2D& c) {
    for (auto& comp : c.gameObject().Components())
        if (auto* t = dynamic_cast<T*>(comp.get())) return t;
    if (Rigidbody2D* body = c.attachedRigidbody(); body && &body->gameObject() != &c.gameObject())
        for (auto& comp : body->gameObject().Components())
            if (auto* t = dynamic_cast<T*>(comp.get())) return t;
    return nullptr;
}
} // namespace

void BombExplosionEffect::Init() {
    onHit = nullptr;
    tmpBoss = nullptr;
    // A timer still pending from an earlier use would otherwise fire into this one.
    CancelInvoke();
    m_startTime = Time::timeAsDouble();
    if (effect) effect->Play();
    Invoke(kDestroyByPool, Duration(), &BombExplosionEffect::DestroyByPool);
}

void BombExplosionEffect::SetData(int damageValue, uint32_t layers) {
    damage = damageValue;
    targetLayer = layers;
    Invoke(kDealDamage, kDamageDelay, &BombExplosionEffect::DealDamage);
}

// With the default numbers an x scale of 2 gives 2 / 1 * 1.5 = 3 units. A default scale of 0
// counts as 1, which avoids dividing by zero.
float BombExplosionEffect::DamageRadius() const {
    float base = defaultScale.x != 0 ? defaultScale.x : 1;
    return transform().lossyScale().x / base * defaultDamageRange;
}

void BombExplosionEffect::DealDamage() {
    colliders.clear();
    Physics2D::SyncTransforms();
    Physics2D::OverlapCircleAll(transform().position(), DamageRadius(), targetLayer, colliders);
    // Collect first: a hit may send its object back to a pool and change the world.
    m_targets.assign(colliders.begin(), colliders.end());
    m_done.Clear();
    for (const Handle<Collider2D>& h : m_targets) {
        Collider2D* c = h.Get();
        // An earlier hit in this loop may have destroyed this collider or switched its object off.
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        IDamageable* receiver = FindOn<IDamageable>(*c);
        auto* receiverComponent = dynamic_cast<Component*>(receiver);
        GameObject* owner = receiverComponent ? &receiverComponent->gameObject() : &c->gameObject();
        // A foe with two colliders in the circle is still one foe.
        if (!m_done.Insert(owner)) continue;
        if (IBombImmune* boss = FindOn<IBombImmune>(*c)) {
            tmpBoss = boss;
            if (boss->IsImmuneWithBomb()) continue;
            if (receiver) receiver->DealDamage(damage);
            // Set after the damage, so this blast still counts and the next ones stop at the check
            // above.
            boss->SetImmuneWithBomb();
            if (receiver && onHit) onHit(*owner);
            continue;
        }
        if (!receiver) continue;
        receiver->DealDamage(damage);
        if (onHit) onHit(*owner);
    }
}

void BombExplosionEffect::DestroyByPool() { ReleaseToPool(); }

void BombExplosionEffect::Update() {
    if (!ring) return;
    float t = std::clamp(float((Time::timeAsDouble() - m_startTime) / double(Duration())), 0.0f, 1.0f);
    // The ring opens fast to the hurt radius, then fades.
    float grow = 1 - (1 - t) * (1 - t);
    // At the default range the full diameter is 3: the ring starts at 1.05, and halfway through
    // grow is 0.75, which gives about 2.51.
    float diameter = 2 * defaultDamageRange * (0.35f + 0.65f * grow);
    ring->SetSize({diameter, diameter});
    ring->SetAlpha(1 - t);
}

float BombExplosionEffect::Duration() const {
    if (effect && effect->settings().duration > 0) return effect->settings().duration;
    return kDefaultDuration;
}

} // namespace horde
