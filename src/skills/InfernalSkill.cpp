/*
 * A repeating call drops the meteors: each one is taken from the pool, aimed, and moved by a
 * linear tween whose completion calls Land. Deactivating cancels the delayed calls only; the
 * tweens of meteors already falling are left alone.
 */
#include "skills/InfernalSkill.h"

#include "hero/PlayerBase.h"
#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"
#include "services/SoundController.h"
#include "skills/MeteorController.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Skill operations

void InfernalSkill::ActiveSkill() {
    isActive = true;
    CancelInvoke(kSpawnMeteor);
    InvokeRepeating(kSpawnMeteor, 0, CountDownPeriod(), &InfernalSkill::SpawnMeteor);
}

void InfernalSkill::DeactiveSkill() {
    isActive = false;
    CancelInvoke();
}

// [SECTION] Launch

float InfernalSkill::FallTime() const {
    // A speed of zero or less gives a fall of 0 seconds instead of a division by zero; at speed 14
    // it takes 7 / 14 = 0.5 s.
    float speed = bulletSpeed.Value();
    return speed > 0 ? kFallHeight / speed : 0.0f;
}

void InfernalSkill::SpawnMeteor() {
    PlayerBase* hero = Player();
    if (!hero) return;
    // Reported before the pool is asked, so the countdown runs even when no meteor can be had.
    RaiseOnSkillStartCD(CountDownPeriod());

    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->MeteorEffectPool() : nullptr;
    auto* meteor = pool ? pool->GetAs<MeteorController>() : nullptr;
    if (!meteor) return;
    meteor->transform().SetLocalScale(defaultScale * ScaledSize());
    Vector2 target = hero->GetRamdomTargetPositionOnScreen();
    // The start is 7 units off on both axes, so the path is about 9.9 units long and covered at
    // about 1.4 times bulletSpeed.
    meteor->Aim(target + Vector2{kFallHeight, kFallHeight}, target);
    // The tween is tied to the meteor's life: a meteor recycled early never lands twice.
    Handle<InfernalSkill> self = this;
    Handle<MeteorController> rock = meteor;
    Tweens::Move(meteor->transform(), target, FallTime()).SetEase(Ease::Linear).OnComplete([self, rock] {
        InfernalSkill* skill = self.Get();
        MeteorController* m = rock.Get();
        if (skill && m)
            skill->Land(*m);
        else if (m)
            m->DestroyByPool();
    });
}

void InfernalSkill::Land(MeteorController& meteor) {
    // Copied while the meteor is still in play, because the damage below is dealt after its
    // release.
    Vector2 at = meteor.target;
    FireBallExplosionEffect::Spawn(at, sizeB.Value());
    meteor.DestroyByPool();
    SoundController::Play_Sounds(Type_Sound::Skill_SSA02_Bombard);
    FireBallExplosionEffect::DamageArea(at, sizeB.Value(), targetLayer, HitDamageTruncated(), m_hits, type_Skill);
    ++meteorsLanded;
}

} // namespace horde
