/*
 * Deals the level-up cards and keeps count of the picks left. The pools hold one element per
 * remaining pick; each opening draws from shuffled temporary lists without repeats, so showing a
 * card costs nothing, and Remove_Skill_From_Pool spends a pick. Which family fills a slot comes
 * from skillLearnTree, one row per opening, with available super skills going first. The hero's
 * lists must be refreshed before dealing, because the pool limits are judged from them.
 */
#include "run/SkillOfferPools.h"

#include <algorithm>

#include "profile/MyExtensions.h"
#include "skills/SkillSystem.h"
#include "skills/Utils.h"

namespace horde {

namespace {
constexpr bool S = true;  // a spell first
constexpr bool B = false; // a buff first

bool Contains(const std::vector<Type_Skill>& list, Type_Skill skill) {
    return std::find(list.begin(), list.end(), skill) != list.end();
}
} // namespace

// Each row covers one opening and each column one card slot; the value is a preference, since an
// empty family gives way to the other.
SkillOfferPools::SkillOfferPools()
    : skillLearnTree{{
          {S, S, S},
          {S, S, B},
          {S, S, S},
          {S, S, B},
          {S, B, B},
          {S, S, S},
          {S, S, B},
          {B, B, B},
      }} {}

// [SECTION] The hero

std::vector<Type_Skill> SkillOfferPools::HeroSkills() const {
    // A supplied callback replaces the skill system as the source; with neither, the hero counts
    // as having no skills.
    if (heroSkills) return heroSkills();
    if (auto* system = SkillSystem::Instance()) return system->Get_All_Type_Skill_Player();
    return {};
}

int SkillOfferPools::CurrentStars(Type_Skill skill) const {
    if (heroStars) return heroStars(skill);
    if (auto* system = SkillSystem::Instance()) return system->Get_Current_Level_Skill(Type_SkillName(skill));
    return 0;
}

// Call this after the hero's skills change: Init_Data_Item_Skill_By_Pool reads these lists as they
// stand and does not rebuild them.
void SkillOfferPools::Refresh_Hero_Skill_Lists() {
    std::vector<Type_Skill> all = HeroSkills();
    m_All_Magic_Spell_Player = Utils::Convert_To_Type_Magic_Spell(all);
    m_All_Magic_Buff_Player = Utils::Convert_To_Type_Magic_Buff(all);
    m_All_Magic_Spell_And_Super_Player = Utils::Convert_To_Type_Magic_Spell_And_Super(all);
}

// [SECTION] Dealing

void SkillOfferPools::Init_Skill_Pool() {
    MyExtensions::Shuffle(m_Skill_A_Pool);
    MyExtensions::Shuffle(m_Skill_B_Pool);
    MyExtensions::Shuffle(m_Skill_SA_Pool);
}

void SkillOfferPools::RestrictPool(std::vector<Type_Skill>& pool, const std::vector<Type_Skill>& held) {
    // Walks backwards because an erase shifts only the elements behind it, which have been checked
    // already.
    for (size_t i = pool.size(); i-- > 0;)
        if (!Contains(held, pool[i])) pool.erase(pool.begin() + long(i));
}

// Five remaining picks of a skill become one candidate, so they neither raise its odds nor put it
// on two cards of one family.
std::vector<Type_Skill> SkillOfferPools::Distinct(const std::vector<Type_Skill>& pool) {
    std::vector<Type_Skill> out;
    for (Type_Skill s : pool)
        if (!Contains(out, s)) out.push_back(s);
    return out;
}

int SkillOfferPools::Init_Data_Item_Skill_By_Pool() {
    m_All_Item_Skill.clear();
    tmpSkillAList.clear();
    tmpSkillBList.clear();

    // Super skills count towards this limit, while the filter keeps only what the spell list
    // holds. The flag makes the cut happen once; afterwards the pool shrinks only as picks are
    // spent.
    if (!isCleanedDontUseSpell && int(m_All_Magic_Spell_And_Super_Player.size()) >= kRestrictAt) {
        RestrictPool(m_Skill_A_Pool, m_All_Magic_Spell_Player);
        isCleanedDontUseSpell = true;
    }
    if (!isCleanedDontUseBuff && int(m_All_Magic_Buff_Player.size()) >= kRestrictAt) {
        RestrictPool(m_Skill_B_Pool, m_All_Magic_Buff_Player);
        isCleanedDontUseBuff = true;
    }

    tmpSkillAList = Distinct(m_Skill_A_Pool);
    MyExtensions::Shuffle(tmpSkillAList);
    tmpSkillBList = Distinct(m_Skill_B_Pool);
    MyExtensions::Shuffle(tmpSkillBList);
    // Candidates left over from an earlier opening stay, except super skills the
    // hero has taken since: a second copy would spend the level-up on nothing.
    std::vector<Type_Skill> held = HeroSkills();
    std::erase_if(tmpSkillSAList, [&](Type_Skill s) { return Contains(held, s); });
    for (Type_Skill s : Get_All_SA_Can_Upgrade())
        tmpSkillSAList.push_back(s);
    MyExtensions::Shuffle(tmpSkillSAList);

    int row = skillLearnTreeIndex;
    for (int slot = 0; slot < kCardSlots; ++slot) {
        bool spellFirst = skillLearnTree[size_t(row)][size_t(slot)];
        // Supers override the row. With one super waiting and a row of spell, spell, buff, the
        // cards are the super, a spell and a buff. When both ordinary lists are empty the slot
        // stays unfilled, so an opening may have fewer cards.
        if (!tmpSkillSAList.empty()) {
            AddSkillSATo3Cards();
        } else if (spellFirst) {
            if (!tmpSkillAList.empty())
                AddSkillATo3Cards();
            else if (!tmpSkillBList.empty())
                AddSkillBTo3Cards();
        } else {
            if (!tmpSkillBList.empty())
                AddSkillBTo3Cards();
            else if (!tmpSkillAList.empty())
                AddSkillATo3Cards();
        }
    }
    // Advances on every deal, whatever the cards were, and returns to the first row after the
    // last. The returned row is the one just used.
    skillLearnTreeIndex = (skillLearnTreeIndex + 1) % kLearnRows;

    // The consolation cards appear only when no slot was filled; a single skill card is enough to
    // keep them out.
    if (m_All_Item_Skill.empty()) {
        m_All_Item_Skill.emplace_back(Type_Skill::Coin, 0);
        m_All_Item_Skill.emplace_back(Type_Skill::Restore_HP, 0);
    }
    return row;
}

void SkillOfferPools::Init_Data_Item_For_Test() {
    m_All_Item_Skill.clear();
    for (Type_Skill s : test_type_Skills)
        m_All_Item_Skill.emplace_back(s, NextLevel(s));
}

// A super is due when a held spell has at least kSuperFromStars stars and its linked buff is held
// too; the buff's own level is not checked.
std::vector<Type_Skill> SkillOfferPools::Get_All_SA_Can_Upgrade() const {
    std::vector<Type_Skill> out;
    std::vector<Type_Skill> held = HeroSkills();
    for (Type_Skill s : held) {
        if (CurrentStars(s) < kSuperFromStars) continue;
        Type_Skill buff = Utils::Get_TypeBuff_Connect_With_Spell(s);
        if (buff == Type_Skill::None || !Contains(held, buff)) continue;
        out.push_back(Utils::Get_Super_Skill(s));
    }
    return out;
}

// Takes the last shuffled candidate and shows the level it will have once taken: a skill at 2
// stars gets a card for 3. The pool itself is untouched.
void SkillOfferPools::AddSkillATo3Cards() {
    if (tmpSkillAList.empty()) return;
    Type_Skill s = tmpSkillAList.back();
    tmpSkillAList.pop_back();
    tmpSkillID = int(s);
    tmpSkillLevel = CurrentStars(s);
    m_All_Item_Skill.emplace_back(s, tmpSkillLevel + 1);
}

void SkillOfferPools::AddSkillBTo3Cards() {
    if (tmpSkillBList.empty()) return;
    Type_Skill s = tmpSkillBList.back();
    tmpSkillBList.pop_back();
    tmpSkillID = int(s);
    tmpSkillLevel = CurrentStars(s);
    m_All_Item_Skill.emplace_back(s, tmpSkillLevel + 1);
}

void SkillOfferPools::AddSkillSATo3Cards() {
    if (tmpSkillSAList.empty()) return;
    Type_Skill s = tmpSkillSAList.back();
    // Supers not reached in this opening stay in the list for the next one.
    tmpSkillSAList.pop_back();
    tmpSkillID = int(s);
    tmpSkillLevel = 0;
    m_All_Item_Skill.emplace_back(s, 0);
}

// [SECTION] Taking a skill

void SkillOfferPools::Remove_Skill_From_Pool(Type_Skill type_Skill) {
    // Removes one copy, not the skill: 5 picks become 4, and it can be offered until the last is
    // gone. A skill in none of the pools, such as Coin, changes nothing.
    for (std::vector<Type_Skill>* pool : {&m_Skill_A_Pool, &m_Skill_B_Pool, &m_Skill_SA_Pool}) {
        auto it = std::find(pool->begin(), pool->end(), type_Skill);
        if (it != pool->end()) {
            pool->erase(it);
            return;
        }
    }
}

} // namespace horde
