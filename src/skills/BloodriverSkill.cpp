/*
 * A repeating timer calls SpawnBloodBlade, which zeroes the hit count, arms one delayed heal check
 * and launches the wave from the pool. Blades in flight report back only through a static event
 * that Start subscribes to, so a blade needs no link to the skill. The count is what joins the two
 * halves: hits raise it, and the heal check reads it when its delay is over.
 */
#include "skills/BloodriverSkill.h"

#include <algorithm>

#include "hero/PlayerBase.h"
#include "services/SoundController.h"
#include "skills/BloodBladeController.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Life-cycle steps

void BloodriverSkill::Start() {
    m_onBladeHit = BloodBladeController::OnBladeHitEnemy.Subscribe([this] { OnBladeHitEnemyHandle(); });
}

// [SECTION] Skill operations

float BloodriverSkill::WavePeriod() const { return std::max(kMinPeriod, CountDownPeriod()); }

void BloodriverSkill::ActiveSkill() {
    isActive = true;
    // Activating an already active skill must replace the timer; otherwise two would run side by
    // side and double the waves.
    CancelInvoke(kSpawnBloodBlade);
    InvokeRepeating(kSpawnBloodBlade, 0, WavePeriod(), &BloodriverSkill::SpawnBloodBlade);
}

void BloodriverSkill::DeactiveSkill() {
    isActive = false;
    // Without a name this drops every pending call, so the last wave's heal check goes too, while
    // blades already in flight keep their own timers.
    CancelInvoke();
}

void BloodriverSkill::UpdateCountDown() {
    // The charms change the period also while the hero lies dead; a dead hero's blades stay put.
    if (!isActive) return;
    CancelInvoke(kSpawnBloodBlade);
    InvokeRepeating(kSpawnBloodBlade, WavePeriod(), WavePeriod(), &BloodriverSkill::SpawnBloodBlade);
    SpawnBloodBlade();
}

// [SECTION] Waves

Vector2 BloodriverSkill::WaveDirection(const PlayerBase& hero) const {
    // The length doesn't matter, as the caller takes only the angle; a near-zero vector has no
    // usable angle, hence the fallback to the facing side.
    Vector2 d = hero.MoveDirection();
    if (d.SqrMagnitude() > 1e-10f) return d;
    return hero.FacingLeft() ? Vector2{-1, 0} : Vector2{1, 0};
}

void BloodriverSkill::SpawnBloodBlade() {
    PlayerBase* hero = Player();
    if (!hero) return;
    // The cooldown report, heal check, sound and wave count come before the pool look-up, so they
    // happen even when no blade can be launched.
    RaiseOnSkillStartCD(WavePeriod());
    bladeHitEnemyNumber = 0;
    Invoke(kCheckBladeHitEnemyAndHeal, kHealDelay, &BloodriverSkill::CheckBladeHitEnemyAndHeal);
    SoundController::Play_Sounds(Type_Sound::Skill_SSA08_Bloodriver);
    ++waves;

    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->BloodBladePool() : nullptr;
    if (!pool) return;
    float heading = WaveDirection(*hero).AngleDeg();
    float size = ScaledSize();
    int damageNumber = HitDamageTruncated();
    for (int i = 0; i < kBladesPerWave; ++i) {
        auto* blade = pool->GetAs<BloodBladeController>();
        if (!blade) continue;
        blade->SetData(damageNumber, kBladeLifeTime, bulletSpeed.Value(), targetLayer, hero, knockBackForce.Value());
        blade->source = type_Skill;
        Transform& t = blade->transform();
        t.SetPosition(transform().position());
        // With a heading of 90 the blades point at 90, 162, 234, 306 and 378 degrees, the last
        // being the same as 18.
        t.SetRotation(heading + kBladeSpreadDegrees * float(i));
        t.SetLocalScale({defaultMagicBladeScale.x * size, defaultMagicBladeScale.y * size});
        bloodBlade = blade;
    }
}

void BloodriverSkill::CheckBladeHitEnemyAndHeal() {
    if (bladeHitEnemyNumber <= 0) return;
    PlayerBase* hero = Player();
    if (!hero) return;
    // Rounded up, with the float noise of the product absorbed (200 x 0.02 is 4, not 5).
    int heal = RoundUpDamage(hero->MaxHp().Value() * kHealFraction);
    hero->SetCurrentHp(hero->CurrentHp() + heal);
    ++heals;
}

} // namespace horde
