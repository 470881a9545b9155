#pragma once
// The mini-boss entries of a map, read from data/minibosses/<map>.json:
//
//     { "waveDatas": [
//         { "timeSpawn": 150, "miniBossType": "MBS001", "numberSpawn": 1 },
//         { "timeSpawn": 420, "miniBossType": "MBS004", "numberSpawn": 3 } ] }
//
// At the first clock second at or past an entry's timeSpawn, numberSpawn
// mini-bosses of the kind come in just off-screen; entries are in time order
// and at most one is used per second. An entry that falls due between a boss
// fight's preparation and the end of that fight brings nothing.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataTable.h"
#include "spawning/MiniBossType.h"

namespace horde {

struct MiniBossWaveData {
    MiniBossType miniBossType = MiniBossType::MBS001;
    int numberSpawn = 0;
    float timeSpawn = 0; // run-clock seconds
};

struct SpawnMiniBossData {
    std::vector<MiniBossWaveData> waveDatas;

    static constexpr const char* kFolder = "minibosses";
    static constexpr const char* kMapField = "spawnMiniBossData";
    static constexpr int kMaxNumberSpawn = 20; // a kind's pool keeps 10 spare: more at once is a typo

    // Reads an opened file (tests parse text); returns its errors.
    static std::vector<DataError> Read(const DataFile& file, SpawnMiniBossData& into);

    // [SECTION] The scenarios of the run (kMiniBossScenarioTable)
    // A loaded scenario by the path the map record gives ("minibosses/map_1.json"); null if none.
    static const SpawnMiniBossData* Find(std::string_view relPath);
    // Puts a scenario under a path by hand (tests, tools).
    static void Put(std::string relPath, SpawnMiniBossData data);
    static void ClearLoaded();
};

// Every mini-boss scenario, by the path the map records give.
struct MiniBossScenarios {
    std::map<std::string, SpawnMiniBossData, std::less<>> byFile;
};

// Loads every file data/maps.json names as a spawnMiniBossData, for Find.
// Checked as "mini-boss scenarios": every file in data/minibosses/ and every
// one a map names. Its warnings: an entry bringing a kind that has no template
// of its own yet (the first entry of each kind), and an entry that falls in the
// preparation of one of its map's boss fights and so brings nothing.
extern const DataTable<MiniBossScenarios> kMiniBossScenarioTable;

} // namespace horde
