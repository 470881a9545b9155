#pragma once
// What the straight missiles share (the magic flare, the sage beam): launched
// with a direction, a target mask, a damage, a speed and a knock-back, they fly
// straight for timeLife seconds and go back to their pool once. The subclasses
// decide what a hit does; both use Strike for the damage and the knock-back.
#include <cstdint>

#include "hero/Type_Skill.h"
#include "platform/Math.h"
#include "spawning/Poolable.h"

namespace horde {

class Collider2D;
class IDamageable;
class TrailRenderer;

class StraightMissileController : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    static constexpr float kKnockBackTime = 0.5f;

    // [SECTION] Fields
    float timeLife = 4;
    Vector2 moveDirection;
    float moveSpeed = 7; // replaced at launch
    bool isDestroyed = false;
    uint32_t targetLayer = 0;
    int32_t damageAmount = 0;
    Type_Skill source = Type_Skill::None; // the skill that launched it, for the damage meter
    float knockBackForce = 0;
    // On the missile's own object, set in the template; may be null. A plain
    // pointer on purpose: a pooled object starts a new life when it is reused,
    // which stops handles to its own parts resolving.
    TrailRenderer* trail = nullptr;

    // [SECTION] Pool hand-out and launch
    void Init() override;
    // Starts the lifetime, stores the numbers and normalises the direction.
    void SetData(Vector2 direction, uint32_t targetLayer, int damage, float speed, float knockBack);
    // Back to the pool once; later calls do nothing.
    void DestroyByPool();

    // [SECTION] Life-cycle steps
    // Moves along the direction at moveSpeed; a zero direction stays put.
    void Update() override;

protected:
    // A collider this missile may hit: on its target layers, its object active, the missile in play.
    bool IsTarget(const Collider2D& other) const;
    // Damage and knock-back to the thing behind the collider; returns it, or
    // nullptr when it takes no hits.
    IDamageable* Strike(Collider2D& other);

    // Hooks for the subclasses' extras, run by SetData and DestroyByPool.
    virtual void OnLaunched() {}
    virtual void OnReleased() {}
};

} // namespace horde
