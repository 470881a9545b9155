/*
 * Activation and upgrade both open a phase by refilling durationTimeLeft and then calling
 * DealDamage, while the hooks add the sound and the HUD's cooldown.
 */
#include "skills/TidalSkill.h"

#include "platform/render/Particles.h"
#include "services/SoundController.h"

namespace horde {

// [SECTION] Skill operations

void TidalSkill::ActiveSkill() {
    isActive = true;
    ShowEffect();
    ScaleEffect();
    durationTimeLeft = ScaledDuration();
    DealDamage();
}

void TidalSkill::UpgradeSkill() {
    if (!RaiseLevel()) return;
    SoundController::Play_Sounds(Type_Sound::Skill_SA004_Aura);
    // Drops the calls still pending from the old phase before DealDamage starts the new one.
    CancelInvoke();
    durationTimeLeft = ScaledDuration();
    DealDamage();
    ScaleEffect();
}

// [SECTION] Tick hooks

ParticleSystem* TidalSkill::Effect() const { return sonicEffect.Get(); }

void TidalSkill::OnTick() {
    if (!isFirstTimePlaySound) return;
    SoundController::Play_Sounds(Type_Sound::Skill_SA004_Aura);
    isFirstTimePlaySound = false;
}

void TidalSkill::OnPhaseEnd() {
    RaiseOnSkillStartCD(RestPeriod());
    // Arms the sound again for the next phase's first tick.
    isFirstTimePlaySound = true;
}

} // namespace horde
