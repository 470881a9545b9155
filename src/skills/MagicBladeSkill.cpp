/*
 * A repeating call opens a volley each period; SpawnMagicBlade throws a blade and, while the
 * volley is incomplete, loops on or books itself again after bulletRate. The blade counter carries
 * the place in the volley between those calls, picks each blade's angle and returns to 0 once the
 * volley is full.
 */
#include "skills/MagicBladeSkill.h"

#include "hero/PlayerBase.h"
#include "platform/GameObject.h"
#include "services/SoundController.h"
#include "skills/MagicBladeController.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Skill operations

void MagicBladeSkill::StartVolleys(float firstDelay) {
    // The repeating call and the follow-up blades share this name, so both stop here. The counter
    // is kept: a volley cut after two of five blades goes on with index 2.
    CancelInvoke(kSpawnMagicBlade);
    InvokeRepeating(kSpawnMagicBlade, firstDelay, CountDownPeriod(), &MagicBladeSkill::SpawnMagicBlade);
}

void MagicBladeSkill::ActiveSkill() {
    isActive = true;
    StartVolleys(0);
}

void MagicBladeSkill::DeactiveSkill() {
    isActive = false;
    CancelInvoke();
}

void MagicBladeSkill::UpgradeSkill() {
    if (!RaiseLevel()) return;
    CancelInvoke();
    StartVolleys(0);
}

void MagicBladeSkill::UpdateCountDown() {
    if (!isActive) return; // the charms also change the period while the hero lies dead
    StartVolleys(CountDownPeriod());
}

// [SECTION] Launch

float MagicBladeSkill::BladeAngle(int index, int count) const {
    Vector2 base{1, 0};
    if (PlayerBase* hero = Player()) {
        // A near-zero direction has no usable angle, hence the threshold before the facing is used
        // instead.
        if (hero->moveDirection.SqrMagnitude() > 1e-10f)
            base = hero->moveDirection;
        else if (hero->FacingLeft())
            base = {-1, 0};
    }
    // Four blades with the hero moving straight up fly at 90, 180, 270 and 360 degrees.
    float step = count > 0 ? 360.0f / float(count) : 0.0f;
    return base.AngleDeg() + step * float(index);
}

void MagicBladeSkill::LaunchOne() {
    // Only a volley's first blade reports, so the countdown starts once per volley.
    if (currentMagicBladeNumber == 0) RaiseOnSkillStartCD(CountDownPeriod());

    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->MagicBladePool() : nullptr;
    if (auto* blade = pool ? pool->GetAs<MagicBladeController>() : nullptr) {
        blade->transform().SetPosition(transform().position());
        blade->transform().SetRotation(BladeAngle(currentMagicBladeNumber, VolleySize()));
        blade->transform().SetLocalScale(defaultMagicBladeScale * ScaledSize());
        SoundController::Play_Sounds(Type_Sound::Skill_SA008_Blade);
        blade->SetData(HitDamageTruncated(), kBladeLifetime, bulletSpeed.Value(), targetLayer, knockBackForce.Value());
        blade->source = type_Skill;
        magicBlade = blade;
    }
    // Counted even when the pool gave no blade: that angle stays empty, and the loop in
    // SpawnMagicBlade still ends.
    ++currentMagicBladeNumber;
}

void MagicBladeSkill::SpawnMagicBlade() {
    if (!Player()) return;
    LaunchOne();
    // With no gap the ring goes out whole, so every blade starts from the same move direction.
    while (bulletRate.Value() <= 0 && currentMagicBladeNumber < VolleySize())
        LaunchOne();
    if (currentMagicBladeNumber < VolleySize())
        Invoke(kSpawnMagicBlade, bulletRate.Value(), &MagicBladeSkill::SpawnMagicBlade);
    else
        currentMagicBladeNumber = 0;
}

} // namespace horde
