#include "scenarios/SpawnBossByScenario.h"

#include "foes/BossBarrier.h"
#include "foes/BossBase.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "foes/BossEvents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "run/DigitalClock.h"
#include "run/MapData.h"
#include "scenarios/SpawnBossData.h"
#include "scenarios/SpawnEnemyScreen.h"
#include "services/SoundController.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {

// The run's boss figures: kept outside the component so that the report can
// read them after the run scene is gone; a new scenario starts them afresh.
struct RunRecord {
    std::vector<BossType> spawned, killed;
    double fightSeconds = 0;
    bool fightOn = false;
    std::vector<BossType> openBosses;
    int openKilled = 0;
    double openSince = 0;
};
RunRecord s_record;

// Whole seconds as whole numbers in the trace, so lines read "seconds": 3.
nlohmann::json TraceSeconds(float s) {
    if (std::floor(s) == s && std::fabs(s) < 1e9f) return long(s);
    return s;
}

std::string Seconds(float s) {
    if (std::floor(s) == s && std::fabs(s) < 1e9f) return std::to_string(long(s));
    return std::to_string(s);
}

std::string Names(const std::vector<BossType>& types) {
    std::string out;
    for (BossType t : types)
        out += (out.empty() ? "" : ", ") + std::string(BossTypeName(t));
    return out;
}

nlohmann::json NameList(const std::vector<BossType>& types) {
    nlohmann::json list = nlohmann::json::array();
    for (BossType t : types)
        list.push_back(std::string(BossTypeName(t)));
    return list;
}

} // namespace

std::vector<BossTemplateByType> SpawnBossByScenario::DefaultBossTemplates() {
    std::vector<BossTemplateByType> templates;
    for (int i = 0; i < kBossTypeCount; ++i)
        templates.push_back({BossType(i), "Boss_" + std::string(BossTypeName(BossType(i)))});
    return templates;
}

void SpawnBossByScenario::Awake() { s_record = {}; }

void SpawnBossByScenario::Start() { ChooseData(); }

void SpawnBossByScenario::OnEnable() {
    m_clock = DigitalClock::OnTimeChangeBySecond.Subscribe([this](int t) { OnTimeChangeBySecondHandle(t); });
    m_spawn = BossEvents::OnBossSpawn.Subscribe([this] { OnBossSpawnHandle(); });
    m_die = BossEvents::OnBossDie.Subscribe([this] { OnBossDieHandle(); });
    m_endFight = BossBarrierEvents::OnEndFightWithBoss.Subscribe([this] { OnEndFightWithBossHandle(); });
}

void SpawnBossByScenario::OnDisable() {
    m_clock.Reset();
    m_spawn.Reset();
    m_die.Reset();
    m_endFight.Reset();
}

Spawner* SpawnBossByScenario::Registry() const { return spawner ? spawner : Spawner::Instance(); }

// [SECTION] Choosing the data

void SpawnBossByScenario::ChooseData() {
    // A map index that addresses no record keeps the scene data.
    if (mapData && Profile::IsOpen()) {
        int index = DataSaved::Get_Loading_Map_Index();
        if (index >= 0 && size_t(index) < mapData->maps.size()) {
            const Map& map = mapData->maps[size_t(index)];
            if (const SpawnBossData* data = SpawnBossData::Find(map.spawnBossData)) spawnData = data;
            if (!map.bossBarrier.empty()) bossBarrierTemplate = map.bossBarrier;
        }
    }
    const FirstBossFightChange& change = firstFightChange;
    if (!change.time && change.bosses.empty()) return;
    m_changedWaves = spawnData ? spawnData->waves : std::vector<BossWaveData>{};
    m_changed = true;
    if (m_changedWaves.empty()) {
        // The launch refuses --boss-at and --bosses for a map without a fight; a scene built by hand may not.
        Log::Error("boss scenario: the map has no boss fight for --boss-at or --bosses to change");
        return;
    }
    BossWaveData& first = m_changedWaves.front();
    if (change.time) first.time = *change.time;
    if (!change.bosses.empty()) {
        first.bossForSpawns.clear();
        for (BossType type : change.bosses)
            first.bossForSpawns.push_back({type});
    }
}

const std::vector<BossWaveData>& SpawnBossByScenario::Waves() const {
    static const std::vector<BossWaveData> kNone;
    if (m_changed) return m_changedWaves;
    return spawnData ? spawnData->waves : kNone;
}

// [SECTION] Clock

void SpawnBossByScenario::OnTimeChangeBySecondHandle(int time) {
    CheckUnannouncedBosses();
    const std::vector<BossWaveData>& waves = Waves();
    size_t next = size_t(currentWaveIndex + 1);
    if (next >= waves.size()) return;
    float now = float(time), due = waves[next].time;
    if (due - kWarningSeconds <= now) {
        Trace::Emit("boss_warning", {{"seconds", TraceSeconds(due - now)}});
        OnWarningBoss.Raise();
    }
    if (now < due - kPrepareSeconds) return;
    // One fight prepares per tick: a second one already due prepares on the next.
    Prepare(next, time);
}

// [SECTION] Preparation

void SpawnBossByScenario::Prepare(size_t waveIndex, int tick) {
    currentWaveIndex = int(waveIndex);
    const BossWaveData& wave = Waves()[waveIndex];
    float fightTime = wave.time;
    std::vector<BossType> bosses;
    for (const BossForSpawn& b : wave.bossForSpawns)
        bosses.push_back(b.bossType);
    Trace::Emit("boss_prepare", {{"seconds", TraceSeconds(fightTime - float(tick))}});
    OnPrepareSpawnBoss.Raise();
    SoundController::Play_Sounds(Type_Sound::Boss_Warning);
    Vector2 center = spawnScreen ? spawnScreen->GetCenter() : Vector2{};
    currentBarrier = MakeArena(center, fightTime);
    Poolable* marker = PlaceMarker(center);
    Vector2 at = marker ? marker->transform().position() : center;
    StartCoroutine(MakeBosses(fightTime, std::move(bosses), at, Handle<Poolable>(marker)));
}

GameObject* SpawnBossByScenario::MakeArena(Vector2 at, float fightTime) {
    if (bossBarrierTemplate.empty() || !Templates::Has(bossBarrierTemplate)) {
        Log::Error("boss scenario: no arena template \"" + bossBarrierTemplate + "\" for the boss fight at " +
                   Seconds(fightTime) + ": the fight has no walls, and ends when its bosses have died");
        return nullptr;
    }
    return Templates::Instantiate(bossBarrierTemplate, at);
}

Poolable* SpawnBossByScenario::PlaceMarker(Vector2 at) {
    Spawner* registry = Registry();
    Pool* pool = registry ? registry->BossSpawnDanger() : nullptr;
    Poolable* marker = pool ? pool->Get() : nullptr;
    if (!marker) return nullptr;
    marker->transform().SetPosition(at);
    marker->transform().SetLocalScale({kMarkerScale, kMarkerScale});
    return marker;
}

const std::string* SpawnBossByScenario::TemplateFor(BossType type) const {
    for (const BossTemplateByType& entry : bossTemplatesByType)
        if (entry.bossType == type) return &entry.bossTemplate;
    return nullptr;
}

// [SECTION] The bosses, 2 s after the preparation

Routine SpawnBossByScenario::MakeBosses(float fightTime, std::vector<BossType> bosses, Vector2 at,
                                        Handle<Poolable> marker) {
    co_await WaitForSeconds(kPrepareSeconds);
    // The marker has shown where the bosses come for as long as the
    // preparation lasts; it goes back to its pool as they arrive.
    if (Poolable* m = marker.Get(); m && m->gameObject().activeSelf())
        if (Pool* pool = m->OwnerPool()) pool->Release(m);

    GameObject* arena = currentBarrier.Get();
    // A new fight opens; one still on (two preparations overlapped) takes these bosses in as well.
    if (!m_fight.on) {
        m_fight = Fight{};
        m_fight.on = true;
        m_fight.madeAt = Time::timeAsDouble();
        m_fight.time = fightTime;
        s_record.fightOn = true;
        s_record.openBosses.clear();
        s_record.openKilled = 0;
        s_record.openSince = m_fight.madeAt;
    }
    m_fight.arena = arena;
    int made = 0;
    for (BossType type : bosses) {
        const std::string* name = TemplateFor(type);
        if (!name || !Templates::Has(*name)) {
            Log::Error("boss scenario: no template \"" + (name ? *name : std::string()) + "\" for boss " +
                       std::string(BossTypeName(type)) + " of the fight at " + Seconds(fightTime) + ": it is left out");
            continue;
        }
        GameObject* boss = Templates::Instantiate(*name, at);
        if (!boss) continue;
        boss->transform().SetRotation(0);
        if (auto* b = boss->GetComponent<BossBase>())
            b->SetBossBarrier(arena ? arena->GetComponent<BossBarrier>() : nullptr);
        if (setBossBarrier) setBossBarrier(*boss, arena);
        ++made;
        m_fight.made.push_back(type);
        s_record.openBosses.push_back(type);
        s_record.spawned.push_back(type);
        Trace::Emit("boss_spawn", {{"boss", std::string(BossTypeName(type))}});
    }
    // Nothing to fight: the clock never stops and nothing would end the
    // pause of the waves and mini-bosses, so the fight ends at once.
    if (m_fight.made.empty()) {
        Log::Error("boss scenario: no boss of the fight at " + Seconds(fightTime) + " (" + Names(bosses) +
                   ") could be made; the fight ends at once");
        EndFightHere();
    } else if (made == 0) {
        Log::Error("boss scenario: no boss of the fight at " + Seconds(fightTime) + " (" + Names(bosses) +
                   ") could be made; the fight still on goes on");
    }
}

// [SECTION] The fight

void SpawnBossByScenario::OnBossSpawnHandle() {
    if (!m_fight.on) return;
    ++m_fight.announced;
    ++m_fight.alive;
}

void SpawnBossByScenario::OnBossDieHandle() {
    if (!m_fight.on) return;
    --m_fight.alive;
    ++m_fight.killed;
    s_record.openKilled = m_fight.killed;
    GameObject* arena = m_fight.arena.Get();
    bool arenaStands = arena && !arena->isDestroyRequested();
    // The arena ends the fight when it has one; without it, the scenario does.
    if (m_fight.alive <= 0 && m_fight.announced > 0 && !arenaStands) EndFightHere();
}

void SpawnBossByScenario::CheckUnannouncedBosses() {
    // Real bosses say they are there in their first frame, and that stops the
    // clock: a tick well after the making means none of them was a boss.
    if (!m_fight.on || m_fight.made.empty() || m_fight.announced > 0) return;
    if (Time::timeAsDouble() - m_fight.madeAt < kUnannouncedSeconds) return;
    Log::Error("boss scenario: what the templates made for the fight at " + Seconds(m_fight.time) + " (" +
               Names(m_fight.made) + ") never announced itself as a boss; the fight ends");
    EndFightHere();
}

void SpawnBossByScenario::EndFightHere() {
    GameObject* arena = m_fight.arena.Get();
    if (!arena) arena = currentBarrier.Get();
    if (arena && !arena->isDestroyRequested()) GameObject::Destroy(arena);
    BossBarrierEvents::OnEndFightWithBoss.Raise();
}

void SpawnBossByScenario::OnEndFightWithBossHandle() {
    // Two arenas of overlapping fights both announce the end; the first one closes it.
    if (!m_fight.on) return;
    double seconds = Time::timeAsDouble() - m_fight.madeAt;
    s_record.fightSeconds += seconds;
    // The event does not say which boss died; a fight that ended with as many
    // deaths as bosses killed them all.
    size_t killed = std::min(size_t(std::max(m_fight.killed, 0)), m_fight.made.size());
    s_record.killed.insert(s_record.killed.end(), m_fight.made.begin(), m_fight.made.begin() + long(killed));
    s_record.fightOn = false;
    s_record.openBosses.clear();
    s_record.openKilled = 0;
    m_fight = Fight{};
    Trace::Emit("end_fight", {{"fight_seconds", std::round(seconds * 1000.0) / 1000.0}});
}

// [SECTION] The run's figures

nlohmann::json SpawnBossByScenario::BossesSpawned() { return NameList(s_record.spawned); }

nlohmann::json SpawnBossByScenario::BossesKilled() { return NameList(s_record.killed); }

double SpawnBossByScenario::FightSeconds() {
    double open = s_record.fightOn ? Time::timeAsDouble() - s_record.openSince : 0;
    return s_record.fightSeconds + open;
}

nlohmann::json SpawnBossByScenario::OpenFight() {
    if (!s_record.fightOn) return nullptr;
    return {{"bosses", NameList(s_record.openBosses)}, {"killed", s_record.openKilled}};
}

} // namespace horde
