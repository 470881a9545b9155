/*
 * Turns the skill records of the data file into SkillData objects and collects a message for
 * whatever breaks their rules. SkillDataTable::Read walks the list record by record and level by
 * level; RecordReader's helpers take one value each and, when it is bad, report it and give zero
 * or an empty string, so one pass can gather many errors. kSkillTable reaches Read by two routes:
 * ReadSkills fills the given table without looking up terms, while CheckSkills fills a throwaway
 * one and also tests terms against the English texts. Records with errors are stored all the same,
 * so the returned list has to be examined.
 */
#include "skills/SkillData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/data/DataCatalog.h"
#include "skills/Utils.h"

namespace horde {

// Both bounds are tested as signed ints before the cast to size_t; a level of -1, which a skill
// holds before it has any, would otherwise become a huge index. The result is a copy, so changing
// it leaves the table as it was.
SkillLevelData SkillData::GetLevelSkillData(int levelNumber) const {
    if (levelNumber < 0 || levelNumber >= int(skillLevelDatas.size())) return {};
    return skillLevelDatas[size_t(levelNumber)];
}

namespace {

// Every record is named in its messages ("SA003 level 2: ..."), so an error
// points at the skill even though the path only counts records.
struct RecordReader {
    // Prefix of the messages: the skill id, "skills[3]" when the id is empty, or either of them
    // followed by " level 2".
    std::string who;

    // With minOpen the value must lie strictly above min, which also makes the field required,
    // since its fallback of 0 would break the rule. Without it a missing field is quietly 0. For
    // min 0, a value of 0 passes as "at least 0" but fails as "above 0".
    float Number(DataReader parent, std::string_view name, float min, bool minOpen) const {
        DataReader r = parent.Optional(name);
        if (!r.Exists()) {
            if (minOpen) parent.Error(who + ": " + std::string(name) + " is missing; it must be above " + Text(min));
            return 0;
        }
        if (!r.IsNumber()) {
            r.Error(who + ": expected a number, got " + r.Describe());
            return 0;
        }
        double v = r.Double();
        // The isfinite test is needed for NaN, which compares false with everything and would pass
        // either range test.
        if (!std::isfinite(v) || (minOpen ? v <= min : v < min)) {
            r.Error(who + ": must be " + (minOpen ? "above " : "at least ") + Text(min) + ", got " + r.Describe());
            return 0;
        }
        return float(v);
    }

    int Count(DataReader parent, std::string_view name) const {
        DataReader r = parent.Optional(name);
        if (!r.Exists()) return 0;
        // A fraction such as 2.5 is refused instead of being cut to 2, and the limit of 1000 keeps
        // the conversion to int in range.
        if (!r.IsNumber() || r.Double() != std::floor(r.Double()) || r.Double() < 0 || r.Double() > 1000) {
            r.Error(who + ": expected a whole number from 0 to 1000, got " + r.Describe());
            return 0;
        }
        return int(r.Double());
    }

    std::string Term(DataReader r, const std::vector<std::string>* terms) const {
        if (!r.Exists()) return {};
        if (!r.IsString() || r.String().empty()) {
            r.Error(who + ": expected a localisation term, got " + r.Describe());
            return {};
        }
        std::string term = r.String();
        // The binary search relies on the sorting done in EnglishTerms. An unknown term is
        // reported but still returned; a null list skips the lookup.
        if (terms && !std::binary_search(terms->begin(), terms->end(), term))
            r.Error(who + ": the term \"" + term + "\" has no text in data/lang/English.json");
        return term;
    }

    // Shortens a limit for messages: to_string gives "0.500000", which becomes "0.5", and
    // "100.000000" first becomes "100." and then "100". The decimal point stops the trimming, so
    // the zeros of 100 itself survive.
    static std::string Text(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

const char* FamilyName(Type_Skill t) {
    if (Utils::Check_Is_Skill_Spells(t)) return "spell";
    if (Utils::Check_Is_Skill_Buffs(t)) return "buff";
    return "super skill";
}

SkillLevelData ReadLevel(DataReader lv, const RecordReader& rr, Type_Skill type) {
    lv.AllowOnly({"sizeA", "sizeB", "damagePercent", "targetType", "coolDown", "bulletSpeed", "bulletRate",
                  "bulletNumber", "duration", "knockBackForce"});
    SkillLevelData d;
    d.sizeA = rr.Number(lv, "sizeA", 0, false);
    d.sizeB = rr.Number(lv, "sizeB", 0, false);
    d.damagePercent = rr.Number(lv, "damagePercent", 0, false);
    // A level without a targetType keeps the None it was constructed with, and no error is raised
    // for it.
    if (DataReader t = lv.Optional("targetType"); t.Exists())
        d.targetType = t.OneOf<TargetType>({{"None", TargetType::None},
                                            {"A", TargetType::A},
                                            {"B", TargetType::B},
                                            {"C", TargetType::C},
                                            {"D", TargetType::D}},
                                           TargetType::None);
    // Buffs work by stat bonuses and need no period; spells and super skills
    // act on a repeating call whose period must be above 0.
    d.coolDown = rr.Number(lv, "coolDown", 0, !Utils::Check_Is_Skill_Buffs(type));
    d.bulletSpeed = rr.Number(lv, "bulletSpeed", 0, false);
    d.bulletRate = rr.Number(lv, "bulletRate", 0, false);
    d.bulletNumber = rr.Count(lv, "bulletNumber");
    d.duration = rr.Number(lv, "duration", 0, false);
    d.knockBackForce = rr.Number(lv, "knockBackForce", 0, false);
    return d;
}

// The English terms, sorted; false when the file does not load (the "lang"
// check reports that, so the terms are then not checked here).
bool EnglishTerms(const std::filesystem::path& dataDir, std::vector<std::string>& terms) {
    DataFile lang = DataFile::Load(dataDir, "lang/English.json");
    if (!lang.Ok() || !lang.Root().IsObject()) return false;
    // The keys of the root object are the terms themselves; the texts behind them are not looked
    // at.
    terms = lang.Root().Keys();
    std::sort(terms.begin(), terms.end());
    return true;
}

} // namespace

std::vector<DataError> SkillDataTable::Read(const DataFile& file, SkillDataTable& into,
                                            const std::vector<std::string>* englishTerms) {
    // Emptied first, so reading into a table that was already filled replaces its records instead
    // of adding to them.
    into.skills.clear();
    DataReader root = file.Root();
    root.AllowOnly({"skills"});
    // Known skills met so far. It serves twice: to spot a second record of one skill, and after
    // the loop to find skills that have none.
    std::set<Type_Skill> seen;
    DataReader list = root.Field("skills");
    list.ForEach([&](size_t i, DataReader rec) {
        rec.AllowOnly({"skillID", "skillName", "skillDescription", "levelDescriptions", "skillLevelDatas"});
        SkillData data;
        DataReader idReader = rec.Field("skillID");
        data.skillID = idReader.String();
        Type_Skill type = Utils::Get_Type_Skill_By_Id(data.skillID);
        RecordReader rr{data.skillID.empty() ? "skills[" + std::to_string(i) + "]" : data.skillID};
        // An unknown id never enters the set. A misspelt id can therefore give two errors: this
        // one, and "no record" for the skill it was meant to be.
        if (idReader.Exists() && idReader.IsString() && type == Type_Skill::None) {
            idReader.Error("unknown skill id " + idReader.Describe() +
                           "; expected SA001-SA008, SB001-SB008 or SSA01-SSA08");
        } else if (type != Type_Skill::None && !seen.insert(type).second) {
            // The duplicate is still appended below; Find returns the earlier of the two.
            idReader.Error(data.skillID + ": a second record for this skill");
        }
        data.skillName = rr.Term(rec.Field("skillName"), englishTerms);
        data.skillDescription = rr.Term(rec.Field("skillDescription"), englishTerms);

        DataReader levels = rec.Field("skillLevelDatas");
        levels.ForEach([&](size_t k, DataReader lv) {
            // Messages count levels from 1, so index 0 is reported as "level 1", in step with the
            // stars.
            RecordReader lr{rr.who + " level " + std::to_string(k + 1)};
            data.skillLevelDatas.push_back(ReadLevel(lv, lr, type));
        });
        // The expected number of levels depends on the kind of skill, so it is tested only for a
        // known id. Two levels are an error for a super skill; four are an error for a spell or
        // buff, while six are accepted.
        if (type != Type_Skill::None && levels.IsArray()) {
            size_t n = data.skillLevelDatas.size();
            if (Utils::Check_Is_Super(type) && n != 1)
                levels.Error(rr.who + ": a super skill has exactly one level, got " + std::to_string(n));
            else if (!Utils::Check_Is_Super(type) && n < size_t(kLevelledSkillMinLevels))
                levels.Error(rr.who + ": a " + FamilyName(type) + " needs at least " +
                             std::to_string(kLevelledSkillMinLevels) + " levels (one per star), got " +
                             std::to_string(n));
        }

        DataReader descriptions = rec.Field("levelDescriptions");
        // A bad description is stored as an empty string, which keeps the list as long as the
        // file's array and the count comparison below correct.
        descriptions.ForEach([&](DataReader d) { data.levelDescriptions.push_back(rr.Term(d, englishTerms)); });
        // Compared only when both are arrays; otherwise a missing or mistyped one would bring a
        // misleading count error as well.
        if (descriptions.IsArray() && levels.IsArray() && data.levelDescriptions.size() != data.skillLevelDatas.size())
            descriptions.Error(rr.who + ": one description per level: " + std::to_string(data.skillLevelDatas.size()) +
                               " levels, " + std::to_string(data.levelDescriptions.size()) + " descriptions");
        // Moving has to come last, because the checks above still read the sizes of both lists in
        // data.
        into.skills.push_back(std::move(data));
    });
    if (list.IsArray()) {
        // The three families start at enum values 0, 100 and 200 with eight members each, so this
        // visits 0-7, 100-107 and 200-207, the 24 skills. A new family or a ninth member needs
        // these bounds changed.
        for (int base : {0, 100, 200})
            for (int k = 0; k < 8; ++k)
                if (!seen.count(Type_Skill(base + k)))
                    list.Error("no record for " + Type_SkillName(Type_Skill(base + k)));
    }
    return file.Errors();
}

SkillDataTable& SkillDataTable::Global() { return kSkillTable.Global(); }

// The pointer leads into the skills vector, so it is valid only until that vector is changed or
// read again.
const SkillData* SkillDataTable::Find(std::string_view skillID) const {
    for (const SkillData& s : skills)
        if (s.skillID == skillID) return &s;
    return nullptr;
}

namespace {

// Needed because a default argument is not part of a function's type: Read takes three parameters
// and cannot itself stand where a two-parameter function is expected.
std::vector<DataError> ReadSkills(const DataFile& file, SkillDataTable& into) {
    return SkillDataTable::Read(file, into);
}

std::vector<DataError> CheckSkills(const std::filesystem::path& dataDir) {
    std::vector<std::string> terms;
    bool haveTerms = EnglishTerms(dataDir, terms);
    SkillDataTable scratch;
    // Passing null when the English file did not load avoids reporting every term as having no
    // text.
    return SkillDataTable::Read(DataFile::Load(dataDir, SkillDataTable::kFile), scratch, haveTerms ? &terms : nullptr);
}

} // namespace

constexpr DataTable<SkillDataTable> kSkillTable{
    .name = "skills", .file = SkillDataTable::kFile, .read = ReadSkills, .check = CheckSkills};

} // namespace horde
