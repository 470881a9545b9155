#pragma once
// The fireball's blast, also used where an Infernal meteor lands: a burst of
// fire, a flash and a shock ring opened to the blast radius, released back to
// the fireball-explosion pool when the burst's main duration is over. The
// damage of a blast is dealt by whoever set it off, through DamageArea: one
// circle query per blast.
#include <cstdint>
#include <vector>

#include "hero/Type_Skill.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "skills/HitSet.h"
#include "spawning/Poolable.h"

namespace horde {

class Collider2D;
class GameObject;
class ParticleSystem;
class SpriteRenderer;

class FireBallExplosionEffect : public Poolable {
public:
    static constexpr InvokeName kDestroyEffect{"DestroyEffect"};
    static constexpr float kDefaultDuration = 0.6f; // without a burst

    // [SECTION] Parts (the template); all on children of the effect
    ParticleSystem* explosionFx = nullptr; // the fire burst; its duration is the effect's life
    ParticleSystem* emberFx = nullptr;     // slower sparks thrown wide; may be null
    SpriteRenderer* flash = nullptr;       // the white-hot core, shrinking
    SpriteRenderer* ring = nullptr;        // the shock ring, opening to the radius and fading
    float radius = 1;                      // world units the ring opens to
    int baseBurst = 24;                    // fire particles of a blast of radius 1

    // [SECTION] Pool hand-out and release
    // Takes a blast from the fireball-explosion pool and sets it off at a
    // point, sized to a radius. Returns it, or nullptr without a pool.
    static FireBallExplosionEffect* Spawn(Vector2 at, float worldRadius);
    // Plays the burst and schedules DestroyEffect after its main duration.
    void Init() override;
    // Sizes the ring and the burst to a blast radius (world units).
    void SetRadius(float worldRadius);
    void DestroyEffect();
    float Duration() const;

    // [SECTION] Life-cycle steps
    void Update() override;

    // [SECTION] Area damage
    // Reused buffers, so that a blast allocates nothing once they have grown.
    // Owners of many short-lived blasts (the pooled fireballs) share one, so a
    // fireball in its first life does not grow buffers of its own; a blast set
    // off from inside another's hits gets buffers of its own instead.
    struct AreaHits {
        std::vector<Collider2D*> colliders;
        std::vector<Handle<Collider2D>> targets;
        HitSet done;
        bool inUse = false;
    };
    // Calls DealDamage(damage) once on every IDamageable on layerMask within
    // radius of center (no knock-back). A foe with two colliders in the circle
    // is hit once. Returns how many were hit.
    static int DamageArea(Vector2 center, float radius, uint32_t layerMask, int damage, AreaHits& scratch,
                          Type_Skill source = Type_Skill::None);

private:
    double m_startTime = 0;
};

} // namespace horde
