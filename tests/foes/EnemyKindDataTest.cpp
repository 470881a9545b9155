// data/enemies.json: the shipped file fills every kind with its own numbers,
// and a broken one is refused with a line naming the file, the kind and the
// field, both by the reader and by the game itself.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ProgramSupport.h"
#include "datafiles/ProgramRefusal.h"
#include "datafiles/TestFiles.h"
#include "foes/EnemyKinds.h"

namespace horde {
namespace {

// Checks the enemy kind loader against a second, direct parse of the shipped JSON, then against
// edited copies of it. Each row of the two case tables holds a name, a callable that does the
// damage and the text expected back, and googletest runs every row as a test of its own. The
// reader cases edit a parsed document in memory and pass it to EnemyKindTable::Read, while the
// program cases break files in a data folder and go through ExpectCheckAndStartUpRefuse. One test
// between them works on kEnemyKindTable, which outlives the test, and expects the shipped numbers
// to remain in it.
const std::string kFileName = "data/enemies.json";

// Parses afresh on each call, so a caller may edit the result without changing what the next
// caller gets.
nlohmann::json ShippedJson() {
    return nlohmann::json::parse(test::ReadFile(std::string(HORDE_SOURCE_DATA_DIR) + "/enemies.json"));
}

std::string Describe(const std::vector<DataError>& errors) {
    std::string text;
    for (const DataError& e : errors)
        text += e.ToString() + "\n";
    return text;
}

// [SECTION] The shipped file

// Each record's fields land in the member of that name for that kind: a field
// read into the wrong member, or a kind read into another's slot, shows here.
// The file is read a second time with nlohmann directly, beside the loader.
TEST(EnemyKindData, TheShippedFileLoadsCleanAndFillsEveryKindWithItsOwnRecord) {
    DataFile file = DataFile::Load(HORDE_SOURCE_DATA_DIR, EnemyKindTable::kFile);
    EnemyKindTable table;
    auto errors = EnemyKindTable::Read(file, table);
    ASSERT_TRUE(errors.empty()) << Describe(errors);

    const nlohmann::json kinds = ShippedJson()["kinds"];
    // Pairs each JSON key with a pointer to the member it must fill, so one loop compares all the
    // float fields and names the one that differs.
    const std::pair<const char*, float EnemyKindData::*> numbers[] = {
        {"maxHp", &EnemyKindData::maxHp},           {"speed", &EnemyKindData::speed},
        {"damage", &EnemyKindData::damage},         {"attackSpeed", &EnemyKindData::attackSpeed},
        {"radius", &EnemyKindData::radius},         {"mass", &EnemyKindData::mass},
        {"linearDrag", &EnemyKindData::linearDrag}, {"moveStrength", &EnemyKindData::moveStrength},
        {"moveLength", &EnemyKindData::moveLength}};
    // Together with the contains check in the loop, equal sizes rule out an extra kind in the file
    // as well as a missing one.
    ASSERT_EQ(kinds.size(), table.kinds.size());
    for (std::size_t i = 0; i < table.kinds.size(); ++i) {
        const EnemyKindData& k = table.kinds[i];
        // Slot i belongs to the kind whose enum value is i, and that kind's name is its key in the
        // JSON.
        const std::string id(EnemyTypeName(EnemyType(int(i))));
        SCOPED_TRACE(id);
        // operator[] on a const json object must not be given an absent key, so the key is checked
        // first.
        ASSERT_TRUE(kinds.contains(id));
        const nlohmann::json& record = kinds[id];
        EXPECT_EQ(k.type, EnemyType(int(i)));
        // The template name is not compared with the record but built from the id: SCR003 must
        // give "Enemy_SCR003".
        EXPECT_EQ(k.templateName, "Enemy_" + id);
        EXPECT_EQ(k.sprite, record["sprite"].get<std::string>());
        EXPECT_EQ(k.moveAnimationName, record["moveAnimationName"].get<std::string>());
        for (const auto& [name, member] : numbers)
            EXPECT_EQ(k.*member, record[name].get<float>()) << name;
        EXPECT_EQ(k.bodySize.x, record["bodySize"][0].get<float>());
        EXPECT_EQ(k.bodySize.y, record["bodySize"][1].get<float>());
    }
}

// [SECTION] Refusals

struct Refusal {
    // Becomes the end of the generated test name, so it must be unique in the table and free of
    // spaces and punctuation.
    const char* name;
    std::function<void(nlohmann::json& root)> change;
    const char* path;    // the record and field the error names
    const char* message; // part of its message
};

// Each change must cause exactly one error. The path stops where the fault lies: a bad field gives
// kinds.SCR003.speed, an unknown kind gives kinds.SCR009, and a missing kind gives just kinds,
// having no record to point at.
const Refusal kRefusals[] = {
    {"MissingField", [](nlohmann::json& r) { r["kinds"]["SCR003"].erase("speed"); }, "kinds.SCR003.speed", "missing"},
    {"WrongType", [](nlohmann::json& r) { r["kinds"]["SCR004"]["damage"] = "lots"; }, "kinds.SCR004.damage",
     "expected a number"},
    {"NegativeHitPoints", [](nlohmann::json& r) { r["kinds"]["SCR001"]["maxHp"] = -5; }, "kinds.SCR001.maxHp", "> 0"},
    {"ZeroHitPoints", [](nlohmann::json& r) { r["kinds"]["SCR007"]["maxHp"] = 0; }, "kinds.SCR007.maxHp", "> 0"},
    {"NegativeSpeed", [](nlohmann::json& r) { r["kinds"]["SCR008"]["speed"] = -1; }, "kinds.SCR008.speed", "-1"},
    {"ZeroAttackSpeed", [](nlohmann::json& r) { r["kinds"]["SCR002"]["attackSpeed"] = 0; }, "kinds.SCR002.attackSpeed",
     "> 0"},
    {"FlatBody",
     [](nlohmann::json& r) {
         // nlohmann turns the braces into the array [1, 0], so a single zero side is enough for a
         // refusal.
         r["kinds"]["SCR005"]["bodySize"] = {1, 0};
     },
     "kinds.SCR005.bodySize", "greater than 0"},
    {"EmptySprite", [](nlohmann::json& r) { r["kinds"]["SCR006"]["sprite"] = ""; }, "kinds.SCR006.sprite",
     "must not be empty"},
    {"WalkCycleNamedLikeTheDeath", [](nlohmann::json& r) { r["kinds"]["SCR006"]["moveAnimationName"] = "die"; },
     "kinds.SCR006.moveAnimationName", "\"die\""},
    {"MisspeltField", [](nlohmann::json& r) { r["kinds"]["SCR001"]["maxHP"] = 20; }, "kinds.SCR001.maxHP",
     "unknown field"},
    {"UnknownKind", [](nlohmann::json& r) { r["kinds"]["SCR009"] = r["kinds"]["SCR001"]; }, "kinds.SCR009",
     "unknown kind \"SCR009\""},
    {"MissingKind", [](nlohmann::json& r) { r["kinds"].erase("SCR005"); }, "kinds", "missing kind \"SCR005\""},
    {"KindNotAnObject", [](nlohmann::json& r) { r["kinds"]["SCR002"] = 12; }, "kinds.SCR002", "expected an object"},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class EnemyKindRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(EnemyKindRefusal, NamesTheFileTheKindAndTheField) {
    const Refusal& c = GetParam();
    nlohmann::json root = ShippedJson();
    c.change(root);
    EnemyKindTable table;
    auto errors = EnemyKindTable::Read(DataFile::Parse(kFileName, root.dump()), table);
    // Stops the test on any other count, because errors[0] is read below and would not exist in an
    // empty list.
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].file, kFileName);
    EXPECT_EQ(errors[0].path, c.path) << errors[0].ToString();
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
}

INSTANTIATE_TEST_SUITE_P(EnemyKindData, EnemyKindRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A refused file leaves the table the game runs on as it was.
TEST(EnemyKindData, ABadFileIsNotTakenIntoTheGlobalTable) {
    ASSERT_TRUE(kEnemyKindTable.Load(HORDE_SOURCE_DATA_DIR).empty());
    nlohmann::json root = ShippedJson();
    // A valid change to one kind sits beside a bad one in another: 999 would show in the last
    // check if kinds were taken over one by one before SCR002 was refused.
    root["kinds"]["SCR001"]["maxHp"] = 999;
    root["kinds"]["SCR002"]["speed"] = -1;
    test::ScratchDir dir;
    dir.Write("enemies.json", root.dump());
    EXPECT_FALSE(kEnemyKindTable.Load(dir.Path()).empty());
    EXPECT_EQ(EnemyKind(EnemyType::SCR001).maxHp, ShippedJson()["kinds"]["SCR001"]["maxHp"].get<float>());
}

// [SECTION] The program

// `--check-data` reports the file and the game will not start on it.
struct ProgramRefusal {
    const char* name;
    std::function<void(const std::filesystem::path& data)> change;
    const char* expected; // part of one error line
};

const ProgramRefusal kProgramRefusals[] = {
    {"MissingFile", [](const std::filesystem::path& d) { std::filesystem::remove(d / "enemies.json"); },
     "data/enemies.json: file not found"},
    {"NegativeHitPoints",
     [](const std::filesystem::path& d) {
         nlohmann::json root = ShippedJson();
         root["kinds"]["SCR003"]["maxHp"] = -52;
         // The temporary stream closes at the end of this statement, so the whole text is written
         // before the program reads the file.
         std::ofstream(d / "enemies.json", std::ios::trunc) << root.dump();
     },
     "data/enemies.json: kinds.SCR003.maxHp: expected a number > 0, got -52"},
};

void PrintTo(const ProgramRefusal& c, std::ostream* os) { *os << c.name; }

class EnemyKindProgramRefusal : public testing::TestWithParam<ProgramRefusal> {};

TEST_P(EnemyKindProgramRefusal, CheckAndStartUpBothStop) {
    test::ExpectCheckAndStartUpRefuse(GetParam().change, GetParam().expected);
}

// The prefix is shared with the reader cases; the fixture name that follows it keeps the full test
// names apart.
INSTANTIATE_TEST_SUITE_P(EnemyKindData, EnemyKindProgramRefusal, testing::ValuesIn(kProgramRefusals),
                         [](const testing::TestParamInfo<ProgramRefusal>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace horde
