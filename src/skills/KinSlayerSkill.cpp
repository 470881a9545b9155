/*
 * Each ring launch reports its cooldown, sends the blades out and books the next cycle, so one
 * activation keeps the ring coming back until the delayed calls are cancelled.
 */
#include "skills/KinSlayerSkill.h"

#include "services/SoundController.h"
#include "skills/KinSlayerController.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Skill operations

void KinSlayerSkill::ActiveSkill() {
    isActive = true;
    SpawnSpinner();
    SoundController::Play_Sounds(Type_Sound::Skill_SSA07_Spinner_Super);
}

void KinSlayerSkill::DeactiveSkill() {
    isActive = false;
    CancelInvoke();
    DestroyAllSpinner();
}

// [SECTION] Ring operations

void KinSlayerSkill::SpawnSpinner() {
    // The countdown spans the whole cycle: 3 s of duration and a 5 s period show as 8 s.
    RaiseOnSkillStartCD(ScaledDuration() + CountDownPeriod());
    LaunchRing(kRingRadius);
    ScheduleNextCycle();
}

void KinSlayerSkill::DestroyAllSpinner() { ReleaseRing(); }

Pool* KinSlayerSkill::BladePool() const {
    // Without a spawner there is no pool, and the result is nullptr.
    Spawner* spawner = Spawner::Instance();
    return spawner ? spawner->KinSlayerSpinPool() : nullptr;
}

SpinnerController* KinSlayerSkill::TakeBlade(Pool& pool) const { return pool.GetAs<KinSlayerController>(); }

} // namespace horde
