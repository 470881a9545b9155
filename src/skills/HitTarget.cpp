/*
 * Looks for a damageable component on the collider's own object first, and falls back to the rigid
 * body it is attached to.
 */
#include "skills/HitTarget.h"

#include "hero/IDamageable.h"
#include "platform/physics/Physics.h"

namespace horde {

IDamageable* FindDamageable(Collider2D& other) {
    if (auto* d = other.GetComponent<IDamageable>()) return d;
    if (Rigidbody2D* body = other.attachedRigidbody()) return body->GetComponent<IDamageable>();
    return nullptr;
}

} // namespace horde
