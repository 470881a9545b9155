#pragma once
// Boss GBS001, the fire giant: a ground stomp (a growing DangerArea2 ring, then
// a blow within skill3Range that shakes the camera), a fire rain (four rings
// near the hero, fireballs lobbed onto them, blasts 1.5 s after the cast) and a
// fire breath (ten flames 0.1 s apart from 0.8 s, each aimed at the hero).
//
// Its idle state always chooses the stomp; the animator graph
// (data/animators/boss_gbs001.json) leads from the stomp into the fire rain or
// the breath by the int "followUp" the idle state draws with the stomp, so
// every fight reaches all three.
#include <array>
#include <cstdint>

#include "foes/BossBase.h"
#include "foes/BossNumbers.h"
#include "foes/BossStates.h"
#include "spawning/Poolable.h"

namespace horde {

class Animator;
class ParticleSystem;

class BossGBS001 : public BossBase {
public:
    static constexpr InvokeName kSkill1SpawnBombs{"Skill1SpawnBombs"};
    static constexpr InvokeName kSpawnSkill2Fire{"SpawnSkill2Fire"};
    static constexpr int kRainMarkers = 4;

    // [SECTION] Fields (filled by the template)
    std::array<Handle<Poolable>, kRainMarkers> dangerAreas; // the markers of the current fire rain
    uint32_t skill1TargetLayer = 0;
    float skill1ShakeValue = 0, skill1ShakeTime = 0;
    Transform* firePoint = nullptr;         // where fireballs start and from where the breath aims
    ParticleSystem* skill2Effect = nullptr; // the breath's glow at the mouth
    Transform* firePointSkill2 = nullptr;   // where breath flames start
    int currentFireCount = 0;
    ParticleSystem* skill3Effect = nullptr; // the stomp's burst; its position is the stomp's centre
    float skill3Range = 5;
    BossGBS001Numbers numbers;

    // [SECTION] Skills, run by the animator states
    void CastSkill() override;
    // Stomp: the ring grows where the blow will land.
    void ShowStompMarker();
    // Stomp: shake, burst, sound, and the blow to the first hero collider in range.
    void Stomp();
    // Fire rain: four markers near the hero; the blasts come skill1BombDelay later.
    void StartFireRain();
    // Fire rain: a fireball lobbed from firePoint onto each marker.
    void LaunchFireBalls();
    void Skill1SpawnBombs();
    // Breath: faces the hero and starts the flames after skill2FireDelay.
    void StartBreath();
    void SpawnSkill2Fire();

    void Update() override;

private:
    Vector2 StompCentre() const;
    BossHpTrace m_hpTrace;
};

// The lobbed fireball of the fire rain: only a look; the blast does the harm.
class BossGBS001_Skill1_FireBall final : public Poolable {
public:
    void Init() override {}
    void DestroyByPool();
};

// A breath flame: flies along its right axis, grows from 1 to 3 over 0.5 s,
// burns every target collider it enters, and goes back to its pool after its life.
class BossGBS001_Skill2_Fire final : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    int damage = 0;
    uint32_t targetLayer = 0;
    float moveSpeed = 0;
    float life = 1;

    void SetData(int damage, uint32_t targetLayer, float moveSpeed);
    void Init() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void DestroyByPool();
};

// [SECTION] Animator states

class BossGBS001_StartSkill3 : public StateMachineBehaviour {
public:
    BossGBS001* boss = nullptr;
    void OnStateEnter(Animator& animator) override;
};

class BossGBS001_Skill3 : public StateMachineBehaviour {
public:
    BossGBS001* boss = nullptr;
    bool isFirst = true;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

class BossGBS001_Skill1 : public StateMachineBehaviour {
public:
    BossGBS001* boss = nullptr;
    bool isFirst = true;
    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator) override;
};

class BossGBS001_Skill2 : public StateMachineBehaviour {
public:
    BossGBS001* boss = nullptr;
    void OnStateEnter(Animator& animator) override;
    void OnStateExit(Animator& animator) override;
};

// Hangs the idle, walking and skill behaviours on the boss's animator states.
void AddBossGBS001States(Animator& animator);

} // namespace horde
