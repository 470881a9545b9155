#pragma once
// Boss GBS006, the void priest. It never walks: after its toxic arc and its
// shock wave it fades out (its body turns ghostly and stops touching, and a
// ring follows the hero) and appears on the hero, solid again a moment after
// it lands. Its skills: three
// bursts of four bouncing bullets 2.5 s apart (the bursts go on after the
// state has ended), ten toxic bullets lobbed onto an arc through the hero's
// distance, and a long shock wave along a warning strip that grows toward
// the hero.
#include <cstdint>

#include "foes/BossBase.h"
#include "foes/BossNumbers.h"
#include "foes/BossStates.h"
#include "platform/Routine.h"
#include "spawning/Poolable.h"

namespace horde {

class GBS004_Skill1_Bullet;
class MBS002Skill1Bullet;
class ParticleSystem;

// The shock wave: slides along its up axis and hurts every target collider it enters.
class BossGBS006_Skill3_Effect final : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    int damage = 0;
    float moveSpeed = 0;
    uint32_t targetLayer = 0;

    void Init() override {}
    void SetData(int damageValue, float speed, uint32_t layers, float timeLife);
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void DestroyByPool();
};

class BossGBS006 : public BossBase {
public:
    static constexpr InvokeName kSkill1Fire{"Skill1_Fire"};
    static constexpr InvokeName kSkill3Wave{"Skill3Wave"};

    // [SECTION] Fields (filled by the template)
    int skill1FireCount = 0;   // bursts started in the current skill 1
    float skill1FireCD = 2.5f; // seconds between two bursts
    Handle<GBS004_Skill1_Bullet> tmpBullet;
    Vector2 skill1TmpDirection;
    Transform* skill1FirePoint = nullptr;
    Handle<MBS002Skill1Bullet> tmpSkill2Bullet;
    // The shock wave's warning strip, drawn from the boss along its up axis
    // for its y scale; at its default y scale of 0 it is not seen.
    Transform* dangerSprite = nullptr;
    Vector2 defaultDangerSpriteSize{3, 0};
    Vector2 skill3Direction;
    Handle<BossGBS006_Skill3_Effect> skill3TmpEffect;
    ParticleSystem* teleportEffect = nullptr; // the shimmer as it fades out and lands
    BossGBS006Numbers numbers;

    // [SECTION] Skills, run by the animator states
    // Bursts: starts one and schedules the next while fewer than skill1Bursts have come.
    void Skill1_Fire();
    // The toxic arc: skill2BulletCount bullets at the hero's distance, from
    // skill2StartAngle on one side toward the other.
    void FireSkill2();
    // The warning strip grows toward the hero.
    void StartWarningStrip();
    // The wave comes skill3WaveDelay after the slam.
    void ScheduleWave();
    void Skill3Wave();
    // Teleport: the fade-out and a ring under the hero that follows it (the
    // tell), then the landing on the hero.
    void StartTeleport();
    void FollowLandingMarker();
    void TeleportToPlayer();
    void EndTeleport();
    void ChangeColliderState(bool enabled);

    void DoDie() override;
    void Update() override;

private:
    Routine Burst();
    void ResetStrip();
    void SetGhostly(bool ghostly);
    Handle<Poolable> m_landingMarker;
    BossHpTrace m_hpTrace;
};

// [SECTION] Animator states

// The fade-out before the teleport: the body stops touching and shimmers,
// and a ring under the hero shows where it will land.
class BossGBS006_StartMove : public StateMachineBehaviour {
public:
    BossGBS006* boss = nullptr;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
};

// The landing: on the hero at once, solid again at teleportSolidAt.
class BossGBS006_EndMove : public StateMachineBehaviour {
public:
    BossGBS006* boss = nullptr;
    double startTime = 0;
    bool isSolid = false;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

class BossGBS006_Skill1 : public StateMachineBehaviour {
public:
    static constexpr float kFireAt = 0.51f;
    BossGBS006* boss = nullptr;
    bool isFirst = true;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

class BossGBS006_Skill2 : public StateMachineBehaviour {
public:
    static constexpr float kFireAt = 0.51f;
    BossGBS006* boss = nullptr;
    bool isFirst = true;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

class BossGBS006_Skill3Start : public StateMachineBehaviour {
public:
    static constexpr float kStripAt = 0.95f;
    BossGBS006* boss = nullptr;
    bool isFirst = true;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

class BossGBS006_Skill3End : public StateMachineBehaviour {
public:
    BossGBS006* boss = nullptr;
    double startTime = 0;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

void AddBossGBS006States(Animator& animator);

} // namespace horde
