// The skill records: the shipped data/skills.json, level look-ups, and data
// errors that name the record and the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/data/DataCatalog.h"
#include "skills/SkillData.h"
#include "skills/Utils.h"

using namespace horde;

namespace {

// Goes through the shipped folder twice: Check turns each data error into a failure of its own
// with its full text, then Read fills a table whose records can be looked at one by one.
TEST(SkillData, TheShippedRecordsPassTheCheckWithTheirTerms) {
    for (const DataError& e : kSkillTable.Check(HORDE_SOURCE_DATA_DIR))
        ADD_FAILURE() << e.ToString();
    SkillDataTable table;
    auto errors = SkillDataTable::Read(DataFile::Load(HORDE_SOURCE_DATA_DIR, SkillDataTable::kFile), table);
    EXPECT_TRUE(errors.empty());
    // Fatal, because the loop below would pass without testing anything on an empty table. 24 is
    // three groups of eight ids.
    ASSERT_EQ(table.skills.size(), 24u);
    for (const SkillData& s : table.skills) {
        SCOPED_TRACE(s.skillID);
        Type_Skill t = Utils::Get_Type_Skill_By_Id(s.skillID);
        ASSERT_NE(t, Type_Skill::None);
        EXPECT_EQ(s.levelDescriptions.size(), s.skillLevelDatas.size());
        // Super skills have a single level; the others need at least five, one per star, and may
        // have more.
        if (Utils::Check_Is_Super(t))
            EXPECT_EQ(s.skillLevelDatas.size(), 1u);
        else
            EXPECT_GE(s.skillLevelDatas.size(), 5u);
    }
    // The starting spell fires at least one flare per volley on every level.
    const SkillData* flare = table.Find("SA003");
    ASSERT_NE(flare, nullptr);
    for (const SkillLevelData& lv : flare->skillLevelDatas) {
        EXPECT_GE(lv.BulletNumber(), 1);
        EXPECT_GT(lv.BulletSpeed(), 0);
        EXPECT_GT(lv.DamagePercent(), 0);
    }
}

// Levels count from 0, so with two entries 1 is the last valid level and 2 the first past the end.
// A level out of range, negative ones included, gives a default record and not the nearest level.
TEST(SkillData, LevelsOutsideTheTableAreAllZeros) {
    SkillData data;
    SkillLevelData one;
    one.SetDamagePercent(120);
    one.SetCoolDown(2);
    one.SetBulletNumber(3);
    data.skillLevelDatas = {one, one};
    EXPECT_EQ(data.GetLevelSkillData(1), one);
    for (int level : {-1, 2, 100})
        EXPECT_EQ(data.GetLevelSkillData(level), SkillLevelData{}) << level;
}

// A file with all 24 records, valid, for the cases to spoil one field at a time.
nlohmann::json ValidFile() {
    // The order fixes the indexes the cases use: 0 to 7 are the SA records, 8 to 15 the SB ones
    // and 16 to 23 the SSA ones. So skills[9] is SB002 (8 + 1) and skills[20] is SSA05 (16 + 4).
    nlohmann::json skills = nlohmann::json::array();
    for (int base : {0, 100, 200})
        for (int i = 0; i < 8; ++i) {
            // The cast relies on the enum's values running in blocks of eight from 0, 100 and 200.
            std::string id = Type_SkillName(Type_Skill(base + i));
            int levels = base == 200 ? 1 : 5;
            nlohmann::json rec = {{"skillID", id}, {"skillName", "n"}, {"skillDescription", "d"}};
            rec["levelDescriptions"] = nlohmann::json::array();
            rec["skillLevelDatas"] = nlohmann::json::array();
            for (int k = 0; k < levels; ++k) {
                rec["levelDescriptions"].push_back("d");
                // A cooldown of 0 passes for the SB group only; a spell needs one above 0.
                rec["skillLevelDatas"].push_back({{"damagePercent", 100}, {"coolDown", base == 100 ? 0 : 1.5}});
            }
            skills.push_back(rec);
        }
    return {{"skills", skills}};
}

// Goes through text and the parser, as a file on disk would. The path given here is what the error
// lines start with. With null terms the names and descriptions are not looked up, so "n" and "d"
// pass.
std::vector<DataError> ReadText(const nlohmann::json& j, const std::vector<std::string>* terms = nullptr) {
    SkillDataTable table;
    return SkillDataTable::Read(DataFile::Parse("data/skills.json", j.dump()), table, terms);
}

TEST(SkillData, ErrorsNameTheRecordAndTheField) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        std::string expected;  // a part of the error line
        size_t errorCount = 1; // a renamed record also leaves its own id without a record
    };
    // The return type must be spelled out: plain deduction would return a copy, and the edits
    // would never reach the file being spoiled.
    auto S = [](nlohmann::json& j, int i) -> nlohmann::json& { return j["skills"][size_t(i)]; };
    const Case cases[] = {
        {"negative cooldown",
         [&](auto& j) {
             // Paths count from 0 but the message counts levels from 1, so index 1 reads as "level
             // 2".
             S(j, 2)["skillLevelDatas"][1]["coolDown"] = -1;
         },
         "data/skills.json: skills[2].skillLevelDatas[1].coolDown: SA003 level 2: must be above 0, got -1"},
        {"spell without cooldown",
         [&](auto& j) {
             S(j, 0)["skillLevelDatas"][0].erase("coolDown");
         },
         "skills[0].skillLevelDatas[0]: SA001 level 1: coolDown is missing; it must be above 0"},
        {"text for a number",
         [&](auto& j) {
             S(j, 9)["skillLevelDatas"][4]["damagePercent"] = "lots";
         },
         "skills[9].skillLevelDatas[4].damagePercent: SB002 level 5: expected a number, got \"lots\""},
        {"fractional volley",
         [&](auto& j) {
             S(j, 2)["skillLevelDatas"][0]["bulletNumber"] = 1.5;
         },
         "skills[2].skillLevelDatas[0].bulletNumber: SA003 level 1: expected a whole number"},
        {"typo in a level field",
         [&](auto& j) {
             S(j, 3)["skillLevelDatas"][0]["coolDwn"] = 1;
         },
         "skills[3].skillLevelDatas[0].coolDwn"},
        {"unknown target type",
         [&](auto& j) {
             S(j, 3)["skillLevelDatas"][0]["targetType"] = "E";
         },
         "skills[3].skillLevelDatas[0].targetType"},
        {"unknown id",
         [&](auto& j) {
             S(j, 5)["skillID"] = "SA009";
         },
         "skills[5].skillID: unknown skill id \"SA009\"", 2},
        {"id in lower case",
         [&](auto& j) {
             S(j, 5)["skillID"] = "sa006";
         },
         "skills[5].skillID: unknown skill id \"sa006\"", 2},
        {"second record of an id",
         [&](auto& j) {
             // Record 7 was SA008, so the two errors are the repeated SA001 and the missing SA008.
             S(j, 7)["skillID"] = "SA001";
         },
         "skills[7].skillID: SA001: a second record for this skill", 2},
        {"too few spell levels",
         [&](auto& j) {
             // The description goes along with the level; otherwise the mismatch between the two
             // lists would add a second error.
             S(j, 4)["skillLevelDatas"].erase(4);
             S(j, 4)["levelDescriptions"].erase(4);
         },
         "skills[4].skillLevelDatas: SA005: a spell needs at least 5 levels (one per star), got 4"},
        {"super skill with two levels",
         [&](auto& j) {
             S(j, 16)["skillLevelDatas"].push_back(S(j, 16)["skillLevelDatas"][0]);
             S(j, 16)["levelDescriptions"].push_back("d");
         },
         "skills[16].skillLevelDatas: SSA01: a super skill has exactly one level, got 2"},
        {"missing description",
         [&](auto& j) {
             S(j, 10)["levelDescriptions"].erase(0);
         },
         "skills[10].levelDescriptions: SB003: one description per level: 5 levels, 4 descriptions"},
        {"empty name",
         [&](auto& j) {
             S(j, 20)["skillName"] = "";
         },
         "skills[20].skillName: SSA05: expected a localisation term, got \"\""},
        {"missing name", [&](auto& j) { S(j, 20).erase("skillName"); }, "skills[20].skillName: missing field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a fresh file, so no edit carries over to the next.
        nlohmann::json j = ValidFile();
        c.spoil(j);
        auto errors = ReadText(j);
        std::string all;
        for (const DataError& e : errors)
            all += e.ToString() + "\n";
        // The count catches extra errors, which the search for a part of the text would let
        // through.
        EXPECT_EQ(errors.size(), c.errorCount) << all;
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    }
    // The unspoiled file must read without errors, or the cases would not show that their edit
    // caused the error.
    EXPECT_TRUE(ReadText(ValidFile()).empty());
}

TEST(SkillData, ARecordLeftOutIsNamed) {
    nlohmann::json j = ValidFile();
    // Index 12 is 8 + 4, the fifth SB record. The error points at the whole list, since a record
    // left out has no index.
    j["skills"].erase(12); // SB005
    auto errors = ReadText(j);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "data/skills.json: skills: no record for SB005");
}

TEST(SkillData, EveryTermMustHaveEnglishText) {
    nlohmann::json j = ValidFile();
    j["skills"][2]["levelDescriptions"][3] = "skill/SA003/level4";
    // These are the two terms ValidFile uses, so only the replaced description is without text.
    const std::vector<std::string> terms = {"d", "n"}; // sorted
    auto errors = ReadText(j, &terms);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "data/skills.json: skills[2].levelDescriptions[3]: SA003: the term "
                                    "\"skill/SA003/level4\" has no text in data/lang/English.json");
}

TEST(SkillData, TheCheckIsRegisteredForTheDataCommand) {
    // A catalog of its own, holding just this table, so CheckAll reports on the skill records
    // alone.
    DataCatalog catalog;
    kSkillTable.Register(catalog);
    EXPECT_TRUE(catalog.Has("skills"));
    EXPECT_TRUE(catalog.CheckAll(HORDE_SOURCE_DATA_DIR).empty());
}

} // namespace
