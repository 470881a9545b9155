/*
 * Drives a boss through its animator: on entering, the idle and walking states look up their boss,
 * then poll it each update and answer only by setting animator parameters, which choose the next
 * state. Idle draws one skill per entry from a shuffled cycle or asks for a walk, and walking
 * moves the boss until it is close enough or out of time. Helpers attach poses, shorten moves at
 * walls and write trace lines.
 */
#include "foes/BossStates.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"

namespace horde {

namespace {
constexpr const char* kSkillTriggers[] = {"skill1", "skill2", "skill3"};
}

int SkillCycle::Next(Random& random) {
    if (m_values.empty()) return 0;
    if (m_next >= m_values.size()) {
        // Read before the shuffle, while the back is still the value drawn last; before the first
        // draw there is none, so 0 stands in.
        int last = m_next == SIZE_MAX ? 0 : m_values.back();
        random.Shuffle(m_values);
        // A new round never opens with the skill that closed the last one, so
        // no skill comes twice running.
        if (m_values.size() > 1 && m_values.front() == last) std::swap(m_values.front(), m_values.back());
        m_next = 0;
    }
    return m_values[m_next++];
}

// [SECTION] Idle

BossIdleState::BossIdleState(std::vector<int> choices, std::string countParameter, Apply apply)
    : m_cycle(std::move(choices)), m_countParameter(std::move(countParameter)), m_apply(std::move(apply)) {
    if (!m_apply)
        m_apply = [](Animator& animator, int choice) {
            // Other choices set no trigger, including the 0 an empty cycle returns.
            if (choice >= 1 && choice <= 3) animator.SetTrigger(kSkillTriggers[choice - 1]);
        };
}

void BossIdleState::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossBase>(animator);
    isHadMadeDecision = false;
    if (!m_countParameter.empty()) animator.SetInteger(m_countParameter, 0);
}

void BossIdleState::OnStateUpdate(Animator& animator, float) {
    if (!boss || isHadMadeDecision || boss->PlayerIsDied() || boss->isDied) return;
    if (boss->IsReadyForSkill()) {
        tmpRandomChoice = m_cycle.Next(Random::Global());
        // Holds until the state is entered again, so one stay in idle draws at most one skill.
        isHadMadeDecision = true;
        // A trigger left unconsumed from an earlier choice could otherwise start a second skill.
        for (const char* trigger : kSkillTriggers)
            animator.ResetTrigger(trigger);
        m_apply(animator, tmpRandomChoice);
    } else if (walks && boss->GetDistanceToPlayer() >= boss->StopDistance()) {
        animator.SetBool(movingParam, true);
    }
}

// [SECTION] Walking

void BossRunState::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossBase>(animator);
    movingTime = 0;
}

void BossRunState::OnStateUpdate(Animator& animator, float) {
    if (!boss) return;
    if (boss->isDied || boss->PlayerIsDied() || boss->GetDistanceToPlayer() <= boss->StopDistance() ||
        movingTime > movingTimeMax) {
        animator.SetBool("isMoving", false);
        return;
    }
    boss->MoveToPlayer();
    movingTime += Time::deltaTime();
}

// [SECTION] Poses

void BossPoseState::OnStateEnter(Animator&) {
    // Without a matching animation the current one keeps playing.
    if (m_skeleton && m_skeleton->figure() && m_skeleton->figure()->Find(m_animation))
        m_skeleton->SetAnimation(0, m_animation, m_loop);
}

void AddBossPoses(Animator& animator, SkeletonAnimation* skeleton) {
    if (!animator.controller()) return;
    for (const AnimatorState& state : animator.controller()->states())
        animator.AddBehaviour<BossPoseState>(state.name, skeleton, state.name, state.loop);
}

// [SECTION] Walls

float StopBeforeWall(const BossBase& boss, Vector2 from, Vector2 direction, float reach, uint32_t walls) {
    if (walls == 0 || reach <= 0 || direction.SqrMagnitude() < 1e-10f) return reach;
    float radius = 0;
    if (boss._collider) {
        Rect b = boss._collider->bounds();
        radius = std::max(b.width, b.height) / 2;
    }
    // The ray must see transforms moved since the last physics step.
    Physics2D::SyncTransforms();
    // The ray runs from the body's centre, so it reaches one radius further: with reach 15, radius
    // 1.5 and a wall at 16, the boss may go 14.5. A wall nearer than the radius gives 0.
    RaycastHit2D hit = Physics2D::Raycast(from, direction, reach + radius, walls);
    return hit ? std::clamp(hit.distance - radius, 0.0f, reach) : reach;
}

// [SECTION] Trace

void TraceBossSkill(const BossBase& boss, std::string_view skill) {
    if (!Trace::Enabled()) return;
    Trace::Emit("boss_skill", {{"boss", BossTypeName(boss.type)}, {"skill", skill}});
}

void BossHpTrace::Tick(const BossBase& boss) {
    if (!Trace::Enabled() || boss.CurrentHp() == m_lastHp) return;
    double now = Time::timeAsDouble();
    // Returns before storing the health, so a change inside the interval is still reported by a
    // later tick.
    if (now - m_lastAt < kInterval) return;
    m_lastAt = now;
    m_lastHp = boss.CurrentHp();
    Trace::Emit("boss_hp", {{"boss", BossTypeName(boss.type)}, {"hp", boss.CurrentHp()}, {"max", boss.MaxHP()}});
}

} // namespace horde
