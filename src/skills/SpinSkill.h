#pragma once
// The ring skills. SpinnerRingSkill holds what Spin and Kin Slayer share: a
// ring of blades taken from a pool, made children of the skill's object and
// slid out to evenly spaced points on a circle, which the object's RingRotator
// turns about the hero. A ring lasts the skill's duration D, and the next one
// comes a period P after it dissolved.
//
// Spin (SA007): n = numberOfBullet blades on a circle of radius sizeB, each
// hitting for hero Damage x damage / 100 (truncated).
#include <vector>

#include "platform/Math.h"
#include "skills/SkillBase.h"

namespace horde {

class Pool;
class SpinnerController;

class SpinnerRingSkill : public SkillBase {
public:
    static constexpr InvokeName kSpawnSpinner{"SpawnSpinner"};
    static constexpr InvokeName kDestroyAllSpinner{"DestroyAllSpinner"};
    static constexpr float kPlaceTime = 1.0f; // seconds a blade takes to slide out to its place

    // [SECTION] Fields
    std::vector<Handle<SpinnerController>> spinners; // the blades of the ring in play
    Vector2 tmpDirection;                            // the last blade's place, local to the skill

    // [SECTION] Skill operations
    // Nothing: the next cycle reads the new period by itself.
    void UpdateCountDown() override {}

    // [SECTION] Ring operations
    // Makes a ring, and schedules its end and the next one.
    virtual void SpawnSpinner() = 0;
    // Gives every blade of the ring back to its pool.
    virtual void DestroyAllSpinner() = 0;
    // Every live blade to local scale S.
    void UpdateScale() override;
    // Blades of the ring still in play.
    int LiveBladeCount() const;

protected:
    // The pool this ring's blades come from and go back to.
    virtual Pool* BladePool() const = 0;
    // A blade of this ring's kind from the pool; nullptr when it gives anything else.
    virtual SpinnerController* TakeBlade(Pool& pool) const = 0;
    // numberOfBullet blades on a circle of `radius` around the skill; also sets
    // the ring's turning speed from bulletSpeed (degrees per second) when it has one.
    void LaunchRing(float radius);
    void ReleaseRing();
    // The ring dissolves after D; the next one comes D + P from now.
    void ScheduleNextCycle();
};

class SpinSkill : public SpinnerRingSkill {
public:
    // [SECTION] Skill operations
    // A new ring at once.
    void ActiveSkill() override;
    void DeactiveSkill() override;
    // Next level, and a new ring at once with the new numbers.
    void UpgradeSkill() override;

    // [SECTION] Ring operations
    void SpawnSpinner() override;
    // Also starts the HUD's countdown to the next ring (one period).
    void DestroyAllSpinner() override;

protected:
    Pool* BladePool() const override;
    SpinnerController* TakeBlade(Pool& pool) const override;
};

} // namespace horde
