#pragma once
// The breakable wooden chest laid on map tiles: any hit breaks it, making one
// draw on its drop table, and it goes back to its pool. It is never collected.
#include "hero/IDamageable.h"
#include "spawning/Poolable.h"

namespace horde {

class DropItem;

class WoodenChestItem : public Poolable, public IDamageable {
public:
    DropItem* dropItem = nullptr;

    void Init() override {}
    // One draw on the table, then back to the pool. A chest already broken
    // (a second hit in the same physics step) is left alone, so it drops once.
    void DealDamage(int damageNumber) override;
    void KnockBack(float strength, float time) override {}
    void DestroyByPool();
};

} // namespace horde
