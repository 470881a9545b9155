#pragma once
// The dead star: flies along its up axis and keeps turning toward the hero at
// kTurnRate, so it swings out, curves back and circles the hero until its
// lifetime ends. Every target it passes through is hit (damage and a
// knock-back).
#include <cstdint>

#include "hero/Type_Skill.h"
#include "spawning/Poolable.h"

namespace horde {

class Collider2D;
class PlayerBase;
class TrailRenderer;

class DeadStarBoomerangController : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    static constexpr float kTurnRate = 300; // degrees per second toward the hero

    // [SECTION] Fields
    int32_t damage = 0;
    Type_Skill source = Type_Skill::None; // the skill that launched it, for the damage meter
    float moveSpeed = 0;                  // world units per second
    uint32_t targetLayer = 0;
    Handle<PlayerBase> player;
    float movingTime = 0; // kept for the record layout; the lifetime is a delayed call
    float knockBackForce = 0;
    // On the star's own object, set in the template. A plain pointer: a handle to a
    // part of this same object stops resolving when the pool hands it out again.
    TrailRenderer* trail = nullptr;

    // [SECTION] Pool hand-out and launch
    void Init() override {}
    // Stores the numbers and starts the lifetime (scaled seconds).
    void SetData(int damage, float speed, PlayerBase* hero, uint32_t targetLayer, float lifetime, float knockBack);
    // Back to the pool while in play; later calls do nothing.
    void DestroyByPool();

    // [SECTION] Life-cycle steps
    // Takes the run's hero when the launch gave none.
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    // The rotation (degrees) one turn step from `current` toward `target`, at
    // most maxStep degrees the short way round; within maxStep it lands on target.
    static float TurnToward(float current, float target, float maxStep);
};

} // namespace horde
