/*
 * Turns the charm file into a list of fractions per buff id and looks them up by id. Both the load
 * and the check run through Read, which gathers errors in the file object and carries on, so one
 * pass reports as much as it can. They differ in their target and their skill table: the load
 * fills the table it is given against the global skills, the check fills a scratch table against
 * skills it reads itself.
 */
#include "skills/CharmData.h"

#include <algorithm>

#include "platform/data/DataCatalog.h"
#include "skills/SkillData.h"
#include "skills/Utils.h"

namespace horde {

// Read calls this only after the buff check, so the empty default does not become a field name
// there.
std::string_view CharmDataTable::FieldName(Type_Skill buff) {
    switch (buff) {
    case Type_Skill::SB001:
        return "healIncreasePercent"; // Ruby Heart
    case Type_Skill::SB002:
        return "speedIncreasePercent"; // Sorcerer Boots
    case Type_Skill::SB003:
        return "increaseScalePercent"; // Magnet
    case Type_Skill::SB004:
        return "scaleIncreasePercent"; // Space Charm
    case Type_Skill::SB005:
        return "hpIncreasePercent"; // Sapphire Heart
    case Type_Skill::SB006:
        return "durationIncreasePercent"; // Sand Clock
    case Type_Skill::SB007:
        return "CDReducePercent"; // Wind Charm
    case Type_Skill::SB008:
        return "damageIncreasePercent"; // Sacred Flame
    default:
        return {};
    }
}

std::vector<DataError> CharmDataTable::Read(const DataFile& file, CharmDataTable& into, const SkillDataTable* skills) {
    // Emptied first, so reading into the same table again leaves no duplicate or stale records.
    into.charms.clear();
    DataReader root = file.Root();
    root.AllowOnly({"charms"});
    DataReader records = root.Field("charms");
    records.ForEachField([&](const std::string& id, DataReader rec) {
        Type_Skill type = Utils::Get_Type_Skill_By_Id(id);
        if (!Utils::Check_Is_Skill_Buffs(type)) {
            rec.Error("\"" + id + "\" is not a charm; expected SB001-SB008");
            // Drops this record only; the remaining ones are still read.
            return;
        }
        std::string_view field = FieldName(type);
        rec.AllowOnly({field});
        // A cooldown reduction of 100 % or more would leave no period at all.
        float max = type == Type_Skill::SB007 ? kMaxCooldownReduction : kMaxBonus;
        CharmLevels levels{id, {}};
        DataReader list = rec.Field(field);
        // Each element pushes one entry, so a fraction's position stays its level number.
        list.ForEach([&](DataReader v) { levels.fractions.push_back(v.FloatInRange(0, max)); });
        // A value that is not an array skips the length test. Longer arrays pass: for a buff with
        // 5 levels, 4 fractions are an error, 5 or 6 are not. A buff without a skill record needs
        // 0.
        if (list.IsArray() && skills) {
            const SkillData* record = skills->Find(id);
            size_t needed = record ? record->skillLevelDatas.size() : 0;
            if (levels.fractions.size() < needed)
                list.Error(id + ": one fraction per level: data/skills.json gives it " + std::to_string(needed) +
                           " levels, this has " + std::to_string(levels.fractions.size()));
        }
        // Stored even when its values had errors, so the search below does not also report it as
        // missing.
        into.charms.push_back(std::move(levels));
    });
    if (records.IsObject()) {
        // Relies on the eight buffs having consecutive enum values from 100 to 107.
        for (int k = 0; k < 8; ++k) {
            std::string id = Type_SkillName(Type_Skill(100 + k));
            if (!into.Find(id)) records.Error("no record for " + id);
        }
    }
    std::sort(into.charms.begin(), into.charms.end(),
              [](const CharmLevels& a, const CharmLevels& b) { return a.skillID < b.skillID; });
    return file.Errors();
}

CharmDataTable& CharmDataTable::Global() { return kCharmTable.Global(); }

// The pointer leads into charms, so it must not be kept across another Read into this table.
const std::vector<float>* CharmDataTable::Find(std::string_view skillID) const {
    for (const CharmLevels& c : charms)
        if (c.skillID == skillID) return &c.fractions;
    return nullptr;
}

namespace {

std::vector<DataError> ReadCharms(const DataFile& file, CharmDataTable& into) {
    return CharmDataTable::Read(file, into, &SkillDataTable::Global());
}

std::vector<DataError> CheckCharms(const std::filesystem::path& dataDir) {
    SkillDataTable skills;
    DataFile skillFile = DataFile::Load(dataDir, SkillDataTable::kFile);
    // Skills that fail to load or have errors of their own are left out; the charms are then
    // checked without the length test rather than against a half-read table.
    bool haveSkills = skillFile.Ok() && SkillDataTable::Read(skillFile, skills).empty();
    CharmDataTable scratch;
    return CharmDataTable::Read(DataFile::Load(dataDir, CharmDataTable::kFile), scratch,
                                haveSkills ? &skills : nullptr);
}

} // namespace

constexpr DataTable<CharmDataTable> kCharmTable{
    .name = "charms", .file = CharmDataTable::kFile, .read = ReadCharms, .check = CheckCharms};

} // namespace horde
