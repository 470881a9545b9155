#pragma once
// Boomerang (SA006): every period a volley of boomerangs leaves the hero
// toward the nearest target within 10 units (else toward a random point on
// the screen), one every bulletRate seconds. Each flies out, comes back along
// a fixed line and cuts every foe on its way, for hero Damage x damage / 100
// (truncated).
#include <cstdint>

#include "platform/Math.h"
#include "skills/SkillBase.h"

namespace horde {

class BoomerangSkill : public SkillBase {
public:
    static constexpr InvokeName kSpawnBoomerang{"SpawnBoomerang"};
    static constexpr float kTargetRange = 10;

    // [SECTION] Fields
    int32_t currentBoomerangNumber = 0; // boomerangs already thrown in the running volley
    Vector2 defaultBoomerangScale{1, 1};

    // [SECTION] Skill operations
    // The first volley at once, then one every period.
    void ActiveSkill() override;
    void DeactiveSkill() override;
    // Next level; the rest of a running volley is dropped and the volleys restart at once.
    void UpgradeSkill() override;
    // The volleys restart one full period later (only while active).
    void UpdateCountDown() override;

    // One boomerang of the running volley; schedules the next while the volley lasts.
    void SpawnBoomerang();

private:
    void StartVolleys(float firstDelay);
};

} // namespace horde
