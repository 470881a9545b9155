/*
 * Fires orbs in volleys from two calls under one name: a repeating call opens a volley each
 * period, and SpawnChaosOrb schedules itself again until VolleySize() is reached.
 * currentChaosOrbNumber carries the progress between those calls, so whatever restarts the timer
 * without resetting it makes the next volley shorter.
 */
#include "skills/ChaosOrbSkill.h"

#include "hero/PlayerBase.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Skill operations

void ChaosOrbSkill::StartVolleys(float firstDelay) {
    CancelInvoke(kSpawnChaosOrb);
    InvokeRepeating(kSpawnChaosOrb, firstDelay, CountDownPeriod(), &ChaosOrbSkill::SpawnChaosOrb);
}

void ChaosOrbSkill::ActiveSkill() {
    currentChaosOrbNumber = 0;
    isActive = true;
    StartVolleys(0);
    RaiseOnSkillStartCD(CountDownPeriod());
}

void ChaosOrbSkill::UpgradeSkill() {
    if (!RaiseLevel()) return;
    CancelInvoke(); // also the rest of a running volley; the counter keeps its value
    StartVolleys(0);
}

void ChaosOrbSkill::UpdateCountDown() {
    if (!isActive) return;
    StartVolleys(CountDownPeriod());
}

// [SECTION] Launch

void ChaosOrbSkill::SpawnChaosOrb() {
    PlayerBase* hero = Player();
    if (!hero) return;
    // Only the first orb of a volley restarts the cooldown display; the later ones belong to the
    // same period.
    if (currentChaosOrbNumber == 0) RaiseOnSkillStartCD(CountDownPeriod());

    Spawner* spawner = Spawner::Instance();
    LaunchOrb(spawner ? spawner->ChaosOrbPool() : nullptr, *hero);

    // Counted even when there was no spawner to give a pool, so a volley still comes to its end.
    ++currentChaosOrbNumber;
    if (currentChaosOrbNumber < VolleySize())
        Invoke(kSpawnChaosOrb, bulletRate.Value(), &ChaosOrbSkill::SpawnChaosOrb);
    else
        currentChaosOrbNumber = 0;
}

} // namespace horde
