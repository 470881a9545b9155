/*
 * SetData prepares a pooled bullet for its next flight, with the base class taking the movement
 * data, and picks the sprite for its type. The first valid contact deals the damage, adds it to
 * the static totals and releases the bullet.
 */
#include "skills/ButterFlyBullet.h"

#include "hero/DamageMeter.h"
#include "hero/IDamageable.h"
#include "platform/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/HitTarget.h"

namespace horde {

const char* ButterFlyBullet::SpriteName(ButterFlyBulletType type) {
    switch (type) {
    case ButterFlyBulletType::White:
        return "minion_bullet_white";
    case ButterFlyBulletType::Green:
        return "minion_bullet_green";
    case ButterFlyBulletType::Blue:
        return "minion_bullet_blue";
    case ButterFlyBulletType::Purple:
        return "minion_bullet_purple";
    case ButterFlyBulletType::Yellow:
        return "minion_bullet_yellow";
    default:
        return "";
    }
}

void ButterFlyBullet::SetData(int damage, float speed, Vector2 direction, uint32_t enemyLayer, float lifetime,
                              ButterFlyBulletType type) {
    timeLife = lifetime;
    StraightMissileController::SetData(direction, enemyLayer, damage, speed, 0);
    // The right axis leads here, so no 90 degree offset is needed; a zero direction leaves the
    // rotation as it was.
    if (moveDirection.Magnitude() > 0) transform().SetRotation(moveDirection.AngleDeg());
    bulletType = type;
    if (SpriteRenderer* sprite = spriteRenderer) {
        const char* name = SpriteName(type);
        // Set on every launch, because the previous flight may have hidden the sprite with a type
        // that has no name.
        sprite->SetEnabled(*name != '\0');
        // A pooled bullet mostly flies again with the same look: no look-up (and no name copy) per shot then.
        if (*name && type != m_shownType) sprite->SetSprite(name);
        // A nameless type leaves this value alone: after White, None, White the renderer still
        // holds the white sprite and only has to be enabled again.
        if (*name) m_shownType = type;
    }
}

void ButterFlyBullet::OnTriggerEnter2D(Collider2D& other) {
    // One foe per bullet, also when two are touched in the same step.
    if (!IsTarget(other)) return;
    if (IDamageable* target = FindDamageable(other)) {
        target->DealDamage(damageAmount);
        DamageMeter::Add(kDamageSource, damageAmount);
        ++hits;
        damageDealt += damageAmount;
    }
    // The bullet is spent on any valid target, even one with nothing damageable on it.
    DestroyByPool();
}

} // namespace horde
