#include "skills/BloodBladeController.h"

#include "hero/DamageMeter.h"
#include "hero/IDamageable.h"
#include "hero/LayerUtility.h"
#include "hero/PlayerBase.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "skills/HitTarget.h"

namespace horde {

// [SECTION] Pool hand-out and launch

void BloodBladeController::Init() {}

void BloodBladeController::SetData(int damageNumber, float lifeTime, float speed, uint32_t layer, PlayerBase* hero,
                                   float knockBack) {
    damage = damageNumber;
    moveSpeed = speed;
    targetLayer = layer;
    player = hero;
    knockBackForce = knockBack;
    CancelInvoke(kDestroyByPool);
    Invoke(kDestroyByPool, lifeTime, &BloodBladeController::DestroyByPool);
    // The blade was just placed at the hero: no streak from where it last flew.
    if (trail) trail->Clear();
}

void BloodBladeController::DestroyByPool() {
    if (!gameObject().activeSelf()) return;
    ReleaseToPool();
}

// [SECTION] Life-cycle steps

void BloodBladeController::Update() {
    Vector2 from = transform().position();
    transform().SetPosition(Vector2::MoveTowards(from, from + transform().right(), moveSpeed * Time::deltaTime()));
}

void BloodBladeController::OnTriggerEnter2D(Collider2D& other) {
    // A blade released earlier in this step hurts nothing more.
    if (!gameObject().activeSelf()) return;
    if (!LayerUtility::CheckIsInLayer(other.layer(), targetLayer) || !other.gameObject().activeInHierarchy()) return;
    IDamageable* target = FindDamageable(other);
    if (!target) return;
    target->DealDamage(damage);
    DamageMeter::Add(source, damage);
    target->KnockBack(knockBackForce, kKnockBackTime);
    OnBladeHitEnemy.Raise();
}

} // namespace horde
