#include "skills/FireballController.h"

#include "hero/LayerUtility.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"

namespace horde {

// [SECTION] Pool hand-out and launch

void FireballController::Init() {
    isActive = true;
    CancelInvoke();
    Invoke(kDestroyRocket, timeLife, &FireballController::DestroyRocket);
}

void FireballController::SetData(Vector2 direction, int damageValue, uint32_t layer, float speed, float blastRadius) {
    moveDirection = direction.Normalized();
    damage = damageValue;
    targetLayer = layer;
    moveSpeed = speed;
    sizeB = blastRadius;
    if (moveDirection.SqrMagnitude() > 0) transform().SetRotation(moveDirection.AngleDeg() - 90);
    // Just placed at the hero: no streak or flames from where it last flew.
    if (trail) trail->Clear();
    if (flameFx) {
        flameFx->Clear();
        flameFx->Play();
    }
}

void FireballController::DestroyRocket() {
    if (!isActive) return;
    isActive = false;
    FireBallExplosionEffect::Spawn(transform().position(), sizeB);
    ReleaseToPool();
}

// [SECTION] Life-cycle steps

void FireballController::Update() {
    Vector2 from = transform().position();
    transform().SetPosition(Vector2::MoveTowards(from, from + moveDirection, moveSpeed * Time::deltaTime()));
}

void FireballController::OnTriggerEnter2D(Collider2D& other) {
    // Two targets touched in the same step still make one blast.
    if (!isActive || !LayerUtility::CheckIsInLayer(other.layer(), targetLayer)) return;
    if (!other.gameObject().activeInHierarchy()) return; // a foe leaving play this frame
    FireBallExplosionEffect::DamageArea(transform().position(), sizeB, targetLayer, damage, s_hits, source);
    DestroyRocket();
}

} // namespace horde
