/*
 * Activation shows and scales the ring, sets the phase clock to the full scaled duration, and
 * deals damage at once before playing the sound.
 */
#include "skills/HolyFlameSkill.h"

#include "platform/render/Particles.h"
#include "services/SoundController.h"

namespace horde {

void HolyFlameSkill::ActiveSkill() {
    isActive = true;
    ShowEffect();
    ScaleEffect();
    durationTimeLeft = ScaledDuration();
    DealDamage();
    SoundController::Play_Sounds(Type_Sound::Skill_SSA04_Aura_Super);
}

ParticleSystem* HolyFlameSkill::Effect() const { return holyFlameEffect.Get(); }

} // namespace horde
