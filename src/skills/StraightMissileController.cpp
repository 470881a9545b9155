#include "skills/StraightMissileController.h"

#include "hero/DamageMeter.h"
#include "hero/IDamageable.h"
#include "hero/LayerUtility.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "skills/HitTarget.h"

namespace horde {

// [SECTION] Pool hand-out and launch

void StraightMissileController::Init() {
    isDestroyed = false;
    // Room for the launch's delayed release, made at the first hand-out (which
    // a pool made ahead of play does before the first shot), not by the shot.
    ReserveInvocations(1);
}

void StraightMissileController::SetData(Vector2 direction, uint32_t layer, int damage, float speed, float knockBack) {
    CancelInvoke();
    Invoke(kDestroyByPool, timeLife, &StraightMissileController::DestroyByPool);
    moveDirection = direction.Normalized();
    targetLayer = layer;
    damageAmount = damage;
    moveSpeed = speed;
    knockBackForce = knockBack;
    isDestroyed = false;
    OnLaunched();
}

void StraightMissileController::DestroyByPool() {
    if (isDestroyed) return;
    isDestroyed = true;
    OnReleased();
    ReleaseToPool();
}

// [SECTION] Life-cycle steps

void StraightMissileController::Update() {
    Vector2 from = transform().position();
    transform().SetPosition(Vector2::MoveTowards(from, from + moveDirection, moveSpeed * Time::deltaTime()));
}

// [SECTION] Hits

bool StraightMissileController::IsTarget(const Collider2D& other) const {
    return !isDestroyed && LayerUtility::CheckIsInLayer(other.layer(), targetLayer) &&
           other.gameObject().activeInHierarchy();
}

IDamageable* StraightMissileController::Strike(Collider2D& other) {
    IDamageable* target = FindDamageable(other);
    if (!target) return nullptr;
    target->DealDamage(damageAmount);
    DamageMeter::Add(source, damageAmount);
    target->KnockBack(knockBackForce, kKnockBackTime);
    return target;
}

} // namespace horde
