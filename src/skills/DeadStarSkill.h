#pragma once
// Dead Star (SSA06), the boomerang's super skill: every period two big stars
// leave the hero, 60 degrees either side of the nearest target (else of a
// random point on the screen), curve back and circle the hero for the skill's
// duration, cutting every foe they pass for hero Damage x damage / 100,
// rounded up.
#include "platform/Math.h"
#include "skills/SkillBase.h"

namespace horde {

class DeadStarBoomerangController;

class DeadStarSkill : public SkillBase {
public:
    static constexpr InvokeName kSpawnBoomerang{"SpawnBoomerang"};
    static constexpr float kTargetRange = 10;
    static constexpr float kSpreadDegrees = 60; // each star's turn away from the aim

    // [SECTION] Fields
    Vector2 defaultBoomerangScale{1, 1};
    Handle<DeadStarBoomerangController> tmpBoomerang, tmpBoomerang2; // the two stars last launched
    Vector2 tmpPoint;
    Vector2 direction; // the last aim, normalised

    // [SECTION] Skill operations
    // The first pair at once, then a pair every period.
    void ActiveSkill() override;
    void DeactiveSkill() override;
    // One level only: nothing to raise.
    void UpgradeSkill() override {}
    // The launches restart one full period later (only while active).
    void UpdateCountDown() override;

    // Launches the pair.
    void SpawnBoomerang();

private:
    void StartLaunches(float firstDelay);
    DeadStarBoomerangController* LaunchStar(float turnDegrees);
};

} // namespace horde
