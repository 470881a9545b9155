#pragma once
// What every boss shares: health scaled to the hero's level, contact damage,
// walking at the hero, facing, the hit flash, the skill-readiness cycle that
// the boss's animator states drive, death with drops and a burst, and a short
// immunity to bomb blasts. Bosses are not pooled: the boss scenario makes each
// from its template ("Boss_GBS001" ...) and it stays in the scene, dead or alive.
#include <cstdint>
#include <string>
#include <vector>

#include "foes/BossEvents.h"
#include "foes/BossType.h"
#include "foes/IBombImmune.h"
#include "hero/IDamageable.h"
#include "hero/ModifiableStat.h"
#include "hero/PlayerBase.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/tween/Tween.h"

namespace horde {

class Animator;
class BossBarrier;
class Collider2D;
class EnemyFigureRenderer;
class IDropItem;
class Rigidbody2D;
class Transform;

class BossBase : public Component, public IDamageable, public IBombImmune, public BossEvents {
public:
    static constexpr InvokeName kMakeCastSkillReady{"MakeCastSkillReady"};
    static constexpr InvokeName kMakeAttackReady{"MakeAttackReady"};
    static constexpr InvokeName kDisableImmuneWithBomb{"DisableImmuneWithBomb"};
    static constexpr float kBombImmuneSeconds = 0.5f;
    static constexpr float kHitEffectPeak = 0.15f;    // the flash strength at its height
    static constexpr float kHitEffectSeconds = 0.15f; // up, and again down

    // [SECTION] Fields (filled by the boss's template)
    BossType type = BossType::GBS001;
    Animator* animator = nullptr;        // its states run the boss's behaviour
    Transform* modelTransform = nullptr; // the figure, turned to face the hero
    Collider2D* _collider = nullptr;
    Rigidbody2D* _rigidbody2D = nullptr; // moved by position
    EnemyFigureRenderer* characterMeshRenderer = nullptr;
    std::vector<IDropItem*> dropItems; // every one drops when the boss dies
    ModifiableStat maxHP;              // base value set at the boss's start
    int32_t currentHp = 0;
    ModifiableStat attackSpeed, attackDamage, moveSpeed, cd, skill1Damage, skill2Damage, skill3Damage;
    float hpScaleValue = 0; // health per hero level
    float stopDistance = 1;
    uint32_t playerLayer = 0;  // where the boss's skills look for the hero
    Handle<PlayerBase> player; // the run's hero, taken at the start
    bool isReadyForSkill = true;
    bool isFlip = false; // facing left
    bool isAttackReady = true;
    float hitEffectValue = 0;
    std::string hitEffectString = "_HitEffectBlend";
    bool isImmuneWithBomb = false;
    bool isDied = false;

    // [SECTION] Properties
    int CurrentHp() const { return currentHp; }
    // Stores 0 below 0, else at most the rounded-up maximum; then raises OnBossHpChange.
    void SetCurrentHp(int value);
    float MaxHP() const { return maxHP.Value(); }
    float AttackDamage() const { return attackDamage.Value(); }
    float MoveSpeed() const { return moveSpeed.Value(); }
    float Skill1Damage() const { return skill1Damage.Value(); }
    float Skill2Damage() const { return skill2Damage.Value(); }
    float Skill3Damage() const { return skill3Damage.Value(); }
    float StopDistance() const { return stopDistance; }
    bool IsReadyForSkill() const { return isReadyForSkill; }
    bool IsImmuneWithBomb() const override { return isImmuneWithBomb; }
    bool PlayerIsDied() const;
    BossBarrier* GetBossBarrier() const;
    void SetBossBarrier(BossBarrier* barrier);

    // [SECTION] IDamageable (not overridable)
    void DealDamage(int damageNumber) final;
    // Bosses cannot be pushed.
    void KnockBack(float strength, float time) final {}
    // The bomb blast calls this right after it damaged the boss: blasts within 0.5 s skip it.
    void SetImmuneWithBomb() override;

    // [SECTION] Life-cycle
    // A boss class that overrides one of these calls BossBase's too: Start sets
    // the health and starts the skill cycle, FixedUpdate does the contact hits.
    // Finds the parts the template left unset (body, collider, figure, animator) on the boss's object.
    void Awake() override;
    void Start() override;
    // Contact damage every physics step while the hero is touched (the engine
    // reports contacts beginning and ending; the step does the hitting).
    void OnCollisionEnter2D(Collision2D& collision) override;
    void OnCollisionExit2D(Collision2D& collision) override;
    void FixedUpdate() override;

    // [SECTION] Called by the boss's animator states
    virtual void CastSkill();
    virtual void MoveToPlayer();
    virtual float GetDistanceToPlayer() const;
    virtual void DoDie();
    virtual void OnEndCastSkill();
    virtual void LookAtPlayer();
    // Holds (0) or resumes (1) the animator and the figure's pose with it:
    // a held state neither ends nor moves on, so its skill times itself.
    void SetAnimatorSpeed(float speed);

protected:
    void MakeCastSkillReady() { isReadyForSkill = true; }
    void MakeAttackReady() { isAttackReady = true; }
    void DisableImmuneWithBomb() { isImmuneWithBomb = false; }
    // One contact hit on the hero when the cycle allows it.
    void OnContactStep();

private:
    void SetHitEffectValue(float value);

    Handle<BossBarrier> m_bossBarrier;
    int m_heroContacts = 0;
    bool m_started = false; // Start has set the health
    Tween m_hitFlash;
};

} // namespace horde
