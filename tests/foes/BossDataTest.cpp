// data/bosses.json: the shipped file gives every boss its own record and the
// arena its size, a broken one is refused naming the file, the boss and the
// field, and a drop table the file names must be in data/drops.json.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/BossFrameworkTemplates.h"
#include "app/ProgramSupport.h"
#include "datafiles/ProgramRefusal.h"
#include "datafiles/TestFiles.h"
#include "foes/BossData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace horde {
namespace {

// Given to DataFile::Parse when a test builds its JSON in memory. The refusal test expects the
// same string back in the error's file field.
const std::string kFileName = "data/bosses.json";

// Parses the file afresh on each call, so a test may change its copy without affecting another
// test or the untouched values it compares with.
nlohmann::json ShippedJson() {
    return nlohmann::json::parse(test::ReadFile(std::string(HORDE_SOURCE_DATA_DIR) + "/bosses.json"));
}

// One error per line, so a failed assertion prints the whole list instead of just its count. No
// errors give an empty string.
std::string Describe(const std::vector<DataError>& errors) {
    std::string text;
    for (const DataError& e : errors)
        text += e.ToString() + "\n";
    return text;
}

// [SECTION] The shipped file

// Each record's fields land in the member of that name for that boss; the
// file is read a second time with nlohmann directly, beside the loader.
TEST(BossData, TheShippedFileLoadsCleanAndFillsEveryBossWithItsOwnRecord) {
    BossTable table;
    auto errors = BossTable::Read(DataFile::Load(HORDE_SOURCE_DATA_DIR, BossTable::kFile), table);
    // Fatal on purpose: after a refused load the comparisons below would say nothing about the
    // fields.
    ASSERT_TRUE(errors.empty()) << Describe(errors);

    const nlohmann::json root = ShippedJson();
    // Exact float comparison works because both sides come from the same decimal text narrowed to
    // float. No tolerance is needed, and a rounding step added to the loader would show.
    EXPECT_EQ(table.arena.size.x, root["arena"]["size"][0].get<float>());
    EXPECT_EQ(table.arena.size.y, root["arena"]["size"][1].get<float>());
    // Pairs each JSON key with a pointer to the member it must fill. The pairing is written by
    // hand, so a new number in the record needs its own row here to be checked.
    const std::pair<const char*, float BossRecord::*> numbers[] = {{"hpScaleValue", &BossRecord::hpScaleValue},
                                                                   {"attackSpeed", &BossRecord::attackSpeed},
                                                                   {"attackDamage", &BossRecord::attackDamage},
                                                                   {"moveSpeed", &BossRecord::moveSpeed},
                                                                   {"cd", &BossRecord::cd},
                                                                   {"skill1Damage", &BossRecord::skill1Damage},
                                                                   {"skill2Damage", &BossRecord::skill2Damage},
                                                                   {"skill3Damage", &BossRecord::skill3Damage},
                                                                   {"stopDistance", &BossRecord::stopDistance},
                                                                   {"radius", &BossRecord::radius}};
    // Casts the counter to BossType, which relies on the enumerators running from 0 to
    // kBossTypeCount - 1 without gaps.
    for (int i = 0; i < kBossTypeCount; ++i) {
        const BossRecord& b = table.Find(BossType(i));
        const std::string id(BossTypeName(BossType(i)));
        SCOPED_TRACE(id);
        // On a const json, operator[] cannot insert a missing key and must not be given one. The
        // clean load above covers this, since a file lacking a boss is refused.
        const nlohmann::json& record = root["bosses"][id];
        EXPECT_EQ(b.type, BossType(i));
        // The template name follows from the boss's id: GBS001 must give "Boss_GBS001".
        EXPECT_EQ(b.templateName, "Boss_" + id);
        EXPECT_EQ(b.sprite, record["sprite"].get<std::string>());
        for (const auto& [name, member] : numbers)
            EXPECT_EQ(b.*member, record[name].get<float>()) << name;
        // Vector equality also checks the order and the count of the drop names.
        EXPECT_EQ(b.drops, record["drops"].get<std::vector<std::string>>());
    }
}

TEST(BossData, NamedNumbersAreReadByName) {
    nlohmann::json root = ShippedJson();
    // Added beside the numbers GBS002's skills need, which the check requires.
    root["bosses"]["GBS002"]["numbers"]["skill1Range"] = 6.5;
    // Written as a JSON integer and read back as 3.0f below, so a named number need not have a
    // decimal point.
    root["bosses"]["GBS002"]["numbers"]["skill2Count"] = 3;
    BossTable table;
    // The edited tree is dumped to text and parsed again, so the numbers take the same way through
    // the reader as a file's would.
    ASSERT_TRUE(BossTable::Read(DataFile::Parse(kFileName, root.dump()), table).empty());
    const BossRecord& b = table.Find(BossType::GBS002);
    EXPECT_EQ(b.Number("skill1Range"), 6.5f);
    EXPECT_EQ(b.Number("skill2Count"), 3.0f);
    EXPECT_TRUE(b.HasNumber("skill2Count"));
    EXPECT_FALSE(b.HasNumber("skill3Speed"));
    // An absent name reads as 0 rather than failing. HasNumber is therefore the way to tell a
    // missing number from a stored 0.
    EXPECT_EQ(table.Find(BossType::GBS001).Number("skill1Range"), 0) << "another boss's number is not this one's";
}

// The stats a template gets are the record's: a stat read into the wrong
// member of the boss shows here.
TEST(BossData, ABossTakesItsRecordsStats) {
    BossRecord r;
    r.type = BossType::GBS003;
    // Nine different values, 11 to 19, so two stats swapped on the way into the boss cannot cancel
    // out.
    r.hpScaleValue = 11, r.attackSpeed = 12, r.attackDamage = 13, r.moveSpeed = 14, r.cd = 15;
    r.skill1Damage = 16, r.skill2Damage = 17, r.skill3Damage = 18, r.stopDistance = 19;
    // Adds nothing to BossBase, so the stats checked are the shared ones that ApplyBossRecord
    // fills.
    class Boss final : public BossBase {};
    Engine engine;
    Boss& boss = *GameObject::Create("boss")->AddComponent<Boss>();
    // No frame runs after this, so the values read below are those the record gave and not
    // something a later update made of them.
    ApplyBossRecord(r, boss);
    EXPECT_EQ(boss.type, BossType::GBS003);
    EXPECT_EQ(boss.hpScaleValue, 11);
    EXPECT_EQ(boss.attackSpeed.Value(), 12);
    EXPECT_EQ(boss.AttackDamage(), 13);
    EXPECT_EQ(boss.MoveSpeed(), 14);
    EXPECT_EQ(boss.cd.Value(), 15);
    EXPECT_EQ(boss.Skill1Damage(), 16);
    EXPECT_EQ(boss.Skill2Damage(), 17);
    EXPECT_EQ(boss.Skill3Damage(), 18);
    EXPECT_EQ(boss.StopDistance(), 19);
}

// [SECTION] Refusals

struct Refusal {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // just letters, digits or underscores, as gtest demands.
    const char* name;
    // Gets a valid copy of the shipped file and should break one thing in it, because the test
    // accepts exactly one error.
    std::function<void(nlohmann::json& root)> change;
    const char* path;    // the record and field the error names
    const char* message; // part of its message
};

// The path depends on what is wrong. A missing field is named itself, as in "bosses.GBS003.cd",
// while a missing boss is reported at its parent "bosses" and a missing skill number at the boss's
// "numbers" object.
const Refusal kRefusals[] = {
    {"MissingField", [](nlohmann::json& r) { r["bosses"]["GBS003"].erase("cd"); }, "bosses.GBS003.cd", "missing"},
    {"WrongType", [](nlohmann::json& r) { r["bosses"]["GBS004"]["attackDamage"] = "lots"; },
     "bosses.GBS004.attackDamage", "expected a number"},
    {"NegativeHealthPerLevel", [](nlohmann::json& r) { r["bosses"]["GBS001"]["hpScaleValue"] = -300; },
     "bosses.GBS001.hpScaleValue", "-300"},
    {"ZeroAttackSpeed", [](nlohmann::json& r) { r["bosses"]["GBS002"]["attackSpeed"] = 0; },
     "bosses.GBS002.attackSpeed", "> 0"},
    {"ZeroRadius", [](nlohmann::json& r) { r["bosses"]["GBS006"]["radius"] = 0; }, "bosses.GBS006.radius", "> 0"},
    {"EmptySprite", [](nlohmann::json& r) { r["bosses"]["GBS005"]["sprite"] = ""; }, "bosses.GBS005.sprite",
     "must not be empty"},
    {"EmptyDropName", [](nlohmann::json& r) { r["bosses"]["GBS001"]["drops"][1] = ""; }, "bosses.GBS001.drops[1]",
     "must not be empty"},
    {"NumbersNotAnObject", [](nlohmann::json& r) { r["bosses"]["GBS002"]["numbers"] = 3; }, "bosses.GBS002.numbers",
     "expected an object"},
    {"MisspeltField", [](nlohmann::json& r) { r["bosses"]["GBS001"]["moveSpeeed"] = 2; }, "bosses.GBS001.moveSpeeed",
     "unknown field"},
    {"UnknownBoss", [](nlohmann::json& r) { r["bosses"]["GBS007"] = r["bosses"]["GBS001"]; }, "bosses.GBS007",
     "unknown boss \"GBS007\""},
    {"MissingBoss", [](nlohmann::json& r) { r["bosses"].erase("GBS005"); }, "bosses", "missing boss \"GBS005\""},
    {"TinyArena",
     [](nlohmann::json& r) {
         // Just the 3 is below the minimum of 4; the 16 passes. The error names arena.size as a
         // whole, not the element.
         r["arena"]["size"] = {3, 16};
     },
     "arena.size", "at least 4"},
    {"NoArena", [](nlohmann::json& r) { r.erase("arena"); }, "arena", "missing"},
    // Each of the last three bosses' skills reads its own numbers; without one a skill would play with 0.
    {"GBS004WithoutItsPuddleLife",
     [](nlohmann::json& r) { r["bosses"]["GBS004"]["numbers"].erase("skill2PuddleLife"); }, "bosses.GBS004.numbers",
     "missing number \"skill2PuddleLife\""},
    {"GBS005WithoutItsStreamInterval",
     [](nlohmann::json& r) { r["bosses"]["GBS005"]["numbers"].erase("skill1Interval"); }, "bosses.GBS005.numbers",
     "missing number \"skill1Interval\""},
    {"GBS006WithoutItsWaveSpeed", [](nlohmann::json& r) { r["bosses"]["GBS006"]["numbers"].erase("skill3WaveSpeed"); },
     "bosses.GBS006.numbers", "missing number \"skill3WaveSpeed\""},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class BossDataRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(BossDataRefusal, NamesTheFileTheBossAndTheField) {
    const Refusal& c = GetParam();
    nlohmann::json root = ShippedJson();
    // The change must come before the dump below, which is what the reader gets to see.
    c.change(root);
    BossTable table;
    auto errors = BossTable::Read(DataFile::Parse(kFileName, root.dump()), table);
    // Exactly one error also shows that a mistake sets off no follow-up errors. For example,
    // "moveSpeeed" is added beside the correct moveSpeed, so the unknown field is reported and
    // nothing is reported missing. It is fatal because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].file, kFileName);
    EXPECT_EQ(errors[0].path, c.path) << errors[0].ToString();
    // The path is matched whole but the message by a part of it, so its wording can change around
    // the fragment in the table.
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
}

INSTANTIATE_TEST_SUITE_P(BossData, BossDataRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A refused file leaves the records the templates point into as they were.
TEST(BossData, ABadFileIsNotTakenIntoTheGlobalTable) {
    // Puts the shared global table into a known good state first, whatever an earlier test in the
    // same process loaded.
    ASSERT_TRUE(kBossTable.Load(HORDE_SOURCE_DATA_DIR).empty());
    nlohmann::json root = ShippedJson();
    // This value is acceptable by itself; the refusal comes from GBS002's cd. A loader that stored
    // records one by one would already have taken the 1 for GBS001 before it met the bad one.
    root["bosses"]["GBS001"]["hpScaleValue"] = 1;
    root["bosses"]["GBS002"]["cd"] = -1;
    test::ScratchDir dir;
    dir.Write("bosses.json", root.dump());
    EXPECT_FALSE(kBossTable.Load(dir.Path()).empty());
    EXPECT_EQ(BossRecordOf(BossType::GBS001).hpScaleValue,
              ShippedJson()["bosses"]["GBS001"]["hpScaleValue"].get<float>());
}

// [SECTION] The program

// `--check-data` reports the file and the game will not start on it.
struct ProgramRefusal {
    const char* name;
    // Gets the directory that holds bosses.json and may rewrite or delete the file there.
    std::function<void(const std::filesystem::path& data)> change;
    const char* expected; // part of one error line
};

void WriteBosses(const std::filesystem::path& d, const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json root = ShippedJson();
    change(root);
    // Truncates the old file. The stream is a temporary, so it is flushed and closed at the end of
    // this statement, before anything reads the file back.
    std::ofstream(d / "bosses.json", std::ios::trunc) << root.dump();
}

// The expected text is the file, then the path of the field, then the message, joined by colons. A
// missing file has no path part.
const ProgramRefusal kProgramRefusals[] = {
    {"MissingFile", [](const std::filesystem::path& d) { std::filesystem::remove(d / "bosses.json"); },
     "data/bosses.json: file not found"},
    {"BadRecord",
     [](const std::filesystem::path& d) {
         // The bound in the message is >= 0, so a move speed of 0 is allowed, unlike an attack
         // speed of 0.
         WriteBosses(d, [](nlohmann::json& r) { r["bosses"]["GBS003"]["moveSpeed"] = -2; });
     },
     "data/bosses.json: bosses.GBS003.moveSpeed: expected a number >= 0, got -2"},
    {"DropTableNotInDrops",
     [](const std::filesystem::path& d) {
         // The name is a non-empty string and so has the right form. It is refused because
         // data/drops.json has no such table; index 2 is the third drop.
         WriteBosses(d, [](nlohmann::json& r) { r["bosses"]["GBS002"]["drops"][2] = "Boss_Gems"; });
     },
     "data/bosses.json: bosses.GBS002.drops[2]: no table \"Boss_Gems\" in data/drops.json"},
};

void PrintTo(const ProgramRefusal& c, std::ostream* os) { *os << c.name; }

class BossDataProgramRefusal : public testing::TestWithParam<ProgramRefusal> {};

TEST_P(BossDataProgramRefusal, CheckAndStartUpBothStop) {
    // One change is tried against both the data check and the start-up, so the two cannot drift
    // apart in what they refuse.
    test::ExpectCheckAndStartUpRefuse(GetParam().change, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(BossData, BossDataProgramRefusal, testing::ValuesIn(kProgramRefusals),
                         [](const testing::TestParamInfo<ProgramRefusal>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace horde
