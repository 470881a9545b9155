/*
 * Fires fans of beams on a repeating timer. The first beam of a volley aims the fan and announces
 * the cooldown; the later ones follow through single delayed calls that share the timer's name,
 * with currentBulletNumber telling them apart.
 */
#include "skills/SageBeamSkill.h"

#include "hero/PlayerBase.h"
#include "platform/GameObject.h"
#include "services/SoundController.h"
#include "skills/SageBeamController.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Skill operations

void SageBeamSkill::StartVolleys(float firstDelay) {
    // The repeating call and the pending beam of a running volley share this name, so both are
    // dropped.
    CancelInvoke(kSpawnSageBeam);
    InvokeRepeating(kSpawnSageBeam, firstDelay, CountDownPeriod(), &SageBeamSkill::SpawnSageBeam);
}

void SageBeamSkill::ActiveSkill() {
    isActive = true;
    StartVolleys(0);
}

void SageBeamSkill::DeactiveSkill() {
    isActive = false;
    CancelInvoke();
}

void SageBeamSkill::UpdateCountDown() {
    if (!isActive) return; // the charms also change the period while the hero lies dead
    StartVolleys(CountDownPeriod());
}

// [SECTION] Launch

void SageBeamSkill::AimFan() {
    Vector2 base{1, 0};
    PlayerBase* hero = Player();
    // A squared length under 1e-10 counts as standing still, which keeps the aim at straight
    // right.
    if (hero && hero->moveDirection.SqrMagnitude() >= 1e-10f) base = hero->GetClosestDirection(kTargetRange);
    fireDirection = base.Rotated(kFanOpening);
}

Vector2 SageBeamSkill::BeamDirection(int index, int count) const {
    // Divides by count, not count - 1, so the far edge is not reached: with 6 beams and the aim at
    // 0 degrees they leave at 30, 20, 10, 0, -10 and -20. A count of zero gives no turn instead of
    // a division by zero.
    float step = count > 0 ? -kFanWidth / float(count) : 0.0f;
    return fireDirection.Rotated(step * float(index));
}

void SageBeamSkill::SpawnSageBeam() {
    PlayerBase* hero = Player();
    if (!hero) return;
    if (currentBulletNumber == 0) {
        RaiseOnSkillStartCD(CountDownPeriod());
        AimFan();
    }

    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->SageBeamPool() : nullptr;
    if (auto* beam = pool ? pool->GetAs<SageBeamController>() : nullptr) {
        Vector2 direction = BeamDirection(currentBulletNumber, VolleySize());
        beam->transform().SetPosition(hero->transform().position());
        beam->transform().SetLocalScale(defaultSizeScale * ScaledSize());
        // Long along its flight: its up axis points where it goes.
        if (direction.SqrMagnitude() > 0) beam->transform().SetRotation(direction.AngleDeg() - 90);
        SoundController::Play_Sounds(Type_Sound::Skill_SSA03_Repeater);
        beam->SetData(direction, targetLayer, HitDamageTruncated(), bulletSpeed.Value(), knockBackForce.Value());
        beam->source = type_Skill;
    }

    // Advances even when the pool gave no beam, so the volley still ends and the other beams keep
    // their angles.
    ++currentBulletNumber;
    if (currentBulletNumber < VolleySize())
        Invoke(kSpawnSageBeam, bulletRate.Value(), &SageBeamSkill::SpawnSageBeam);
    else
        currentBulletNumber = 0;
}

} // namespace horde
