#pragma once
// Infernal (SSA02), the super skill of Fireball: every period one meteor
// falls on a random foe on the screen (a random point when there is none).
// It comes down from 7 units up and right of the point in 7 / bulletSpeed
// seconds, then blasts everything on its layers within sizeB for hero Damage
// x damage / 100, truncated, with the fireball's explosion. Meteors are
// scaled sizeA x the hero's SkillSizeA. A single level: upgrades do nothing,
// and a changed cooldown multiplier only counts from the next activation.
#include <cstdint>

#include "platform/Math.h"
#include "skills/FireBallExplosionEffect.h"
#include "skills/SkillBase.h"

namespace horde {

class MeteorController;

class InfernalSkill : public SkillBase {
public:
    static constexpr InvokeName kSpawnMeteor{"SpawnMeteor"};
    static constexpr float kFallHeight = 7; // the meteor starts this far up and right of its point

    // [SECTION] Fields
    Vector2 defaultScale{1, 1};
    int32_t meteorsLanded = 0; // impacts since the skill was made

    // [SECTION] Skill operations
    // The first meteor at once, then one every period (fixed until the next activation).
    void ActiveSkill() override;
    void DeactiveSkill() override;
    void UpgradeSkill() override {}
    void UpdateCountDown() override {}

    // Drops one meteor.
    void SpawnMeteor();
    // Seconds a meteor takes to fall.
    float FallTime() const;

private:
    // The tween brought the meteor down: blast, sound, damage, and the meteor back to its pool.
    void Land(MeteorController& meteor);

    FireBallExplosionEffect::AreaHits m_hits;
};

} // namespace horde
