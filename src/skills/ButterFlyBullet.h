#pragma once
// The butterfly minion's bullet: flies straight, hurts the first foe it touches
// (no knock-back: a minion's shot nudges nobody), and goes back to the
// Spawner's butterFlyBullet pool, at a touch or when its lifetime ends.
#include <cstdint>

#include "skills/MinionData.h"
#include "skills/StraightMissileController.h"

namespace horde {

class SpriteRenderer;

class ButterFlyBullet : public StraightMissileController {
public:
    // The damage-meter name of every butterfly hit.
    static constexpr const char* kDamageSource = "Minion_ButterFly";

    // [SECTION] Fields
    // On the bullet's own object, set in the template (a plain pointer, as the trail: see the base).
    SpriteRenderer* spriteRenderer = nullptr;
    ButterFlyBulletType bulletType = ButterFlyBulletType::White;

    // Every hit the minions' bullets have landed, with its damage; the run's
    // minion trace reads and clears them once a clock second.
    static inline int64_t hits = 0, damageDealt = 0;

    // [SECTION] Launch
    // A zero direction stays put (and still goes back after the lifetime).
    void SetData(int damage, float speed, Vector2 direction, uint32_t enemyLayer, float lifetime,
                 ButterFlyBulletType type);
    // The sprite each type shows; empty for None.
    static const char* SpriteName(ButterFlyBulletType type);

    // [SECTION] Life-cycle steps
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    ButterFlyBulletType m_shownType = ButterFlyBulletType::White; // the template's sprite
};

} // namespace horde
