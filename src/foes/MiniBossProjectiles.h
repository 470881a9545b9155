#pragma once
// The lobbed toxic bullet and the puddle it leaves. Mini-boss MBS002 throws
// one at the hero; boss GBS006 throws ten in an arc, and boss GBS004's bombs
// leave the same puddle where they land.
//
// The bullet flies straight at a fixed point and ends on it (or after 1 s,
// whichever comes first); where it ends it leaves a puddle of 5 s at scale
// (2, 2, 2). The puddle hurts every target-layer collider inside it with an
// IDamageable at once and then every 0.5 s, and goes back to its pool at the
// end of its life.
#include <cstdint>

#include "platform/Math.h"
#include "spawning/Poolable.h"

namespace horde {

class CircleCollider2D;

class MBS002Skill1Bullet final : public Poolable {
public:
    static constexpr InvokeName kDestroyBullet{"DestroyBullet"};
    static constexpr float kMaxFlightSeconds = 1; // it lands at the latest this long after the hand-out
    static constexpr float kArriveDistance = 0.1f;
    static constexpr float kPuddleSeconds = 5;
    static constexpr float kPuddleScale = 2;

    // [SECTION] Fields
    float moveSpeed = 10;
    int damage = 5;
    Vector2 targetPoint;
    uint32_t targetLayer = 0;
    float distanceToTarget = 0;

    // Schedules the landing after kMaxFlightSeconds.
    void Init() override;
    // Speed, the puddle's damage, where it lands and whom the puddle hurts;
    // turns the bullet so its up axis points from the target back to itself.
    void SetData(float speed, int damageValue, Vector2 target, uint32_t layers);
    void Update() override;
    // Lands: leaves a puddle where the bullet is and goes back to its pool.
    // Once per flight: nothing when the bullet is no longer out.
    void DestroyBullet();
};

class MBS002Skill1ToxicPuddle final : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    static constexpr InvokeName kDealDamageLoop{"DealDamageLoop"};

    // [SECTION] Fields
    int damage = 0;
    float timeLife = 0;
    uint32_t targetLayer = 0;
    float coolDownDealDamageTime = 0.5f;
    CircleCollider2D* _collider = nullptr; // its radius (times the scale) is the puddle's reach
    Vector2 defaultScale{1, 1};

    void Awake() override;
    // Back to defaultScale; the caller sets the scale it wants after.
    void Init() override;
    // Stores the values, ends the puddle after `life`, and hurts at once and every coolDownDealDamageTime.
    void SetData(int damageValue, float life, uint32_t layers);
    // One hit on every target-layer collider inside the puddle.
    void DealDamageLoop();
    // Cancels the hits and the end and goes back to its pool, if still out.
    void DestroyByPool();
};

} // namespace horde
