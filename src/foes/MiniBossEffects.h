#pragma once
// The mini-bosses' pooled attacks and effects: MBS003's slam burst, MBS005's
// flames and MBS007's bullet.
#include <cstdint>

#include "spawning/Poolable.h"

namespace horde {

class ParticleSystem;

// The dust burst of MBS003's slam: plays when handed out and goes back to its
// pool when its particle system's cycle is over.
class MBS003_Skill_Effect final : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    ParticleSystem* effect = nullptr;
    void Init() override;
    void DestroyByPool();
};

// One flame of MBS005's fan: flies along its right axis, grows from 0.5 to 1.5
// over 0.5 s, burns every target-layer collider it enters, and goes back to
// its pool at the end of its life.
class MBS005_Fire final : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    static constexpr float kStartScale = 0.5f;
    static constexpr float kEndScale = 1.5f;
    static constexpr float kGrowSeconds = 0.5f;

    int damage = 0;
    uint32_t targetLayer = 0;
    float moveSpeed = 0; // world units per second

    void Init() override;
    // The flame's harm and speed, and its end `life` seconds from now.
    void SetData(int damageValue, uint32_t layers, float speed, float life);
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void DestroyByPool();
};

// MBS007's bullet: a pooled look with a pool of its own. Nothing fires it:
// MBS007's cast only holds it still.
class MBS007Bullet final : public Poolable {
public:
    void Init() override {}
    void DestroyByPool();
};

} // namespace horde
