#pragma once
// Chaos Orb (SA005): every period a volley of orbs, bulletRate seconds apart,
// that bounce around the screen off its edges and off every foe they touch.
#include <cstdint>

#include "skills/OrbSkillBase.h"

namespace horde {

class ChaosOrbSkill : public OrbSkillBase {
public:
    static constexpr InvokeName kSpawnChaosOrb{"SpawnChaosOrb"};

    // [SECTION] Fields
    int32_t currentChaosOrbNumber = 0; // orbs already launched in the running volley

    // [SECTION] Skill operations
    // A fresh volley at once, then one every period.
    void ActiveSkill() override;
    // Next level; the volleys restart at once at the new period.
    void UpgradeSkill() override;
    // The volleys restart one full period later (only while active).
    void UpdateCountDown() override;

    // One orb of the running volley; schedules the next one while the volley lasts.
    void SpawnChaosOrb();

private:
    void StartVolleys(float firstDelay);
};

} // namespace horde
