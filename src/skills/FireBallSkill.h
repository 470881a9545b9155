#pragma once
// Fireball (SA002): every period a volley of fireballs, one every bulletRate
// seconds, each toward the nearest target within 10 units (else toward a
// random point on the screen). A fireball explodes on the first target it
// touches and hurts everything within sizeB of it for hero Damage x damage /
// 100, truncated.
#include <cstdint>

#include "skills/SkillBase.h"

namespace horde {

class FireBallSkill : public SkillBase {
public:
    static constexpr InvokeName kSpawnFireBall{"SpawnFireBall"};
    static constexpr float kTargetRange = 10;

    // [SECTION] Fields
    int32_t currentFireballNumber = 0; // fireballs already launched in the running volley
    float damageAmount = 0;            // the last computed damage, before truncation

    // [SECTION] Skill operations
    // The first volley at once, then one every period.
    void ActiveSkill() override;
    void DeactiveSkill() override;
    // Next level; the rest of a running volley is dropped (the counter keeps
    // its value, so the next volley only makes up the missing count) and the
    // volleys restart at once at the new period.
    void UpgradeSkill() override;
    // The volleys restart one full period later (only while active).
    void UpdateCountDown() override;

    // One fireball of the running volley; schedules the next one while the volley lasts.
    void SpawnFireBall();

private:
    void StartVolleys(float firstDelay);
};

} // namespace horde
