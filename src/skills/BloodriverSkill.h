#pragma once
// Bloodriver (SSA08), the super skill of Magic Blade: every period a wave of
// five blood blades bursts out from the hero, 72 degrees apart, starting
// along the way the hero last moved. One second after a wave, if any blade
// has hit anything since the wave began, the hero heals 2 % of its maximum
// health, rounded up: one heal per wave, however many blades hit.
#include <cstdint>

#include "platform/Event.h"
#include "platform/Math.h"
#include "skills/SkillBase.h"

namespace horde {

class BloodBladeController;

class BloodriverSkill : public SkillBase {
public:
    static constexpr InvokeName kSpawnBloodBlade{"SpawnBloodBlade"};
    static constexpr InvokeName kCheckBladeHitEnemyAndHeal{"CheckBladeHitEnemyAndHeal"};
    static constexpr int kBladesPerWave = 5;
    static constexpr float kBladeSpreadDegrees = 72;
    static constexpr float kBladeLifeTime = 0.4f; // seconds
    static constexpr float kHealDelay = 1.0f;     // seconds after the wave
    static constexpr float kHealFraction = 0.02f; // of the hero's maximum health
    // Waves closer together than this would run several times in one frame.
    static constexpr float kMinPeriod = 1.0f / 30.0f;

    // [SECTION] Fields
    Handle<BloodBladeController> bloodBlade;    // the last blade launched
    Vector2 defaultMagicBladeScale{2.5f, 2.5f}; // a blade's scale at S = 1
    int32_t bladeHitEnemyNumber = 0;            // blade hits since the wave began

    // [SECTION] Skill operations
    void ActiveSkill() override;
    void DeactiveSkill() override;
    // One level only.
    void UpgradeSkill() override {}
    // The waves restart one full period later, and one wave goes at once (only while active).
    void UpdateCountDown() override;

    void SpawnBloodBlade();
    void CheckBladeHitEnemyAndHeal();
    void OnBladeHitEnemyHandle() { ++bladeHitEnemyNumber; }

    // [SECTION] Counters, for tests and balance runs
    int waves = 0;
    int heals = 0;

    // [SECTION] Life-cycle steps
    void Start() override;

private:
    float WavePeriod() const;
    // The first blade's heading: the hero's last move, or the way it faces before it has moved.
    Vector2 WaveDirection(const PlayerBase& hero) const;

    // Held for the skill's whole life and dropped with it.
    Subscription m_onBladeHit;
};

} // namespace horde
