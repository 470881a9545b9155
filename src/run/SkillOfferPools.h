#pragma once
// The level-up offers of one run: three pools of picks (spells, buffs, super
// skills; one entry per time a skill may still be taken), the learning table
// that says slot by slot whether a spell or a buff is dealt first, the
// priority of super skills, the restriction of the pools once the hero holds
// six spells or six buffs, and the Coin / Restore_HP fall-back.
//
// UI_Select_Skill carries these fields and operations; they sit in their own
// class so the dealing can be exercised without a screen.
#include <array>
#include <functional>
#include <vector>

#include "hero/Type_Skill.h"
#include "run/Model_Item_Skill.h"

namespace horde {

class SkillOfferPools {
public:
    static constexpr int kLearnRows = 8;
    static constexpr int kCardSlots = 3;
    static constexpr int kRestrictAt = 6;     // spells (with supers) or buffs held before the pool closes to new ones
    static constexpr int kSuperFromStars = 5; // a spell yields its super skill from this many stars (with its buff)

    SkillOfferPools();
    virtual ~SkillOfferPools() = default;

    // [SECTION] Offer fields
    bool m_Is_Test_Skill = false;
    std::vector<Type_Skill> test_type_Skills;
    std::vector<Type_Skill> m_All_Magic_Spell_Player;
    std::vector<Type_Skill> m_All_Magic_Spell_And_Super_Player;
    std::vector<Type_Skill> m_All_Magic_Buff_Player;
    std::vector<Type_Skill> m_Skill_A_Pool;
    std::vector<Type_Skill> m_Skill_B_Pool;
    std::vector<Type_Skill> m_Skill_SA_Pool;
    // true: a spell is dealt first in that slot; false: a buff.
    std::array<std::array<bool, kCardSlots>, kLearnRows> skillLearnTree;
    int skillLearnTreeIndex = 0;
    std::vector<Model_Item_Skill> m_All_Item_Skill;
    std::vector<Type_Skill> tmpSkillAList;
    std::vector<Type_Skill> tmpSkillBList;
    std::vector<Type_Skill> tmpSkillSAList; // kept from one opening to the next
    int tmpSkillLevel = 0;
    int tmpSkillID = int(Type_Skill::None);
    bool isCleanedDontUseSpell = false;
    bool isCleanedDontUseBuff = false;

    // [SECTION] What the hero holds. Unset: the scene's SkillSystem answers.
    std::function<std::vector<Type_Skill>()> heroSkills; // in the hero's order
    std::function<int(Type_Skill)> heroStars;            // current level from 1; 0 when not owned

    // [SECTION] Dealing
    // Shuffles the three pools (once, when the screen is made).
    void Init_Skill_Pool();
    // Refills the three hero lists from the hero's skills.
    void Refresh_Hero_Skill_Lists();
    // The offers of one opening into m_All_Item_Skill; returns the table row used.
    int Init_Data_Item_Skill_By_Pool();
    // The fixed test offers instead.
    void Init_Data_Item_For_Test();
    // The super skills the hero can take now, in the hero's order.
    std::vector<Type_Skill> Get_All_SA_Can_Upgrade() const;
    void AddSkillATo3Cards();
    void AddSkillBTo3Cards();
    void AddSkillSATo3Cards();

    // [SECTION] Taking a skill
    // One pick less: the first equal entry of the spell pool, else of the buff
    // pool, else of the super pool. A skill in no pool changes nothing.
    void Remove_Skill_From_Pool(Type_Skill type_Skill);

private:
    std::vector<Type_Skill> HeroSkills() const;
    int CurrentStars(Type_Skill skill) const;
    int NextLevel(Type_Skill skill) const { return CurrentStars(skill) + 1; }
    static void RestrictPool(std::vector<Type_Skill>& pool, const std::vector<Type_Skill>& held);
    static std::vector<Type_Skill> Distinct(const std::vector<Type_Skill>& pool);
};

} // namespace horde
