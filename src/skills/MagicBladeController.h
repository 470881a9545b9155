#pragma once
// One magic blade: flies along its own right axis for a quarter of a second,
// cutting through everything on its layers (damage and a knock-back to each
// foe it touches), then goes back to the magic-blade pool.
#include <cstdint>

#include "hero/Type_Skill.h"
#include "spawning/Poolable.h"

namespace horde {

class TrailRenderer;

class MagicBladeController : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    static constexpr float kKnockBackTime = 0.5f;

    // [SECTION] Fields
    int32_t damage = 0;
    Type_Skill source = Type_Skill::None; // the skill that launched it, for the damage meter
    float moveSpeed = 0;                  // world units per second
    uint32_t targetLayer = 0;
    float knockBackForce = 0;
    int32_t hitCount = 0;           // foes cut since launch
    TrailRenderer* trail = nullptr; // on the blade's own object, set in the template

    // [SECTION] Pool hand-out and launch
    void Init() override;
    // Stores the numbers and schedules DestroyByPool after lifetime seconds.
    void SetData(int damage, float lifetime, float speed, uint32_t targetLayer, float knockBack);
    // Back to the pool, only while the blade is in play.
    void DestroyByPool();

    // [SECTION] Life-cycle steps
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace horde
