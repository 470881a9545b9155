#pragma once
// One Infernal meteor: a burning rock that falls on its target point along a
// position tween run by InfernalSkill, which also sets it off and sends it
// back to the meteor pool when it lands. It carries only its looks.
#include "platform/Math.h"
#include "spawning/Poolable.h"

namespace horde {

class ParticleSystem;
class TrailRenderer;

class MeteorController : public Poolable {
public:
    // [SECTION] Parts (the template)
    TrailRenderer* trail = nullptr;    // the fiery tail, on the meteor's own object
    ParticleSystem* flameFx = nullptr; // flames and smoke shed on the way down; on a child
    Vector2 target;                    // where it lands, world units

    // [SECTION] Pool hand-out and release
    // Starts the looks afresh: no tail from where it last fell.
    void Init() override;
    // Turns it to fall from `from` toward `to` and remembers the landing point.
    void Aim(Vector2 from, Vector2 to);
    // Back to the meteor pool, only while it is in play.
    void DestroyByPool();
};

} // namespace horde
