/*
 * Drives a boss with three skills from its animator states: a fan of bouncing bullets, a volley of
 * lobbed bombs that leave puddles, and a summoning. The bombs and the summoning work in two steps,
 * where the first picks the points, stores them in the boss and shows rings, and the second uses
 * the stored points, so the rings tell the truth even if the hero has moved. Bullets look after
 * themselves once SetData has run, whereas bombs report back to the boss through their tweens, and
 * the boss counts the landings to know when the volley is over.
 */
#include "foes/GBS004.h"

#include <algorithm>

#include "foes/DangerMarkers.h"
#include "foes/MiniBossProjectiles.h"
#include "hero/LayerUtility.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {

constexpr float kSummonMarkerScale = 1.2f;
constexpr float kSummonMarkerSeconds = 1.2f; // about the summoning state's length

// Takes the Spawner getter as a member pointer, so one helper serves each pool used here. The
// result is null without a spawner or pool, and callers have to check it.
template <class T> T* TakeFrom(Pool* (Spawner::*pool)() const) {
    Spawner* spawner = Spawner::Instance();
    Pool* p = spawner ? (spawner->*pool)() : nullptr;
    return p ? p->GetAs<T>() : nullptr;
}

void ShowMarker(Vector2 at, float scale, float seconds) {
    auto* marker = TakeFrom<DangerMarker>(&Spawner::DangerArea);
    if (!marker) return;
    marker->transform().SetPosition(at);
    marker->transform().SetLocalScale({scale, scale});
    marker->SetTimeLife(seconds);
}

} // namespace

// [SECTION] Bouncing bullet

void GBS004_Skill1_Bullet::SetData(int damageValue, float speed, Vector2 direction, float timeLife, uint32_t layers) {
    damage = damageValue;
    moveSpeed = speed;
    // Update multiplies this by a distance and the bounce formula expects a steady length, so the
    // vector must be of unit length or zero.
    currentDirection = direction.Normalized();
    playerLayer = layers;
    Face();
    // The only thing that ends a bullet's life: neither a wall nor a hit sends it back to the
    // pool.
    Invoke(kDestroyByPool, timeLife, &GBS004_Skill1_Bullet::DestroyByPool);
}

void GBS004_Skill1_Bullet::Face() {
    // A zero vector has no angle, so the old rotation is kept.
    if (currentDirection.SqrMagnitude() > 0) transform().SetRotation(currentDirection.AngleDeg());
}

void GBS004_Skill1_Bullet::Update() {
    float step = moveSpeed * Time::deltaTime();
    if (step <= 0 || currentDirection.SqrMagnitude() == 0) return;
    // The walls are static and the bullet is a kinematic trigger: the physics
    // step never makes the two meet, so the bullet looks ahead for a wall
    // itself. A ray one step (and its own reach) long also keeps a fast bullet
    // from passing through a thin wall between two frames.
    if (wallLayer != 0) {
        RaycastHit2D hit = Physics2D::Raycast(transform().position(), currentDirection, step + radius, wallLayer);
        // A negative dot product means the bullet is heading into the wall. After a bounce the
        // wall may still be within the ray's reach, and without this test the bullet could be
        // turned back into it.
        if (hit && Vector2::Dot(currentDirection, hit.normal) < 0) {
            Vector2 n = hit.normal;
            // Mirrors the direction about the wall and keeps its length: (0.6, -0.8) on a floor
            // with normal (0, 1) has a dot product of -0.8 and becomes (0.6, 0.8).
            currentDirection = currentDirection - n * (2 * Vector2::Dot(currentDirection, n));
            ++bounces;
            Face();
        }
    }
    transform().Translate(currentDirection * step);
}

void GBS004_Skill1_Bullet::OnTriggerEnter2D(Collider2D& other) {
    if (!LayerUtility::CheckIsInLayer(other.layer(), playerLayer)) return;
    // It flies on: only its life ends it.
    if (auto* target = other.gameObject().GetComponent<IDamageable>()) target->DealDamage(damage);
}

void GBS004_Skill1_Bullet::DestroyByPool() {
    // The active test turns a call on a bullet that is already inactive into a no-op, so it is not
    // released twice.
    if (gameObject().activeSelf()) ReleaseToPool();
}

void GBS004_Skill2_Bullet::DestroyByPool() {
    if (gameObject().activeSelf()) ReleaseToPool();
}

// [SECTION] Boss

void BossGBS004::Update() { m_hpTrace.Tick(*this); }

// Both the rings and the throw take their count from here, so they agree with each other and stay
// within the arrays of kBombs entries.
int BossGBS004::BombCount() const { return std::clamp(int(numbers.skill2BombCount), 0, kBombs); }

void BossGBS004::FireSkill1() {
    Vector2 from = skill1FirePoint ? skill1FirePoint->position() : transform().position();
    PlayerBase* hero = player.Get();
    // Without a hero the fan is centred on the side the boss faces.
    Vector2 toHero = hero ? (hero->Center() - from).Normalized() : Vector2{isFlip ? -1.0f : 1.0f, 0};
    int count = std::max(0, int(numbers.skill1BulletCount));
    // Eight bullets have seven gaps, so 120 degrees give steps of about 17.14. The test for more
    // than one bullet avoids a division by zero.
    skill1StepAngle = count > 1 ? numbers.skill1FanAngle / float(count - 1) : 0;
    skill1Direction = toHero.Rotated(numbers.skill1FanAngle / 2);
    // The fan starts at its counter-clockwise edge and n runs downward: for eight bullets over 120
    // degrees, n = 0 is 60 degrees to one side of the hero and n = -7 is 60 degrees to the other.
    for (int n = 0; n > -count; --n) {
        auto* bullet = TakeFrom<GBS004_Skill1_Bullet>(&Spawner::Gb004_Skill1_Bullet_Pool);
        // An empty result ends the fan early; the bullets already fired fly on.
        if (!bullet) return;
        bullet->transform().SetPosition(from);
        bullet->SetData(CeilToInt(Skill1Damage()), numbers.skill1BulletSpeed,
                        skill1Direction.Rotated(skill1StepAngle * float(n)), numbers.skill1BulletLife, playerLayer);
        tmpBullet = bullet;
    }
}

void BossGBS004::ShowSkill2Targets() {
    PlayerBase* hero = player.Get();
    Vector2 heroAt = hero ? hero->transform().position() : transform().position();
    Vector2 ahead = hero ? hero->MoveDirection().Normalized() : Vector2{};
    Vector2 side = ahead.Rotated(90);
    for (int i = 0; i < BombCount(); ++i) {
        // The circle's centre lies ahead of the hero, and the bombs go round it clockwise from the
        // hero's left. With a step of 36 degrees, six bombs sit at 90, 54, 18, -18, -54 and -90
        // degrees from the walking direction.
        Vector2 target = heroAt + ahead * numbers.skill2AheadDistance +
                         side.Rotated(-numbers.skill2StepAngle * float(i)) * numbers.skill2CircleRadius;
        skill2Targets[size_t(i)] = target;
        ShowMarker(target, 1, numbers.skill2MarkerLife);
    }
}

void BossGBS004::ThrowSkill2() {
    bulletCount = 0;
    m_bombsThrown = 0;
    Vector2 from = transform().position();
    // The tween's callback may run after the boss is gone. It therefore holds a handle, which is
    // checked on landing, rather than a bare pointer.
    Handle<BossGBS004> self(this);
    for (int i = 0; i < BombCount(); ++i) {
        // Clears the slot left from an earlier volley, so that OnBombLanded does not release an
        // old bomb when no new one could be taken.
        bullets[size_t(i)] = nullptr;
        auto* bomb = TakeFrom<GBS004_Skill2_Bullet>(&Spawner::Gb004_Skill2_Bullet_Pool);
        if (!bomb) continue;
        bullets[size_t(i)] = bomb;
        // Counts only the bombs that really fly; waiting for BombCount landings would never end
        // the volley if the pool had run short.
        ++m_bombsThrown;
        bomb->transform().SetPosition(from);
        Tweens::Jump(bomb->transform(), skill2Targets[size_t(i)], numbers.skill2JumpHeight, 1,
                     numbers.skill2JumpSeconds)
            .OnComplete([self] {
                if (auto* boss = self.Get()) boss->OnBombLanded();
            });
    }
}

void BossGBS004::OnBombLanded() {
    ++bulletCount;
    // The bombs all fly for the same time, so the volley lands in one frame:
    // they go back together once the last is down.
    if (bulletCount >= m_bombsThrown)
        for (auto& slot : bullets)
            if (auto* bomb = slot.Get()) bomb->DestroyByPool();
    // Turns the number of landings into an index, so the first landing lays its puddle on target 0
    // and the sixth on target 5.
    int at = std::clamp(bulletCount - 1, 0, kBombs - 1);
    auto* puddle = TakeFrom<MBS002Skill1ToxicPuddle>(&Spawner::EnemyMBS002Skill1ToxicPuddlePool);
    // Leaving here costs only the puddle: the landing has been counted and the bombs released
    // above.
    if (!puddle) return;
    puddle->transform().SetPosition(skill2Targets[size_t(at)]);
    puddle->SetData(CeilToInt(Skill2Damage()), numbers.skill2PuddleLife, playerLayer);
    puddle->transform().SetLocalScale({numbers.skill2PuddleScale, numbers.skill2PuddleScale});
}

void BossGBS004::PrepareSummon() {
    m_summonCount = std::clamp(int(numbers.skill3SummonCount), 0, kSummonMarkers);
    Vector2 self = transform().position();
    for (int i = 0; i < m_summonCount; ++i) {
        // Kept for Summon, which runs only when the state ends and must match the rings.
        m_summonPoints[size_t(i)] = self + Random::Global().InsideUnitCircle() * numbers.skill3SummonRadius;
        ShowMarker(m_summonPoints[size_t(i)], kSummonMarkerScale, kSummonMarkerSeconds);
    }
}

void BossGBS004::Summon() {
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->EnemySCR004Pool() : nullptr;
    if (!pool) return;
    for (int i = 0; i < m_summonCount; ++i)
        if (Poolable* foe = pool->Get()) foe->transform().SetPosition(m_summonPoints[size_t(i)]);
    // The points are used up, so another call without a new PrepareSummon brings no more foes.
    m_summonCount = 0;
}

void BossGBS004::DoDie() {
    BossBase::DoDie();
    m_summonCount = 0; // a summoning cut short by death brings nobody
}

// [SECTION] Animator states

void BossGBS004_Skill1::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS004>(animator);
    isFirst = true;
    if (!boss) return;
    TraceBossSkill(*boss, "skill1");
    boss->LookAtPlayer();
}

void BossGBS004_Skill1::OnStateUpdate(Animator&, float normalizedTime) {
    if (!boss || !isFirst || normalizedTime <= kFireAt) return;
    isFirst = false;
    // The cast begins and ends within this one frame. A wind-up broken off before kFireAt
    // therefore fires nothing and casts nothing.
    boss->CastSkill();
    boss->FireSkill1();
    boss->OnEndCastSkill();
}

void BossGBS004_Skill2_Start::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS004>(animator);
    if (!boss) return;
    TraceBossSkill(*boss, "skill2");
    // The targets are fixed here, before the throw, which gives the hero time to walk out of the
    // rings.
    boss->ShowSkill2Targets();
}

void BossGBS004_Skill2::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS004>(animator);
    if (!boss) return;
    boss->CastSkill();
    // Relies on the targets stored by Skill2_Start, so the graph has to pass through that state
    // first.
    boss->ThrowSkill2();
}

void BossGBS004_Skill2::OnStateExit(Animator&) {
    if (boss) boss->OnEndCastSkill();
}

void BossGBS004_Skill3::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS004>(animator);
    if (!boss) return;
    boss->CastSkill();
    TraceBossSkill(*boss, "skill3");
    boss->PrepareSummon();
}

void BossGBS004_Skill3::OnStateExit(Animator&) {
    if (!boss) return;
    boss->OnEndCastSkill();
    // The foes rise on leaving the state, and a dying boss leaves it too, hence the test.
    if (!boss->isDied) boss->Summon();
}

void AddBossGBS004States(Animator& animator) {
    // Each of its three skills once a round: a fight's first three casts show them all.
    animator.AddBehaviour<BossIdleState>("idle", std::vector<int>{1, 2, 3});
    animator.AddBehaviour<BossRunState>("run");
    animator.AddBehaviour<BossGBS004_Skill1>("skill1");
    // The bombs take two states, skill2Start for the rings and skill2 for the throw; the other
    // skills take one each.
    animator.AddBehaviour<BossGBS004_Skill2_Start>("skill2Start");
    animator.AddBehaviour<BossGBS004_Skill2>("skill2");
    animator.AddBehaviour<BossGBS004_Skill3>("skill3");
}

} // namespace horde
