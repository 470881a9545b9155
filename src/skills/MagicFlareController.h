#pragma once
// The magic flare missile: flies straight at its speed, hits the first target
// on its layers (damage and a knock-back), then goes back to the straight-bullet
// pool; unused, it goes back after timeLife seconds.
#include <cstdint>

#include "platform/Math.h"
#include "spawning/Poolable.h"

namespace horde {

class ParticleSystem;
class TrailRenderer;

class MagicFlareController : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    static constexpr float kKnockBackTime = 0.5f;

    // [SECTION] Fields
    float timeLife = 4;
    Vector2 moveDirection;
    float moveSpeed = 7;          // replaced at launch
    bool isDestroyed = false;
    uint32_t targetLayer = 0;
    int32_t damageAmount = 0;
    float knockBackForce = 0;
    // The burst shown where a flare hits; set by the skill at launch, may be empty.
    Handle<ParticleSystem> hitEffect;
    int hitBurstCount = 10;
    Handle<TrailRenderer> trail;   // on the flare's own object, set in the template

    // [SECTION] Pool hand-out and launch
    void Init() override;
    // Starts the lifetime, stores the numbers and normalises the direction.
    void SetData(Vector2 direction, uint32_t targetLayer, int damage, float speed, float knockBack);
    // Back to the pool once; later calls do nothing.
    void DestroyByPool();

    // [SECTION] Life-cycle steps
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace horde
