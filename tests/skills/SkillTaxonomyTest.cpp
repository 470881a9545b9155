// The skill families and the rules that tie them: connected buff and spell,
// super skills, family checks, list filters and the full-star rule.
#include <gtest/gtest.h>

#include <map>

#include "skills/Utils.h"

using namespace horde;
using T = Type_Skill;

namespace {

// The spell comes first in each initializer of kPairs. The buff's number is independent of the
// spell's, as SA001 goes with SB007 and SA003 with SB002, so the link can't be worked out from the
// id and has to be listed.
struct Pair {
    T spell, buff;
};
// The catalogue's pairs.
const Pair kPairs[] = {{T::SA001, T::SB007}, {T::SA002, T::SB008}, {T::SA003, T::SB002}, {T::SA004, T::SB005},
                       {T::SA005, T::SB006}, {T::SA006, T::SB003}, {T::SA007, T::SB004}, {T::SA008, T::SB001}};

// Values in no family: three named ones, then the numbers that border the ranges 0 to 7, 100 to
// 107 and 200 to 207. A lookup whose bound is off by one would answer for one of them.
const T kNotSkills[] = {T::None, T::Coin, T::Restore_HP, T(8), T(99), T(108), T(199), T(208)};

// Lookups in both directions are checked against the table itself, because a round trip alone
// would also pass if two pairs were swapped in both functions.
TEST(SkillTaxonomy, ConnectedBuffAndSpellAreInversesOnTheEightPairs) {
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(Type_SkillName(p.spell));
        EXPECT_EQ(Utils::Get_TypeBuff_Connect_With_Spell(p.spell), p.buff);
        EXPECT_EQ(Utils::Get_Spell_Connect_With_Buff(p.buff), p.spell);
        EXPECT_EQ(Utils::Get_Spell_Connect_With_Buff(Utils::Get_TypeBuff_Connect_With_Spell(p.spell)), p.spell);
        // Each one only answers for its own family.
        EXPECT_EQ(Utils::Get_TypeBuff_Connect_With_Spell(p.buff), T::None);
        EXPECT_EQ(Utils::Get_Spell_Connect_With_Buff(p.spell), T::None);
        // The buff lookup doesn't step from a super skill to its spell. A caller that holds a
        // super skill has to go through Get_Skill_Connect_With_Super first.
        EXPECT_EQ(Utils::Get_TypeBuff_Connect_With_Spell(Utils::Get_Super_Skill(p.spell)), T::None);
    }
    for (T t : kNotSkills) {
        EXPECT_EQ(Utils::Get_TypeBuff_Connect_With_Spell(t), T::None) << int(t);
        EXPECT_EQ(Utils::Get_Spell_Connect_With_Buff(t), T::None) << int(t);
    }
}

// Spell and super skill are linked by their offset in the range: T(3) leads to T(203) and T(203)
// back to T(3). Renumbering one family without the other breaks this.
TEST(SkillTaxonomy, SuperSkillOfEachFamily) {
    for (int i = 0; i < 8; ++i) {
        T spell = T(i), super = T(200 + i);
        EXPECT_EQ(Utils::Get_Super_Skill(spell), super) << i;
        EXPECT_EQ(Utils::Get_Super_Skill(super), super) << i; // a super skill's super skill is itself
        EXPECT_EQ(Utils::Get_Skill_Connect_With_Super(super), spell) << i;
        // Unlike Get_Super_Skill, the way back is not idempotent: a plain spell gives None, not
        // itself.
        EXPECT_EQ(Utils::Get_Skill_Connect_With_Super(spell), T::None) << i;
        EXPECT_EQ(Utils::Get_Super_Skill(T(100 + i)), T::None) << i; // buffs have none
        EXPECT_EQ(Utils::Get_Skill_Connect_With_Super(T(100 + i)), T::None) << i;
    }
    for (T t : kNotSkills) {
        EXPECT_EQ(Utils::Get_Super_Skill(t), T::None) << int(t);
        EXPECT_EQ(Utils::Get_Skill_Connect_With_Super(t), T::None) << int(t);
    }
}

// Each range is tested at its first and last value and at the neighbours just outside, so 7 is a
// spell and 8 is nothing. The -1 row needs a lower bound in the spell check too.
TEST(SkillTaxonomy, FamilyChecksCoverExactlyTheirRanges) {
    struct Case {
        int value;
        bool spell, buff, super;
    };
    const Case cases[] = {{-1, false, false, false},  {0, true, false, false},    {7, true, false, false},
                          {8, false, false, false},   {99, false, false, false},  {100, false, true, false},
                          {107, false, true, false},  {108, false, false, false}, {199, false, false, false},
                          {200, false, false, true},  {207, false, false, true},  {208, false, false, false},
                          {500, false, false, false}, {501, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Utils::Check_Is_Skill_Spells(T(c.value)), c.spell);
        EXPECT_EQ(Utils::Check_Is_Skill_Buffs(T(c.value)), c.buff);
        EXPECT_EQ(Utils::Check_Is_Super(T(c.value)), c.super);
    }
}

// The id must match in full, including case, length and spaces. Names of other enumerators, such
// as Coin, and numbers written as text, such as "2", give None as well.
TEST(SkillTaxonomy, IdsNameOnlyTheTwentyFourSkillsExactly) {
    const std::map<std::string, T> cases = {
        {"SA001", T::SA001}, {"SA008", T::SA008}, {"SB001", T::SB001}, {"SB008", T::SB008},
        {"SSA01", T::SSA01}, {"SSA08", T::SSA08}, {"sa003", T::None},  {"SA003 ", T::None},
        {"SA009", T::None},  {"SSA1", T::None},   {"Coin", T::None},   {"Restore_HP", T::None},
        {"None", T::None},   {"", T::None},       {"-1", T::None},     {"2", T::None}};
    for (const auto& [id, want] : cases)
        EXPECT_EQ(Utils::Get_Type_Skill_By_Id(id), want) << '"' << id << '"';
    // The table above samples the valid ids; this goes through all 3 x 8 of them, from value to
    // name and back.
    for (int base : {0, 100, 200})
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Utils::Get_Type_Skill_By_Id(Type_SkillName(T(base + i))), T(base + i));
    EXPECT_TRUE(Utils::Check_Is_Super(std::string("SSA05")));
    EXPECT_FALSE(Utils::Check_Is_Super(std::string("SA005")));
    EXPECT_FALSE(Utils::Check_Is_Super(std::string("ssa05")));
}

TEST(SkillTaxonomy, ListFiltersKeepOrderAndDropEverythingElse) {
    // The families are interleaved and the higher id comes first in spells and buffs, so a filter
    // that sorted or grouped its result would fail.
    const std::vector<T> list = {T::SB003, T::SA005, T::Coin,       T::SSA02, T::SA001,
                                 T::None,  T::SB001, T::Restore_HP, T::SSA08};
    EXPECT_EQ(Utils::Convert_To_Type_Magic_Spell(list), (std::vector<T>{T::SA005, T::SA001}));
    EXPECT_EQ(Utils::Convert_To_Type_Magic_Buff(list), (std::vector<T>{T::SB003, T::SB001}));
    EXPECT_EQ(Utils::Convert_To_Type_Magic_Spell_And_Super(list),
              (std::vector<T>{T::SA005, T::SSA02, T::SA001, T::SSA08}));
    // Super skills count too: SA005, SA001, SSA02 and SSA08 make 4.
    EXPECT_EQ(Utils::Get_Sum_Spell(list), 4);
}

// Both conditions must hold: every owned buff has at least five stars, and there are at least six
// super skills. With no buffs the first holds by itself.
TEST(SkillTaxonomy, FullStarNeedsEveryBuffAtFiveStarsAndSixSuperSkills) {
    const std::vector<T> sixSupers = {T::SSA01, T::SSA02, T::SSA03, T::SSA04, T::SSA05, T::SSA06};
    const std::vector<T> fiveSupers = {T::SSA01, T::SSA02, T::SSA03, T::SSA04, T::SSA05};
    std::vector<T> fiveSupersAndSpells = fiveSupers;
    // Eight entries but only five super skills, which catches a check that counts the list's
    // length.
    fiveSupersAndSpells.insert(fiveSupersAndSpells.end(), {T::SA006, T::SA007, T::SA008});
    std::vector<T> sixSupersAndSpells = sixSupers;
    sixSupersAndSpells.push_back(T::SA007);
    struct Case {
        const char* name;
        std::vector<T> buffs;
        // A buff left out here has zero stars.
        std::map<T, int> stars;
        std::vector<T> spellsAndSupers;
        bool want;
    };
    const Case cases[] = {
        {"six supers, no buff", {}, {}, sixSupers, true},
        {"six supers, one buff at four stars", {T::SB001}, {{T::SB001, 4}}, sixSupers, false},
        {"six supers, one buff at five stars", {T::SB001}, {{T::SB001, 5}}, sixSupers, true},
        {"six supers, buffs at five and six", {T::SB001, T::SB002}, {{T::SB001, 5}, {T::SB002, 6}}, sixSupers, true},
        {"six supers, second buff short", {T::SB001, T::SB002}, {{T::SB001, 5}, {T::SB002, 3}}, sixSupers, false},
        {"five supers, no buff", {}, {}, fiveSupers, false},
        {"five supers, buffs full", {T::SB001}, {{T::SB001, 5}}, fiveSupers, false},
        {"five supers and three spells", {}, {}, fiveSupersAndSpells, false},
        {"spells are not looked at", {}, {}, sixSupersAndSpells, true},
        {"eight supers",
         {},
         {},
         {T::SSA01, T::SSA02, T::SSA03, T::SSA04, T::SSA05, T::SSA06, T::SSA07, T::SSA08},
         true},
    };
    for (const Case& c : cases) {
        // Stars reach the rule through this callback, so the cases need no skill registry.
        auto starsOf = [&](T t) {
            auto it = c.stars.find(t);
            return it == c.stars.end() ? 0 : it->second;
        };
        EXPECT_EQ(Utils::Check_Is_Full_Star_Skill(c.buffs, c.spellsAndSupers, starsOf), c.want) << c.name;
    }
}

// Six super skills meet that half of the rule, so in the second call the lone buff alone makes the
// result false.
TEST(SkillTaxonomy, FullStarWithoutARegistryIsFalse) {
    EXPECT_FALSE(Utils::Check_Is_Full_Star_Skill());
    // With no registry every buff counts as not owned: zero stars.
    EXPECT_FALSE(
        Utils::Check_Is_Full_Star_Skill({T::SB001}, {T::SSA01, T::SSA02, T::SSA03, T::SSA04, T::SSA05, T::SSA06}));
}

} // namespace
