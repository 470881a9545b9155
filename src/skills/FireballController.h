#pragma once
// The fireball: flies straight from the hero, and on touching a target
// explodes, hurting everything on its layers within its blast radius (sizeB,
// no knock-back). It leaves a blast behind also when its 10 s run out, and
// goes back to the fireball pool once either way.
#include <cstdint>

#include "hero/Type_Skill.h"
#include "platform/Math.h"
#include "skills/FireBallExplosionEffect.h"
#include "spawning/Poolable.h"

namespace horde {

class ParticleSystem;
class TrailRenderer;

class FireballController : public Poolable {
public:
    static constexpr InvokeName kDestroyRocket{"DestroyRocket"};

    // [SECTION] Fields
    int32_t damage = 0;
    Type_Skill source = Type_Skill::None; // the skill that launched it, for the damage meter
    Vector2 moveDirection;
    uint32_t targetLayer = 0;
    float moveSpeed = 0;            // world units per second
    bool isActive = true;           // in flight; false once it has gone off
    float timeLife = 10;            // seconds
    float sizeB = 0;                // blast radius, world units
    TrailRenderer* trail = nullptr; // parts on the fireball's own object, set in the template
    ParticleSystem* flameFx = nullptr;

    // [SECTION] Pool hand-out and launch
    // Starts the lifetime.
    void Init() override;
    // Normalises and stores the direction (a near-zero one becomes zero), stores
    // the numbers, and turns the fireball so its up axis points where it flies.
    void SetData(Vector2 direction, int damage, uint32_t targetLayer, float speed, float sizeB);
    // Leaves a blast where the fireball is and goes back to the pool; once.
    void DestroyRocket();

    // [SECTION] Life-cycle steps
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    // Shared by every fireball: see AreaHits.
    static inline FireBallExplosionEffect::AreaHits s_hits;
};

} // namespace horde
