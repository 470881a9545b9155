/*
 * A launched blade moves along its right axis every frame and hurts the damageable targets its
 * trigger enters without being used up. The delayed call booked in SetData ends the flight.
 */
#include "skills/MagicBladeController.h"

#include "hero/DamageMeter.h"
#include "hero/IDamageable.h"
#include "hero/LayerUtility.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "skills/HitTarget.h"
#include "skills/StraightMissileController.h"

namespace horde {

// [SECTION] Pool hand-out and launch

void MagicBladeController::Init() {
    CancelInvoke();
    hitCount = 0;
}

void MagicBladeController::SetData(int damageValue, float lifetime, float speed, uint32_t layer, float knockBack) {
    damage = damageValue;
    moveSpeed = speed;
    targetLayer = layer;
    knockBackForce = knockBack;
    hitCount = 0;
    // A release still pending from an earlier launch would cut this flight short, so only the new
    // one may remain.
    CancelInvoke(kDestroyByPool);
    Invoke(kDestroyByPool, lifetime, &MagicBladeController::DestroyByPool);
    // The launcher must place the blade before calling SetData, or the trail would streak from the
    // old spot.
    if (trail) trail->Clear();
}

void MagicBladeController::DestroyByPool() { ReleaseToPool(); }

// [SECTION] Life-cycle steps

void MagicBladeController::Update() {
    Vector2 from = transform().position();
    // The goal lies one unit ahead, which also caps a frame's step at one unit; at speed 20 a 0.02
    // s frame moves 0.4.
    transform().SetPosition(Vector2::MoveTowards(from, from + transform().right(), moveSpeed * Time::deltaTime()));
}

void MagicBladeController::OnTriggerEnter2D(Collider2D& other) {
    if (!gameObject().activeInHierarchy()) return; // released earlier in this step
    if (!LayerUtility::CheckIsInLayer(other.layer(), targetLayer) || !other.gameObject().activeInHierarchy()) return;
    IDamageable* target = FindDamageable(other);
    if (!target) return;
    target->DealDamage(damage);
    DamageMeter::Add(source, damage);
    target->KnockBack(knockBackForce, kKnockBackTime);
    ++hitCount;
}

} // namespace horde
