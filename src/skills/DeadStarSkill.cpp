/*
 * Launches a pair of stars each period from one repeating call. SpawnBoomerang checks for the
 * hero, plays the sound once and restarts the cooldown display, then has LaunchStar take, place,
 * aim and arm each star. After that a star steers and times itself, so stopping the skill ends
 * further launches but not the stars in flight.
 */
#include "skills/DeadStarSkill.h"

#include "hero/PlayerBase.h"
#include "services/SoundController.h"
#include "skills/DeadStarBoomerangController.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Skill operations

void DeadStarSkill::StartLaunches(float firstDelay) {
    // Dropping the old repeating call first keeps a single timer running at the current period.
    CancelInvoke(kSpawnBoomerang);
    InvokeRepeating(kSpawnBoomerang, firstDelay, CountDownPeriod(), &DeadStarSkill::SpawnBoomerang);
}

void DeadStarSkill::ActiveSkill() {
    isActive = true;
    StartLaunches(0);
}

void DeadStarSkill::DeactiveSkill() {
    isActive = false;
    CancelInvoke();
}

void DeadStarSkill::UpdateCountDown() {
    if (!isActive) return;
    StartLaunches(CountDownPeriod());
}

// [SECTION] Launch

DeadStarBoomerangController* DeadStarSkill::LaunchStar(float turnDegrees) {
    // Used below without a null test: SpawnBoomerang has already made sure there is a hero.
    PlayerBase* hero = Player();
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->DeadStarBoomerangPool() : nullptr;
    auto* star = pool ? pool->GetAs<DeadStarBoomerangController>() : nullptr;
    if (!star) return nullptr;
    star->transform().SetPosition(hero->transform().position());
    star->transform().SetLocalScale(defaultBoomerangScale * ScaledSize());
    // Each star asks anew: with no target in range each gets its own random point.
    direction = hero->GetClosestDirection(targetLayer, kTargetRange).Normalized();
    tmpPoint = direction.Rotated(turnDegrees);
    // Stars fly along their up axis, which is 90 degrees ahead of the rotation. An aim along +x
    // turned by 60 degrees gives a rotation of -30.
    star->transform().SetRotation(tmpPoint.AngleDeg() - 90.0f);
    star->SetData(HitDamageRoundedUp(), bulletSpeed.Value(), hero, targetLayer, ScaledDuration(),
                  knockBackForce.Value());
    // SetData does not take the source, so it is set here before the star can hit anything;
    // otherwise a reused star would keep its old one.
    star->source = type_Skill;
    return star;
}

void DeadStarSkill::SpawnBoomerang() {
    if (!Player()) return;
    SoundController::Play_Sounds(Type_Sound::Skill_SSA06_Boomerang_Super);
    RaiseOnSkillStartCD(CountDownPeriod());
    tmpBoomerang = LaunchStar(+kSpreadDegrees);
    tmpBoomerang2 = LaunchStar(-kSpreadDegrees);
}

} // namespace horde
