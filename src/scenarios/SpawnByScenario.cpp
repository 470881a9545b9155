/*
 * Drives the common enemy waves from two sources: the clock tick, which moves currentSpawnIndex
 * forward, and a delayed call of SpawnEnemy, which fills the field and schedules itself again.
 * Both share the wave index, the pass counter and the pause flag. A boss fight's preparation
 * breaks the chain of delayed calls, and the start of a later wave begins a new one.
 */
#include "scenarios/SpawnByScenario.h"

#include <cmath>

#include "foes/BossEvents.h"
#include "platform/Trace.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "run/DigitalClock.h"
#include "run/MapData.h"
#include "scenarios/SpawnBossByScenario.h"
#include "scenarios/SpawnEnemyScreen.h"
#include "scenarios/SpawnScenarioData.h"
#include "services/SoundController.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {} // namespace

void SpawnByScenario::Start() {
    if (mapData && Profile::IsOpen()) {
        int index = DataSaved::Get_Loading_Map_Index();
        // An index outside the map list, or a path with nothing loaded, keeps the spawnData set in
        // the scene.
        if (index >= 0 && size_t(index) < mapData->maps.size())
            if (const SpawnScenarioData* data = SpawnScenarioData::Find(mapData->maps[size_t(index)].spawnCreepData))
                spawnData = data;
    }
}

void SpawnByScenario::OnEnable() {
    m_clock = DigitalClock::OnTimeChangeBySecond.Subscribe([this](int t) { OnTimeChangeBySecondHandle(t); });
    m_prepareBoss = SpawnBossByScenario::OnPrepareSpawnBoss.Subscribe([this] { OnPrepareSpawnBossHandle(); });
    m_endFight = BossBarrierEvents::OnEndFightWithBoss.Subscribe([this] { OnEndFightWithBossHandle(); });
}

// The handlers capture this, so the subscriptions are dropped while the component is disabled;
// OnEnable makes them anew.
void SpawnByScenario::OnDisable() {
    m_clock.Reset();
    m_prepareBoss.Reset();
    m_endFight.Reset();
}

Spawner* SpawnByScenario::Registry() const { return spawner ? spawner : Spawner::Instance(); }

// [SECTION] Clock

void SpawnByScenario::OnTimeChangeBySecondHandle(int time) {
    currentTime = float(time);
    if (!spawnData) return;
    const auto& waves = spawnData->waveDatas;
    // At index -1 the time test is skipped, so the first wave starts on the first tick whatever
    // its timeSpawn says.
    if (currentSpawnIndex != -1) {
        // The current wave lasts until a tick strictly past its time.
        if (currentSpawnIndex < 0 || size_t(currentSpawnIndex) >= waves.size()) return;
        // timeSpawn is the end of the wave, not its start: with 60, tick 60 still belongs to it
        // and tick 61 brings in the next.
        if (!(waves[size_t(currentSpawnIndex)].timeSpawn < float(time))) return;
    }
    if (size_t(currentSpawnIndex + 1) >= waves.size()) return; // the last wave never ends
    ++currentSpawnIndex;
    isFirstTimeSpawnInWave = true;
    spawnTimeCount = 0;
    Trace::Emit("wave", {{"index", currentSpawnIndex}});
    // The index moves on during a boss fight too, but a wave that begins then gets no pass,
    // neither now nor when the fight ends.
    if (!isPauseSpawn) {
        // Drops the pass still pending from the wave before; the direct call below takes its
        // place, so one chain runs at a time.
        CancelInvoke(kSpawnEnemy);
        SpawnEnemy();
    }
    if (waves[size_t(currentSpawnIndex)].isWarningNewWave) {
        SoundController::Play_Sounds(Type_Sound::Enemy_Warning);
        OnEnemyWarning.Raise(kWarningSeconds);
    }
}

// [SECTION] Spawn pass

void SpawnByScenario::SpawnEnemy() {
    if (isPauseSpawn || !spawnData || currentSpawnIndex < 0 || size_t(currentSpawnIndex) >= spawnData->waveDatas.size())
        return;
    const WaveData& wave = spawnData->waveDatas[size_t(currentSpawnIndex)];
    Spawner* registry = Registry();
    for (const EnemySpawnData& kind : wave.enemySpawnDatas) {
        tmpSpawnData = &kind;
        tmpPool = registry ? registry->GetEnemyPool(kind.enemyType) : nullptr;
        if (!tmpPool) continue;
        if (isFirstTimeSpawnInWave) {
            // Rounding up can overshoot: a count of 12 gives 3 a pass, 15 after five passes. The
            // ramp does not look at how many are already active.
            numberEnemyForSpawn = CeilToInt(float(kind.maxEnemyCount) / float(kRampPasses));
        } else {
            // Tops up to the count from what the pool has active, survivors of earlier waves
            // included. After an overshoot of 15 for 12 this is -3, hence the clamp to 0.
            numberEnemyForSpawn = kind.maxEnemyCount - tmpPool->GetActiveCount();
            if (numberEnemyForSpawn < 0) numberEnemyForSpawn = 0;
        }
        for (int i = 0; i < numberEnemyForSpawn; ++i) {
            tmpPoolable = tmpPool->Get();
            if (!tmpPoolable) break;
            Vector2 at = spawnEnemyScreen ? spawnEnemyScreen->GetRandomSpawnPoint() : Vector2{};
            tmpPoolable->transform().SetPosition(at);
        }
    }
    ++spawnTimeCount;
    // The fifth pass ends the ramp and falls through to the time test below; passes one to four
    // schedule the next without it.
    if (spawnTimeCount >= kRampPasses) {
        isFirstTimeSpawnInWave = false;
    } else if (isFirstTimeSpawnInWave) {
        ScheduleSpawn();
        return;
    }
    // Top-ups stop once the clock reaches timeSpawn, in the last wave as well.
    if (currentTime < wave.timeSpawn) ScheduleSpawn();
}

void SpawnByScenario::ScheduleSpawn() {
    CancelInvoke(kSpawnEnemy);
    Invoke(kSpawnEnemy, kPassSeconds, &SpawnByScenario::SpawnEnemy);
}

// [SECTION] Boss fight

void SpawnByScenario::OnPrepareSpawnBossHandle() {
    // Cancelling removes the waiting pass, while the flag keeps the clock handler from starting
    // another.
    CancelInvoke(kSpawnEnemy);
    isPauseSpawn = true;
}

// Clearing the flag schedules nothing; the next pass comes from the clock handler when it starts a
// wave.
void SpawnByScenario::OnEndFightWithBossHandle() { isPauseSpawn = false; }

} // namespace horde
