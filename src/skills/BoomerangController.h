#pragma once
// The boomerang: flies out along its launch direction for kOutwardTime, then
// turns once toward where the hero is at that moment and flies straight on
// along that fixed line, past the hero if it must, until kLifeTime after the
// launch it goes back to the boomerang pool. Every target it passes through
// is hit (damage and a knock-back); it never stops on one.
#include <cstdint>

#include "hero/Type_Skill.h"
#include "platform/Math.h"
#include "spawning/Poolable.h"

namespace horde {

class Collider2D;
class PlayerBase;
class TrailRenderer;

enum class MovePhase { None = 0, MoveForward = 1, MoveBack = 2 };

// The contact rule the returning and ring weapons share: a collider on one of
// targetLayer's layers that is (or belongs to a body that is) damageable takes
// the damage and a knock-back of kKnockBackTime seconds. They never stop on a hit.
struct BladeHit {
    static constexpr float kKnockBackTime = 0.5f;
    // Returns whether it was hit.
    static bool OnContact(Collider2D& other, uint32_t targetLayer, int damage, float knockBackForce,
                          Type_Skill source = Type_Skill::None);
};

class BoomerangController : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    static constexpr float kOutwardTime = 0.35f; // seconds flying out before the turn
    static constexpr float kLifeTime = 4.0f;     // seconds from launch to release, on the way back

    // [SECTION] Fields
    int32_t damage = 0;
    Type_Skill source = Type_Skill::None; // the skill that launched it, for the damage meter
    Vector2 currentDirection;             // not normalised: only its angle is used
    float moveSpeed = 0;                  // world units per second
    uint32_t targetLayer = 0;
    MovePhase movePhase = MovePhase::None;
    Handle<PlayerBase> player;
    float movingTime = 0; // seconds since the launch
    float knockBackForce = 0;
    // On the boomerang's own object, set in the template. A plain pointer: a handle to a
    // part of this same object stops resolving when the pool hands it out again.
    TrailRenderer* trail = nullptr;

    // [SECTION] Pool hand-out and launch
    void Init() override;
    void SetData(int damage, Vector2 direction, float speed, PlayerBase* hero, uint32_t targetLayer, float knockBack,
                 MovePhase phase);
    // Back to the pool while in play; later calls do nothing.
    void DestroyByPool();

    // [SECTION] Life-cycle steps
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    // Turns the up axis along currentDirection and moves along it, one missile step.
    void Step(float dt);
};

} // namespace horde
