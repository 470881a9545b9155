/*
 * Carries out the mini-bosses' skills and runs the pooled effects they use. StartSkill begins a
 * cast and, where the blow comes later, schedules it with Invoke or a routine; the delayed method
 * checks again that the mini-boss is alive before it acts. MakeSkill1FinishCasting ends a cast's
 * special state, and StopSkill takes back what is still pending. Attack objects come out of the
 * Spawner's pools through TakeFrom and get their place and values after the hand-out; the burst
 * and the flames return on timers of their own.
 */
#include "foes/MiniBosses.h"

#include <vector>

#include "foes/DangerMarkers.h"
#include "foes/MiniBossEffects.h"
#include "foes/MiniBossProjectiles.h"
#include "hero/LayerUtility.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/tween/Tweens.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {

// Takes the pool as a pointer to a Spawner getter, so the null checks live in one place. The
// result is null without a spawner or a pool, and callers then go on without that object.
Poolable* TakeFrom(Pool* (Spawner::*pool)() const) {
    Spawner* spawner = Spawner::Instance();
    Pool* p = spawner ? (spawner->*pool)() : nullptr;
    return p ? p->Get() : nullptr;
}

} // namespace

// [SECTION] MBS001: aura

void EnemyMBS001::StartSkill() {
    PlaySkillAnimation(true);
    // Ready from the start, so the first hit falls as soon as the hero is found in the aura and
    // not skillRate later.
    isSkillReadyDealDamage = true;
    if (auraLook) auraLook->SetActive(true);
}

void EnemyMBS001::Update() {
    if (isSkillReadyDealDamage && isSkillCasting && !isDied) {
        Physics2D::SyncTransforms();
        if (Physics2D::OverlapCircle(transform().position(), auraRadius, skill1TargetLayer)) {
            HurtHero(skill1Damage);
            // The flag spaces the hits: with a skillRate of 0.5, a hero who stays inside is hurt
            // at about 0, 0.5 and 1 s. It stays set while nobody is in reach, so stepping in hurts
            // at once.
            isSkillReadyDealDamage = false;
            Invoke(kMakeSkillDealDamageReady, skillRate, &EnemyMBS001::MakeSkillDealDamageReady);
        }
    }
    MiniBossBase::Update();
}

void EnemyMBS001::OnContactStep() {
    if (!isSkillCasting) MiniBossBase::OnContactStep();
}

void EnemyMBS001::MakeSkill1FinishCasting() {
    MiniBossBase::MakeSkill1FinishCasting();
    if (auraLook) auraLook->SetActive(false);
}

void EnemyMBS001::StopSkill() {
    // A timer left running would set the ready flag again after the skill was stopped.
    CancelInvoke(kMakeSkillDealDamageReady);
    isSkillReadyDealDamage = false;
    if (auraLook) auraLook->SetActive(false);
}

// [SECTION] MBS002: toxic bullet

void EnemyMBS002::StartSkill() {
    PlaySkillAnimation(false);
    PlayerBase* hero = player.Get();
    auto* bullet = dynamic_cast<MBS002Skill1Bullet*>(TakeFrom(&Spawner::EnemyMBS002Skill1BulletPool));
    if (!bullet || !hero) return;
    // Must come before SetData, which works out the bullet's rotation from where it stands.
    bullet->transform().SetPosition(transform().position());
    bullet->SetData(skillBulletSpeed, skill1Damage, hero->transform().position(), skill1TargetLayer);
}

// [SECTION] MBS003: slam

void EnemyMBS003::StartSkill() {
    PlaySkillAnimation(false);
    // Forgets the last cast's marker, so that StopSkill cannot end it when the pool hands out none
    // this time.
    m_marker = nullptr;
    if (Poolable* marker = TakeFrom(&Spawner::DangerArea3)) {
        marker->transform().SetPosition(transform().position());
        marker->transform().SetLocalScale({0, 0});
        // Growth and blow are timed apart. At the default 0.75 s for both, the ring is full just
        // as the blow lands; a longer growth would show less than the real reach at that moment.
        Tweens::Scale(marker->transform(), slamRadius, markerGrowSeconds);
        if (auto* danger = dynamic_cast<DangerMarker*>(marker)) danger->SetTimeLife(slamDelay);
        m_marker = marker;
    }
    Invoke(kSlam, slamDelay, &EnemyMBS003::Slam);
}

void EnemyMBS003::Slam() {
    if (isDied) return;
    Vector2 at = transform().position();
    if (Poolable* effect = TakeFrom(&Spawner::EnemyMBS003SkillEffectPool)) effect->transform().SetPosition(at);
    std::vector<Collider2D*> hits;
    // Brings the colliders up to date with their transforms, so the query does not find them at
    // old places.
    Physics2D::SyncTransforms();
    // Returning on no hits also protects hits.front() below, which needs a non-empty list.
    if (Physics2D::OverlapCircleAll(at, slamRadius, playerLayer, hits) == 0) return;
    if (auto* target = hits.front()->gameObject().GetComponent<IDamageable>()) target->DealDamage(skill1Damage);
}

void EnemyMBS003::StopSkill() {
    CancelInvoke(kSlam);
    // A slam that will not come takes its warning with it.
    if (auto* danger = dynamic_cast<DangerMarker*>(m_marker.Get()); danger && danger->gameObject().activeSelf())
        danger->SetTimeLife(0);
    m_marker = nullptr;
}

// [SECTION] MBS004: aimed dash

void EnemyMBS004::Init() {
    MiniBossBase::Init();
    // A figure used before may still run at the half speed that MakeSkill1FinishCasting left it
    // with.
    if (skeletonAnimation) skeletonAnimation->SetTimeScale(1);
}

void EnemyMBS004::StartSkill() {
    if (skeletonAnimation) skeletonAnimation->SetAnimation(0, idleAnimationName, false);
    skill1HitPlayer = false;
    if (m_aim) StopCoroutine(m_aim);
    m_aim = StartCoroutine(Aim());
}

// Runs across frames: the line grows from its default scale (2, 0) to (2, 9) in 0.5 s by default
// while it turns after the hero, then the dash follows. With aimSeconds at 0 the loop does not run
// and the dash comes at once.
Routine EnemyMBS004::Aim() {
    if (aimTranform) {
        aimTranform->gameObject().SetActive(true);
        aimTranform->SetLocalScale(defaultAimTranformScale);
        Tweens::Scale(*aimTranform, Vector2{defaultAimTranformScale.x, aimLength}, aimSeconds);
    }
    for (float t = 0; t < aimSeconds; t += Time::deltaTime()) {
        if (PlayerBase* hero = player.Get(); hero && aimTranform) {
            Vector2 to = hero->transform().position() - aimTranform->position();
            // A hero straight to the right gives angle 0 and rotation -90, which turns the up axis
            // to the right. The length test skips a hero standing on the line's origin, where
            // there is no direction.
            if (to.SqrMagnitude() > 1e-10f) aimTranform->SetRotation(to.AngleDeg() - 90);
        }
        co_await NextFrame();
    }
    if (aimTranform) aimTranform->gameObject().SetActive(false);
    Dash();
}

void EnemyMBS004::Dash() {
    // The cast may have ended or the mini-boss died while the line was aiming.
    if (!isSkillCasting || isDied) return;
    if (skeletonAnimation) skeletonAnimation->SetTimeScale(1);
    SetDashing(true);
    PlaySkillAnimation(false);
    Stand();
    if (!_rigidbody2D) return;
    // An impulse moves only a dynamic body, so the type has to change first.
    _rigidbody2D->SetBodyType(RigidbodyType2D::Dynamic);
    // The direction is taken afresh from the hero's place at this moment, not from the aiming
    // line's last angle.
    _rigidbody2D->AddImpulse(DirectionToHero() * skill1DashForce);
}

void EnemyMBS004::SetDashing(bool dashing) {
    // A trigger while dashing: it goes through the hero and the horde instead of stopping on them.
    if (_collider) _collider->SetTrigger(dashing);
}

void EnemyMBS004::MakeSkill1FinishCasting() {
    MiniBossBase::MakeSkill1FinishCasting();
    // Without this, what is left of the dash's impulse would carry the body on after the cast.
    if (_rigidbody2D) _rigidbody2D->SetVelocity({});
    // Winded after the dash: the figure moves at half speed until the next one.
    if (skeletonAnimation) skeletonAnimation->SetTimeScale(0.5f);
    SetDashing(false);
}

void EnemyMBS004::OnTriggerEnter2D(Collider2D& other) {
    if (!isSkillCasting || skill1HitPlayer || isDied || !IsHeroObject(other.gameObject())) return;
    HurtHero(skill1Damage);
    // Stays set until the next StartSkill, so passing in and out of the hero during one dash hurts
    // once.
    skill1HitPlayer = true;
}

void EnemyMBS004::OnContactStep() {
    if (!isSkillCasting) MiniBossBase::OnContactStep();
}

void EnemyMBS004::StopSkill() {
    if (m_aim) StopCoroutine(m_aim);
    m_aim = {};
    if (aimTranform) {
        // The growth tween runs apart from the routine and would go on scaling the hidden line.
        Tweens::Kill(&aimTranform->gameObject());
        aimTranform->gameObject().SetActive(false);
    }
    // A dash cut short must not leave the collider a trigger.
    SetDashing(false);
}

// [SECTION] MBS005: fan of flames

void EnemyMBS005::StartSkill() {
    PlaySkillAnimation(false);
    currentFireNumber = 0;
    // A single flame goes straight at the hero; a fan starts half its angle to one side.
    startDirection = DirectionToHero().Rotated(fireNumberMax > 1 ? fireAngle / 2 : 0);
    Invoke(kFire, fireDelay, &EnemyMBS005::Fire);
}

void EnemyMBS005::Fire() {
    if (isDied) return;
    if (auto* flame = dynamic_cast<MBS005_Fire*>(TakeFrom(&Spawner::EnemyMBS005FirePool))) {
        // Ten flames over 30 degrees are 30 / 9, about 3.33 degrees apart: the first flies at +15
        // from the hero's direction, the last at -15. A single flame gets step 0, which avoids
        // dividing by zero.
        float step = fireNumberMax > 1 ? fireAngle / float(fireNumberMax - 1) : 0;
        flame->transform().SetPosition(transform().position());
        flame->transform().SetRotation(startDirection.Rotated(-step * float(currentFireNumber)).AngleDeg());
        flame->SetData(skill1Damage, skill1TargetLayer, fireSpeed, fireLife);
    }
    // Counts even when the pool gave no flame, which leaves a gap in the fan but still brings it
    // to an end.
    ++currentFireNumber;
    // Each flame schedules the next, so cancelling kFire once stops the rest. By default the last
    // of ten comes 0.5 + 9 * 0.1 = 1.4 s after the cast's start.
    if (currentFireNumber < fireNumberMax) Invoke(kFire, fireRate, &EnemyMBS005::Fire);
}

void EnemyMBS005::StopSkill() { CancelInvoke(kFire); }

// [SECTION] MBS006: charge

void EnemyMBS006::StartSkill() {
    PlaySkillAnimation(false);
    skill1HitPlayer = false;
    Invoke(kCharge, chargeDelay, &EnemyMBS006::Charge);
}

void EnemyMBS006::Charge() {
    // The wind-up may outlast the cast or the mini-boss's life, and then no charge follows.
    if (!isSkillCasting || isDied) return;
    Stand();
    if (!_rigidbody2D) return;
    _rigidbody2D->SetBodyType(RigidbodyType2D::Dynamic);
    _rigidbody2D->AddImpulse(DirectionToHero() * skill1DashForce);
}

void EnemyMBS006::OnContactStep() {
    if (!isSkillCasting) {
        MiniBossBase::OnContactStep();
        return;
    }
    // The step can come again while the two still touch, so the flag has to end the harm after the
    // first hit.
    if (skill1HitPlayer || isDied || PlayerIsDied()) return;
    HurtHero(skill1Damage);
    skill1HitPlayer = true;
}

void EnemyMBS006::StopSkill() { CancelInvoke(kCharge); }

// [SECTION] MBS003's burst

void MBS003_Skill_Effect::Init() {
    // A burst without a particle system still goes back to its pool, after 1 s.
    float duration = 1;
    if (effect) {
        // Drops particles left from the last use before the new cycle starts.
        effect->Clear();
        effect->Play();
        duration = effect->settings().duration;
    }
    Invoke(kDestroyByPool, duration, &MBS003_Skill_Effect::DestroyByPool);
}

void MBS003_Skill_Effect::DestroyByPool() {
    if (gameObject().activeSelf()) ReleaseToPool();
}

// [SECTION] MBS005's flame

void MBS005_Fire::Init() {
    // A reused flame still has the size it had grown to, so it is set back before the tween
    // starts.
    transform().SetLocalScale({kStartScale, kStartScale});
    Tweens::Scale(transform(), kEndScale, kGrowSeconds);
}

void MBS005_Fire::SetData(int damageValue, uint32_t layers, float speed, float life) {
    damage = damageValue;
    targetLayer = layers;
    moveSpeed = speed;
    // Init starts no timer, so a flame handed out without SetData would not end by itself. At the
    // default speed 7 and life 0.6 s it travels about 4.2 units.
    Invoke(kDestroyByPool, life, &MBS005_Fire::DestroyByPool);
}

void MBS005_Fire::Update() { transform().Translate(transform().right() * (moveSpeed * Time::deltaTime())); }

void MBS005_Fire::OnTriggerEnter2D(Collider2D& other) {
    if (!LayerUtility::CheckIsInLayer(other.layer(), targetLayer)) return;
    // The flame is not released on a hit, so it flies on and can hurt others behind.
    if (auto* target = other.gameObject().GetComponent<IDamageable>()) target->DealDamage(damage);
}

void MBS005_Fire::DestroyByPool() {
    if (gameObject().activeSelf()) ReleaseToPool();
}

// [SECTION] MBS007's bullet

void MBS007Bullet::DestroyByPool() {
    // A second call on a bullet already put away does nothing.
    if (gameObject().activeSelf()) ReleaseToPool();
}

} // namespace horde
