/*
 * Ties a pooled object to its pool by handle and routes its release.
 */
#include "spawning/Poolable.h"

#include "platform/GameObject.h"
#include "spawning/Pool.h"

namespace horde {

Pool* Poolable::OwnerPool() const { return m_pool.Get(); }

void Poolable::SetOwnerPool(Pool* pool) { m_pool = pool; }

bool Poolable::ReleaseToPool(Pool* pool) {
    GameObject& self = gameObject();
    // An inactive parent counts too: the object then stays unreleased.
    if (!self.activeInHierarchy() || self.isDestroyRequested()) return false;
    if (!pool) {
        GameObject::Destroy(&self);
        return true;
    }
    pool->Release(this);
    return true;
}

} // namespace horde
