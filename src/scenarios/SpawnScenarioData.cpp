/*
 * Reads wave scenario files, checks their order and counts, and supplies the load and check steps
 * of the table that holds them. Loading follows the map records and keeps the scenarios they name;
 * checking goes through the folder, throws the parsed data away and then tests that each path
 * named by a map leads to a file. Both go through Load and Read, so a file meets the same rules
 * either way. Find, Put and ClearLoaded work on the table's global value through Loaded.
 */
#include "scenarios/SpawnScenarioData.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/data/DataCatalog.h"

namespace horde {

namespace {

std::map<std::string, SpawnScenarioData, std::less<>>& Loaded() { return kWaveScenarioTable.Global().byFile; }

EnemyType ReadEnemyType(const DataReader& r) {
    return r.OneOf<EnemyType>({{"SCR001", EnemyType::SCR001},
                               {"SCR002", EnemyType::SCR002},
                               {"SCR003", EnemyType::SCR003},
                               {"SCR004", EnemyType::SCR004},
                               {"SCR005", EnemyType::SCR005},
                               {"SCR006", EnemyType::SCR006},
                               {"SCR007", EnemyType::SCR007},
                               {"SCR008", EnemyType::SCR008}},
                              EnemyType::SCR001);
}

// The spawnCreepData of every map record, with the reader that names it.
template <class F> void ForEachMapScenario(const std::filesystem::path& dataDir, F&& f) {
    DataFile maps = DataFile::Load(dataDir, "maps.json");
    // maps.json's own problems are the maps check's to report.
    maps.Root().Optional("maps").ForEach([&](DataReader m) {
        DataReader field = m.Optional("spawnCreepData");
        // Records without a usable path are passed over in silence. Maps may share a scenario, so
        // f can get the same path more than once and must cope with that.
        if (field.IsString() && IsDataRelativePath(field.String())) f(field.String(), field);
    });
}

} // namespace

std::vector<DataError> SpawnScenarioData::Read(const DataFile& file, SpawnScenarioData& into) {
    into = SpawnScenarioData{};
    DataReader root = file.Root();
    root.AllowOnly({"spawnRate", "waveDatas"});
    into.spawnRate = root.Optional("spawnRate").FloatAtLeast(0, 1);
    // Negative means that no wave time has been read yet, which switches the order test off for
    // the first wave.
    float lastTime = -1;
    root.Field("waveDatas").ForEach([&](DataReader w) {
        w.AllowOnly({"isWarningNewWave", "timeSpawn", "hpBonus", "enemySpawnDatas"});
        WaveData wave;
        wave.isWarningNewWave = w.Optional("isWarningNewWave").Bool(false);
        DataReader time = w.Field("timeSpawn");
        wave.timeSpawn = time.FloatAtLeast(0, 0);
        // Times must grow strictly: 30, 60, 90 passes, while in 30, 60, 60 the third wave is
        // reported.
        if (time.IsNumber() && wave.timeSpawn >= 0 && lastTime >= 0 && !(wave.timeSpawn > lastTime))
            time.Error("must be greater than the wave before's (" + std::to_string(int(lastTime)) + ")");
        // The maximum is kept, so a wave that steps back does not lower the bar: after 30, 90, 60
        // a wave at 70 is reported as well.
        if (time.IsNumber()) lastTime = std::max(lastTime, wave.timeSpawn);
        wave.hpBonus = w.Optional("hpBonus").Float(0);
        // Made anew for each wave: a kind may return in later waves, but not twice in one.
        std::set<int> kinds;
        w.Field("enemySpawnDatas").ForEach([&](DataReader e) {
            e.AllowOnly({"enemyType", "minEnemyCount", "maxEnemyCount"});
            EnemySpawnData d;
            DataReader type = e.Field("enemyType");
            d.enemyType = ReadEnemyType(type);
            // Only a type given as a string enters the set. A missing one would otherwise count as
            // a duplicate of whatever kind the read returned for it.
            if (type.IsString() && !kinds.insert(int(d.enemyType)).second)
                type.Error("\"" + type.String() + "\" is listed twice in this wave");
            // Read before the minimum, which is compared with it below.
            d.maxEnemyCount = e.Field("maxEnemyCount").IntInRange(0, 5000, 0);
            DataReader min = e.Optional("minEnemyCount");
            d.minEnemyCount = min.IntAtLeast(0, 0);
            // An omitted minimum is not compared. Equal counts are fine: 8 and 8 pass, 9 and 8 are
            // reported.
            if (min.IsNumber() && d.minEnemyCount > d.maxEnemyCount)
                min.Error("must not be more than maxEnemyCount (" + std::to_string(d.maxEnemyCount) + ")");
            wave.enemySpawnDatas.push_back(d);
        });
        into.waveDatas.push_back(std::move(wave));
    });
    return file.Errors();
}

std::vector<DataError> SpawnScenarioData::Load(const std::filesystem::path& dataDir, std::string_view relPath,
                                               SpawnScenarioData& into) {
    // The temporary file lives until Read returns, and the errors come back by value, so nothing
    // refers to it afterwards.
    return Read(DataFile::Load(dataDir, relPath), into);
}

namespace {

std::vector<DataError> ReadMapScenarios(const std::filesystem::path& dataDir, WaveScenarios& into) {
    std::vector<DataError> errors;
    ForEachMapScenario(dataDir, [&](const std::string& rel, const DataReader&) {
        // A scenario shared by several maps is read once, so its errors are not listed once per
        // map.
        if (into.byFile.count(rel)) return;
        SpawnScenarioData data;
        auto more = SpawnScenarioData::Load(dataDir, rel, data);
        errors.insert(errors.end(), more.begin(), more.end());
        // Stored even when it had errors; the returned list is what tells the caller.
        into.byFile[rel] = std::move(data);
    });
    return errors;
}

std::vector<DataError> CheckScenarios(const std::filesystem::path& dataDir) {
    constexpr const char* kFolder = SpawnScenarioData::kFolder;
    std::vector<DataError> errors;
    auto add = [&](std::vector<DataError> more) { errors.insert(errors.end(), more.begin(), more.end()); };
    std::vector<std::string> files;
    std::error_code ec;
    std::filesystem::path folder = dataDir / kFolder;
    // A missing folder simply gives no files; the error_code overload keeps this test from
    // throwing.
    if (std::filesystem::is_directory(folder, ec))
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(std::string(kFolder) + "/" + entry.path().filename().string());
    // Directory order is unspecified, so sorting keeps the report in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const std::string& rel : files) {
        // Parsed for its errors alone; the loaded scenarios are not touched.
        SpawnScenarioData scratch;
        add(SpawnScenarioData::Load(dataDir, rel, scratch));
    }
    // Each map must name a scenario that is there.
    DataFile maps = DataFile::Load(dataDir, "maps.json");
    maps.Root().Optional("maps").ForEach([&](DataReader m) {
        DataReader field = m.Optional("spawnCreepData");
        if (!field.IsString()) return;
        std::string rel = field.String();
        // A path out of the data folder is the maps check's to report.
        if (!IsDataRelativePath(rel)) return;
        // The error is placed at the map record's field, since that is where the path is written.
        if (!std::filesystem::is_regular_file(dataDir / rel, ec))
            errors.push_back({maps.Name(), field.Path(), "no wave scenario file data/" + ShortenForMessage(rel, 120)});
    });
    return errors;
}

} // namespace

constexpr DataTable<WaveScenarios> kWaveScenarioTable{
    .name = "waves", .readFolder = ReadMapScenarios, .check = CheckScenarios};

const SpawnScenarioData* SpawnScenarioData::Find(std::string_view relPath) {
    auto it = Loaded().find(relPath);
    return it == Loaded().end() ? nullptr : &it->second;
}

// Replaces any scenario already loaded under the path.
void SpawnScenarioData::Put(std::string relPath, SpawnScenarioData data) {
    Loaded()[std::move(relPath)] = std::move(data);
}

// Pointers handed out by Find are invalid after this.
void SpawnScenarioData::ClearLoaded() { Loaded().clear(); }

} // namespace horde
