#pragma once
// The boss fights of a map, read from data/bosses/<map>.json:
//
//     { "waves": [
//         { "time": 300, "bossForSpawns": [ {"bossType": "GBS001"} ] },
//         { "time": 900, "bossForSpawns": [ {"bossType": "GBS002"}, {"bossType": "GBS003"} ] } ] }
//
// `time` is the run-clock second at which the bosses of the fight are made,
// all at one spot; the warning starts 5 s before and the field is cleared 2 s
// before. A fight must come more than 5 s after the one before it, so its
// warning never begins before the earlier fight's bosses are there. (The
// numbers of each boss kind are in data/bosses.json, a different file.)
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foes/BossType.h"
#include "platform/data/DataTable.h"

namespace horde {

struct BossForSpawn {
    BossType bossType = BossType::GBS001;
};

struct BossWaveData {
    float time = 0; // run-clock seconds: when the bosses are made
    std::vector<BossForSpawn> bossForSpawns;
};

struct SpawnBossData {
    std::vector<BossWaveData> waves;

    static constexpr const char* kFolder = "bosses";
    static constexpr const char* kMapField = "spawnBossData";
    // The least gap from one fight's time to the next one's (exclusive).
    static constexpr float kMinGapSeconds = 5;

    // Reads an opened file (tests parse text); returns its errors.
    static std::vector<DataError> Read(const DataFile& file, SpawnBossData& into);

    // [SECTION] The scenarios of the run (kBossScenarioTable)
    // A loaded scenario by the path the map record gives ("bosses/map_1.json"); null if none.
    static const SpawnBossData* Find(std::string_view relPath);
    // Puts a scenario under a path by hand (tests, tools).
    static void Put(std::string relPath, SpawnBossData data);
    static void ClearLoaded();
};

// Every boss scenario, by the path the map records give.
struct BossScenarios {
    std::map<std::string, SpawnBossData, std::less<>> byFile;
};

// Loads every file data/maps.json names as a spawnBossData, for Find. Checked
// as "boss scenarios": every file in data/bosses/ and every one a map names.
// (A map naming a file that is not there is refused by the maps check.)
extern const DataTable<BossScenarios> kBossScenarioTable;

} // namespace horde
