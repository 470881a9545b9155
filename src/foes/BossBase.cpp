#include "foes/BossBase.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "foes/BossBarrier.h"
#include "foes/DangerMarkers.h"
#include "foes/EnemyBase.h"
#include "foes/EnemyFigureRenderer.h"
#include "foes/IDropItem.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"
#include "profile/FlashLimiter.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Life-cycle

void BossBase::Awake() {
    if (!_rigidbody2D) _rigidbody2D = GetComponent<Rigidbody2D>();
    if (!_collider) _collider = GetComponent<Collider2D>();
    if (!characterMeshRenderer) characterMeshRenderer = GetComponent<EnemyFigureRenderer>();
    if (!animator) animator = GetComponent<Animator>();
    if (!modelTransform) modelTransform = &transform();
}

void BossBase::Start() {
    PlayerBase* hero = PlayerBase::Current();
    player = hero;
    // A boss made with no hero in play (a bare scene) is scaled as for level 1.
    int level = hero ? hero->Level() : 1;
    maxHP.SetBaseValue(hpScaleValue * float(level));
    SetCurrentHp(CeilToInt(maxHP.Value()));
    isReadyForSkill = false;
    Invoke(kMakeCastSkillReady, cd.Value(), &BossBase::MakeCastSkillReady);
    OnBossSpawn.Raise();
    isDied = false;
    m_started = true;
}

// [SECTION] Properties

void BossBase::SetCurrentHp(int value) {
    int most = CeilToInt(maxHP.Value());
    currentHp = value < 0 ? 0 : std::min(value, most);
    OnBossHpChange.Raise(float(currentHp), maxHP.Value());
}

bool BossBase::PlayerIsDied() const {
    PlayerBase* p = player.Get();
    return !p || p->IsDied();
}

BossBarrier* BossBase::GetBossBarrier() const { return m_bossBarrier.Get(); }

void BossBase::SetBossBarrier(BossBarrier* barrier) { m_bossBarrier = barrier; }

// [SECTION] Taking hits

void BossBase::DealDamage(int damageNumber) {
    // A dead boss takes nothing more: the boss bar is shared by every boss of
    // the fight, and a hit on a fallen one would pull it to 0 while another
    // still stands.
    // Nor does one not yet started: its health is set at its first frame,
    // and a hit landing before that (a blast in the frame it is made) would
    // find 0 and kill it.
    if (isDied || !m_started) return;
    // Subtract in 64 bits: a huge hit (or a negative heal) must not wrap around.
    long long left = (long long)currentHp - (long long)damageNumber;
    SetCurrentHp(int(std::clamp<long long>(left, INT_MIN, INT_MAX)));

    Vector2 at = transform().position();
    EnemyBase::OnShowDamageNumber.Raise(at, damageNumber);
    if (Spawner* spawner = Spawner::Instance())
        if (Pool* pool = spawner->HitBloodEffect())
            if (Poolable* fx = pool->Get()) fx->transform().SetPosition(at);

    // The flash rises and falls again; a new hit starts it over from nothing
    // (one over the flash limit leaves the running one alone).
    if (!FlashLimiter::TryFlash()) {
        if (currentHp <= 0 && !isDied) DoDie();
        return;
    }
    m_hitFlash.Kill();
    SetHitEffectValue(0);
    m_hitFlash = Tweens::Value(
                     0.0f, kHitEffectPeak, kHitEffectSeconds, [this](float v) { SetHitEffectValue(v); }, this)
                     .OnComplete([this] {
                         m_hitFlash = Tweens::Value(
                             kHitEffectPeak, 0.0f, kHitEffectSeconds, [this](float v) { SetHitEffectValue(v); }, this);
                     });

    if (currentHp <= 0 && !isDied) DoDie();
}

void BossBase::SetHitEffectValue(float value) {
    hitEffectValue = value;
    if (characterMeshRenderer) characterMeshRenderer->SetFloat(hitEffectString, value);
}

void BossBase::SetImmuneWithBomb() {
    isImmuneWithBomb = true;
    CancelInvoke(kDisableImmuneWithBomb);
    Invoke(kDisableImmuneWithBomb, kBombImmuneSeconds, &BossBase::DisableImmuneWithBomb);
}

// [SECTION] Contact damage

void BossBase::OnCollisionEnter2D(Collision2D& collision) {
    PlayerBase* p = player.Get();
    if (!p || collision.gameObject().layer() != p->gameObject().layer()) return;
    ++m_heroContacts;
    OnContactStep();
}

void BossBase::OnCollisionExit2D(Collision2D& collision) {
    PlayerBase* p = player.Get();
    if (!p || collision.gameObject().layer() != p->gameObject().layer()) return;
    if (m_heroContacts > 0) --m_heroContacts;
}

void BossBase::FixedUpdate() {
    if (m_heroContacts > 0) OnContactStep();
}

void BossBase::OnContactStep() {
    if (!isAttackReady || isDied || PlayerIsDied()) return;
    player.Get()->DealDamage(CeilToInt(attackDamage.Value()));
    isAttackReady = false;
    // The delay, not the contact, paces the hits.
    float rate = attackSpeed.Value();
    Invoke(kMakeAttackReady, rate > 0 ? 1.0f / rate : 1.0f, &BossBase::MakeAttackReady);
}

// [SECTION] Called by the boss's animator states

void BossBase::CastSkill() { isReadyForSkill = false; }

void BossBase::OnEndCastSkill() { Invoke(kMakeCastSkillReady, cd.Value(), &BossBase::MakeCastSkillReady); }

void BossBase::MoveToPlayer() {
    PlayerBase* p = player.Get();
    if (!p) return;
    Vector2 self = _rigidbody2D ? _rigidbody2D->position() : transform().position();
    Vector2 direction = (p->transform().position() - self).Normalized();
    Vector2 to = self + direction * (Time::deltaTime() * moveSpeed.Value());
    if (_rigidbody2D)
        _rigidbody2D->MovePosition(to);
    else
        transform().SetPosition(to);
    LookAtPlayer();
}

float BossBase::GetDistanceToPlayer() const {
    PlayerBase* p = player.Get();
    if (!p) return std::numeric_limits<float>::max();
    Vector2 centre = _collider ? _collider->bounds().Center() : transform().position();
    return Vector2::Distance(centre, p->Center());
}

void BossBase::LookAtPlayer() {
    PlayerBase* p = player.Get();
    if (!p) return;
    // Standing exactly on the boss's x counts as the left: the art faces right.
    isFlip = !(p->transform().position().x > transform().position().x);
    if (characterMeshRenderer) characterMeshRenderer->SetFacingLeft(isFlip);
    // A separate figure object (where skills come out of the hands) turns
    // with it: the half turn about the vertical axis, as a mirrored x.
    if (modelTransform && modelTransform != &transform()) {
        Vector2 s = modelTransform->localScale();
        float x = s.x < 0 ? -s.x : s.x;
        modelTransform->SetLocalScale({isFlip ? -x : x, s.y});
    }
}

void BossBase::SetAnimatorSpeed(float speed) {
    if (animator) animator->SetSpeed(speed);
    if (auto* skeleton = GetComponent<SkeletonAnimation>()) skeleton->SetTimeScale(speed);
}

// [SECTION] Death

void BossBase::DoDie() {
    // Where the burst goes, read while the collider still has its shape.
    Vector2 centre = _collider ? _collider->bounds().Center() : transform().position();
    isDied = true;
    if (animator) animator->SetBool("isDied", true);
    if (_collider) _collider->SetEnabled(false);
    m_heroContacts = 0;
    if (Trace::Enabled()) Trace::Emit("boss_die", {{"boss", BossTypeName(type)}});
    OnBossDie.Raise();
    for (IDropItem* drop : dropItems)
        if (drop) drop->Drop();
    if (Spawner* spawner = Spawner::Instance())
        if (Pool* pool = spawner->BossDieEffectPool())
            if (Poolable* fx = pool->Get()) fx->transform().SetPosition(centre);
}

} // namespace horde
