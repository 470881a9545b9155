// The boss and mini-boss scenario files: what each check refuses, naming file,
// record and field; what the mini-boss check warns about; and how the shipped
// fights and entries of the ten maps grow harder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "datafiles/TestFiles.h"
#include "platform/data/DataCatalog.h"
#include "scenarios/SpawnBossData.h"
#include "scenarios/SpawnMiniBossData.h"

namespace horde {
namespace {

// Checks the boss and mini-boss scenario tables in two ways. The first tests write small broken or
// odd files into a scratch data folder, run the tables' checks there, directly or through a
// DataCatalog, and compare the errors and warnings with the expected text, which Lines turns into
// plain strings so that a failure prints readably. The last test loads the shipped data folder and
// walks its ten maps in order, carrying each map's numbers over to compare with the next. Loaded
// scenarios are global, so that test clears them before and after.
std::vector<std::string> Lines(const std::vector<DataError>& errors) {
    std::vector<std::string> lines;
    for (const DataError& e : errors)
        lines.push_back(e.ToString());
    return lines;
}

// A data folder whose single map names bosses/map_1.json and minibosses/map_1.json.
void WriteMapsNamingBoth(const test::ScratchDir& dir) {
    // Paths inside maps.json are relative to the data folder, which here is the scratch folder
    // itself; the errors put "data/" in front of them.
    dir.Write("maps.json",
              R"({"maps": [{"spawnBossData": "bosses/map_1.json", "spawnMiniBossData": "minibosses/map_1.json"}]})");
}

TEST(BossScenarioData, TheChecksNameTheFileTheRecordAndTheField) {
    // Each case breaks one rule in one file. Several sit right on an edge: a fight at 65 after one
    // at 60 is refused because the gap must be more than 5 s, and a numberSpawn of 0 or 21 lies
    // just outside 1 to 20. A name in the wrong case, gbs001, must be answered with the right
    // spelling, "GBS001".
    struct Case {
        const char* file; // under data/
        const char* text;
        const char* path;  // the field named
        const char* words; // in its message
    } cases[] = {
        {"bosses/map_1.json", R"({"waves": [{"time": 60, "bossForSpawns": [{"bossType": "GBS007"}]}]})",
         "waves[0].bossForSpawns[0].bossType", "GBS007"},
        {"bosses/map_1.json", R"({"waves": [{"time": 60, "bossForSpawns": [{"bossType": "gbs001"}]}]})",
         "waves[0].bossForSpawns[0].bossType", "\"GBS001\""},
        {"bosses/map_1.json", R"({"waves": [{"time": 60, "bossForSpawns": []}]})", "waves[0].bossForSpawns",
         "at least one boss"},
        {"bosses/map_1.json", R"({"waves": [{"time": 60}]})", "waves[0].bossForSpawns", "missing"},
        {"bosses/map_1.json", R"({"waves": [{"time": -1, "bossForSpawns": [{"bossType": "GBS001"}]}]})",
         "waves[0].time", ">= 0"},
        {"bosses/map_1.json",
         R"({"waves": [{"time": 60, "bossForSpawns": [{"bossType": "GBS001"}]},
                       {"time": 65, "bossForSpawns": [{"bossType": "GBS002"}]}]})",
         "waves[1].time", "more than 5 s after the fight before (at 60)"},
        {"bosses/map_1.json",
         R"({"waves": [{"time": 60, "bossForSpawns": [{"bossType": "GBS001"}]},
                       {"time": 30, "bossForSpawns": [{"bossType": "GBS002"}]}]})",
         "waves[1].time", "after the fight before"},
        {"bosses/map_1.json", R"({"waves": [{"tme": 60, "bossForSpawns": [{"bossType": "GBS001"}]}]})", "waves[0].tme",
         "unknown"},
        {"bosses/map_1.json", R"({"fights": []})", "fights", "unknown"},
        {"minibosses/map_1.json", R"({"waveDatas": [{"miniBossType": "MBS011", "numberSpawn": 1, "timeSpawn": 30}]})",
         "waveDatas[0].miniBossType", "MBS011"},
        {"minibosses/map_1.json", R"({"waveDatas": [{"miniBossType": "MBS001", "numberSpawn": 0, "timeSpawn": 30}]})",
         "waveDatas[0].numberSpawn", "1"},
        {"minibosses/map_1.json", R"({"waveDatas": [{"miniBossType": "MBS001", "numberSpawn": 21, "timeSpawn": 30}]})",
         "waveDatas[0].numberSpawn", "20"},
        {"minibosses/map_1.json",
         R"({"waveDatas": [{"miniBossType": "MBS001", "numberSpawn": 1, "timeSpawn": 90},
                           {"miniBossType": "MBS002", "numberSpawn": 1, "timeSpawn": 60}]})",
         "waveDatas[1].timeSpawn", "time order"},
        {"minibosses/map_1.json", R"({"waveDatas": [{"miniBossType": "MBS001", "timeSpawn": 30}]})",
         "waveDatas[0].numberSpawn", "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.path);
        test::ScratchDir dir;
        WriteMapsNamingBoth(dir);
        // Both files start out valid and empty, then the case overwrites one of them. The other
        // stays correct, so any error has to come from the file under test.
        dir.Write("bosses/map_1.json", R"({"waves": []})");
        dir.Write("minibosses/map_1.json", R"({"waveDatas": []})");
        dir.Write(c.file, c.text);
        DataCatalog catalog;
        // Both tables are registered for every case, whichever file is broken, so a table that
        // complains about the other's file is caught too.
        kBossScenarioTable.Register(catalog);
        kMiniBossScenarioTable.Register(catalog);
        std::vector<DataError> errors = catalog.CheckAll(dir.Path());
        ASSERT_FALSE(errors.empty());
        // No error may name another file; this holds for extra errors as well as for the one the
        // case looks for.
        for (const DataError& e : errors)
            EXPECT_EQ(e.file, "data/" + std::string(c.file)) << e.ToString();
        // Searches instead of taking the first error, because one mistake can cause several: with
        // "tme" the record has an unknown field and lacks its time as well.
        auto named = std::find_if(errors.begin(), errors.end(), [&](const DataError& e) { return e.path == c.path; });
        // Stops here if the field isn't named, since the next line reads through the iterator.
        ASSERT_NE(named, errors.end()) << errors[0].ToString();
        EXPECT_NE(named->message.find(c.words), std::string::npos) << named->message;
    }
}

TEST(BossScenarioData, AFileNoMapNamesIsCheckedAndAMapPointingAtTheWrongKindOfFileIsFound) {
    test::ScratchDir dir;
    // The map's boss entry points at a file shaped like a wave scenario. It is checked as a boss
    // file all the same, which gives two unknown fields and the missing "waves".
    dir.Write("maps.json", R"({"maps": [{"spawnBossData": "waves/map_1.json"}]})");
    dir.Write("waves/map_1.json", R"({"spawnRate": 1, "waveDatas": []})");
    // No map names this file; it is found because it lies in the bosses folder.
    dir.Write("bosses/spare.json", R"({"waves": [{"time": "soon", "bossForSpawns": [{"bossType": "GBS001"}]}]})");
    // The whole list is compared, order included: by file first, then the unknown fields ahead of
    // the missing one.
    EXPECT_EQ(Lines(kBossScenarioTable.Check(dir.Path())),
              (std::vector<std::string>{"data/bosses/spare.json: waves[0].time: expected a number >= 0, got \"soon\"",
                                        "data/waves/map_1.json: spawnRate: unknown field",
                                        "data/waves/map_1.json: waveDatas: unknown field",
                                        "data/waves/map_1.json: waves: missing field"}));
}

// Every kind has its template now, so the only warnings left are the entries that will bring nothing.
TEST(MiniBossScenarioData, TheCheckWarnsAboutEntriesThatWillBringNothing) {
    // With the fight at 300, the entries test both edges of its preparation: 297 is still before
    // it, 298 and 300 fall inside, and 301 is after. Only the two inside, waveDatas[2] and
    // waveDatas[3], may be warned about, while the one at 60 is far from any fight.
    test::ScratchDir dir;
    WriteMapsNamingBoth(dir);
    // The mini-boss check has to read this file too, since it finds the fight through the map that
    // names both scenarios.
    dir.Write("bosses/map_1.json", R"({"waves": [{"time": 300, "bossForSpawns": [{"bossType": "GBS001"}]}]})");
    dir.Write("minibosses/map_1.json", R"({"waveDatas": [
        {"miniBossType": "MBS004", "numberSpawn": 3, "timeSpawn": 60},
        {"miniBossType": "MBS004", "numberSpawn": 1, "timeSpawn": 297},
        {"miniBossType": "MBS002", "numberSpawn": 1, "timeSpawn": 298},
        {"miniBossType": "MBS004", "numberSpawn": 1, "timeSpawn": 300},
        {"miniBossType": "MBS002", "numberSpawn": 1, "timeSpawn": 301}]})");
    DataCatalog catalog;
    // Only the mini-boss table is registered, so every warning in the list comes from its check.
    kMiniBossScenarioTable.Register(catalog);
    // The same entries must not count as errors, or the data would be refused as a whole.
    EXPECT_TRUE(catalog.CheckAll(dir.Path()).empty()) << "warnings only";
    EXPECT_EQ(Lines(catalog.WarnAll(dir.Path())),
              (std::vector<std::string>{
                  "data/minibosses/map_1.json: waveDatas[2].timeSpawn: 298 falls in the preparation of the boss fight "
                  "at 300 (data/bosses/map_1.json): it will bring nothing",
                  "data/minibosses/map_1.json: waveDatas[3].timeSpawn: 300 falls in the preparation of the boss fight "
                  "at 300 (data/bosses/map_1.json): it will bring nothing"}));
    test::LogCatcher log;
    // The command returns 0 although the warnings above are still there; an error would have to
    // give something else.
    EXPECT_EQ(catalog.RunCheckCommand(dir.Path()), 0) << "warnings do not fail the check";
}

// [SECTION] The shipped data

// The shipped maps in play order: the scenarios each names, and its time limit.
struct ShippedMap {
    // Borrowed pointers to the loaded scenarios, not owned here. Null means that Find knows no
    // scenario under the map's path, which the test refuses before it uses them.
    const SpawnBossData* fights = nullptr;
    const SpawnMiniBossData* entries = nullptr;
    double winTime = 0;
};

// Call it after both tables are loaded, as the test does, so that Find has something to look in. A
// field missing from a map falls back to an empty path or a limit of 0, which then fails the
// checks in the test and not here.
std::vector<ShippedMap> ShippedMaps() {
    std::vector<ShippedMap> maps;
    std::ifstream file(std::filesystem::path(HORDE_SOURCE_DATA_DIR) / "maps.json");
    nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    for (const nlohmann::json& m : json["maps"])
        maps.push_back({SpawnBossData::Find(m.value("spawnBossData", "")),
                        SpawnMiniBossData::Find(m.value("spawnMiniBossData", "")), m.value("winTime", 0.0)});
    return maps;
}

// Goes by the enum's order: GBS004 and whatever follows it count as late. A new boss put after
// GBS004 becomes a late one without a change here.
bool LateBoss(BossType type) { return int(type) >= int(BossType::GBS004); }

// Map by map the fights bring more bosses and more of the late ones (GBS004 to
// GBS006, which come in from the middle maps), and the mini-bosses come sooner
// and thicker; between them the maps use every boss and every mini-boss kind.
// The first map, a new player's first run, has none of the late bosses.
TEST(BossScenarioData, EveryMapHasFightsAndMiniBossesThatGrowHarder) {
    // Drops scenarios an earlier test may have left loaded, so the ones compared below come from
    // the shipped folder.
    SpawnBossData::ClearLoaded();
    SpawnMiniBossData::ClearLoaded();
    // Compared with an empty list instead of just tested for emptiness, so a failure prints the
    // errors. It stops the test, as the growth checks mean nothing on refused data.
    ASSERT_EQ(Lines(kBossScenarioTable.Check(HORDE_SOURCE_DATA_DIR)), std::vector<std::string>{});
    ASSERT_EQ(Lines(kMiniBossScenarioTable.Check(HORDE_SOURCE_DATA_DIR)), std::vector<std::string>{});
    ASSERT_TRUE(kBossScenarioTable.Load(HORDE_SOURCE_DATA_DIR).empty());
    ASSERT_TRUE(kMiniBossScenarioTable.Load(HORDE_SOURCE_DATA_DIR).empty());
    std::vector<ShippedMap> maps = ShippedMaps();
    ASSERT_EQ(maps.size(), 10u);

    std::set<BossType> bossesUsed;
    std::set<MiniBossType> kindsUsed;
    // Start values that the first map passes whatever it holds: no bosses and no rate before it,
    // and a first entry that lies far beyond any real time.
    size_t lastBosses = 0, lastLate = 0;
    double lastFirstEntry = 1e9, lastPerMinute = 0;
    for (size_t m = 0; m < maps.size(); ++m) {
        SCOPED_TRACE("map index " + std::to_string(m));
        const ShippedMap& map = maps[m];
        ASSERT_NE(map.fights, nullptr);
        ASSERT_NE(map.entries, nullptr);
        // These minimums also guarantee that front() has something to return below.
        ASSERT_GE(map.fights->waves.size(), 3u);
        ASSERT_GE(map.entries->waveDatas.size(), 4u);
        EXPECT_EQ(map.fights->waves.front().bossForSpawns.size(), 1u) << "one boss early";

        size_t bosses = 0, late = 0, mostAtOnce = 0;
        for (const BossWaveData& w : map.fights->waves) {
            // Strictly before the limit: a fight set for the very second the map is won counts as
            // too late.
            EXPECT_LT(w.time, map.winTime) << "a fight after the time limit never comes";
            bosses += w.bossForSpawns.size();
            mostAtOnce = std::max(mostAtOnce, w.bossForSpawns.size());
            for (const BossForSpawn& b : w.bossForSpawns) {
                bossesUsed.insert(b.bossType);
                // Adds 1 for a late boss and 0 for any other.
                late += LateBoss(b.bossType);
            }
        }
        // m counts from 0, so this begins with the fourth map. Some fight there must bring two
        // bosses at once, and none may bring three.
        if (m >= 3) EXPECT_EQ(mostAtOnce, 2u) << "two at once in a later fight";
        if (m < 3) EXPECT_EQ(late, 0u) << "the late bosses come from the middle maps on";
        if (m >= 3) EXPECT_GE(late, 1u);
        // Equal numbers pass: a map may match the one before it but not fall behind. The same goes
        // for the late bosses and for both mini-boss measures further down.
        EXPECT_GE(bosses, lastBosses) << "no map has fewer bosses than the one before";
        EXPECT_GE(late, lastLate) << "nor fewer of the late ones";
        lastBosses = bosses;
        lastLate = late;

        int miniBosses = 0;
        // Counts the mini-bosses and not the entries, as one entry can bring up to 20. Each entry
        // is held against every fight of its map. The forbidden stretch is the 20 s up to and
        // including the fight: for a fight at 300, 280 and 301 are fine, while 281 and 300 are
        // not. That is wider than the stretch the table's own check warns about.
        for (const MiniBossWaveData& e : map.entries->waveDatas) {
            kindsUsed.insert(e.miniBossType);
            miniBosses += e.numberSpawn;
            // Mini-bosses leave at a fight's preparation: one brought just before it is gone at once.
            for (const BossWaveData& w : map.fights->waves)
                EXPECT_FALSE(e.timeSpawn > w.time - 20 && e.timeSpawn <= w.time)
                    << MiniBossTypeName(e.miniBossType) << " at " << e.timeSpawn << ", the fight at " << w.time;
        }
        // The first entry is also the earliest, because the check refuses entries that are out of
        // time order.
        double firstEntry = map.entries->waveDatas.front().timeSpawn;
        // Measured per minute so that a longer map doesn't look harder just for its length: 30
        // mini-bosses in 600 s make 3 a minute, and the same 30 in 900 s only 2.
        double perMinute = miniBosses * 60.0 / map.winTime;
        EXPECT_LE(firstEntry, lastFirstEntry) << "the first mini-boss comes no later than on the map before";
        EXPECT_GE(perMinute, lastPerMinute) << "nor do fewer come a minute";
        lastFirstEntry = firstEntry;
        lastPerMinute = perMinute;
    }
    // The sets gather what all the maps use, so adding a boss or a mini-boss kind to the game
    // without giving it a map fails here or on the next line.
    EXPECT_EQ(bossesUsed.size(), size_t(kBossTypeCount)) << "every boss has a map";
    EXPECT_EQ(kindsUsed.size(), size_t(kMiniBossTypeCount)) << "every mini-boss kind has a map";
    // After the loop this still holds the count of the tenth map.
    EXPECT_GE(lastBosses, 10u) << "the last map fights many";
    // The last fight in the list is the latest one, since the check wants each fight's time to lie
    // after the one before.
    const BossWaveData& finale = maps.back().fights->waves.back();
    EXPECT_TRUE(finale.bossForSpawns.size() == 2 && LateBoss(finale.bossForSpawns[0].bossType) &&
                LateBoss(finale.bossForSpawns[1].bossType))
        << "the last map ends with two of the late bosses at once";
    // No shipped entry falls in a boss preparation.
    DataCatalog catalog;
    kMiniBossScenarioTable.Register(catalog);
    // Looks only for the warning about preparations, by a word in its message; other warnings
    // don't fail the test. If that message is reworded, this check and the exact texts in the
    // warning test above have to follow.
    for (const DataError& w : catalog.WarnAll(HORDE_SOURCE_DATA_DIR))
        EXPECT_EQ(w.message.find("preparation"), std::string::npos) << w.ToString();
    // Leaves nothing loaded behind, so a later test doesn't find the shipped scenarios where it
    // expects its own.
    SpawnBossData::ClearLoaded();
    SpawnMiniBossData::ClearLoaded();
}

} // namespace
} // namespace horde
