#pragma once
// The boss scenario: follows the map's list of boss fights on the run clock.
// From 5 s before a fight's time it raises the boss warning on every tick; 2 s
// before, it announces the preparation (OnPrepareSpawnBoss: common foes and
// mini-bosses leave, the wave and mini-boss scenarios pause), plays the
// warning cue, raises the arena at the centre of the screen and marks the spot
// where the bosses will stand; 2 s later it makes them there from their
// templates. The arena announces the end of the fight when the last boss dies
// (BossBarrierEvents::OnEndFightWithBoss); the clock, the waves and the
// mini-bosses go on from there.
//
// Its events (OnPrepareSpawnBoss, OnWarningBoss) come from BossScenarioEvents,
// where the foes below this folder listen.
//
// A fight never hangs the run. A boss whose template is missing is logged and
// left out; when no boss of a fight could be made, or none of the objects made
// announced itself as a boss, the scenario ends the fight itself, and when
// there is no arena it ends the fight when its bosses have died.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foes/BossType.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "scenarios/SpawnBossData.h"
#include "spawning/RunSignals.h"

namespace horde {

class MapData;
class Poolable;
class SpawnEnemyScreen;
class Spawner;

struct BossTemplateByType {
    BossType bossType = BossType::GBS001;
    std::string bossTemplate; // a template whose object carries a BossBase
};

// A change to the map's first boss fight, asked for on the command line.
struct FirstBossFightChange {
    std::optional<float> time;    // --boss-at: the fight's clock second
    std::vector<BossType> bosses; // --bosses: the fight's bosses; empty: as in the data
};

class SpawnBossByScenario : public Component, public BossScenarioEvents {
public:
    static constexpr float kWarningSeconds = 5; // the warning starts this long before the bosses
    static constexpr float kPrepareSeconds = 2; // the preparation: this long before them
    static constexpr float kMarkerScale = 2.5f;
    // A fight whose bosses have not said they are there this long after they
    // were made (the clock would have stopped) has none that is a boss.
    static constexpr double kUnannouncedSeconds = 0.5;
    static constexpr const char* kDefaultBarrier = "BossBarrier";

    // "Boss_GBS001" ... for every boss type.
    static std::vector<BossTemplateByType> DefaultBossTemplates();

    // [SECTION] Scene data
    std::vector<BossTemplateByType> bossTemplatesByType; // the first entry of a type is used
    const SpawnBossData* spawnData = nullptr;            // replaced by the current map's before the first frame
    std::string bossBarrierTemplate = kDefaultBarrier;   // likewise, from the map record's bossBarrier
    SpawnEnemyScreen* spawnScreen = nullptr;
    MapData* mapData = nullptr;
    Spawner* spawner = nullptr; // null: the scene's Spawner
    FirstBossFightChange firstFightChange;

    // Told of each boss the scenario makes, with the arena current at that
    // moment, after the boss has been given that arena (tests watch it; the
    // game leaves it empty).
    static inline std::function<void(GameObject& boss, GameObject* arena)> setBossBarrier;

    // [SECTION] State
    int currentWaveIndex = -1;
    Handle<GameObject> currentBarrier; // the arena made last

    void Awake() override; // a new run: the run's boss figures start empty
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnTimeChangeBySecondHandle(int time);

    // Whether a fight is on: from its bosses' making to the end of the fight.
    bool FightOn() const { return m_fight.on; }
    // The waves this run plays, after the command line's change.
    const std::vector<BossWaveData>& Waves() const;

    // [SECTION] The run's figures, for the report (readable after the run scene is gone)
    static nlohmann::json BossesSpawned(); // ["GBS001", ...], in the order made
    static nlohmann::json BossesKilled();  // the bosses of every fight that ended with all of them dead
    static double FightSeconds();          // game seconds from each fight's bosses' making to its end
    // The fight going on when asked ({"bosses": [...], "killed": n}), or null.
    static nlohmann::json OpenFight();

private:
    struct Fight {
        bool on = false;
        std::vector<BossType> made;
        int announced = 0; // OnBossSpawn heard since the bosses were made
        int alive = 0;
        int killed = 0;
        double madeAt = 0; // scaled game seconds
        float time = 0;    // the wave's clock time, for log lines
        Handle<GameObject> arena;
    };

    void ChooseData();
    void Prepare(size_t waveIndex, int tick);
    GameObject* MakeArena(Vector2 at, float fightTime);
    Poolable* PlaceMarker(Vector2 at);
    Routine MakeBosses(float fightTime, std::vector<BossType> bosses, Vector2 at, Handle<Poolable> marker);
    const std::string* TemplateFor(BossType type) const;
    void CheckUnannouncedBosses();
    // Ends the fight from here (no boss, none that said so, or no arena): the arena goes and the end is announced.
    void EndFightHere();

    void OnBossSpawnHandle();
    void OnBossDieHandle();
    void OnEndFightWithBossHandle();

    Spawner* Registry() const;

    std::vector<BossWaveData> m_changedWaves; // the data's fights with the command line's change
    bool m_changed = false;                   // whether Waves() reads m_changedWaves
    Fight m_fight;
    Subscription m_clock, m_spawn, m_die, m_endFight;
};

} // namespace horde
