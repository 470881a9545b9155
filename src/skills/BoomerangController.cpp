#include "skills/BoomerangController.h"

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

bool BladeHit::OnContact(Collider2D& other, uint32_t targetLayer, int damage, float knockBackForce, Type_Skill source) {
    if (!LayerUtility::CheckIsInLayer(other.layer(), targetLayer) || !other.gameObject().activeInHierarchy())
        return false;
    IDamageable* target = FindDamageable(other);
    if (!target) return false;
    target->DealDamage(damage);
    DamageMeter::Add(source, damage);
    target->KnockBack(knockBackForce, kKnockBackTime);
    return true;
}

// [SECTION] Pool hand-out and launch

void BoomerangController::Init() {
    movingTime = 0;
    movePhase = MovePhase::None;
}

void BoomerangController::SetData(int damageValue, Vector2 direction, float speed, PlayerBase* hero, uint32_t layer,
                                  float knockBack, MovePhase phase) {
    damage = damageValue;
    currentDirection = direction;
    moveSpeed = speed;
    player = hero;
    targetLayer = layer;
    knockBackForce = knockBack;
    movePhase = phase;
    movingTime = 0;
    // Placed at the hero just now: no streak from where it last flew.
    if (trail) trail->Clear();
}

void BoomerangController::DestroyByPool() {
    if (!gameObject().activeSelf()) return;
    movePhase = MovePhase::None;
    ReleaseToPool();
}

// [SECTION] Life-cycle steps

void BoomerangController::Step(float dt) {
    // A zero direction has no angle: the boomerang stays put rather than
    // flying along whatever way it last faced.
    if (currentDirection.SqrMagnitude() <= 1e-10f) return;
    transform().SetRotation(currentDirection.AngleDeg() - 90.0f);
    Vector2 from = transform().position();
    transform().SetPosition(Vector2::MoveTowards(from, from + transform().up(), moveSpeed * dt));
}

void BoomerangController::Update() {
    float dt = Time::deltaTime();
    if (movePhase == MovePhase::MoveBack) {
        if (movingTime > kLifeTime) {
            DestroyByPool();
            return;
        }
        Step(dt);
    } else if (movePhase == MovePhase::MoveForward) {
        Step(dt);
        if (movingTime > kOutwardTime) {
            // The way back is fixed here: toward where the hero stands now. A
            // hero that has gone (the run is ending) sends it straight back.
            if (PlayerBase* hero = player.Get())
                currentDirection = (hero->transform().position() - transform().position()).Normalized();
            else
                currentDirection = -currentDirection.Normalized();
            movePhase = MovePhase::MoveBack;
        }
    }
    movingTime += dt;
}

void BoomerangController::OnTriggerEnter2D(Collider2D& other) {
    if (movePhase == MovePhase::None) return;
    BladeHit::OnContact(other, targetLayer, damage, knockBackForce, source);
}

} // namespace horde
