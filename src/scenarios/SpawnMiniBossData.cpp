/*
 * Reads mini-boss scenario files into entries, and supplies the load, check and warning steps of
 * the table that holds them. The checks made on one file sit in Read, which returns errors instead
 * of stopping at the first, so the warning steps can call it again and go on only where it
 * returned none. What is loaded lives in the table's global value, shared by Find, Put and
 * ClearLoaded through Loaded. Warnings are a separate pass: they reread the files from disk and
 * leave the loaded scenarios alone.
 */
#include "scenarios/SpawnMiniBossData.h"

#include <set>

#include "run/MapData.h"
#include "scenarios/MapScenarioFiles.h"
#include "scenarios/SpawnBossByScenario.h"
#include "scenarios/SpawnBossData.h"

namespace horde {

namespace {

// The accepted spellings come from MiniBossTypeName, so files and the warnings below use the same
// names. A kind added to the enum needs its own row here before a file can bring it.
MiniBossType ReadMiniBossType(const DataReader& r) {
    return r.OneOf<MiniBossType>({{MiniBossTypeName(MiniBossType::MBS001), MiniBossType::MBS001},
                                  {MiniBossTypeName(MiniBossType::MBS002), MiniBossType::MBS002},
                                  {MiniBossTypeName(MiniBossType::MBS003), MiniBossType::MBS003},
                                  {MiniBossTypeName(MiniBossType::MBS004), MiniBossType::MBS004},
                                  {MiniBossTypeName(MiniBossType::MBS005), MiniBossType::MBS005},
                                  {MiniBossTypeName(MiniBossType::MBS006), MiniBossType::MBS006},
                                  {MiniBossTypeName(MiniBossType::MBS007), MiniBossType::MBS007},
                                  {MiniBossTypeName(MiniBossType::MBS008), MiniBossType::MBS008},
                                  {MiniBossTypeName(MiniBossType::MBS009), MiniBossType::MBS009},
                                  {MiniBossTypeName(MiniBossType::MBS010), MiniBossType::MBS010}},
                                 MiniBossType::MBS001);
}

// Whole seconds for messages, cut and not rounded: 419.9 gives "419".
std::string Seconds(float s) { return std::to_string(long(s)); }

} // namespace

std::vector<DataError> SpawnMiniBossData::Read(const DataFile& file, SpawnMiniBossData& into) {
    // Starting from an empty value keeps entries of an earlier read out of a reused target.
    into = SpawnMiniBossData{};
    DataReader root = file.Root();
    root.AllowOnly({"waveDatas"});
    // Below every valid time, so a first entry at 0 passes the order test.
    float last = -1;
    root.Field("waveDatas").ForEach([&](DataReader w) {
        // A skipped element adds no entry, so indices in waveDatas match those in the file only
        // when nothing was skipped.
        if (!w.ExpectObject()) return;
        w.AllowOnly({"miniBossType", "numberSpawn", "timeSpawn"});
        MiniBossWaveData entry;
        entry.miniBossType = ReadMiniBossType(w.Field("miniBossType"));
        entry.numberSpawn = w.Field("numberSpawn").IntInRange(1, kMaxNumberSpawn, 0);
        DataReader time = w.Field("timeSpawn");
        entry.timeSpawn = time.FloatAtLeast(0, 0);
        // A time that is not a number stays out of the order test and leaves last as it was, so it
        // cannot upset the entries after it.
        bool timeGood = time.IsNumber() && entry.timeSpawn >= 0;
        // Entries due at one second come on consecutive seconds, so equal times are fine.
        if (timeGood && entry.timeSpawn < last)
            time.Error("must not be less than the entry before's (" + Seconds(last) + "): entries are in time order");
        // Keeps the latest time so far, not the previous one. With 100, 300, 200, 250 the 200 is
        // reported, last stays 300, and 250 is reported too.
        if (timeGood) last = std::max(last, entry.timeSpawn);
        // Entries are kept even when a field had an error, so callers must look at the returned
        // errors before they use the data.
        into.waveDatas.push_back(entry);
    });
    return file.Errors();
}

namespace {

// The map compares with std::less<>, which lets Find search by string_view without building a
// string.
std::map<std::string, SpawnMiniBossData, std::less<>>& Loaded() { return kMiniBossScenarioTable.Global().byFile; }

std::vector<DataError> ReadMiniBossScenarios(const std::filesystem::path& dataDir, MiniBossScenarios& into) {
    return scenario_files::ReadNamed(dataDir, SpawnMiniBossData::kMapField, into.byFile);
}

std::vector<DataError> CheckMiniBossScenarios(const std::filesystem::path& dataDir) {
    return scenario_files::CheckFolderAndNamed<SpawnMiniBossData>(dataDir, SpawnMiniBossData::kFolder,
                                                                  SpawnMiniBossData::kMapField);
}

// The kinds still made by placeholders, at the first entry that brings each.
void WarnUnbuiltKinds(const DataFile& file, const SpawnMiniBossData& data, std::set<int>& named,
                      std::vector<DataError>& warnings) {
    for (size_t i = 0; i < data.waveDatas.size(); ++i) {
        MiniBossType kind = data.waveDatas[i].miniBossType;
        // The order of the two tests matters: a built kind stops at the first and never enters the
        // set. The set is shared by all files of one pass, so a kind used in three files is
        // reported once, at its first entry.
        if (MiniBossTemplateBuilt(kind) || !named.insert(int(kind)).second) continue;
        warnings.push_back({file.Name(), DataPathIndex("waveDatas", i) + ".miniBossType",
                            "\"" + std::string(MiniBossTypeName(kind)) +
                                "\" has no template of its own yet: its pool makes placeholders that do nothing"});
    }
}

// Entries due from a boss fight's preparation to its bosses' arrival: the
// mini-boss scenario is paused then, so they are used up bringing nothing.
void WarnEntriesInPreparations(const std::filesystem::path& dataDir, std::vector<DataError>& warnings) {
    DataFile maps = DataFile::Load(dataDir, MapData::kFile);
    // A set, so maps that share both scenarios are compared once and do not repeat their warnings.
    std::set<std::pair<std::string, std::string>> pairs;
    maps.Root().Optional("maps").ForEach([&](DataReader m) {
        DataReader boss = m.Optional(SpawnBossData::kMapField), mini = m.Optional(SpawnMiniBossData::kMapField);
        if (boss.IsString() && mini.IsString()) pairs.insert({boss.String(), mini.String()});
    });
    std::error_code ec;
    for (const auto& [bossRel, miniRel] : pairs) {
        // Tested before the paths are joined to dataDir, because joining an absolute path would
        // replace dataDir altogether.
        if (!IsDataRelativePath(bossRel) || !IsDataRelativePath(miniRel)) continue;
        if (!std::filesystem::is_regular_file(dataDir / bossRel, ec) ||
            !std::filesystem::is_regular_file(dataDir / miniRel, ec))
            continue;
        SpawnBossData bosses;
        SpawnMiniBossData minis;
        DataFile miniFile = DataFile::Load(dataDir, miniRel);
        // Files with errors are the checks' to report.
        if (!SpawnBossData::Read(DataFile::Load(dataDir, bossRel), bosses).empty() ||
            !SpawnMiniBossData::Read(miniFile, minis).empty())
            continue;
        for (size_t i = 0; i < minis.waveDatas.size(); ++i) {
            float t = minis.waveDatas[i].timeSpawn;
            for (const BossWaveData& fight : bosses.waves) {
                // Both ends count: for a fight at 300, an entry at 300 is warned about and one at
                // 301 is not.
                if (t < fight.time - SpawnBossByScenario::kPrepareSeconds || t > fight.time) continue;
                warnings.push_back({miniFile.Name(), DataPathIndex("waveDatas", i) + ".timeSpawn",
                                    Seconds(t) + " falls in the preparation of the boss fight at " +
                                        Seconds(fight.time) + " (data/" + bossRel + "): it will bring nothing"});
                // One warning per entry is enough, even if the preparations of two fights overlap.
                break;
            }
        }
    }
}

std::vector<DataError> WarnMiniBossScenarios(const std::filesystem::path& dataDir) {
    std::vector<DataError> warnings;
    std::vector<std::string> files = scenario_files::FilesIn(dataDir, SpawnMiniBossData::kFolder);
    std::set<std::string> seen(files.begin(), files.end());
    // Files in the folder come first, then those that only a map names. The insert succeeds just
    // for paths not seen yet, so no file is read twice by this loop.
    for (const std::string& rel : scenario_files::NamedBy(dataDir, SpawnMiniBossData::kMapField, true))
        if (seen.insert(rel).second) files.push_back(rel);
    std::set<int> named; // one line per kind is enough to say what is missing
    for (const std::string& rel : files) {
        DataFile file = DataFile::Load(dataDir, rel);
        SpawnMiniBossData data;
        if (SpawnMiniBossData::Read(file, data).empty()) WarnUnbuiltKinds(file, data, named, warnings);
    }
    WarnEntriesInPreparations(dataDir, warnings);
    return warnings;
}

} // namespace

// Loaded uses this table further up through the header's extern declaration. Being constexpr, it
// is ready before any dynamic initialisation runs.
constexpr DataTable<MiniBossScenarios> kMiniBossScenarioTable{.name = "mini-boss scenarios",
                                                              .readFolder = ReadMiniBossScenarios,
                                                              .check = CheckMiniBossScenarios,
                                                              .warn = WarnMiniBossScenarios};

// The pointer leads into the loaded map. Adding other paths does not move it, but ClearLoaded
// leaves it dangling.
const SpawnMiniBossData* SpawnMiniBossData::Find(std::string_view relPath) {
    auto it = Loaded().find(relPath);
    return it == Loaded().end() ? nullptr : &it->second;
}

// A scenario already under this path is overwritten in place, so pointers from Find then see the
// new data.
void SpawnMiniBossData::Put(std::string relPath, SpawnMiniBossData data) {
    Loaded()[std::move(relPath)] = std::move(data);
}

void SpawnMiniBossData::ClearLoaded() { Loaded().clear(); }

} // namespace horde
