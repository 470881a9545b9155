/*
 * Runs a boss from its animator states: each skill state looks the boss up on entry and calls into
 * it to leap, to summon foes or to fire a beam, while the boss keeps the points and counts that
 * one step leaves for the next. Order matters: StartLeap comes before LandLeap, and PrepareSummon
 * before Summon. The beam is a component with its own clock; the boss never tells it to stop, it
 * simply burns for as long as Fire keeps being repeated. Markers and foes come from the spawner's
 * pools, and without a spawner or pool they are left out.
 */
#include "foes/GBS003.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foes/CameraShaker.h"
#include "foes/DangerMarkers.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {

constexpr float kSummonMarkerScale = 1.4f;
constexpr float kAimingBeamWidth = 0.25f; // of the full width, while warming up
constexpr float kAimingBeamAlpha = 0.45f;

Poolable* TakeMarker() {
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->DangerArea3() : nullptr;
    return pool ? pool->Get() : nullptr;
}

void ShowMarker(Vector2 at, float scale, float seconds) {
    Poolable* marker = TakeMarker();
    if (!marker) return;
    marker->transform().SetPosition(at);
    marker->transform().SetLocalScale({scale, scale});
    // The cast matters only for the lifetime: a pooled object of another type is still placed and
    // scaled, but is given no time to live here.
    if (auto* danger = dynamic_cast<DangerMarker*>(marker)) danger->SetTimeLife(seconds);
}

} // namespace

// [SECTION] Laser

void BossGBS003_Laser::Fire() {
    // Only the first call of a burst resets the clocks and snaps the aim. Later calls just renew
    // m_lastFire, so calling every frame does not restart the warm-up. A limit of 360 degrees is
    // wider than any shortest turn, so the beam starts out pointing straight at the hero.
    if (!m_on) {
        m_on = true;
        m_onFor = 0;
        m_sinceHit = hitCd; // the first hit lands as soon as the beam is full
        AimAtHero(360);
    }
    m_lastFire = Time::timeAsDouble();
}

void BossGBS003_Laser::AimAtHero(float maxTurn) {
    PlayerBase* hero = PlayerBase::Current();
    if (!hero) return;
    Vector2 to = hero->Center() - transform().position();
    // With the hero practically on the emitter there is no direction to take, so the old aim
    // stays.
    if (to.SqrMagnitude() < 1e-10f) return;
    // Turns the short way round. With m_aim at 350, the hero at 10 degrees and a limit of 0.7, the
    // difference is 20 and m_aim becomes 350.7; it is not wrapped back below 360.
    m_aim += std::clamp(DeltaAngle(m_aim, to.AngleDeg()), -maxTurn, maxTurn);
}

void BossGBS003_Laser::Update() {
    if (!m_on) return;
    // Tested first, so that a beam no longer fed neither turns nor hurts in this frame. The Draw
    // call is what hides the sprite.
    if (Time::timeAsDouble() - m_lastFire > kOffAfter) {
        m_on = false;
        Draw();
        return;
    }
    float dt = Time::deltaTime();
    m_onFor += dt;
    AimAtHero(turnRate * dt);
    if (isHurting()) {
        m_sinceHit += dt;
        if (m_sinceHit >= hitCd) {
            // Set to zero rather than reduced by hitCd, so a long frame gives one hit and no
            // catching up. With hitCd 0.25 and frames of 0.1 s, hits come 0.3 s apart.
            m_sinceHit = 0;
            HitAlongBeam();
        }
    }
    Draw();
}

void BossGBS003_Laser::HitAlongBeam() {
    Vector2 direction = Vector2{1, 0}.Rotated(m_aim);
    // The box query takes a centre, so the box is moved half its length ahead to start at the
    // emitter: with length 14 and an aim of 90 degrees the centre lies 7 units above it.
    Vector2 centre = transform().position() + direction * (length / 2);
    std::vector<Collider2D*> hits;
    // Transforms moved since the last physics step may not have reached the physics world yet;
    // without the sync the query could test old positions.
    Physics2D::SyncTransforms();
    Physics2D::OverlapBoxAll(centre, {length, width}, m_aim, targetLayer, hits);
    std::vector<IDamageable*> struck; // a target with several colliders is hit once
    for (Collider2D* c : hits)
        if (auto* target = c->gameObject().GetComponent<IDamageable>())
            if (std::find(struck.begin(), struck.end(), target) == struck.end()) {
                struck.push_back(target);
                target->DealDamage(damage);
            }
}

void BossGBS003_Laser::Draw() {
    if (!beam) return;
    beam->gameObject().SetActive(m_on);
    if (!m_on) return;
    beam->transform().SetRotation(m_aim);
    bool full = isHurting();
    // While warming up the beam lengthens with time but stays thin: 0.3 s into a warmup of 0.6 s,
    // a beam of 14 by 0.7 is drawn 7 long and 0.175 wide.
    float grow = full ? 1 : Clamp01(m_onFor / std::max(warmup, 1e-3f));
    beam->SetSize({length * grow, full ? width : width * kAimingBeamWidth});
    Color c = beam->color();
    c.a = full ? 1 : kAimingBeamAlpha;
    beam->SetColor(c);
}

void BossGBS003_Laser::OnDisable() {
    // A disabled component gets no Update, so the timeout could not put the beam out. Clearing
    // m_on also makes the next Fire begin with a fresh warm-up and aim.
    m_on = false;
    if (beam) beam->gameObject().SetActive(false);
}

// [SECTION] Boss

void BossGBS003::CastSkill() {
    // Chained skills and repeated leaps each cast again: only the wait after the last counts.
    CancelInvoke(kMakeCastSkillReady);
    BossBase::CastSkill();
}

void BossGBS003::Update() { m_hpTrace.Tick(*this); }

// A trigger collider still reports overlaps but does not block, so the leap can go through bodies.
// StartLeap turns this on; the exit of Skill1_End and DoDie turn it off.
void BossGBS003::SetPassThrough(bool through) {
    if (_collider) _collider->SetTrigger(through);
}

void BossGBS003::StartLeap() {
    SetPassThrough(true);
    Vector2 self = transform().position();
    PlayerBase* hero = player.Get();
    Vector2 direction =
        hero ? (hero->Center() - (_collider ? _collider->bounds().Center() : self)).Normalized() : Vector2{};
    // The distance to the hero is capped first, then cut short by a wall: with a cap of 10 and the
    // hero 14 away, 10 is asked for. Without a hero the direction is zero and the boss leaps on
    // the spot.
    float reach =
        StopBeforeWall(*this, self, direction, std::min(GetDistanceToPlayer(), numbers.skill1LeapMax), skill1StopLayer);
    skill1TargetPoint = self + direction * reach;
    // The ring lives for the delay plus the flight, so it goes out as the boss arrives: 0.5 s and
    // 1 s make 1.5 s.
    ShowMarker(skill1TargetPoint, numbers.skill1MarkerScale, numbers.skill1LeapDelay + numbers.skill1LeapSeconds);
    LookAtPlayer();
    Tweens::Move(transform(), skill1TargetPoint, numbers.skill1LeapSeconds).SetDelay(numbers.skill1LeapDelay);
}

void BossGBS003::LandLeap() {
    if (auto* shaker = CameraShaker::Instance()) shaker->ShakeCamera(skill1ShakeValue, skill1ShakeTime);
    std::vector<Collider2D*> hits;
    Physics2D::SyncTransforms();
    Physics2D::OverlapCircleAll(transform().position(), numbers.skill1HitRadius, playerLayer, hits);
    for (Collider2D* c : hits)
        if (auto* target = c->gameObject().GetComponent<IDamageable>()) target->DealDamage(CeilToInt(Skill1Damage()));
}

void BossGBS003::PrepareSummon() {
    // The clamp keeps each index within m_summonPoints, whatever count the numbers hold.
    m_summonCount = std::clamp(int(numbers.skill2SummonCount), 0, kSummonMarkers);
    Vector2 self = transform().position();
    for (int i = 0; i < m_summonCount; ++i) {
        // The point is stored as well as shown, because Summon must put the foe exactly where its
        // ring was.
        m_summonPoints[size_t(i)] = self + Random::Global().InsideUnitCircle() * numbers.skill2SummonRadius;
        ShowMarker(m_summonPoints[size_t(i)], kSummonMarkerScale, 1);
    }
}

void BossGBS003::Summon() {
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->GetEnemyPool(EnemyType::SCR005) : nullptr;
    if (!pool) return;
    for (int i = 0; i < m_summonCount; ++i)
        if (Poolable* foe = pool->Get()) foe->transform().SetPosition(m_summonPoints[size_t(i)]);
}

void BossGBS003::Skill3Fire() {
    if (!laserFire) return;
    // Damage and layer are handed over on each call, so a beam already burning picks up changes; a
    // fractional damage is rounded up.
    laserFire->damage = CeilToInt(Skill3Damage());
    laserFire->targetLayer = playerLayer;
    laserFire->Fire();
}

void BossGBS003::DoDie() {
    BossBase::DoDie();
    Tweens::Kill(&gameObject());
    // Death can come in mid leap, before Skill1_End has had its exit, so the collider is made
    // solid here too.
    SetPassThrough(false);
}

// [SECTION] Animator states

void BossGBS003_Skill1_Start::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS003>(animator);
    if (!boss) return;
    int count = animator.GetInteger(skill1CountString);
    boss->CastSkill();
    if (count == 0) TraceBossSkill(*boss, "skill1");
    boss->StartLeap();
    isFirst = true;
    // Counts the leaps of one cast. The value read before this step is 0 only for the first leap,
    // which is why a repeated leap is not traced again.
    animator.SetInteger(skill1CountString, count + 1);
}

void BossGBS003_Skill1_Start::OnStateExit(Animator&) {
    // The blow falls when the animator leaves this state, not when the tween ends. LandLeap
    // strikes around the boss's current position, so the state must last at least as long as the
    // delay and the leap.
    if (boss) boss->LandLeap();
}

void BossGBS003_Skill1_End::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS003>(animator);
    isFirst = true;
}

void BossGBS003_Skill1_End::OnStateUpdate(Animator& animator, float normalizedTime) {
    if (!boss || !isFirst || normalizedTime <= kEndAt) return;
    isFirst = false;
    // The literal must stay equal to Skill1_Start's skill1CountString, which names the counter
    // raised there.
    if (animator.GetInteger("skill1_count") > 0) boss->OnEndCastSkill();
}

void BossGBS003_Skill1_End::OnStateExit(Animator&) {
    if (boss) boss->SetPassThrough(false);
}

void BossGBS003_Skill2::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS003>(animator);
    if (!boss) return;
    boss->CastSkill();
    TraceBossSkill(*boss, "skill2");
    boss->PrepareSummon();
    isFirst = true;
}

void BossGBS003_Skill2::OnStateUpdate(Animator&, float normalizedTime) {
    if (!boss || !isFirst || normalizedTime <= kSummonAt) return;
    isFirst = false;
    boss->Summon();
    boss->OnEndCastSkill();
}

void BossGBS003_Skill3::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS003>(animator);
    if (!boss) return;
    boss->CastSkill();
    TraceBossSkill(*boss, "skill3");
    isFirst = true;
    boss->Skill3Fire();
}

void BossGBS003_Skill3::OnStateUpdate(Animator&, float) {
    // This repeated call is the beam's fuel. Once the boss is dead or the state is left the calls
    // stop, and the beam goes out after kOffAfter.
    if (boss && !boss->isDied) boss->Skill3Fire();
}

void BossGBS003_Skill3::OnStateExit(Animator&) {
    if (boss) boss->OnEndCastSkill();
}

// The names bind each behaviour to a state of the animator graph. Idle is offered only 1 and 2,
// since the laser is reached from the summoning and not chosen by itself.
void AddBossGBS003States(Animator& animator) {
    animator.AddBehaviour<BossIdleState>("idle", std::vector<int>{1, 1, 2, 2}, "skill1_count");
    animator.AddBehaviour<BossRunState>("run");
    animator.AddBehaviour<BossGBS003_Skill1_Start>("skill1Start");
    animator.AddBehaviour<BossGBS003_Skill1_End>("skill1End");
    animator.AddBehaviour<BossGBS003_Skill2>("skill2");
    animator.AddBehaviour<BossGBS003_Skill3>("skill3");
}

} // namespace horde
