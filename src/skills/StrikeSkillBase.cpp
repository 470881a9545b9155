/*
 * Each volley is opened by a repeating timer and carried on by one-shot calls that SpawnThunder
 * makes to itself. Both go under the same name, and currentThunderNumber tells a volley's first
 * strike from the later ones. StrikeAt does the work of one strike and does not touch that
 * counter.
 */
#include "skills/StrikeSkillBase.h"

#include <algorithm>

#include "hero/DamageMeter.h"
#include "hero/IDamageable.h"
#include "hero/PlayerBase.h"
#include "platform/physics/Physics.h"
#include "services/SoundController.h"
#include "skills/HitTarget.h"
#include "skills/ThunderEffect.h"
#include "spawning/Pool.h"

namespace horde {

// [SECTION] Skill operations

void StrikeSkillBase::StartVolleys(float firstDelay) {
    CancelInvoke(kSpawnThunder);
    InvokeRepeating(kSpawnThunder, firstDelay, CountDownPeriod(), &StrikeSkillBase::SpawnThunder);
}

void StrikeSkillBase::DeactiveSkill() {
    isActive = false;
    CancelInvoke();
}

// [SECTION] Strikes

void StrikeSkillBase::SpawnThunder() {
    PlayerBase* hero = Player();
    if (!hero) return;
    // Raised on the first strike only, so the countdown runs from the start of the volley.
    if (currentThunderNumber == 0) RaiseOnSkillStartCD(CountDownPeriod());

    StrikeAt(StrikePoint(*hero));

    ++currentThunderNumber;
    // With a volley of 3 and a bulletRate of 0.2, strikes fall at 0, 0.2 and 0.4 s. A size of 0 or
    // 1 still gives one strike.
    if (currentThunderNumber < VolleySize())
        Invoke(kSpawnThunder, bulletRate.Value(), &StrikeSkillBase::SpawnThunder);
    else
        currentThunderNumber = 0;
}

int StrikeSkillBase::StrikeAt(Vector2 point) {
    // The effect is only for show: without a pool or an effect the strike still sounds and hurts.
    if (Pool* pool = EffectPool()) {
        if (Poolable* effect = pool->Get()) {
            effect->transform().SetPosition(point);
            // Placed after Init: the sparks burst on the effect's first update, at the point.
            if (auto* strike = dynamic_cast<ThunderEffect*>(effect))
                strike->ShowArea(sizeB.Value());
            else
                pool->Release(effect); // the pool makes something else: give it straight back
        }
    }
    SoundController::Play_Sounds(StrikeSound());
    lastStrikePoint = point;
    ++strikesLanded;

    thunderDamage = HitDamage();
    int hit = TruncateDamage(thunderDamage);
    // The set is kept between strikes, so a foe left in it would be passed over this time.
    m_struck.Clear();
    Physics2D::OverlapCircleAll(point, sizeB.Value(), targetLayer, m_hits);
    for (Collider2D* collider : m_hits) {
        IDamageable* target = FindDamageable(*collider);
        if (!target || !m_struck.Insert(target)) continue;
        target->DealDamage(hit);
        DamageMeter::Add(type_Skill, hit);
    }
    foesStruck += m_struck.Size();
    return m_struck.Size();
}

} // namespace horde
