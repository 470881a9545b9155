// A data table declared once: what Load, Check and the registered check do
// with a good file, a bad one and a missing one, and fields that name other
// files of the data folder.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datafiles/TestFiles.h"
#include "platform/data/DataTable.h"
#include "run/MapData.h"

namespace horde {
namespace {

// Joins file, field and message into one string per error, so a test compares wording and order
// together. A missing file has no field part: "data/numbers.json: file not found".
std::vector<std::string> Lines(const std::vector<DataError>& errors) {
    std::vector<std::string> lines;
    for (const DataError& e : errors)
        lines.push_back(e.ToString());
    return lines;
}

// [SECTION] The helper

// A list of numbers, each at least 0; a bad one reads as -1 so a test can
// see what a load with errors left behind.
template <int Tag> struct Numbers {
    // Read appends here and does not clear first. A record passed to two reads holds the numbers
    // of both, which ReadBoth relies on.
    std::vector<int> values;

    static std::vector<DataError> Read(const DataFile& file, Numbers& into) {
        // The fallback -1 lies below the accepted minimum, so no good entry can look like it. A
        // bad entry still takes its place in the list: [5, -3] reads as {5, -1}.
        file.Root().Field("values").ForEach([&](DataReader v) { into.values.push_back(v.IntAtLeast(0, -1)); });
        // Asked for after the walk, because the readers add their errors to the file while ForEach
        // runs.
        return file.Errors();
    }
};

// Each table has its own record type: the shared record belongs to the type.
using Taken = Numbers<0>;
using Kept = Numbers<1>;
using Checked = Numbers<2>;
using Folder = Numbers<3>;

// Names no onError, so it shows the default: a load with errors still replaces the shared record.
constexpr DataTable<Taken> kTaken{.name = "taken", .file = "numbers.json", .read = Taken::Read};
// Reads the same file as kTaken, so the two differ in their onError policy and not in their input.
constexpr DataTable<Kept> kKept{
    .name = "kept", .file = "numbers.json", .read = Kept::Read, .onError = DataTableOnError::KeepPrevious};

// A check that reads as Load does and also wants at least three numbers.
std::vector<DataError> CheckAtLeastThree(const std::filesystem::path& dataDir);
// The table needs the check's address and the check's body needs the table, so the function is
// declared above and defined below.
constexpr DataTable<Checked> kChecked{
    .name = "checked", .file = "numbers.json", .read = Checked::Read, .check = CheckAtLeastThree};
std::vector<DataError> CheckAtLeastThree(const std::filesystem::path& dataDir) {
    Checked scratch;
    // Calls Read and not Check: Check runs this very function, so it would recurse without end.
    // The scratch record keeps the shared one untouched.
    std::vector<DataError> errors = kChecked.Read(dataDir, scratch);
    // The count is judged after a clean read, so a missing file gives its own line and not "too
    // few" as well. {1, 2} has two values, fewer than 3, and gives one error.
    if (errors.empty() && scratch.values.size() < 3) errors.push_back({"data/numbers.json", "values", "too few"});
    return errors;
}

// Two files, read as one table.
std::vector<DataError> ReadBoth(const std::filesystem::path& dataDir, Folder& into) {
    std::vector<DataError> errors;
    // The order of the names sets the order of both the values and the error lines, and the folder
    // test compares both.
    for (const char* name : {"a.json", "b.json"}) {
        // An error in the first file does not stop the second from being read, so one pass reports
        // the problems of both.
        std::vector<DataError> more = Folder::Read(DataFile::Load(dataDir, name), into);
        errors.insert(errors.end(), more.begin(), more.end());
    }
    return errors;
}
// Has neither .file nor .read: readFolder is handed the data folder and picks the files itself.
constexpr DataTable<Folder> kFolder{.name = "folder", .readFolder = ReadBoth};

// Warns about every 0: right, but worth a look.
using Warned = Numbers<4>;
std::vector<DataError> WarnZeros(const std::filesystem::path& dataDir);
// WarnZeros goes in .warn and not in .check, because its lines must not make the check fail.
constexpr DataTable<Warned> kWarned{.name = "warned", .file = "numbers.json", .read = Warned::Read, .warn = WarnZeros};
std::vector<DataError> WarnZeros(const std::filesystem::path& dataDir) {
    Warned scratch;
    std::vector<DataError> warnings;
    if (!kWarned.Read(dataDir, scratch).empty()) return warnings; // the check reports those
    // Read appends one value per entry, so the index here is also the index in the file. [0, 3, 0]
    // warns about values[0] and values[2].
    for (size_t i = 0; i < scratch.values.size(); ++i)
        if (scratch.values[i] == 0) warnings.push_back({"data/numbers.json", DataPathIndex("values", i), "is 0"});
    return warnings;
}

// Runs one registered table through CheckAll, which returns errors, and through the command, which
// logs them and gives an exit code. In the last case the 0 in [0, -1] would earn a warning, but
// the read error at values[1] holds it back.
TEST(DataTable, WarningsAreListedByTheCheckCommandWithoutFailingIt) {
    struct Case {
        const char* name;
        const char* text;
        int exitCode;
        std::vector<std::string> errors, warnings; // the lines logged, without the summary
        const char* summary;
    } cases[] = {
        {"clean", R"({"values": [1, 2]})", 0, {}, {}, "data check: 1 checks passed"},
        {"two warnings",
         R"({"values": [0, 3, 0]})",
         0,
         {},
         {"warning: data/numbers.json: values[0]: is 0", "warning: data/numbers.json: values[2]: is 0"},
         "data check: 1 checks passed, 2 warnings"},
        {"an error and no warning of the broken file",
         R"({"values": [0, -1]})",
         1,
         {"data/numbers.json: values[1]: expected an integer >= 0, got -1"},
         {},
         "data check: 1 error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        dir.Write("numbers.json", c.text);
        // A new catalog for each case keeps the summary's count at one check.
        DataCatalog catalog;
        kWarned.Register(catalog);
        EXPECT_EQ(catalog.Names(), (std::vector<std::string>{"warned"})) << "warnings are no check of their own";
        EXPECT_EQ(Lines(catalog.CheckAll(dir.Path())), c.errors) << "warnings are not errors";
        // Created after CheckAll, so the lists compared below hold what the command logs and
        // nothing from the earlier call.
        test::LogCatcher log;
        EXPECT_EQ(catalog.RunCheckCommand(dir.Path()), c.exitCode);
        // The summary is an error line when the check failed.
        std::vector<std::string> errors = c.errors, infos = c.warnings;
        (c.exitCode ? errors : infos).push_back(c.summary);
        EXPECT_EQ(log.errors, errors);
        EXPECT_EQ(log.infos, infos);
    }
}

// Uses two folders with different numbers, so the shared record shows which read touched it: {1,
// 2, 3} must survive a Check and a local Read of the folder holding {7}.
TEST(DataTable, LoadFillsTheSharedRecordAndCheckLeavesItAlone) {
    test::ScratchDir good, other;
    good.Write("numbers.json", R"({"values": [1, 2, 3]})");
    other.Write("numbers.json", R"({"values": [7]})");
    ASSERT_TRUE(kTaken.Load(good.Path()).empty());
    EXPECT_EQ(kTaken.Global().values, (std::vector<int>{1, 2, 3}));

    EXPECT_TRUE(kTaken.Check(other.Path()).empty());
    Taken local;
    EXPECT_TRUE(kTaken.Read(other.Path(), local).empty());
    EXPECT_EQ(local.values, (std::vector<int>{7}));
    EXPECT_EQ(kTaken.Global().values, (std::vector<int>{1, 2, 3}));

    // Every load starts from a fresh record: nothing of the last one is left.
    ASSERT_TRUE(kTaken.Load(other.Path()).empty());
    // Since Numbers::Read appends, a record carried over from the first load would show here as
    // {1, 2, 3, 7}.
    EXPECT_EQ(kTaken.Global().values, (std::vector<int>{7}));
}

// Both tables load the good file first, so what is left after the bad one has a known source: {5,
// -1} can come from the bad file alone, {1, 2} from the good one.
TEST(DataTable, ALoadWithErrorsTakesWhatLoadedOrKeepsThePreviousRecordAsDeclared) {
    test::ScratchDir good, bad;
    good.Write("numbers.json", R"({"values": [1, 2]})");
    bad.Write("numbers.json", R"({"values": [5, -3]})");
    const std::vector<std::string> error{"data/numbers.json: values[1]: expected an integer >= 0, got -3"};
    ASSERT_TRUE(kTaken.Load(good.Path()).empty());
    EXPECT_EQ(Lines(kTaken.Load(bad.Path())), error);
    EXPECT_EQ(kTaken.Global().values, (std::vector<int>{5, -1}));

    ASSERT_TRUE(kKept.Load(good.Path()).empty());
    EXPECT_EQ(Lines(kKept.Load(bad.Path())), error);
    EXPECT_EQ(kKept.Global().values, (std::vector<int>{1, 2}));
}

// kTaken gives no .check of its own, so Check and the registered check fall back to reading the
// file and report the same line as Load.
TEST(DataTable, AMissingFileIsReportedByLoadCheckAndTheRegisteredCheck) {
    test::ScratchDir empty;
    const std::vector<std::string> missing{"data/numbers.json: file not found"};
    EXPECT_EQ(Lines(kTaken.Load(empty.Path())), missing);
    EXPECT_EQ(Lines(kTaken.Check(empty.Path())), missing);
    DataCatalog catalog;
    kTaken.Register(catalog);
    EXPECT_EQ(catalog.Names(), (std::vector<std::string>{"taken"}));
    EXPECT_EQ(Lines(catalog.CheckAll(empty.Path())), missing);
}

// [1, 2] reads without errors but is one value short for CheckAtLeastThree. Load therefore accepts
// it, while Check and the catalog each report it.
TEST(DataTable, AGivenCheckRunsForCheckAndTheCatalogButNotForLoad) {
    test::ScratchDir two;
    two.Write("numbers.json", R"({"values": [1, 2]})");
    EXPECT_TRUE(kChecked.Load(two.Path()).empty());
    EXPECT_EQ(Lines(kChecked.Check(two.Path())), (std::vector<std::string>{"data/numbers.json: values: too few"}));
    DataCatalog catalog;
    kChecked.Register(catalog);
    EXPECT_EQ(Lines(catalog.CheckAll(two.Path())), (std::vector<std::string>{"data/numbers.json: values: too few"}));
}

// The bad entry in b.json is reported under that file's name and its own index there, values[1],
// although it is the third value of the joined record. With the default onError the record is
// still taken, -1 included.
TEST(DataTable, AFolderReadTakesEveryFileItNames) {
    test::ScratchDir dir;
    dir.Write("a.json", R"({"values": [1]})");
    dir.Write("b.json", R"({"values": [2, "x"]})");
    EXPECT_EQ(Lines(kFolder.Load(dir.Path())),
              (std::vector<std::string>{"data/b.json: values[1]: expected an integer >= 0, got \"x\""}));
    EXPECT_EQ(kFolder.Global().values, (std::vector<int>{1, 2, -1}));
}

// With no file to blame, the message names the table itself, so whoever declared it can find the
// declaration.
TEST(DataTable, ATableWithNothingToReadWithSaysSo) {
    constexpr DataTable<Numbers<4>> kNothing{.name = "nothing"};
    test::ScratchDir dir;
    EXPECT_EQ(Lines(kNothing.Check(dir.Path())),
              (std::vector<std::string>{
                  "data table \"nothing\" has nothing to read with: give it .file and .read, or .readFolder"}));
}

// [SECTION] Fields naming another file

struct Named {
    std::string file;
};

std::vector<DataError> ReadNamed(const DataFile& file, Named& into) {
    // A refused path or a missing target is added to the file's errors, so the next line has to
    // come after this one.
    into.file = file.Root().Field("file").ExistingDataPath();
    return file.Errors();
}
constexpr DataTable<Named> kNamed{.name = "named", .file = "refers.json", .read = ReadNamed};

// Each case changes the text of refers.json and nothing else. An empty expected list means the
// reference is accepted.
TEST(DataTable, AFieldNamingAFileThatIsNotThereIsAnErrorNamingTheFieldAndTheFile) {
    struct Case {
        const char* name;
        const char* refers;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"present", R"({"file": "parts/here.json"})", {}},
        {"absent",
         R"({"file": "parts/gone.json"})",
         {"data/refers.json: file: names parts/gone.json, which does not exist"}},
        {"a folder is not a file",
         R"({"file": "parts"})",
         {"data/refers.json: file: names parts, which does not exist"}},
        // Refused as a path already: no second line about whether it exists.
        {"outside",
         R"({"file": "../here.json"})",
         {"data/refers.json: file: expected a path inside the data folder, got \"../here.json\""}},
        {"not text", R"({"file": 3})", {"data/refers.json: file: expected a path inside the data folder, got 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        // Written for every case, so "parts" does exist as a folder, and that case shows that
        // existing is not enough: the target must be a file.
        dir.Write("parts/here.json", "{}");
        dir.Write("refers.json", c.refers);
        EXPECT_EQ(Lines(kNamed.Check(dir.Path())), c.expected);
    }
}

TEST(DataTable, ParsedTextHasNoFolderSoOnlyThePathItselfIsChecked) {
    Named named;
    EXPECT_TRUE(ReadNamed(DataFile::Parse("data/refers.json", R"({"file": "parts/gone.json"})"), named).empty());
    EXPECT_EQ(named.file, "parts/gone.json");
}

// [SECTION] The maps' scenario files

// Ten maps as the game needs them, with the scenario files each names.
std::string Maps(const std::string& boss3, const std::string& miniBoss5) {
    std::string maps;
    for (int i = 0; i < 10; ++i) {
        std::string extra;
        // An empty argument leaves the field out altogether instead of writing an empty path,
        // which is how the "none named" case is built.
        if (i == 3 && !boss3.empty()) extra += R"(, "spawnBossData": ")" + boss3 + "\"";
        if (i == 5 && !miniBoss5.empty()) extra += R"(, "spawnMiniBossData": ")" + miniBoss5 + "\"";
        // The comma goes before each record except the first, as JSON allows no trailing one. All
        // ten maps name the same wave file, so a test has to write just waves/map_1.json.
        maps += std::string(i ? ", " : "") + R"({"name": "map/)" + std::to_string(i + 1) +
                R"(/name", "mapTemplate": "Ground_Map_1", "deadZoneWidth": 1, "deadZoneHeight": 1,
                    "cameraOrthoGraphicSize": 9, "spawnCreepData": "waves/map_1.json",
                    "isAllowSpawnTop": true, "isAllowSpawnBottom": true, "isAllowSpawnLeft": true,
                    "isAllowSpawnRight": true, "winTime": 1200, "isLock": false, "characterPosition": [0, 0],
                    "unlockTime": 0, "id_Map": )" +
                std::to_string(i + 1) + R"(, "type_Map": "Map_)" + std::to_string(i + 1) + "\"" + extra + "}";
    }
    return R"({"maps": [)" + maps + "]}";
}

// The files written are bosses/map_4.json and minibosses/map_6.json; the failing cases name a
// different number, so the folder exists but the file does not.
TEST(MapData, TheMapsCheckNamesAScenarioFileAMapRecordNamesThatIsNotThere) {
    struct Case {
        const char* name;
        std::string maps;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"none named", Maps("", ""), {}},
        {"both there", Maps("bosses/map_4.json", "minibosses/map_6.json"), {}},
        {"boss file missing",
         Maps("bosses/map_3.json", ""),
         {"data/maps.json: maps[3].spawnBossData: names bosses/map_3.json, which does not exist"}},
        {"mini-boss file missing",
         Maps("bosses/map_4.json", "minibosses/map_9.json"),
         {"data/maps.json: maps[5].spawnMiniBossData: names minibosses/map_9.json, which does not exist"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        // An empty object will do for the scenario files: kMapTable is the one table registered,
        // and it asks whether they exist, not what they hold.
        dir.Write("waves/map_1.json", "{}");
        dir.Write("bosses/map_4.json", "{}");
        dir.Write("minibosses/map_6.json", "{}");
        dir.Write("maps.json", c.maps);
        DataCatalog catalog;
        kMapTable.Register(catalog);
        EXPECT_EQ(Lines(catalog.CheckAll(dir.Path())), c.expected);
    }
}

} // namespace
} // namespace horde
