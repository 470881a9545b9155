#pragma once
// The enemy wave scenario of a map, read from data/waves/<map>.json:
//
//     { "spawnRate": 1,
//       "waveDatas": [
//         { "timeSpawn": 30, "isWarningNewWave": false, "hpBonus": 0,
//           "enemySpawnDatas": [ {"enemyType": "SCR001", "minEnemyCount": 4, "maxEnemyCount": 8} ] },
//         ... ] }
//
// A wave lasts while the run clock has not passed its timeSpawn and keeps
// maxEnemyCount of each listed kind on the field; timeSpawn must grow from
// wave to wave. spawnRate, hpBonus and minEnemyCount are carried for the
// balancing sheets; the game does not read them.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataTable.h"
#include "spawning/EnemyType.h"

namespace horde {

struct EnemySpawnData {
    EnemyType enemyType = EnemyType::SCR001;
    int minEnemyCount = 0;
    int maxEnemyCount = 0;
};

struct WaveData {
    bool isWarningNewWave = false;
    float timeSpawn = 0;
    float hpBonus = 0;
    std::vector<EnemySpawnData> enemySpawnDatas;
};

struct SpawnScenarioData {
    float spawnRate = 1;
    std::vector<WaveData> waveDatas;

    static constexpr const char* kFolder = "waves";

    // Reads an opened file (tests parse text); returns its errors.
    static std::vector<DataError> Read(const DataFile& file, SpawnScenarioData& into);
    // Reads <dataDir>/<relPath>.
    static std::vector<DataError> Load(const std::filesystem::path& dataDir, std::string_view relPath,
                                       SpawnScenarioData& into);

    // [SECTION] The scenarios of the run (kWaveScenarioTable)
    // A loaded scenario by the path the map record gives ("waves/map_1.json"); null if none.
    static const SpawnScenarioData* Find(std::string_view relPath);
    // Puts a scenario under a path by hand (tests, tools).
    static void Put(std::string relPath, SpawnScenarioData data);
    static void ClearLoaded();
};

// Every scenario the map records name, by the path they give ("waves/map_1.json").
struct WaveScenarios {
    std::map<std::string, SpawnScenarioData, std::less<>> byFile;
};

// Loads every scenario data/maps.json names as a spawnCreepData, for Find.
// Checked as "waves": every file in data/waves/, and every spawnCreepData of
// data/maps.json naming a file that exists.
extern const DataTable<WaveScenarios> kWaveScenarioTable;

} // namespace horde
