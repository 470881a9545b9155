#pragma once
// The flash of one lightning strike, pooled: a bolt that drops onto the struck
// point, a ring of light spreading on the ground and a burst of sparks. Both
// lightning skills use it (Thunder from its own pool, Thor's Hand from the
// larger strike's pool); when its sparks are done it goes back to the pool it
// came from.
#include "platform/Object.h"
#include "spawning/Poolable.h"

namespace horde {

class ParticleSystem;
class SpriteRenderer;

class ThunderEffect : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};

    // [SECTION] Fields, set in the template
    Handle<ParticleSystem> thunderEffect; // the sparks; its duration is the effect's main duration
    Handle<SpriteRenderer> bolt;          // the bolt from the sky, pivot at its foot
    Handle<SpriteRenderer> flash;         // the ring of light on the ground
    float boltTime = 0.22f;               // seconds the bolt is seen
    float flashTime = 0.35f;              // seconds the ring spreads and fades
    // The ring sprite is drawn one world unit in radius: it grows from this
    // fraction of the struck area's radius to the whole of it as it fades.
    float areaRadius = 1; // world units, set by the skill at each strike
    float flashStartFraction = 0.3f;

    // [SECTION] Pool hand-out
    // Plays the sparks from the start and schedules the return after their main duration.
    void Init() override;
    // Back to its own pool while it is active; later calls do nothing.
    void DestroyByPool();
    // Sizes the ring to the area the strike hurts (world units).
    void ShowArea(float radius);
    // The sparks' main duration; 0 without sparks.
    float MainDuration() const;

    // [SECTION] Life-cycle steps
    // The bolt flickers and fades, the ring spreads and fades.
    void Update() override;

private:
    void ShowAt(float age);
    float m_age = 0; // seconds since Init
};

} // namespace horde
