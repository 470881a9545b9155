#pragma once
// Magic Flare (SA003), the spell every run starts with: every period it fires
// a volley of flares from the hero toward the nearest target within 10 units
// (else toward a random point on the screen), one flare every bulletRate
// seconds. A flare hits for hero Damage x damage / 100, rounded up.
#include <cstdint>

#include "skills/SkillBase.h"

namespace horde {

class ParticleSystem;

class MagicFlareSkill : public SkillBase {
public:
    static constexpr InvokeName kSpawnMagicFlare{"SpawnMagicFlare"};
    static constexpr float kTargetRange = 10;

    // [SECTION] Fields
    int32_t currentBulletNumber = 0;  // flares already launched in the running volley
    Handle<ParticleSystem> hitEffect; // the hit burst, a child of the skill set in the template

    // [SECTION] Skill operations
    // The first volley comes one cool-down (without the hero's factor) after activation.
    void ActiveSkill() override;
    void DeactiveSkill() override;
    // Next level, and the volleys restart one cool-down later at the new period.
    void UpgradeSkill() override;
    // The volleys restart one full period later (only while active).
    void UpdateCountDown() override;

    // One flare of the running volley; schedules the next one while the volley lasts.
    void SpawnMagicFlare();

private:
    void StartVolleys(float firstDelay);
};

} // namespace horde
