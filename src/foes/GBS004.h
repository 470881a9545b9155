#pragma once
// Boss GBS004, the swamp toad: a fan of eight bullets that bounce off the
// arena's walls for 4 s (120 degrees centred on the hero, after a wind-up
// pose), six toxic bombs lobbed onto a half circle ahead of the hero (rings
// first, a toxic puddle where each lands) and a summoning of eight SCR004
// foes (rings where they will rise, then the foes when the state ends).
//
// GBS004_Skill1_Bullet, the bouncing bullet, is GBS006's too.
#include <array>
#include <cstdint>

#include "foes/BossBase.h"
#include "foes/BossNumbers.h"
#include "foes/BossStates.h"
#include "spawning/Poolable.h"

namespace horde {

// A bullet that flies straight, turns off every wall it meets as a ball off
// a cushion, hurts each hero collider it enters without stopping, and goes
// back to its pool at the end of its life.
class GBS004_Skill1_Bullet final : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};

    // [SECTION] Fields
    Vector2 currentDirection; // unit vector, or zero
    uint32_t wallLayer = 0;   // template data: the arena's walls
    int damage = 0;
    float moveSpeed = 0;
    uint32_t playerLayer = 0;
    float radius = 0.25f; // template data: its reach toward a wall
    int bounces = 0;      // walls met in this life

    void Init() override { bounces = 0; }
    // The direction is normalised (a zero one stays zero); the bullet goes
    // back to its pool after timeLife scaled seconds.
    void SetData(int damageValue, float speed, Vector2 direction, float timeLife, uint32_t layers);
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void DestroyByPool();

private:
    void Face();
};

// A lobbed toxic bomb: only a look while it flies; its boss releases it and
// lays the puddle when the volley has landed.
class GBS004_Skill2_Bullet final : public Poolable {
public:
    void Init() override {}
    void DestroyByPool();
};

class BossGBS004 : public BossBase {
public:
    static constexpr int kBombs = 6;         // room for one volley
    static constexpr int kSummonMarkers = 8; // room for the rings of one summoning

    // [SECTION] Fields (filled by the template)
    Handle<GBS004_Skill1_Bullet> tmpBullet; // the last fan bullet made
    std::array<Vector2, kBombs> skill2Targets{};
    std::array<Handle<GBS004_Skill2_Bullet>, kBombs> bullets;
    int bulletCount = 0;                // bombs landed in the current volley
    Vector2 skill1Direction;            // the fan's first direction
    float skill1StepAngle = 120.0f / 7; // degrees between two fan bullets
    Transform* skill1FirePoint = nullptr;
    BossGBS004Numbers numbers;

    // [SECTION] Skills, run by the animator states
    // The fan: skill1BulletCount bullets over skill1FanAngle, centred on the hero.
    void FireSkill1();
    // The bombs' rings: on a half circle ahead of the hero along its way, or
    // all on the hero when it stands.
    void ShowSkill2Targets();
    // The bombs, one lobbed from the boss onto each ring.
    void ThrowSkill2();
    // The summoning's rings, where the foes will rise.
    void PrepareSummon();
    void Summon();

    void DoDie() override;
    void Update() override;

private:
    void OnBombLanded();
    int BombCount() const;

    std::array<Vector2, kSummonMarkers> m_summonPoints{};
    int m_summonCount = 0;
    int m_bombsThrown = 0; // of the current volley
    BossHpTrace m_hpTrace;
};

// [SECTION] Animator states

class BossGBS004_Skill1 : public StateMachineBehaviour {
public:
    static constexpr float kFireAt = 0.8f;
    BossGBS004* boss = nullptr;
    bool isFirst = true;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
};

class BossGBS004_Skill2_Start : public StateMachineBehaviour {
public:
    BossGBS004* boss = nullptr;
    void OnStateEnter(Animator& animator) override;
};

class BossGBS004_Skill2 : public StateMachineBehaviour {
public:
    BossGBS004* boss = nullptr;
    void OnStateEnter(Animator& animator) override;
    void OnStateExit(Animator& animator) override;
};

class BossGBS004_Skill3 : public StateMachineBehaviour {
public:
    BossGBS004* boss = nullptr;
    void OnStateEnter(Animator& animator) override;
    void OnStateExit(Animator& animator) override;
};

void AddBossGBS004States(Animator& animator);

} // namespace horde
