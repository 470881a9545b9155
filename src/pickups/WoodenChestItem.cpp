/*
 * Turns a hit on a wooden chest into a drop, then a release to a pool.
 */
#include "pickups/WoodenChestItem.h"

#include "pickups/DropItem.h"
#include "platform/GameObject.h"
#include "spawning/Spawner.h"

namespace horde {

void WoodenChestItem::DealDamage(int damageNumber) {
    if (!gameObject().activeInHierarchy() || gameObject().isDestroyRequested()) return;
    if (dropItem) dropItem->Drop();
    DestroyByPool();
}

void WoodenChestItem::DestroyByPool() {
    // The chest's own pool comes first; the Spawner's is asked for only when there is none.
    Pool* pool = OwnerPool();
    if (!pool)
        if (Spawner* spawner = Spawner::Instance()) pool = spawner->WoodChestItemPool();
    ReleaseToPool(pool);
}

} // namespace horde
