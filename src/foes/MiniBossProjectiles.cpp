/*
 * Flies a pooled bullet to a fixed point and, where it ends, sets out a puddle that hurts on a
 * timer. The bullet's timer from Init and its arrival in Update both lead to DestroyBullet, which
 * passes the damage and the target layers on to the puddle. Each object needs its SetData after
 * the hand-out: it gives the bullet its target and starts the puddle's timers. Both check
 * activeSelf before they go back to their pool, so one use releases them once.
 */
#include "foes/MiniBossProjectiles.h"

#include <vector>

#include "hero/IDamageable.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Bullet

void MBS002Skill1Bullet::Init() { Invoke(kDestroyBullet, kMaxFlightSeconds, &MBS002Skill1Bullet::DestroyBullet); }

void MBS002Skill1Bullet::SetData(float speed, int damageValue, Vector2 target, uint32_t layers) {
    moveSpeed = speed;
    damage = damageValue;
    targetPoint = target;
    targetLayer = layers;
    // With the bullet at (0, 5) and the target at (0, 0), back is (0, 5), its angle 90 and the
    // rotation 0. A bullet already on its target has no direction and keeps its rotation.
    Vector2 back = transform().position() - target;
    // Up (0, 1) is 90 degrees from the x axis the rotation is measured from.
    if (back.SqrMagnitude() > 1e-10f) transform().SetRotation(back.AngleDeg() - 90);
}

void MBS002Skill1Bullet::Update() {
    Vector2 at = transform().position();
    distanceToTarget = Vector2::Distance(at, targetPoint);
    if (distanceToTarget < kArriveDistance) {
        DestroyBullet();
        return;
    }
    // A target too far off is never reached: at speed 10 the one-second timer lands the bullet
    // after about 10 units.
    transform().SetPosition(Vector2::MoveTowards(at, targetPoint, moveSpeed * Time::deltaTime()));
}

void MBS002Skill1Bullet::DestroyBullet() {
    // The landing can come from the flight's end and from the timer in one
    // frame; only the first leaves a puddle.
    if (!gameObject().activeSelf()) return;
    // On an arrival the timer is still pending and must not end a later flight of this pooled
    // bullet.
    CancelInvoke(kDestroyBullet);
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->EnemyMBS002Skill1ToxicPuddlePool() : nullptr;
    if (auto* puddle = pool ? dynamic_cast<MBS002Skill1ToxicPuddle*>(pool->Get()) : nullptr) {
        puddle->transform().SetPosition(transform().position());
        puddle->transform().SetLocalScale({kPuddleScale, kPuddleScale});
        puddle->SetData(damage, kPuddleSeconds, targetLayer);
    }
    ReleaseToPool();
}

// [SECTION] Puddle

void MBS002Skill1ToxicPuddle::Awake() {
    if (!_collider) _collider = gameObject().GetComponent<CircleCollider2D>();
}

void MBS002Skill1ToxicPuddle::Init() { transform().SetLocalScale(defaultScale); }

void MBS002Skill1ToxicPuddle::SetData(int damageValue, float life, uint32_t layers) {
    damage = damageValue;
    timeLife = life;
    targetLayer = layers;
    Invoke(kDestroyByPool, timeLife, &MBS002Skill1ToxicPuddle::DestroyByPool);
    InvokeRepeating(kDealDamageLoop, 0, coolDownDealDamageTime, &MBS002Skill1ToxicPuddle::DealDamageLoop);
}

void MBS002Skill1ToxicPuddle::DealDamageLoop() {
    if (!_collider) return;
    // The reach follows the puddle's scale, so it hurts exactly where it is drawn.
    Vector2 scale = transform().lossyScale();
    // The larger side counts: a radius of 0.5 at scale (2, 2) reaches 1 unit.
    float reach = _collider->radius() * std::max(std::abs(scale.x), std::abs(scale.y));
    // Shared by all puddles on the thread to spare an allocation per round of hits, hence the
    // clear before each use.
    static thread_local std::vector<Collider2D*> hits;
    hits.clear();
    Physics2D::SyncTransforms();
    Physics2D::OverlapCircleAll(_collider->bounds().Center(), reach, targetLayer, hits);
    for (Collider2D* hit : hits)
        if (auto* target = hit->gameObject().GetComponent<IDamageable>()) target->DealDamage(damage);
}

void MBS002Skill1ToxicPuddle::DestroyByPool() {
    CancelInvoke(kDestroyByPool);
    CancelInvoke(kDealDamageLoop);
    if (gameObject().activeSelf()) ReleaseToPool();
}

} // namespace horde
