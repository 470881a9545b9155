#pragma once
// A blood blade of Bloodriver (SSA08): flies along its right axis for its
// lifetime, hurting and knocking back every target on its layers that it
// passes through, and tells OnBladeHitEnemy about every hit; then it goes
// back to the blood-blade pool.
#include <cstdint>

#include "hero/Type_Skill.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "spawning/Poolable.h"

namespace horde {

class PlayerBase;
class TrailRenderer;

class BloodBladeController : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    static constexpr float kKnockBackTime = 0.5f;

    // Raised on every hit of every blood blade.
    static inline Event<> OnBladeHitEnemy;

    // [SECTION] Fields
    int32_t damage = 0;
    Type_Skill source = Type_Skill::None; // the skill that launched it, for the damage meter
    float moveSpeed = 0;                  // world units per second
    uint32_t targetLayer = 0;
    Handle<PlayerBase> player;
    float knockBackForce = 0;
    // On the blade's own object, set in the template. A plain pointer: a handle to a
    // part of this same object stops resolving when the pool hands it out again.
    TrailRenderer* trail = nullptr;

    // [SECTION] Pool hand-out and launch
    void Init() override;
    // Stores the numbers and sends the blade back to its pool after lifeTime seconds.
    void SetData(int damage, float lifeTime, float speed, uint32_t targetLayer, PlayerBase* player, float knockBack);
    // Back to the pool once, while the blade is in play; later calls do nothing.
    void DestroyByPool();

    // [SECTION] Life-cycle steps
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace horde
