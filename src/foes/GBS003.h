#pragma once
// Boss GBS003, the stone golem: leaps (a DangerArea3 ring where it will land,
// half a second to get away, then a one-second leap of at most 10 units
// toward the hero, a blow within 3 units and a camera shake, twice), summoning
// (rings where four SCR005 beetles will rise, then the beetles) and, chained
// onto the summoning by its animator graph, a laser: a thin harmless aiming
// beam first, then the full beam that follows the hero slowly and hurts it.
#include <array>
#include <cstdint>

#include "foes/BossBase.h"
#include "foes/BossNumbers.h"
#include "foes/BossStates.h"
#include "platform/Component.h"

namespace horde {

class SpriteRenderer;

// The boss's beam: Fire keeps it on (the laser state calls it every frame);
// it goes out a moment after the last call. On, it grows from a faint aiming
// beam to the full beam, turns toward the hero by at most turnRate degrees a
// second, and every hitCd seconds hurts each target in the beam.
class BossGBS003_Laser : public Component {
public:
    static constexpr double kOffAfter = 0.1; // seconds without a Fire

    // [SECTION] Fields (the template and the boss)
    SpriteRenderer* beam = nullptr; // drawn from the emitter along its right axis
    int damage = 0;
    uint32_t targetLayer = 0;
    float length = 14, width = 0.7f, warmup = 0.6f, hitCd = 0.25f, turnRate = 35;

    void Fire();
    bool isOn() const { return m_on; }
    bool isHurting() const { return m_on && m_onFor >= warmup; }
    // The beam's direction, degrees counter-clockwise from +x.
    float aimDegrees() const { return m_aim; }

    void Update() override;
    void OnDisable() override;

private:
    void AimAtHero(float maxTurn);
    void HitAlongBeam();
    void Draw();

    bool m_on = false;
    double m_lastFire = -1e9;
    float m_onFor = 0, m_sinceHit = 0, m_aim = 0;
};

class BossGBS003 : public BossBase {
public:
    static constexpr int kSummonMarkers = 8; // room for the rings of one summoning

    // [SECTION] Fields (filled by the template)
    BossGBS003_Laser* laserFire = nullptr;
    Vector2 skill1TargetPoint;
    uint32_t skill1StopLayer = 0; // walls a leap lands short of: it never leaves the arena
    BossGBS003Numbers numbers;
    float skill1ShakeValue = 0, skill1ShakeTime = 0; // the landing's camera shake

    // [SECTION] Skills, run by the animator states
    void CastSkill() override;
    // Leap: the landing ring, then the leap toward the hero after skill1LeapDelay.
    void StartLeap();
    // Leap over: the blow to every hero collider within skill1HitRadius.
    void LandLeap();
    void SetPassThrough(bool through);
    // Summoning: rings where the foes will rise.
    void PrepareSummon();
    void Summon();
    void Skill3Fire();

    void DoDie() override;
    void Update() override;

private:
    std::array<Vector2, kSummonMarkers> m_summonPoints{};
    int m_summonCount = 0;
    BossHpTrace m_hpTrace;
};

// [SECTION] Animator states

class BossGBS003_Skill1_Start : public StateMachineBehaviour {
public:
    BossGBS003* boss = nullptr;
    bool isFirst = true;
    std::string skill1CountString = "skill1_count";
    void OnStateEnter(Animator& animator) override;
    void OnStateExit(Animator& animator) override;
};

class BossGBS003_Skill1_End : public StateMachineBehaviour {
public:
    static constexpr float kEndAt = 0.9f;
    BossGBS003* boss = nullptr;
    bool isFirst = true;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

class BossGBS003_Skill2 : public StateMachineBehaviour {
public:
    static constexpr float kSummonAt = 0.9f;
    BossGBS003* boss = nullptr;
    bool isFirst = true;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
};

class BossGBS003_Skill3 : public StateMachineBehaviour {
public:
    BossGBS003* boss = nullptr;
    bool isFirst = true;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

void AddBossGBS003States(Animator& animator);

} // namespace horde
