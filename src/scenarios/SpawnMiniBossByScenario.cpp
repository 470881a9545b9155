/*
 * Walks a time-ordered list of mini-boss entries, with currentSpawnIndex as the last one used.
 * Start settles which list is played, the clock handler takes the next due entry and places its
 * mini-bosses, and the boss fight events merely switch the pause flag that the handler reads.
 */
#include "scenarios/SpawnMiniBossByScenario.h"

#include "foes/BossEvents.h"
#include "platform/Trace.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "run/DigitalClock.h"
#include "run/MapData.h"
#include "scenarios/SpawnBossByScenario.h"
#include "scenarios/SpawnEnemyScreen.h"
#include "scenarios/SpawnMiniBossData.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

void SpawnMiniBossByScenario::Start() {
    // A map index that addresses no record keeps the scene data.
    if (mapData && Profile::IsOpen()) {
        int index = DataSaved::Get_Loading_Map_Index();
        if (index >= 0 && size_t(index) < mapData->maps.size())
            if (const SpawnMiniBossData* data = SpawnMiniBossData::Find(mapData->maps[size_t(index)].spawnMiniBossData))
                spawnData = data;
    }
    // Comes after the map lookup so that the replacement wins. The entries are copied into a
    // member because spawnData is a bare pointer and needs a target that lives as long as the
    // component.
    if (replacementEntries) {
        m_replacement.waveDatas = *replacementEntries;
        spawnData = &m_replacement;
    }
}

void SpawnMiniBossByScenario::OnEnable() {
    m_clock = DigitalClock::OnTimeChangeBySecond.Subscribe([this](int t) { OnTimeChangeBySecondHandle(t); });
    m_prepareBoss = SpawnBossByScenario::OnPrepareSpawnBoss.Subscribe([this] { OnPrepareSpawnBossHandle(); });
    m_endFight = BossBarrierEvents::OnEndFightWithBoss.Subscribe([this] { OnEndFightWithBossHandle(); });
}

void SpawnMiniBossByScenario::OnDisable() {
    m_clock.Reset();
    m_prepareBoss.Reset();
    m_endFight.Reset();
}

Spawner* SpawnMiniBossByScenario::Registry() const { return spawner ? spawner : Spawner::Instance(); }

void SpawnMiniBossByScenario::OnTimeChangeBySecondHandle(int time) {
    if (!spawnData) return;
    size_t next = size_t(currentSpawnIndex + 1);
    if (next >= spawnData->waveDatas.size()) return;
    const MiniBossWaveData& entry = spawnData->waveDatas[next];
    // An entry is due on its own second: one at 90 is used on tick 90. Just the next entry is
    // looked at, so a later one with an earlier time waits behind it.
    if (entry.timeSpawn > float(time)) return;
    // Advances before the pause test, which is what uses up an entry that falls due during a boss
    // fight.
    ++currentSpawnIndex;
    if (isPauseSpawn) return; // used up, bringing nothing
    Spawner* registry = Registry();
    // Without a registry or pool the loop does not run, yet the entry stays used and is traced
    // with count 0.
    Pool* pool = registry ? registry->GetMiniBossPool(entry.miniBossType) : nullptr;
    int placed = 0;
    for (int i = 0; pool && i < entry.numberSpawn; ++i) {
        Poolable* miniBoss = pool->Get();
        if (!miniBoss) continue;
        miniBoss->transform().SetPosition(spawnEnemyScreen ? spawnEnemyScreen->GetRandomSpawnPoint() : Vector2{});
        ++placed;
    }
    // The count is what was really placed: if 3 were asked for and the pool gave 2, it says 2.
    Trace::Emit("miniboss_spawn", {{"kind", std::string(MiniBossTypeName(entry.miniBossType))}, {"count", placed}});
}

} // namespace horde
