#pragma once
// The wave scenario: turns the run clock into a stream of common enemies.
// Each clock tick past the current wave's timeSpawn starts the next wave;
// a wave ramps its kinds in over five passes 0.5 s apart (each adding a fifth
// of every kind's count, rounded up), then tops every kind back up to its
// count twice a second while the wave lasts. Spawning pauses from a boss's
// preparation to the end of its fight, and picks up again at the next wave.
#include "platform/Component.h"
#include "platform/Event.h"

namespace horde {

class MapData;
class Pool;
class Poolable;
class SpawnEnemyScreen;
class Spawner;
struct EnemySpawnData;
struct SpawnScenarioData;

class SpawnByScenario : public Component {
public:
    static constexpr InvokeName kSpawnEnemy{"SpawnEnemy"};
    static constexpr int kRampPasses = 5;
    static constexpr float kPassSeconds = 0.5f;
    static constexpr float kWarningSeconds = 3;
    // A wave that warns has begun: the HUD shows its warning for that many seconds.
    static inline Event<float> OnEnemyWarning;

    // [SECTION] Scene data
    Spawner* spawner = nullptr;                   // null: the scene's Spawner
    const SpawnScenarioData* spawnData = nullptr; // replaced by the current map's before the first frame
    SpawnEnemyScreen* spawnEnemyScreen = nullptr;
    MapData* mapData = nullptr;

    // [SECTION] State
    int currentSpawnIndex = -1;
    float gameTime = 0;
    int numberEnemyForSpawn = 0;
    Poolable* tmpPoolable = nullptr;
    const EnemySpawnData* tmpSpawnData = nullptr;
    Pool* tmpPool = nullptr;
    bool isPauseSpawn = false;
    bool isFirstTimeSpawnInWave = true;
    int spawnTimeCount = 0;
    float currentTime = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // One spawn pass; also run by the delayed call of that name.
    void SpawnEnemy();

    void OnTimeChangeBySecondHandle(int time);
    void OnPrepareSpawnBossHandle();
    void OnEndFightWithBossHandle();

private:
    void ScheduleSpawn();
    Spawner* Registry() const;

    Subscription m_clock, m_prepareBoss, m_endFight;
};

} // namespace horde
