#pragma once
// Boss GBS002, the light knight: aimed dashes (an aiming line drawn out toward
// the hero over a second is the tell, then a 15-unit dash along it, three
// times, re-aiming each time) and a homing light ball (it turns at most 90
// degrees a second toward the hero and fades after 4 s).
#include <cstdint>
#include <string>

#include "foes/BossBase.h"
#include "foes/BossNumbers.h"
#include "foes/BossStates.h"
#include "platform/Routine.h"
#include "spawning/Poolable.h"

namespace horde {

class BossGBS002_Skill2_Effect;
class SpriteRenderer;

class BossGBS002 : public BossBase {
public:
    // [SECTION] Fields (filled by the template)
    Transform* skill2FirePoint = nullptr;
    uint32_t skill2Target = 0;
    SpriteRenderer* skill1AimSprite = nullptr; // the aiming line; its parent is shown, turned and hidden
    uint32_t skill1StopLayer = 0;              // walls a dash stops at: it never leaves the arena
    float tmpClipUpValue = 1;
    // The aiming line's clip from the top: 1 hides it, 0 shows it whole. The
    // engine's sprites have no such material value, so the line is cut by length.
    std::string clipUpString = "_ClipUvUp";
    BossGBS002Numbers numbers;

    // [SECTION] Skills, run by the animator states
    void CastSkill() override;
    // Aim: turns the line's parent so its up axis points at the hero.
    void AimAtPlayer();
    // Aim: shows the line and draws it out toward the hero over skill1AimSeconds.
    void StartAim();
    // Dash: hides the line and dashes skill1DashDistance along it.
    void StartDash();
    // The ball thrown, or nullptr without a pool.
    BossGBS002_Skill2_Effect* FireLightBall();
    void SetClipUp(float value);
    Vector2 dashTarget() const { return m_dashTarget; }

    void DoDie() override;
    void Update() override;

private:
    Routine Dash(Vector2 start, Vector2 target, float seconds);
    Transform* AimLine() const;

    Vector2 m_dashTarget;
    RoutineId m_dash{};
    BossHpTrace m_hpTrace;
};

// The homing light ball: flies along its up axis, turns toward the hero by at
// most turnRate degrees a second, hurts what it touches at most once per cd,
// and goes back to its pool after its life.
class BossGBS002_Skill2_Effect final : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    static constexpr InvokeName kMakeReadyDealDamage{"MakeReadyDealDamage"};

    int damage = 0;
    uint32_t targetLayer = 0;
    float moveSpeed = 0;
    float cd = 0.5f;
    float turnRate = 90;
    bool isReadyDealDamge = true;
    Handle<PlayerBase> player;
    Vector2 directToPlayer;
    float zAngle = 0;
    float desiredRotation = 0; // degrees about z

    void SetData(int damage, uint32_t targetLayer, float life, float moveSpeed);
    void Init() override;
    void Update() override;
    void OnTriggerStay2D(Collider2D& other) override;
    void DestroyByPool();

private:
    void MakeReadyDealDamage() { isReadyDealDamge = true; }
};

// [SECTION] Animator states

class BossGBS002_Skill1_Start : public StateMachineBehaviour {
public:
    BossGBS002* boss = nullptr;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

class BossGBS002_Skill1_End : public StateMachineBehaviour {
public:
    BossGBS002* boss = nullptr;
    void OnStateEnter(Animator& animator) override;
    void OnStateExit(Animator& animator) override;
};

class BossGBS002_Skill2 : public StateMachineBehaviour {
public:
    static constexpr float kFireAt = 0.7f;
    BossGBS002* boss = nullptr;
    bool isFirst = true;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

void AddBossGBS002States(Animator& animator);

} // namespace horde
