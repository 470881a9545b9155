/*
 * Runs the orb volleys as a chain of single delayed calls, in which SpawnOrbOfMadness launches an
 * orb and then schedules itself again. currentOrbNumber carries the place in the volley from one
 * call to the next.
 */
#include "skills/OrbOfMadnessSkill.h"

#include "hero/PlayerBase.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Skill operations

void OrbOfMadnessSkill::ActiveSkill() {
    currentOrbNumber = 0;
    isActive = true;
    CancelInvoke(kSpawnOrbOfMadness);
    SpawnOrbOfMadness();
}

void OrbOfMadnessSkill::UpdateCountDown() {
    if (!isActive) return;
    // Without this the old pending call would survive and a second chain would run beside the new
    // one.
    CancelInvoke(kSpawnOrbOfMadness);
    SpawnOrbOfMadness();
}

// [SECTION] Launch

void OrbOfMadnessSkill::SpawnOrbOfMadness() {
    PlayerBase* hero = Player();
    if (!hero) return;
    if (currentOrbNumber == 0) RaiseOnSkillStartCD(CountDownPeriod());

    Spawner* spawner = Spawner::Instance();
    Vector2 scale = defaultScale * ScaledSize();
    LaunchOrb(spawner ? spawner->OrbOfMadnessPool() : nullptr, *hero, &scale);

    // Counted even when no orb came from the pool, so the rhythm holds. With a volley of 3, a rate
    // of 0.2 and a period of 5, launches fall at 0, 0.2, 0.4 and then 5.4 seconds.
    ++currentOrbNumber;
    if (currentOrbNumber < VolleySize()) {
        Invoke(kSpawnOrbOfMadness, bulletRate.Value(), &OrbOfMadnessSkill::SpawnOrbOfMadness);
    } else {
        currentOrbNumber = 0;
        Invoke(kSpawnOrbOfMadness, CountDownPeriod(), &OrbOfMadnessSkill::SpawnOrbOfMadness);
    }
}

} // namespace horde
