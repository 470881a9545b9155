#pragma once
// The skill families and the rules that tie them together: which buff belongs
// to which spell, which super skill a spell grows into, filters of skill lists,
// and when the hero counts as full star.
#include <functional>
#include <string>
#include <vector>

#include "hero/Type_Skill.h"

namespace horde {

class Utils {
public:
    // [SECTION] Families
    static bool Check_Is_Skill_Spells(Type_Skill type); // SA001..SA008
    static bool Check_Is_Skill_Buffs(Type_Skill type);  // SB001..SB008
    static bool Check_Is_Super(Type_Skill type);        // SSA01..SSA08
    static bool Check_Is_Super(const std::string& skill_id);
    // The spell, buff or super skill whose name is exactly skill_id (case
    // matters); None for any other text, "Coin", "Restore_HP" and "None" included.
    static Type_Skill Get_Type_Skill_By_Id(const std::string& skill_id);

    // [SECTION] Connections
    // The spell's buff; None for anything that is not a spell.
    static Type_Skill Get_TypeBuff_Connect_With_Spell(Type_Skill skill_Spell);
    // The buff's spell; None for anything that is not a buff.
    static Type_Skill Get_Spell_Connect_With_Buff(Type_Skill skill_Buff);
    // A spell's super skill; a super skill itself; None otherwise (buffs included).
    static Type_Skill Get_Super_Skill(Type_Skill skill_Spell);
    // A super skill's spell; None otherwise.
    static Type_Skill Get_Skill_Connect_With_Super(Type_Skill skill_Super);

    // [SECTION] List filters (order kept)
    static std::vector<Type_Skill> Convert_To_Type_Magic_Spell(const std::vector<Type_Skill>& list);
    static std::vector<Type_Skill> Convert_To_Type_Magic_Buff(const std::vector<Type_Skill>& list);
    static std::vector<Type_Skill> Convert_To_Type_Magic_Spell_And_Super(const std::vector<Type_Skill>& list);
    // How many entries are spells or super skills.
    static int Get_Sum_Spell(const std::vector<Type_Skill>& list);

    // [SECTION] Full star
    // On the hero's current skills (false when there is no skill registry).
    static bool Check_Is_Full_Star_Skill();
    // On given lists, with the stars of each buff from the scene's skill registry.
    static bool Check_Is_Full_Star_Skill(const std::vector<Type_Skill>& buffs,
                                         const std::vector<Type_Skill>& spellsAndSupers);
    // The rule itself: every buff has five stars or more and at least six super
    // skills are held; spells are not looked at.
    static bool Check_Is_Full_Star_Skill(const std::vector<Type_Skill>& buffs,
                                         const std::vector<Type_Skill>& spellsAndSupers,
                                         const std::function<int(Type_Skill)>& starsOf);

    static constexpr int kFullStarBuffStars = 5;
    static constexpr int kFullStarSuperCount = 6;
};

} // namespace horde
