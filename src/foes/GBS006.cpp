/*
 * Drives a boss fight through animator states, which choose the moments, and a boss object, which
 * does the work. A state looks its boss up on entry, and several then wait for a set fraction of
 * their animation before they act. Later bursts and the shock wave are delayed calls on the boss,
 * not tied to the state that began them, so death has to cancel them. The teleport's two states
 * share the landing ring and the switched-off collider, and the wave's two states share
 * skill3Direction, so in both pairs the first must run before the second.
 */
#include "foes/GBS006.h"

#include <algorithm>

#include "foes/DangerMarkers.h"
#include "foes/EnemyFigureRenderer.h"
#include "foes/GBS004.h"
#include "foes/MiniBossProjectiles.h"
#include "hero/LayerUtility.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/tween/Tweens.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {

constexpr Color kGhostTint{0.75f, 0.6f, 1, 0.3f}; // the fading body: the teleport's tell
constexpr float kLandingMarkerSeconds = 3;        // at most; the landing sets the real end

// Takes a Spawner getter, so one helper serves bullets, waves and rings alike. Null comes back
// without a spawner or a pool, and callers then skip the shot or marker.
template <class T> T* TakeFrom(Pool* (Spawner::*pool)() const) {
    Spawner* spawner = Spawner::Instance();
    Pool* p = spawner ? (spawner->*pool)() : nullptr;
    return p ? p->GetAs<T>() : nullptr;
}

} // namespace

// [SECTION] Shock wave

void BossGBS006_Skill3_Effect::SetData(int damageValue, float speed, uint32_t layers, float timeLife) {
    damage = damageValue;
    moveSpeed = speed;
    targetLayer = layers;
    Invoke(kDestroyByPool, timeLife, &BossGBS006_Skill3_Effect::DestroyByPool);
}

void BossGBS006_Skill3_Effect::Update() { transform().Translate(transform().up() * (moveSpeed * Time::deltaTime())); }

// The wave is not released on a hit, so it passes on through and can hurt further targets until
// its life ends.
void BossGBS006_Skill3_Effect::OnTriggerEnter2D(Collider2D& other) {
    if (!LayerUtility::CheckIsInLayer(other.layer(), targetLayer)) return;
    if (auto* target = other.gameObject().GetComponent<IDamageable>()) target->DealDamage(damage);
}

void BossGBS006_Skill3_Effect::DestroyByPool() {
    if (gameObject().activeSelf()) ReleaseToPool();
}

// [SECTION] Boss

void BossGBS006::Update() { m_hpTrace.Tick(*this); }

// Does nothing once the boss is dead, so a state that ends after the death cannot make the body
// solid again.
void BossGBS006::ChangeColliderState(bool enabled) {
    if (_collider && !isDied) _collider->SetEnabled(enabled);
}

// Each call starts a burst and books the next, and the count stops the chain. With three bursts
// 2.5 s apart, calls at 0, 2.5 and 5 s fire and the one at 7.5 s returns at once.
void BossGBS006::Skill1_Fire() {
    if (isDied || skill1FireCount >= int(numbers.skill1Bursts)) return;
    StartCoroutine(Burst());
    ++skill1FireCount;
    Invoke(kSkill1Fire, skill1FireCD, &BossGBS006::Skill1_Fire);
}

Routine BossGBS006::Burst() {
    Vector2 from = skill1FirePoint ? skill1FirePoint->position() : transform().position();
    PlayerBase* hero = player.Get();
    // Aimed once: the four bullets of a burst fly one line.
    skill1TmpDirection = hero ? hero->Center() - from : Vector2{isFlip ? -1.0f : 1.0f, 0};
    // A local copy, because the field is overwritten when another burst starts while this routine
    // is waiting.
    Vector2 direction = skill1TmpDirection;
    for (int i = 0; i < int(numbers.skill1BurstBullets); ++i) {
        // Cancelling the delayed call stops only later bursts; this check ends one already under
        // way before its next bullet.
        if (isDied) co_return;
        if (auto* bullet = TakeFrom<GBS004_Skill1_Bullet>(&Spawner::Gb004_Skill1_Bullet_Pool)) {
            bullet->transform().SetPosition(skill1FirePoint ? skill1FirePoint->position() : transform().position());
            bullet->SetData(CeilToInt(Skill1Damage()), numbers.skill1BulletSpeed, direction, numbers.skill1BulletLife,
                            playerLayer);
            tmpBullet = bullet;
        }
        co_await WaitForSeconds(numbers.skill1BulletInterval);
    }
}

// Aims at points on a circle around the fire point whose radius is the distance to the hero. With
// a start angle of 45, a step of 10 and ten bullets, the targets lie at 45, 35 and so on down to
// -45 degrees from the hero's line.
void BossGBS006::FireSkill2() {
    Vector2 from = skill1FirePoint ? skill1FirePoint->position() : transform().position();
    PlayerBase* hero = player.Get();
    Vector2 toHero = hero ? hero->transform().position() - from : Vector2{isFlip ? -4.0f : 4.0f, 0};
    Vector2 v = toHero.Rotated(numbers.skill2StartAngle);
    for (int i = 0; i < int(numbers.skill2BulletCount); ++i) {
        auto* bullet = TakeFrom<MBS002Skill1Bullet>(&Spawner::EnemyMBS002Skill1BulletPool);
        if (!bullet) return;
        bullet->transform().SetPosition(from);
        bullet->SetData(numbers.skill2BulletSpeed, CeilToInt(Skill2Damage()),
                        from + v.Rotated(-numbers.skill2StepAngle * float(i)), playerLayer);
        tmpSkill2Bullet = bullet;
    }
}

void BossGBS006::ResetStrip() {
    if (!dangerSprite) return;
    // The tween goes first, or its next step would overwrite the scale set below.
    Tweens::Kill(&dangerSprite->gameObject());
    dangerSprite->SetLocalScale(defaultDangerSpriteSize);
}

void BossGBS006::StartWarningStrip() {
    PlayerBase* hero = player.Get();
    skill3Direction = hero ? hero->transform().position() - transform().position() : Vector2{1, 0};
    // A boss standing on the hero has no direction to take an angle from, so the side it faces is
    // used.
    if (skill3Direction.SqrMagnitude() < 1e-10f) skill3Direction = {isFlip ? -1.0f : 1.0f, 0};
    // The direction is already stored by now, so the wave still knows its line when there is no
    // strip.
    if (!dangerSprite) return;
    ResetStrip();
    // Up (0, 1) is 90 degrees from the x axis the rotation is measured from.
    dangerSprite->SetRotation(skill3Direction.AngleDeg() - 90);
    Transform* strip = dangerSprite;
    // Only y grows, so the strip lengthens without widening.
    Tweens::Scale(*strip, Vector2{defaultDangerSpriteSize.x, numbers.skill3StripLength}, numbers.skill3StripSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([strip, size = defaultDangerSpriteSize] { strip->SetLocalScale(size); });
}

void BossGBS006::ScheduleWave() { Invoke(kSkill3Wave, numbers.skill3WaveDelay, &BossGBS006::Skill3Wave); }

// Flies along the direction stored when the strip appeared, not toward where the hero is now, so
// the warning stays true. The strip is cleared before the early returns, so it goes even if no
// wave comes.
void BossGBS006::Skill3Wave() {
    ResetStrip();
    if (isDied) return;
    auto* wave = TakeFrom<BossGBS006_Skill3_Effect>(&Spawner::Gb006_Skill3_Effect_Pool);
    if (!wave) return;
    wave->transform().SetPosition(transform().position());
    // A hero straight to the left gives 180 - 90 = 90 degrees, which turns the wave's up axis to
    // the left.
    wave->transform().SetRotation(skill3Direction.AngleDeg() - 90);
    wave->SetData(CeilToInt(Skill3Damage()), numbers.skill3WaveSpeed, playerLayer, numbers.skill3WaveLife);
    skill3TmpEffect = wave;
}

void BossGBS006::SetGhostly(bool ghostly) {
    if (characterMeshRenderer) characterMeshRenderer->SetTint(ghostly ? kGhostTint : Color::White());
    if (teleportEffect) teleportEffect->Play();
}

void BossGBS006::StartTeleport() {
    // The ring is as wide as the body that will land, read while the body still has its shape.
    float radius = _collider && _collider->enabled() ? _collider->bounds().width / 2 : 1;
    ChangeColliderState(false);
    SetGhostly(true);
    // Forgets the ring of an earlier teleport, so that one is not moved if the pool has none to
    // give now.
    m_landingMarker = nullptr;
    auto* marker = TakeFrom<DangerMarker>(&Spawner::DangerArea);
    if (!marker) return;
    marker->transform().SetLocalScale({radius, radius});
    marker->SetTimeLife(kLandingMarkerSeconds);
    m_landingMarker = marker;
    FollowLandingMarker();
}

void BossGBS006::FollowLandingMarker() {
    Poolable* marker = m_landingMarker.Get();
    PlayerBase* hero = player.Get();
    if (marker && hero && marker->gameObject().activeSelf())
        marker->transform().SetPosition(hero->transform().position());
}

void BossGBS006::TeleportToPlayer() {
    PlayerBase* hero = player.Get();
    if (!hero || isDied) return;
    transform().SetPosition(hero->transform().position());
    // Hands the new position to physics at once instead of leaving it at the old place until the
    // next sync.
    Physics2D::SyncTransforms();
    LookAtPlayer();
    if (teleportEffect) teleportEffect->Play();
    // The ring stays where it landed until the body is solid: step off it.
    FollowLandingMarker();
    const AnimatorState* landing = animator ? animator->currentState() : nullptr;
    // Turns the fraction at which the body becomes solid into seconds: 0.5 of a landing 1.2 s long
    // keeps the ring for 0.6 s. Without a current state the length counts as 1 s.
    if (auto* marker = dynamic_cast<DangerMarker*>(m_landingMarker.Get()))
        marker->SetTimeLife(numbers.teleportSolidAt * (landing ? landing->length : 1));
    m_landingMarker = nullptr;
}

void BossGBS006::EndTeleport() {
    SetGhostly(false);
    ChangeColliderState(true);
}

// Death can come in the middle of a skill, so what a skill may have left is undone here: pending
// bursts and wave, a strip still growing, an animator frozen at speed 0, a ghostly tint.
void BossGBS006::DoDie() {
    BossBase::DoDie();
    CancelInvoke(kSkill1Fire);
    CancelInvoke(kSkill3Wave);
    ResetStrip();
    SetAnimatorSpeed(1);
    if (characterMeshRenderer) characterMeshRenderer->SetTint(Color::White());
}

// [SECTION] Animator states

void BossGBS006_StartMove::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS006>(animator);
    if (boss) boss->StartTeleport();
}

void BossGBS006_StartMove::OnStateUpdate(Animator&, float) {
    if (boss) boss->FollowLandingMarker();
}

void BossGBS006_EndMove::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS006>(animator);
    startTime = Time::timeAsDouble();
    isSolid = false;
    if (boss) boss->TeleportToPlayer();
}

void BossGBS006_EndMove::OnStateUpdate(Animator&, float normalizedTime) {
    if (!boss || isSolid || normalizedTime < boss->numbers.teleportSolidAt) return;
    isSolid = true;
    boss->EndTeleport();
}

// If the state is left before the solid moment, the teleport is finished here; otherwise the boss
// would stay ghostly and untouchable.
void BossGBS006_EndMove::OnStateExit(Animator&) {
    if (boss && !isSolid) boss->EndTeleport();
}

void BossGBS006_Skill1::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS006>(animator);
    isFirst = true;
    if (!boss) return;
    boss->CastSkill();
    TraceBossSkill(*boss, "skill1");
    boss->LookAtPlayer();
}

void BossGBS006_Skill1::OnStateUpdate(Animator&, float normalizedTime) {
    if (!boss || !isFirst || normalizedTime <= kFireAt) return;
    isFirst = false;
    // Starts the count afresh, since the last cast left it at its limit and Skill1_Fire would
    // return at once.
    boss->skill1FireCount = 0;
    boss->Skill1_Fire();
}

void BossGBS006_Skill1::OnStateExit(Animator&) {
    if (boss) boss->OnEndCastSkill(); // the bursts already scheduled still come
}

void BossGBS006_Skill2::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS006>(animator);
    isFirst = true;
    if (!boss) return;
    boss->CastSkill();
    TraceBossSkill(*boss, "skill2");
    boss->LookAtPlayer();
}

// Fires once, on the first update past kFireAt. A cast cut short before that fires nothing, as the
// exit does not make up for it.
void BossGBS006_Skill2::OnStateUpdate(Animator&, float normalizedTime) {
    if (!boss || !isFirst || normalizedTime <= kFireAt) return;
    isFirst = false;
    boss->FireSkill2();
}

void BossGBS006_Skill2::OnStateExit(Animator&) {
    if (boss) boss->OnEndCastSkill();
}

void BossGBS006_Skill3Start::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS006>(animator);
    isFirst = true;
    if (!boss) return;
    boss->CastSkill();
    TraceBossSkill(*boss, "skill3");
    boss->LookAtPlayer();
}

// Aims this late, at kStripAt and not on entry, so the line follows the hero's place near the end
// of the wind-up. The strip may go on growing after this state has ended.
void BossGBS006_Skill3Start::OnStateUpdate(Animator&, float normalizedTime) {
    if (!boss || !isFirst || normalizedTime < kStripAt) return;
    isFirst = false;
    boss->StartWarningStrip();
}

void BossGBS006_Skill3Start::OnStateExit(Animator&) {
    if (boss) boss->OnEndCastSkill();
}

void BossGBS006_Skill3End::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS006>(animator);
    startTime = Time::timeAsDouble();
    if (!boss) return;
    boss->ChangeColliderState(false);
    // Holds the pose until the wave leaves. The wave is a delayed call, so it does not depend on
    // the animation moving on.
    boss->SetAnimatorSpeed(0);
    boss->ScheduleWave();
}

void BossGBS006_Skill3End::OnStateUpdate(Animator& animator, float) {
    // Measured by the clock because normalized time stands still at speed 0. Once the speed is
    // back at 1, the speed test keeps this from running again.
    if (!boss || animator.speed() != 0 || Time::timeAsDouble() - startTime <= boss->numbers.skill3WaveDelay) return;
    boss->SetAnimatorSpeed(1);
    boss->ChangeColliderState(true);
}

// Repeats the release for a state left early, so neither the frozen animator nor the disabled
// collider outlasts it.
void BossGBS006_Skill3End::OnStateExit(Animator&) {
    if (!boss) return;
    boss->SetAnimatorSpeed(1);
    boss->ChangeColliderState(true);
}

void AddBossGBS006States(Animator& animator) {
    auto* idle = // Each of its three skills once a round: a fight's first three casts show them all.
        animator.AddBehaviour<BossIdleState>("idle", std::vector<int>{1, 2, 3});
    idle->movingParam = "moving";
    idle->walks = false;
    animator.AddBehaviour<BossGBS006_StartMove>("startMove");
    animator.AddBehaviour<BossGBS006_EndMove>("endMove");
    animator.AddBehaviour<BossGBS006_Skill1>("skill1");
    animator.AddBehaviour<BossGBS006_Skill2>("skill2");
    animator.AddBehaviour<BossGBS006_Skill3Start>("skill3Start");
    animator.AddBehaviour<BossGBS006_Skill3End>("skill3End");
}

} // namespace horde
