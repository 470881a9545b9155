#pragma once
// Boss GBS005, the sun idol: it freezes its pose to pour ten bullets at the
// hero, 0.4 s apart from 0.8 s, each aimed where the hero is at its own
// moment, or to erupt the ground: a ring grows under the hero for a second
// and the ground bursts there 1.2 s after the ring appeared, wherever the
// hero has gone since.
#include <cstdint>

#include "foes/BossBase.h"
#include "foes/BossNumbers.h"
#include "foes/BossStates.h"
#include "spawning/Poolable.h"

namespace horde {

class ParticleSystem;

// A straight bullet: hurts the first hero collider it enters and goes; an
// arena wall (the map bound) takes it too, and so does the end of its life.
class BossGBS005_Skill1_Bullet final : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};

    // [SECTION] Fields
    Vector2 moveDirection; // unit vector, or zero
    float moveSpeed = 0;
    int damage = 0;
    uint32_t targetLayer = 0;
    uint32_t mapBoundLayer = 0; // template data: the arena's walls
    float radius = 0.25f;       // template data: its reach toward a wall

    void Init() override {}
    void SetData(int damageValue, float speed, Vector2 direction, uint32_t layers, float timeLife);
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void DestroyByPool();
};

// The eruption's burst where the ground gives; SetTimeLife sends it back to its pool.
class BossGBS005_Skill3_Effect2 final : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    ParticleSystem* effect = nullptr;
    void Init() override;
    void SetTimeLife(float time);

private:
    void DestroyByPool();
};

class BossGBS005 : public BossBase {
public:
    static constexpr InvokeName kErupt{"Erupt"};

    // [SECTION] Fields (filled by the template)
    Handle<BossGBS005_Skill1_Bullet> tmpBullet;
    Transform* firePoint = nullptr;
    ParticleSystem* skill3Effect = nullptr;  // the gathering glow on the boss while the ring grows
    ParticleSystem* skill3Effect2 = nullptr; // the boss's own flash as the ground gives
    Vector2 targetPoint;                     // where the eruption will strike
    Handle<Poolable> dangerArea;             // the current ring
    BossGBS005Numbers numbers;

    // [SECTION] Skills, run by the animator states
    // One stream bullet from firePoint at the hero where it is now.
    BossGBS005_Skill1_Bullet* FireSkill1Bullet();
    // The eruption's start: the ring appears under the hero and grows.
    void StartEruption();
    // The eruption's end: the glow stops and the ground gives skill3EruptDelay later.
    void EndEruption();
    void Erupt();

    void DoDie() override;
    void Update() override;

private:
    BossHpTrace m_hpTrace;
};

// [SECTION] Animator states

class BossGBS005_Skill1 : public StateMachineBehaviour {
public:
    BossGBS005* boss = nullptr;
    double startTime = 0;
    int bulletCount = 0;
    double lastBulletTime = 0;
    bool isFinishFire = false;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

class BossGBS005_Skill3 : public StateMachineBehaviour {
public:
    BossGBS005* boss = nullptr;
    double startTime = 0;
    bool isFinishSkill = false;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

void AddBossGBS005States(Animator& animator);

} // namespace horde
