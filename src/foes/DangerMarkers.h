#pragma once
// Pooled ground markers that warn where something will strike, and the
// pooled burst a boss leaves when it dies. A marker's look is a circle whose
// radius follows its object's x scale (from its template): at x scale s the
// circle's radius is s world units, so a skill of range r scales its marker to r.
#include "platform/Component.h"
#include "spawning/Poolable.h"

namespace horde {

class ParticleSystem;

// The shared rule: SetTimeLife(t) gives the marker back to its own pool t
// scaled seconds later, if it is still out.
class DangerMarker : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    void Init() override {}
    void SetTimeLife(float time);

protected:
    void DestroyByPool();
};

class BossSpawnDanger final : public DangerMarker {}; // where a boss will appear (the boss scenario)
class DangerArea final : public DangerMarker {};      // GBS004, GBS005
class DangerArea2 final : public DangerMarker {};     // GBS001
class DangerArea3 final : public DangerMarker {};     // GBS003, MBS003

class BossDieEffect final : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    ParticleSystem* effect = nullptr;
    // Plays the burst and goes back to its pool when the burst is over.
    void Init() override;

private:
    void DestroyByPool();
};

} // namespace horde
