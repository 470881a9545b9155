#include "skills/SpinnerController.h"

#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"
#include "skills/BoomerangController.h"
#include "spawning/Pool.h"

namespace horde {

// [SECTION] Pool hand-out

void SpinnerController::Init() { Tweens::Kill(&gameObject(), false); }

void SpinnerController::SetData(int damageValue, uint32_t layer, float knockBack) {
    damage = damageValue;
    targetLayer = layer;
    knockBackForce = knockBack;
}

void SpinnerController::ReleaseTo(Pool* pool) {
    GameObject& self = gameObject();
    // activeSelf, not activeInHierarchy: a ring below a skill whose object was
    // switched off must still hand its blades back.
    if (!self.activeSelf() || self.isDestroyRequested()) return;
    Tweens::Kill(&self, false);
    if (pool)
        pool->Release(this);
    else
        GameObject::Destroy(&self);
    transform().SetParent(nullptr, true);
}

// [SECTION] Life-cycle steps

void SpinnerController::OnTriggerEnter2D(Collider2D& other) {
    BladeHit::OnContact(other, targetLayer, damage, knockBackForce, source);
}

} // namespace horde
