/*
 * Shoots volleys of fireballs with a repeating call that opens each volley and a single delayed
 * call that SpawnFireBall sets for the next shot. currentFireballNumber links the shots and
 * returns to 0 when the volley is full. Aim and damage are worked out anew for each fireball, so a
 * change in the hero's stats or the nearest target counts from the next shot on.
 */
#include "skills/FireBallSkill.h"

#include "hero/PlayerBase.h"
#include "platform/GameObject.h"
#include "services/SoundController.h"
#include "skills/FireballController.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Skill operations

void FireBallSkill::StartVolleys(float firstDelay) {
    // Restarting leaves the counter alone: stopped after 2 of 5 fireballs, the next volley
    // launches 3.
    CancelInvoke(kSpawnFireBall);
    InvokeRepeating(kSpawnFireBall, firstDelay, CountDownPeriod(), &FireBallSkill::SpawnFireBall);
}

void FireBallSkill::ActiveSkill() {
    isActive = true;
    StartVolleys(0);
    RaiseOnSkillStartCD(CountDownPeriod());
}

void FireBallSkill::DeactiveSkill() {
    isActive = false;
    CancelInvoke();
}

void FireBallSkill::UpgradeSkill() {
    // At the last level nothing is cancelled, so a running volley goes on undisturbed.
    if (!RaiseLevel()) return;
    CancelInvoke();
    StartVolleys(0);
}

void FireBallSkill::UpdateCountDown() {
    // The charms change the period also while the hero lies dead; a
    // deactivated skill must stay quiet until it is activated again.
    if (!isActive) return;
    StartVolleys(CountDownPeriod());
}

// [SECTION] Launch

void FireBallSkill::SpawnFireBall() {
    PlayerBase* hero = Player();
    if (!hero) return;
    if (currentFireballNumber == 0) RaiseOnSkillStartCD(CountDownPeriod());

    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->RocketPool() : nullptr;
    if (auto* fireball = pool ? pool->GetAs<FireballController>() : nullptr) {
        fireball->transform().SetPosition(hero->transform().position());
        Vector2 direction = hero->GetClosestDirection(targetLayer, kTargetRange);
        SoundController::Play_Sounds(Type_Sound::Skill_SA002_Fireball_Shot);
        damageAmount = HitDamage();
        // The damage is fixed at launch, with its fraction cut off: 12.9 becomes 12.
        fireball->SetData(direction, TruncateDamage(damageAmount), targetLayer, bulletSpeed.Value(), sizeB.Value());
        fireball->source = type_Skill;
    }

    // Counts the attempt even when the pool gave no fireball; otherwise the volley would keep
    // rescheduling itself without end.
    ++currentFireballNumber;
    if (currentFireballNumber < VolleySize())
        Invoke(kSpawnFireBall, bulletRate.Value(), &FireBallSkill::SpawnFireBall);
    else
        currentFireballNumber = 0;
}

} // namespace horde
