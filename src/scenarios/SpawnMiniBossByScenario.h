#pragma once
// The mini-boss scenario: at each entry's time of the map's list it takes that
// many mini-bosses of the entry's kind from their pool and places them just
// off-screen. It pauses from a boss fight's preparation to the end of the
// fight; an entry falling due then is used up bringing nothing. At most one
// entry is used per clock tick, so entries due at one second come on
// consecutive ticks. The command line may hand it entries to play instead of
// the map's, for trying mini-bosses out.
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "scenarios/SpawnMiniBossData.h"

namespace horde {

class MapData;
class SpawnEnemyScreen;
class Spawner;

class SpawnMiniBossByScenario : public Component {
public:
    // [SECTION] Scene data
    const SpawnMiniBossData* spawnData = nullptr; // replaced by the current map's before the first frame
    SpawnEnemyScreen* spawnEnemyScreen = nullptr;
    MapData* mapData = nullptr;
    Spawner* spawner = nullptr; // null: the scene's Spawner
    // Entries to play instead of the map's (--minibosses), in time order; none: the map's own.
    std::optional<std::vector<MiniBossWaveData>> replacementEntries;

    // [SECTION] State
    int currentSpawnIndex = -1;
    bool isPauseSpawn = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnTimeChangeBySecondHandle(int time);
    void OnPrepareSpawnBossHandle() { isPauseSpawn = true; }
    void OnEndFightWithBossHandle() { isPauseSpawn = false; }

private:
    Spawner* Registry() const;

    SpawnMiniBossData m_replacement; // spawnData points here when replacementEntries are played
    Subscription m_clock, m_prepareBoss, m_endFight;
};

} // namespace horde
