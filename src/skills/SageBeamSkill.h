#pragma once
// Sage Beam (SSA03), the super skill of Magic Flare: every period a fan of
// piercing beams. At the first beam of a volley the fan is aimed: straight
// right while the hero stands still, else toward the nearest foe within 99
// units (or a random point on the screen); the fan opens 30 degrees to the
// left of that and beam i of n turns 60 / n x i degrees back. Beams hit for
// hero Damage x damage / 100, truncated, with a knock-back, and are scaled
// sizeA x the hero's SkillSizeA. A single level: upgrades do nothing.
#include <cstdint>

#include "platform/Math.h"
#include "skills/SkillBase.h"

namespace horde {

class SageBeamSkill : public SkillBase {
public:
    static constexpr InvokeName kSpawnSageBeam{"SpawnSageBeam"};
    static constexpr float kTargetRange = 99;
    static constexpr float kFanOpening = 30; // degrees left of the aim
    static constexpr float kFanWidth = 60;   // degrees the fan turns back over a volley

    // [SECTION] Fields
    int32_t currentBulletNumber = 0; // beams already fired in the running volley
    Vector2 defaultSizeScale{1, 1};
    Vector2 fireDirection; // the fan's first beam, set at each volley's start

    // [SECTION] Skill operations
    // The first volley at once, then one every period.
    void ActiveSkill() override;
    void DeactiveSkill() override;
    void UpgradeSkill() override {}
    // The volleys restart one full period later (only while active).
    void UpdateCountDown() override;

    // One beam of the running volley; schedules the next one while the volley lasts.
    void SpawnSageBeam();

    // The direction of beam `index` of a volley of `count`, from fireDirection.
    Vector2 BeamDirection(int index, int count) const;

private:
    void StartVolleys(float firstDelay);
    void AimFan();
};

} // namespace horde
