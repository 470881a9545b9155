/*
 * A ring lives through two delayed calls. SpawnSpinner launches the blades and then schedules both
 * its own end and the next SpawnSpinner, so the cycle keeps itself going until CancelInvoke. The
 * base class places blades and tracks them in `spinners`, while SpinSkill supplies the pool and
 * decides when a ring starts. LaunchRing only appends to that list, so activation and upgrade
 * release the old ring first.
 */
#include "skills/SpinSkill.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"
#include "services/SoundController.h"
#include "skills/RingRotator.h"
#include "skills/SpinnerController.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {
// Broken data (no duration and no cooldown) must not respawn a ring inside the same frame for ever.
constexpr float kShortestCycle = 0.1f;
} // namespace

// [SECTION] The shared ring

void SpinnerRingSkill::LaunchRing(float radius) {
    // A bulletSpeed of 0 or less leaves the rotator at the speed it already has.
    if (auto* rotator = GetComponent<RingRotator>(); rotator && bulletSpeed.Value() > 0)
        rotator->degreesPerSecond = bulletSpeed.Value();
    Pool* pool = BladePool();
    if (!pool) return;
    int count = VolleySize();
    int damageValue = HitDamageTruncated();
    float scale = ScaledSize();
    // The clamp matters: a negative count turned into size_t would ask for an enormous reserve.
    spinners.reserve(spinners.size() + size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        SpinnerController* blade = TakeBlade(*pool);
        if (!blade) continue;
        blade->SetData(damageValue, targetLayer, knockBackForce.Value());
        blade->source = type_Skill;
        Transform& t = blade->transform();
        t.SetPosition(transform().position());
        t.SetParent(&transform(), true);
        t.SetLocalRotation(0);
        t.SetLocalScale(Vector2::one() * scale);
        // Four blades stand at 0, 90, 180 and 270 degrees from up. The angle follows i, not the
        // blades taken, so a skipped blade leaves a gap. Inside the loop count is at least 1, so
        // the division holds.
        tmpDirection = Vector2::up().Rotated(360.0f / float(count) * float(i)) * radius;
        Tweens::LocalMove(t, tmpDirection, kPlaceTime);
        spinners.push_back(blade);
    }
}

// Handles that no longer resolve are skipped. With a null pool, ReleaseTo destroys the blade
// instead.
void SpinnerRingSkill::ReleaseRing() {
    Pool* pool = BladePool();
    for (const Handle<SpinnerController>& h : spinners)
        if (SpinnerController* blade = h.Get()) blade->ReleaseTo(pool);
    spinners.clear(); // keeps its room: the next ring allocates nothing
}

void SpinnerRingSkill::ScheduleNextCycle() {
    float ringTime = ScaledDuration();
    Invoke(kDestroyAllSpinner, ringTime, &SpinnerRingSkill::DestroyAllSpinner);
    // Both delays count from now: with D = 3 and P = 2 the ring ends at 3 s and the next comes at
    // 5 s.
    Invoke(kSpawnSpinner, std::max(kShortestCycle, ringTime + CountDownPeriod()), &SpinnerRingSkill::SpawnSpinner);
}

void SpinnerRingSkill::UpdateScale() {
    float scale = ScaledSize();
    for (const Handle<SpinnerController>& h : spinners)
        if (SpinnerController* blade = h.Get()) blade->transform().SetLocalScale(Vector2::one() * scale);
}

int SpinnerRingSkill::LiveBladeCount() const {
    return int(std::count_if(spinners.begin(), spinners.end(), [](const Handle<SpinnerController>& h) {
        SpinnerController* blade = h.Get();
        // A blade already handed back may still resolve, so it must also be active to count.
        return blade && blade->gameObject().activeSelf();
    }));
}

// [SECTION] Spin (SA007)

void SpinSkill::ActiveSkill() {
    isActive = true;
    DestroyAllSpinner();
    SpawnSpinner();
}

void SpinSkill::DeactiveSkill() {
    isActive = false;
    DestroyAllSpinner();
    CancelInvoke();
}

void SpinSkill::UpgradeSkill() {
    if (!RaiseLevel()) return;
    // The old ring's pending calls must go first, or they would dissolve the new ring early and
    // launch another over it.
    CancelInvoke();
    DestroyAllSpinner();
    SpawnSpinner();
}

void SpinSkill::SpawnSpinner() {
    LaunchRing(sizeB.Value());
    SoundController::Play_Sounds(Type_Sound::Skill_SA007_Spinner);
    ScheduleNextCycle();
}

void SpinSkill::DestroyAllSpinner() {
    RaiseOnSkillStartCD(CountDownPeriod());
    ReleaseRing();
}

Pool* SpinSkill::BladePool() const {
    Spawner* spawner = Spawner::Instance();
    return spawner ? spawner->SpinnerPool() : nullptr;
}

SpinnerController* SpinSkill::TakeBlade(Pool& pool) const { return pool.GetAs<SpinnerController>(); }

} // namespace horde
