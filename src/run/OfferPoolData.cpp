/*
 * Turns the offers file into checked pools and hands them to a run's SkillOfferPools. Read sends
 * each pool through ReadPool, which uses ReadSkill to accept only skills of that pool's family.
 * The stored form is compact, one entry per skill with a pick count; ApplyTo expands it to one
 * element per pick, the form the dealing code spends. Problems are recorded on the reader and
 * returned together, so one bad entry does not stop the rest from being checked.
 */
#include "run/OfferPoolData.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/data/DataCatalog.h"
#include "run/SkillOfferPools.h"
#include "skills/Utils.h"

namespace horde {

namespace {

// A skill name of the given family, or None after recording why not.
Type_Skill ReadSkill(const DataReader& r, const std::function<bool(Type_Skill)>& family, const char* familyName) {
    std::string name = r.String();
    // A value that is not a string ends here, so the family error below is not added for it.
    if (!r.IsString()) return Type_Skill::None;
    Type_Skill s = Type_SkillFromName(name);
    if (s == Type_Skill::None || !family(s)) {
        r.Error("expected a " + std::string(familyName) + " id, got \"" + name + "\"");
        return Type_Skill::None;
    }
    return s;
}

// Reads one pool in file order and leaves out refused or repeated entries, so the result holds
// each skill at most once.
std::vector<OfferPoolEntry> ReadPool(const DataReader& root, const char* field,
                                     const std::function<bool(Type_Skill)>& family, const char* familyName) {
    std::vector<OfferPoolEntry> pool;
    root.Field(field).ForEach([&](DataReader e) {
        e.AllowOnly({"skill", "picks"});
        OfferPoolEntry entry;
        entry.skill = ReadSkill(e.Field("skill"), family, familyName);
        // Read before the skill is judged, so a wrong pick count is checked even in an entry that
        // is then dropped.
        entry.picks = e.Field("picks").IntInRange(1, 99, 1);
        if (entry.skill == Type_Skill::None) return;
        bool twice =
            std::any_of(pool.begin(), pool.end(), [&](const OfferPoolEntry& o) { return o.skill == entry.skill; });
        // The first entry wins: a skill listed with 5 picks and again with 2 keeps 5, and the
        // error points at the second.
        if (twice) {
            e.Field("skill").Error("\"" + Type_SkillName(entry.skill) + "\" is listed twice");
            return;
        }
        pool.push_back(entry);
    });
    return pool;
}

} // namespace

OfferPoolData& OfferPoolData::Global() { return kOfferPoolTable.Global(); }

std::vector<DataError> OfferPoolData::Read(const DataFile& file, OfferPoolData& into) {
    DataReader root = file.Root();
    // Everything is collected in a fresh object, so nothing from an earlier load mixes with the
    // new values.
    OfferPoolData d;
    if (root.Exists()) {
        root.AllowOnly({"spellPool", "buffPool", "superPool", "testMode", "testSkills"});
        d.spellPool = ReadPool(
            root, "spellPool", [](Type_Skill s) { return Utils::Check_Is_Skill_Spells(s); }, "spell");
        d.buffPool = ReadPool(
            root, "buffPool", [](Type_Skill s) { return Utils::Check_Is_Skill_Buffs(s); }, "buff");
        d.superPool = ReadPool(
            root, "superPool", [](Type_Skill s) { return Utils::Check_Is_Super(s); }, "super skill");
        d.testMode = root.Optional("testMode").Bool(false);
        root.Optional("testSkills").ForEach([&](DataReader e) {
            Type_Skill s = ReadSkill(
                e,
                [](Type_Skill t) {
                    return Utils::Check_Is_Skill_Spells(t) || Utils::Check_Is_Skill_Buffs(t) ||
                           Utils::Check_Is_Super(t) || t == Type_Skill::Coin || t == Type_Skill::Restore_HP;
                },
                "skill");
            if (s != Type_Skill::None) d.testSkills.push_back(s);
        });
        // The size matters only in test mode; with it off, an empty or long list passes. Refused
        // names were not added, so a list of nothing but bad names counts as empty here.
        if (d.testMode && (d.testSkills.empty() || d.testSkills.size() > size_t(SkillOfferPools::kCardSlots))) {
            // The error is placed on the list when the file has one, otherwise on the root, since
            // there is no list to point at.
            DataReader list = root.Optional("testSkills");
            if (list.Exists())
                list.Error("test mode needs 1 to 3 test skills");
            else
                root.Error("testSkills: test mode needs 1 to 3 test skills");
        }
    }
    // Replaces the target even when errors were recorded, so the caller must look at the returned
    // list before using it.
    into = std::move(d);
    return file.Errors();
}

// Picks of 2 and 1 give three elements, the first skill twice and then the second; a count of 0
// adds none.
std::vector<Type_Skill> OfferPoolData::Expand(const std::vector<OfferPoolEntry>& pool) {
    std::vector<Type_Skill> out;
    for (const OfferPoolEntry& e : pool)
        for (int i = 0; i < e.picks; ++i)
            out.push_back(e.skill);
    return out;
}

// Overwrites the pools with copies, so picks spent during a run leave this table unchanged for the
// next one.
void OfferPoolData::ApplyTo(SkillOfferPools& pools) const {
    pools.m_Skill_A_Pool = Expand(spellPool);
    pools.m_Skill_B_Pool = Expand(buffPool);
    pools.m_Skill_SA_Pool = Expand(superPool);
    pools.m_Is_Test_Skill = testMode;
    pools.test_type_Skills = testSkills;
}

constexpr DataTable<OfferPoolData> kOfferPoolTable{
    .name = "offers", .file = OfferPoolData::kFile, .read = OfferPoolData::Read};

} // namespace horde
