#pragma once
// A blade of the ring: a child of its ring skill at a fixed local point, so it
// circles the hero as the skill's object turns. Every target it touches is hit
// (damage and a knock-back). The skill takes it from its pool and gives it back
// when the ring dissolves.
#include <cstdint>

#include "hero/Type_Skill.h"
#include "spawning/Poolable.h"

namespace horde {

class Collider2D;
class Pool;

class SpinnerController : public Poolable {
public:
    // [SECTION] Fields
    int32_t damage = 0;
    Type_Skill source = Type_Skill::None; // the skill that launched it, for the damage meter
    uint32_t targetLayer = 0;
    float knockBackForce = 0;

    // [SECTION] Pool hand-out
    // Stops any tween left on the blade from its last ring, without finishing it.
    void Init() override;
    void SetData(int damage, uint32_t targetLayer, float knockBack);
    // Back to `pool` (the one the ring took it from) while in play, and off the
    // ring: a waiting blade is never left below a skill. Later calls do nothing.
    void ReleaseTo(Pool* pool);
    // Back to the pool that made it.
    void DestroyByPool() { ReleaseTo(OwnerPool()); }

    // [SECTION] Life-cycle steps
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace horde
