#pragma once
// The data record of one skill and the table of all of them, read from
// data/skills.json:
//
//     { "skills": [
//         { "skillID": "SA003", "skillName": "skill/SA003/name",
//           "skillDescription": "skill/SA003/description",
//           "levelDescriptions": ["skill/SA003/level1", ...],
//           "skillLevelDatas": [ { "sizeA": 1, "damagePercent": 100, "coolDown": 1.6,
//                                  "bulletSpeed": 9, "bulletRate": 0.12, "bulletNumber": 1,
//                                  "knockBackForce": 2, "targetType": "A" }, ... ] },
//         ... ] }
//
// Names and descriptions are localisation terms (data/lang/*.json). Every one
// of the 24 skills has a record; spells and buffs have at least five levels
// (five stars), super skills exactly one. Level fields left out are 0.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataTable.h"
#include "skills/SkillLevelData.h"

namespace horde {

class SkillData {
public:
    std::string skillName;                       // localisation term of the name
    std::string skillID;                         // the Type_Skill member's name: "SA003"
    std::string skillDescription;                // localisation term of the summary
    std::vector<SkillLevelData> skillLevelDatas; // index = level number
    std::vector<std::string> levelDescriptions;  // one localisation term per level, for the cards

    // [SECTION] Properties
    const std::string& SkillName() const { return skillName; }
    void SetSkillName(std::string v) { skillName = std::move(v); }
    const std::string& SkillID() const { return skillID; }
    void SetSkillID(std::string v) { skillID = std::move(v); }
    const std::string& SkillDescription() const { return skillDescription; }
    void SetSkillDescription(std::string v) { skillDescription = std::move(v); }
    const std::vector<SkillLevelData>& SkillLevelDatas() const { return skillLevelDatas; }
    void SetSkillLevelDatas(std::vector<SkillLevelData> v) { skillLevelDatas = std::move(v); }

    // The record of that level when 0 <= levelNumber < the number of levels,
    // otherwise a record of zeros.
    SkillLevelData GetLevelSkillData(int levelNumber) const;
};

class SkillDataTable {
public:
    static constexpr const char* kFile = "skills.json";
    static constexpr int kLevelledSkillMinLevels = 5; // one level per star

    std::vector<SkillData> skills; // in file order

    // Reads an already opened file (tests parse text). With englishTerms, every
    // name and description term must be one of them.
    static std::vector<DataError> Read(const DataFile& file, SkillDataTable& into,
                                       const std::vector<std::string>* englishTerms = nullptr);
    static SkillDataTable& Global();

    // The record with exactly this id; nullptr when there is none.
    const SkillData* Find(std::string_view skillID) const;
};

// data/skills.json, checked as "skills". The check also looks up every term
// in data/lang/English.json.
extern const DataTable<SkillDataTable> kSkillTable;

} // namespace horde
