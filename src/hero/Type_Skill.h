#pragma once
// Skill identifiers: spells SA001-SA008 = 0-7, buffs SB001-SB008 = 100-107,
// super skills SSA01-SSA08 = 200-207, and the card-only Coin and Restore_HP.
#include <string>

namespace horde {

enum class Type_Skill : int {
    None = -1,
    SA001 = 0,
    SA002,
    SA003,
    SA004,
    SA005,
    SA006,
    SA007,
    SA008,
    SB001 = 100,
    SB002,
    SB003,
    SB004,
    SB005,
    SB006,
    SB007,
    SB008,
    SSA01 = 200,
    SSA02,
    SSA03,
    SSA04,
    SSA05,
    SSA06,
    SSA07,
    SSA08,
    Coin = 500,
    Restore_HP = 501,
};

// Super skills are 200-207; each grows from the spell 200 below it.
constexpr bool IsSuperSkill(Type_Skill skill) { return int(skill) >= 200 && int(skill) <= 207; }
constexpr Type_Skill SpellOfSuperSkill(Type_Skill skill) {
    return IsSuperSkill(skill) ? Type_Skill(int(skill) - 200) : Type_Skill::None;
}

// The enum's own name ("SA003"), or "" for a value that is not one.
std::string Type_SkillName(Type_Skill skill);
// The value named, or None.
Type_Skill Type_SkillFromName(const std::string& name);

} // namespace horde
