#pragma once
// What every mini-boss shares. A mini-boss is a common enemy (EnemyBase: its
// health, walking, contact damage, knock-back, death with a drop) with health
// scaled to the hero's level when it is handed out, and one skill it casts when
// the hero comes within skill1Range: the cast holds it still for
// skill1CastTime, and the next one is ready skill1CD after that. It is never
// recycled for falling behind, leaves at a boss's preparation and at the win,
// and its death counts as a kill and drops like any enemy's but raises no
// EnemyBase::OnEnemyDie (that event counts the horde by kind); it raises
// OnMiniBossDie instead.
//
// Each kind (foes/MiniBosses.h) names its kind and pool and overrides
// StartSkill and what its skill needs.
#include <cstdint>
#include <string>

#include "foes/EnemyBase.h"
#include "platform/Event.h"
#include "spawning/MiniBossType.h"
#include "spawning/Spawner.h"

namespace horde {

class Transform;

class MiniBossBase : public EnemyBase {
public:
    static constexpr InvokeName kMakeSkill1Ready{"MakeSkill1Ready"};
    static constexpr InvokeName kMakeSkill1FinishCasting{"MakeSkill1FinishCasting"};

    // [SECTION] Static events (for the run's mini-boss figures)
    // Raised when a cast begins, with the caster's kind.
    static inline Event<MiniBossType> OnMiniBossCastSkill;
    // Raised once per death, with the kind.
    static inline Event<MiniBossType> OnMiniBossDie;

    // [SECTION] Fields (defaults on construction; the template sets them from the kind's record)
    std::string skillAnimationName = "attack";
    float skill1Range = 4;    // world units
    float skill1CD = 3;       // seconds, counted from the cast's end
    float skill1CastTime = 1; // seconds the cast holds it still
    uint32_t skill1TargetLayer = 0;
    int skill1Damage = 5;
    float skillBulletSpeed = 10; // world units per second
    bool isSkill1Ready = true;
    bool isSkillCasting = false;
    Transform* halo = nullptr; // the ring under it that marks a mini-boss; it swells while casting

    virtual MiniBossType miniBossType() const = 0;
    // A mini-boss is of no horde kind, but EnemyBase asks every enemy for one
    // (the horde benchmark looks bodies up by it). Nothing reads it for a
    // mini-boss: its kind is miniBossType().
    EnemyType enemyType() const final { return EnemyType::SCR001; }

    // [SECTION] Pool hand-out
    // Health := hpScaleValue x the hero's level, then the common foe's hand-out.
    void Init() override;

    // [SECTION] Leaving play
    void OnBossPrepareSpawnHandle() override;
    // Mini-bosses are never recycled for falling behind the hero.
    void AutoDestroyByDistanceToPlayer() override {}

    // [SECTION] Steps
    // Nothing while casting; otherwise the common foe's step, then a cast when
    // the living hero is within skill1Range and the skill is ready.
    void Update() override;
    // The contact step; then, unless casting, knocked back or dead, the walk.
    void FixedUpdate() override;
    void OnDisable() override;
    void DoDie() override;

    // [SECTION] The skill
    virtual void StartSkill() {}
    void MakeSkill1Ready() { isSkill1Ready = true; }
    virtual void MakeSkill1FinishCasting();

protected:
    // Starts a cast: not ready, casting, the two delayed ends, standing still, then StartSkill.
    void CastSkill1();
    // Stops whatever of the kind's skill is still pending or showing (its
    // delayed calls, aiming line, trigger). Runs when the mini-boss dies or
    // leaves play, so no slam or flame comes from a dead or pooled one and
    // the next life starts clean.
    virtual void StopSkill() {}
    // Plays the skill animation on track 0; the walk takes over again when the cast ends.
    void PlaySkillAnimation(bool loop);
    bool IsHeroObject(const GameObject& other) const;
    // Velocity zero, turned toward the hero.
    void Stand();
    void FaceHero();
    // Normalised; zero without a hero or on top of it.
    Vector2 DirectionToHero() const;
    // A skill's hit on the hero (not on whatever collider the skill found).
    void HurtHero(int amount);
};

// A kind: its MiniBossType and its own pool.
template <MiniBossType Kind> class MiniBossOfKind : public MiniBossBase {
public:
    static constexpr MiniBossType kKind = Kind;
    MiniBossType miniBossType() const override { return Kind; }
    void DestroyByPool() override {
        if (!gameObject().activeSelf()) return;
        Spawner* spawner = Spawner::Instance();
        ReleaseToKindPool(spawner ? spawner->GetMiniBossPool(Kind) : nullptr);
    }
};

} // namespace horde
