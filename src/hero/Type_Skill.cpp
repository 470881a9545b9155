/*
 * Turns skill values into names and back. The reverse lookup compares against the names the first
 * function writes, so the numbered skills have a single spelling rule.
 */
#include "hero/Type_Skill.h"

namespace horde {

std::string Type_SkillName(Type_Skill skill) {
    int v = int(skill);
    auto two = [](int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); };
    if (v >= 0 && v <= 7) return "SA00" + std::to_string(v + 1);
    if (v >= 100 && v <= 107) return "SB00" + std::to_string(v - 99);
    // 200 gives 1 and so SSA01; 207 gives SSA08.
    if (v >= 200 && v <= 207) return "SSA" + two(v - 199);
    if (skill == Type_Skill::Coin) return "Coin";
    if (skill == Type_Skill::Restore_HP) return "Restore_HP";
    if (skill == Type_Skill::None) return "None";
    return "";
}

Type_Skill Type_SkillFromName(const std::string& name) {
    for (int base : {0, 100, 200})
        for (int i = 0; i < 8; ++i)
            if (Type_SkillName(Type_Skill(base + i)) == name) return Type_Skill(base + i);
    if (name == "Coin") return Type_Skill::Coin;
    if (name == "Restore_HP") return Type_Skill::Restore_HP;
    // An unknown name and the name None itself give the same result.
    return Type_Skill::None;
}

} // namespace horde
