#pragma once
// Kin Slayer (SSA07), Spin's super skill: the same ring cycle with its own
// bigger blades, always on a circle of kRingRadius whatever the level data,
// and one war cry per activation rather than a sound per ring.
#include "skills/SpinSkill.h"

namespace horde {

class KinSlayerSkill : public SpinnerRingSkill {
public:
    static constexpr float kRingRadius = 3; // world units

    // [SECTION] Fields
    float durationTimeLeft = 0; // kept for the record layout; the cycle runs on delayed calls

    // [SECTION] Skill operations
    void ActiveSkill() override;
    void DeactiveSkill() override;
    // One level only.
    void UpgradeSkill() override {}

    // [SECTION] Ring operations
    // Also starts the HUD's countdown to the next ring (D + P).
    void SpawnSpinner() override;
    void DestroyAllSpinner() override;

protected:
    Pool* BladePool() const override;
    SpinnerController* TakeBlade(Pool& pool) const override;
};

} // namespace horde
