#pragma once
// What Tidal (SA004) and Holy Flame (SSA04) share: an aura around the hero
// that, in its active phase, hurts every target within the size factor S
// once per bulletRate seconds, then rests for one period P and starts again.
// The two differ only in what an active tick takes off the phase's time, in
// their sounds and in whether they report their cooldown to the HUD; the
// subclasses supply those through the hooks below.
//
// The effect child shows the reach: AuraRingLook draws the ring, and the
// effect object is scaled defaultScale x S so the ring's radius is S.
#include <vector>

#include "platform/Math.h"
#include "skills/HitSet.h"
#include "skills/SkillBase.h"

namespace horde {

class Collider2D;
class GameObject;
class IDamageable;
class ParticleSystem;
class SpriteRenderer;

// Brightens the aura's ring on every tick and lets it settle back, and keeps
// the sparkles where the ring is. Sits on the effect object.
class AuraRingLook : public Component {
public:
    Handle<SpriteRenderer> edge;   // the bright rim at radius S
    Handle<SpriteRenderer> fill;   // the faint disc inside it
    Handle<ParticleSystem> sparks; // world-space sparkles, emitted on every tick
    float restAlpha = 0.55f;       // rim alpha between ticks
    float fillRestAlpha = 0.16f;
    float pulseSeconds = 0.25f;     // how long a tick's flash takes to fade
    float spinDegreesPerSecond = 0; // the ring's slow turn
    int sparksPerTick = 24;

    // One damage tick: flash the ring and throw sparkles over a disc of radius `radius`.
    void Pulse(float radius);
    void Update() override;

private:
    float m_pulse = 0; // 1 right after a tick, 0 at rest
};

class AuraSkillBase : public SkillBase {
public:
    static constexpr InvokeName kDealDamage{"DealDamage"};
    // Ticks closer together than this would run several times in one frame;
    // a level with no bulletRate or no cooldown ticks at this pace instead.
    static constexpr float kMinTickSeconds = 1.0f / 30.0f;
    // The phase's time left is compared with this, not with 0: ten steps of
    // 0.1 from 1 leave a few float units in the last place behind.
    static constexpr float kPhaseEndTolerance = 1e-5f;

    // [SECTION] Fields
    Vector2 defaultScale{1, 1}; // the effect's scale at S = 1
    float durationTimeLeft = 0; // seconds of the active phase still to come

    // [SECTION] Skill operations
    void DeactiveSkill() override;
    // The next tick comes one full period later (only while active).
    void UpdateCountDown() override;
    // Keeps the ring on the reach when the hero's size multiplier changes.
    void UpdateScale() override;

    // One tick: hurts everything within S, then schedules the next tick.
    void DealDamage();

    // [SECTION] Counters, for tests and balance runs
    int ticks = 0;    // DealDamage calls so far
    int hitCount = 0; // targets hurt so far

protected:
    // The effect child (the subclass's named field).
    virtual ParticleSystem* Effect() const = 0;
    // Seconds one active tick takes off durationTimeLeft.
    virtual float ActiveTickCost() const = 0;
    // Runs at each tick after the damage and before the phase check.
    virtual void OnTick() {}
    // Runs when the tick that ends the active phase has dealt its damage.
    virtual void OnPhaseEnd() {}

    // The tick interval and period with the floor applied.
    float TickInterval() const;
    float RestPeriod() const;

    void ShowEffect();
    void HideEffect();
    void ScaleEffect();

private:
    void HitEverythingInReach(float radius);

    std::vector<Collider2D*> m_overlaps; // reused by every tick
    std::vector<Handle<Collider2D>> m_targets;
    HitSet m_hitThisTick; // the foes this tick has hurt
};

} // namespace horde
