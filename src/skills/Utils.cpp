/*
 * Sorts skills into families by their enum number and converts between a spell, its buff and its
 * super skill. Spells are 0 to 7, buffs 100 to 107, and a spell's super lies 200 above it. The
 * list filters build on those family checks, and the full star check uses them to split the
 * player's skills before testing stars and supers.
 */
#include "skills/Utils.h"

#include <algorithm>
#include <array>

#include "skills/SkillSystem.h"

namespace horde {

namespace {

int V(Type_Skill t) { return int(t); }

// The catalogue: the buff of spell SA00(i+1).
constexpr std::array<Type_Skill, 8> kBuffOfSpell = {
    Type_Skill::SB007, // SA001 Thunder
    Type_Skill::SB008, // SA002 Fireball
    Type_Skill::SB002, // SA003 Magic Flare
    Type_Skill::SB005, // SA004 Tidal
    Type_Skill::SB006, // SA005 Chaos Orb
    Type_Skill::SB003, // SA006 Boomerang
    Type_Skill::SB004, // SA007 Spin
    Type_Skill::SB001, // SA008 Magic Blade
};

} // namespace

// [SECTION] Families

bool Utils::Check_Is_Skill_Spells(Type_Skill type) { return V(type) >= 0 && V(type) <= 7; }
bool Utils::Check_Is_Skill_Buffs(Type_Skill type) { return V(type) >= 100 && V(type) <= 107; }
bool Utils::Check_Is_Super(Type_Skill type) { return IsSuperSkill(type); }
// An id that matches no skill is checked as None.
bool Utils::Check_Is_Super(const std::string& skill_id) { return Check_Is_Super(Get_Type_Skill_By_Id(skill_id)); }

// Tries the names of 24 values, eight from each base: base 100 with i = 2 tests value 102. The
// comparison is exact, so a different case or a stray space gives None.
Type_Skill Utils::Get_Type_Skill_By_Id(const std::string& skill_id) {
    for (int base : {0, 100, 200})
        for (int i = 0; i < 8; ++i)
            if (Type_SkillName(Type_Skill(base + i)) == skill_id) return Type_Skill(base + i);
    return Type_Skill::None;
}

// [SECTION] Connections

Type_Skill Utils::Get_TypeBuff_Connect_With_Spell(Type_Skill skill_Spell) {
    if (!Check_Is_Skill_Spells(skill_Spell)) return Type_Skill::None;
    // The family check keeps the index within 0 to 7. Spell value 3 gives SB005.
    return kBuffOfSpell[size_t(V(skill_Spell))];
}

Type_Skill Utils::Get_Spell_Connect_With_Buff(Type_Skill skill_Buff) {
    if (!Check_Is_Skill_Buffs(skill_Buff)) return Type_Skill::None;
    // The reverse lookup: the position in the table is the spell's value, so SB005, found at index
    // 3, gives spell 3. The table must hold every buff the check lets through, since a miss would
    // give 8, which is no spell.
    auto it = std::find(kBuffOfSpell.begin(), kBuffOfSpell.end(), skill_Buff);
    return Type_Skill(int(it - kBuffOfSpell.begin()));
}

Type_Skill Utils::Get_Super_Skill(Type_Skill skill_Spell) {
    // Spell 4 becomes 204. A super skill comes back unchanged, and anything else gives None.
    if (Check_Is_Skill_Spells(skill_Spell)) return Type_Skill(V(skill_Spell) + 200);
    if (Check_Is_Super(skill_Spell)) return skill_Spell;
    return Type_Skill::None;
}

Type_Skill Utils::Get_Skill_Connect_With_Super(Type_Skill skill_Super) { return SpellOfSuperSkill(skill_Super); }

// [SECTION] List filters

std::vector<Type_Skill> Utils::Convert_To_Type_Magic_Spell(const std::vector<Type_Skill>& list) {
    std::vector<Type_Skill> out;
    // The source order and any duplicates are kept, as in the two filters below.
    std::copy_if(list.begin(), list.end(), std::back_inserter(out),
                 [](Type_Skill t) { return Check_Is_Skill_Spells(t); });
    return out;
}

std::vector<Type_Skill> Utils::Convert_To_Type_Magic_Buff(const std::vector<Type_Skill>& list) {
    std::vector<Type_Skill> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out),
                 [](Type_Skill t) { return Check_Is_Skill_Buffs(t); });
    return out;
}

std::vector<Type_Skill> Utils::Convert_To_Type_Magic_Spell_And_Super(const std::vector<Type_Skill>& list) {
    std::vector<Type_Skill> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out),
                 [](Type_Skill t) { return Check_Is_Skill_Spells(t) || Check_Is_Super(t); });
    return out;
}

// Counts what Convert_To_Type_Magic_Spell_And_Super would keep, without building the list.
// Duplicates count each time.
int Utils::Get_Sum_Spell(const std::vector<Type_Skill>& list) {
    return int(std::count_if(list.begin(), list.end(),
                             [](Type_Skill t) { return Check_Is_Skill_Spells(t) || Check_Is_Super(t); }));
}

// [SECTION] Full star

bool Utils::Check_Is_Full_Star_Skill() {
    SkillSystem* system = SkillSystem::Instance();
    if (!system) return false;
    std::vector<Type_Skill> all = system->Get_All_Type_Skill_Player();
    return Check_Is_Full_Star_Skill(Convert_To_Type_Magic_Buff(all), Convert_To_Type_Magic_Spell_And_Super(all));
}

bool Utils::Check_Is_Full_Star_Skill(const std::vector<Type_Skill>& buffs,
                                     const std::vector<Type_Skill>& spellsAndSupers) {
    SkillSystem* system = SkillSystem::Instance();
    // Stars are looked up by the skill's name. Without a skill system each buff reads as 0 stars.
    return Check_Is_Full_Star_Skill(buffs, spellsAndSupers, [system](Type_Skill t) {
        return system ? system->Get_Current_Level_Skill(Type_SkillName(t)) : 0;
    });
}

// Two conditions must hold: each buff has at least kFullStarBuffStars, and the second list has at
// least kFullStarSuperCount super skills. An empty buff list passes the first. Plain spells in the
// second list are ignored, and starsOf is asked about buffs only, stopping at the first one that
// falls short.
bool Utils::Check_Is_Full_Star_Skill(const std::vector<Type_Skill>& buffs,
                                     const std::vector<Type_Skill>& spellsAndSupers,
                                     const std::function<int(Type_Skill)>& starsOf) {
    for (Type_Skill buff : buffs)
        if (starsOf(buff) < kFullStarBuffStars) return false;
    int supers = int(
        std::count_if(spellsAndSupers.begin(), spellsAndSupers.end(), [](Type_Skill t) { return Check_Is_Super(t); }));
    return supers >= kFullStarSuperCount;
}

} // namespace horde
