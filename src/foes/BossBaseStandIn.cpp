// NOT YET: replaced by the framework's BossBase.cpp
// The few rules of BossBase the bosses lean on, kept short so the bosses can
// be built and fought before the framework lands: the health set rule, hits
// with the flash, contact damage, the skill-readiness cycle with cd, walking,
// facing and death with its events; and the markers' timed return to their pool.
#include <cmath>

#include "foes/BossBase.h"
#include "foes/DangerMarkers.h"
#include "foes/EnemyFigureRenderer.h"
#include "foes/IDropItem.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics.h"
#include "spawning/Pool.h"

namespace horde {

void BossBase::SetCurrentHp(int value) {
    // Rounding up keeps health in whole points: with a maximum of 250.5 the cap is 251, so 300 is
    // stored as 251 and -5 as 0.
    int top = CeilToInt(maxHP.Value());
    currentHp = value < 0 ? 0 : (value < top ? value : top);
    OnBossHpChange.Raise(float(currentHp), maxHP.Value());
}

// No hero counts as a dead one, which is what lets FixedUpdate use player without a null check of
// its own.
bool BossBase::PlayerIsDied() const {
    PlayerBase* p = player.Get();
    return !p || p->IsDied();
}

void BossBase::DealDamage(int damageNumber) {
    SetCurrentHp(currentHp - damageNumber);
    if (characterMeshRenderer) characterMeshRenderer->Flash();
    // DoDie sets isDied, so a later hit at 0 health cannot raise OnBossDie or drop the items a
    // second time.
    if (currentHp <= 0 && !isDied) DoDie();
}

void BossBase::SetImmuneWithBomb() {
    isImmuneWithBomb = true;
    Invoke(kDisableImmuneWithBomb, kBombImmuneSeconds, &BossBase::DisableImmuneWithBomb);
}

void BossBase::Start() {
    player = PlayerBase::Current();
    PlayerBase* p = player.Get();
    // Must come before SetCurrentHp, which caps against maxHP. A scale of 300 at hero level 4
    // gives a base of 1200; with no hero, 300.
    maxHP.SetBaseValue(hpScaleValue * float(p ? p->Level() : 1));
    SetCurrentHp(CeilToInt(maxHP.Value()));
    isReadyForSkill = false;
    Invoke(kMakeCastSkillReady, cd.Value(), &BossBase::MakeCastSkillReady);
    OnBossSpawn.Raise();
    isDied = false;
}

void BossBase::OnCollisionEnter2D(Collision2D& collision) {
    PlayerBase* p = player.Get();
    // A count, not a flag: when one of two contacts with the hero ends, the other still keeps the
    // damage going.
    if (p && &collision.gameObject() == &p->gameObject()) ++m_heroContacts;
}

void BossBase::OnCollisionExit2D(Collision2D& collision) {
    PlayerBase* p = player.Get();
    if (p && &collision.gameObject() == &p->gameObject() && m_heroContacts > 0) --m_heroContacts;
}

void BossBase::FixedUpdate() {
    if (m_heroContacts <= 0 || !isAttackReady || isDied || PlayerIsDied()) return;
    player.Get()->DealDamage(CeilToInt(attackDamage.Value()));
    isAttackReady = false;
    float rate = attackSpeed.Value();
    // attackSpeed is hits per second: 2 waits 0.5 s. Zero or less waits 1 s instead of dividing by
    // it.
    Invoke(kMakeAttackReady, rate > 0 ? 1 / rate : 1.0f, &BossBase::MakeAttackReady);
}

void BossBase::CastSkill() { isReadyForSkill = false; }

// The cooldown runs from the end of the cast, so two casts start at least the cast's length plus
// cd apart.
void BossBase::OnEndCastSkill() { Invoke(kMakeCastSkillReady, cd.Value(), &BossBase::MakeCastSkillReady); }

void BossBase::MoveToPlayer() {
    PlayerBase* p = player.Get();
    if (!p) return;
    Vector2 self = transform().position();
    Vector2 direction = (p->transform().position() - self).Normalized();
    transform().SetPosition(self + direction * (Time::deltaTime() * MoveSpeed()));
    LookAtPlayer();
}

float BossBase::GetDistanceToPlayer() const {
    PlayerBase* p = player.Get();
    if (!p) return 0;
    Vector2 centre = _collider ? _collider->bounds().Center() : transform().position();
    return Vector2::Distance(centre, p->Center());
}

void BossBase::LookAtPlayer() {
    PlayerBase* p = player.Get();
    if (!p) return;
    isFlip = !(p->transform().position().x > transform().position().x);
    if (modelTransform) modelTransform->SetLocalRotation(0);
    if (characterMeshRenderer) characterMeshRenderer->SetFacingLeft(isFlip);
}

void BossBase::DoDie() {
    // Set before the event and the drops, so damage dealt to the boss from inside them cannot
    // enter DoDie again.
    isDied = true;
    if (animator) animator->SetBool("isDied", true);
    if (_collider) _collider->SetEnabled(false);
    OnBossDie.Raise();
    for (IDropItem* drop : dropItems)
        drop->Drop();
}

void DangerMarker::SetTimeLife(float time) { Invoke(kDestroyByPool, time, &DangerMarker::DestroyByPool); }

void DangerMarker::DestroyByPool() {
    // The timer may fire on a marker that is already switched off; that one is not released again.
    if (gameObject().activeSelf()) ReleaseToPool();
}

} // namespace horde
