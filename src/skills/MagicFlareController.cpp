#include "skills/MagicFlareController.h"

#include "hero/IDamageable.h"
#include "hero/LayerUtility.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "skills/SkillSystem.h"

namespace horde {

namespace {
// The hit thing itself, or the body it is part of.
IDamageable* FindDamageable(Collider2D& other) {
    if (auto* d = other.GetComponent<IDamageable>()) return d;
    if (Rigidbody2D* body = other.attachedRigidbody()) return body->GetComponent<IDamageable>();
    return nullptr;
}
} // namespace

// [SECTION] Pool hand-out and launch

void MagicFlareController::Init() { isDestroyed = false; }

void MagicFlareController::SetData(Vector2 direction, uint32_t layer, int damage, float speed, float knockBack) {
    CancelInvoke();
    Invoke(kDestroyByPool, timeLife, &MagicFlareController::DestroyByPool);
    moveDirection = direction.Normalized();
    targetLayer = layer;
    damageAmount = damage;
    moveSpeed = speed;
    knockBackForce = knockBack;
    isDestroyed = false;
    // The flare was just placed at the hero: no streak from where it last flew.
    if (TrailRenderer* t = trail.Get()) t->Clear();
}

void MagicFlareController::DestroyByPool() {
    if (isDestroyed) return;
    isDestroyed = true;
    ReleaseToPool();
}

// [SECTION] Life-cycle steps

void MagicFlareController::Update() {
    Vector2 from = transform().position();
    transform().SetPosition(Vector2::MoveTowards(from, from + moveDirection, moveSpeed * Time::deltaTime()));
}

void MagicFlareController::OnTriggerEnter2D(Collider2D& other) {
    // One target per flare, also when two are touched in the same step.
    if (isDestroyed) return;
    if (!LayerUtility::CheckIsInLayer(other.layer(), targetLayer) || !other.gameObject().activeInHierarchy()) return;
    if (IDamageable* target = FindDamageable(other)) {
        target->DealDamage(damageAmount);
        target->KnockBack(knockBackForce, kKnockBackTime);
        if (SkillSystem* system = SkillSystem::Instance()) ++system->flareHits;
    }
    if (ParticleSystem* fx = hitEffect.Get()) {
        fx->transform().SetPosition(transform().position());
        fx->Emit(hitBurstCount);
    }
    DestroyByPool();
}

} // namespace horde
