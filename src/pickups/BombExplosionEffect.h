#pragma once
// One blast of a bomb: plays its burst and ring, and 0.1 s after it is armed
// hurts everything on its target layers within its radius (1.5 units at
// scale 1, growing with the x scale). A boss is hit by one blast and then
// ignores blasts for a short while (IBombImmune).
#include <cstdint>
#include <functional>
#include <vector>

#include "foes/IBombImmune.h"
#include "platform/Math.h"
#include "skills/HitSet.h"
#include "spawning/Poolable.h"

namespace horde {

class Collider2D;
class GameObject;
class ParticleSystem;
class SpriteRenderer;

class BombExplosionEffect : public Poolable {
public:
    static constexpr InvokeName kDealDamage{"DealDamage"};
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    static constexpr float kDamageDelay = 0.1f;
    static constexpr float kDefaultDuration = 0.6f; // without an effect

    // [SECTION] Configuration (the template)
    ParticleSystem* effect = nullptr;
    SpriteRenderer* ring = nullptr; // the shock ring, grown and faded over the effect's life
    Vector2 defaultScale{1, 1};
    float defaultDamageRange = 1.5f;

    // [SECTION] State
    int damage = 0;
    uint32_t targetLayer = 0;
    IBombImmune* tmpBoss = nullptr;
    std::vector<Collider2D*> colliders;
    // Told of every object this blast hurt; the bomb counts them. Cleared on hand-out.
    std::function<void(GameObject&)> onHit;

    void Init() override;
    void SetData(int damageValue, uint32_t layers);
    void DealDamage();
    void DestroyByPool();
    void Update() override;

    // The hurt radius at the blast's present scale.
    float DamageRadius() const;

private:
    float Duration() const;
    double m_startTime = 0;
    // Kept from one blast to the next, so a warm blast allocates nothing.
    std::vector<Handle<Collider2D>> m_targets; // this blast's colliders, taken before any hit
    HitSet m_done;                             // the objects this blast has hurt
};

} // namespace horde
