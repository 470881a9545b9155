#pragma once
// The pattern every boss's animator runs: small state behaviours that find
// their boss when their state is entered. The idle state picks the next skill
// once the boss is ready, or sets "isMoving" when the hero is out of reach;
// the walking state walks at the hero for at most kMaxWalkSeconds before
// standing to choose again; skill states call CastSkill on entering their
// first state and OnEndCastSkill when the skill is over (see each boss).
//
// Skills are drawn from a shuffled cycle on the game's one Random: every value
// of the cycle comes up once per round, in an order a seed replays. The bosses'
// cycles hold each skill twice ({1, 1, 2, 2}), so a skill may come twice
// running but never waits more than a round, and two skills do not simply alternate.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foes/BossBase.h"
#include "platform/animation/Animator.h"

namespace horde {

class Random;
class SkeletonAnimation;

// Each value once per round, in an order shuffled afresh every round.
class SkillCycle {
public:
    explicit SkillCycle(std::vector<int> values) : m_values(std::move(values)) {}
    int Next(Random& random);

private:
    std::vector<int> m_values;
    size_t m_next = SIZE_MAX; // past the end: shuffle before the first draw
};

// The boss of class T that owns this animator: on its object or a parent.
template <class T> T* FindBoss(Animator& animator) { return animator.gameObject().GetComponentInParent<T>(); }

class BossIdleState : public StateMachineBehaviour {
public:
    // What a draw from the cycle does to the animator: by default it sets the
    // trigger "skill<n>".
    using Apply = std::function<void(Animator&, int choice)>;

    BossIdleState(std::vector<int> choices, std::string countParameter = {}, Apply apply = {});

    BossBase* boss = nullptr;
    std::string movingParam = "isMoving";
    bool walks = true; // false for a boss that never walks: it only chooses skills
    int tmpRandomChoice = 0;
    bool isHadMadeDecision = false;

    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;

private:
    SkillCycle m_cycle;
    std::string m_countParameter; // an int set to 0 on entering, when named
    Apply m_apply;
};

class BossRunState : public StateMachineBehaviour {
public:
    static constexpr float kMaxWalkSeconds = 5;

    BossBase* boss = nullptr;
    float movingTime = 0;
    float movingTimeMax = kMaxWalkSeconds;

    void OnStateEnter(Animator& animator) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
};

// Plays the figure's animation of the same name as the state, so each skill
// has its own pose (the wind-up is part of every attack's tell).
class BossPoseState : public StateMachineBehaviour {
public:
    BossPoseState(SkeletonAnimation* skeleton, std::string animation, bool loop)
        : m_skeleton(skeleton), m_animation(std::move(animation)), m_loop(loop) {}
    void OnStateEnter(Animator& animator) override;

private:
    SkeletonAnimation* m_skeleton;
    std::string m_animation;
    bool m_loop;
};

// Hangs a BossPoseState on every state of the animator's controller.
void AddBossPoses(Animator& animator, SkeletonAnimation* skeleton);

// How far of `reach` a boss can go from `from` along `direction` before its
// body meets a collider of `walls` (the arena's fence): a dash or a leap ends
// in front of the wall, not beyond it. The whole reach when nothing is in the way.
float StopBeforeWall(const BossBase& boss, Vector2 from, Vector2 direction, float reach, uint32_t walls);

// The trace line of a skill's start: {"ev": "boss_skill", "boss": "GBS001", "skill": "skill1"}.
void TraceBossSkill(const BossBase& boss, std::string_view skill);

// The boss's health in the trace, at most once a second and only when it
// changed: {"ev": "boss_hp", "boss", "hp", "max"}. Each boss calls Tick every frame.
class BossHpTrace {
public:
    static constexpr double kInterval = 1;
    void Tick(const BossBase& boss);

private:
    double m_lastAt = -1e9;
    int m_lastHp = -1;
};

} // namespace horde
