/*
 * Turns boss fight files into wave lists and keeps them in one global map keyed by path. Read
 * parses a file and goes on past a bad value, so its errors come back together at the end.
 * kBossScenarioTable ties in loading and checking, and Find, Put and ClearLoaded work through
 * Loaded on the map that the table owns.
 */
#include "scenarios/SpawnBossData.h"

#include "scenarios/MapScenarioFiles.h"

namespace horde {

namespace {

// The accepted spellings come from BossTypeName, so a new boss type must be added to this list
// before a file can name it.
BossType ReadBossType(const DataReader& r) {
    return r.OneOf<BossType>({{BossTypeName(BossType::GBS001), BossType::GBS001},
                              {BossTypeName(BossType::GBS002), BossType::GBS002},
                              {BossTypeName(BossType::GBS003), BossType::GBS003},
                              {BossTypeName(BossType::GBS004), BossType::GBS004},
                              {BossTypeName(BossType::GBS005), BossType::GBS005},
                              {BossTypeName(BossType::GBS006), BossType::GBS006}},
                             BossType::GBS001);
}

std::string Seconds(float s) { return std::to_string(long(s)); }

} // namespace

std::vector<DataError> SpawnBossData::Read(const DataFile& file, SpawnBossData& into) {
    into = SpawnBossData{};
    DataReader root = file.Root();
    root.AllowOnly({"waves"});
    float last = -1; // the time of the fight before; -1 before the first
    root.Field("waves").ForEach([&](DataReader w) {
        if (!w.ExpectObject()) return;
        w.AllowOnly({"time", "bossForSpawns"});
        BossWaveData wave;
        DataReader time = w.Field("time");
        wave.time = time.FloatAtLeast(0, 0);
        bool timeGood = time.IsNumber() && wave.time >= 0;
        // The gap is exclusive: after a fight at 300, one at 305 is refused and one at 306 passes.
        // The first fight skips the test because last is still -1.
        if (timeGood && last >= 0 && !(wave.time > last + kMinGapSeconds))
            time.Error("must come more than " + Seconds(kMinGapSeconds) + " s after the fight before (at " +
                       Seconds(last) + "), or its warning begins before that fight's bosses are made");
        // Keeping the maximum stops an early fight from lowering the bar: with times 300, 100,
        // 200, both later ones are reported against 300.
        if (timeGood) last = std::max(last, wave.time);
        DataReader bosses = w.Field("bossForSpawns");
        bosses.ForEach([&](DataReader b) {
            if (!b.ExpectObject()) return;
            b.AllowOnly({"bossType"});
            wave.bossForSpawns.push_back({ReadBossType(b.Field("bossType"))});
        });
        if (bosses.IsArray() && bosses.Size() == 0) bosses.Error("a fight needs at least one boss");
        // The wave is stored even when its fields had errors, so the result is fit for use when
        // the returned list is empty.
        into.waves.push_back(std::move(wave));
    });
    return file.Errors();
}

namespace {

std::map<std::string, SpawnBossData, std::less<>>& Loaded() { return kBossScenarioTable.Global().byFile; }

std::vector<DataError> ReadBossScenarios(const std::filesystem::path& dataDir, BossScenarios& into) {
    return scenario_files::ReadNamed(dataDir, SpawnBossData::kMapField, into.byFile);
}

std::vector<DataError> CheckBossScenarios(const std::filesystem::path& dataDir) {
    return scenario_files::CheckFolderAndNamed<SpawnBossData>(dataDir, SpawnBossData::kFolder,
                                                              SpawnBossData::kMapField);
}

} // namespace

constexpr DataTable<BossScenarios> kBossScenarioTable{
    .name = "boss scenarios", .readFolder = ReadBossScenarios, .check = CheckBossScenarios};

// The pointer leads into the map itself: adding other paths leaves it valid, ClearLoaded does not.
const SpawnBossData* SpawnBossData::Find(std::string_view relPath) {
    auto it = Loaded().find(relPath);
    return it == Loaded().end() ? nullptr : &it->second;
}

void SpawnBossData::Put(std::string relPath, SpawnBossData data) { Loaded()[std::move(relPath)] = std::move(data); }

void SpawnBossData::ClearLoaded() { Loaded().clear(); }

} // namespace horde
