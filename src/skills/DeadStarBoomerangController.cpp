/*
 * Moves a star along its heading and then bends that heading toward the hero by a capped step,
 * frame by frame. SetData prepares a launch and schedules the return to the pool, while contacts
 * go to BladeHit with the numbers stored there.
 */
#include "skills/DeadStarBoomerangController.h"

#include <cmath>

#include "hero/PlayerBase.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/render/Particles.h"
#include "skills/BoomerangController.h"

namespace horde {

// [SECTION] Pool hand-out and launch

void DeadStarBoomerangController::SetData(int damageValue, float speed, PlayerBase* hero, uint32_t layer,
                                          float lifetime, float knockBack) {
    damage = damageValue;
    moveSpeed = speed;
    // Without a hero the earlier handle stays; Start fills it only if it no longer resolves.
    if (hero) player = hero;
    targetLayer = layer;
    knockBackForce = knockBack;
    // A pooled star may still have a call pending from its last flight, which would end this one
    // early.
    CancelInvoke();
    Invoke(kDestroyByPool, lifetime, &DeadStarBoomerangController::DestroyByPool);
    if (trail) trail->Clear();
}

void DeadStarBoomerangController::DestroyByPool() {
    if (!gameObject().activeSelf()) return;
    ReleaseToPool();
}

// [SECTION] Life-cycle steps

void DeadStarBoomerangController::Start() {
    if (player.Get()) return;
    player = PlayerBase::Current();
}

float DeadStarBoomerangController::TurnToward(float current, float target, float maxStep) {
    float delta = std::remainder(target - current, 360.0f); // -180 .. 180: the short way
    // From 170 to -170 degrees the difference is 20, not -340; with a step of 5 the result is 175.
    if (std::fabs(delta) <= maxStep) return target;
    return current + (delta > 0 ? maxStep : -maxStep);
}

void DeadStarBoomerangController::Update() {
    float dt = Time::deltaTime();
    Transform& t = transform();
    // The capped turn rate is what makes it circle: at 10 units per second, 300 degrees per second
    // gives a radius of about 1.9 units.
    t.SetPosition(t.position() + t.up() * (moveSpeed * dt));
    PlayerBase* hero = player.Get();
    if (!hero) return;
    Vector2 toHero = (hero->transform().position() - t.position()).Normalized();
    // Right on top of the hero there is no way to face: keep the heading.
    if (toHero.SqrMagnitude() <= 0) return;
    float wanted = toHero.AngleDeg() - 90.0f; // the rotation whose up axis points at the hero
    float turned = TurnToward(t.rotation(), wanted, kTurnRate * dt);
    // Wrapped to -180 .. 180, so the angle does not keep growing while the star circles.
    t.SetRotation(std::remainder(turned, 360.0f));
}

void DeadStarBoomerangController::OnTriggerEnter2D(Collider2D& other) {
    BladeHit::OnContact(other, targetLayer, damage, knockBackForce, source);
}

} // namespace horde
