// Dealing the offers of one opening: the learning table, super skills first,
// the fall-back cards, the six-spell and six-buff restrictions, the row index,
// test mode and taking a pick out of the pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "OfferTestSupport.h"
#include "platform/Random.h"

namespace horde {
namespace {

using test::FakeHero;
using test::Kind;
using test::KindOf;
using test::Repeat;
using T = Type_Skill;

const std::vector<T> kAllSpells{T::SA001, T::SA002, T::SA003, T::SA004, T::SA005, T::SA006, T::SA007, T::SA008};
const std::vector<T> kAllBuffs{T::SB001, T::SB002, T::SB003, T::SB004, T::SB005, T::SB006, T::SB007, T::SB008};

// Copies of one skill stay next to each other: two copies of {SA001, SB001} give SA001, SA001,
// SB001, SB001. A pool holds one entry per pick, so the number of copies is the number of picks.
std::vector<T> Copies(const std::vector<T>& skills, int times) {
    std::vector<T> out;
    for (T s : skills)
        for (int i = 0; i < times; ++i)
            out.push_back(s);
    return out;
}

class Dealing : public ::testing::Test {
protected:
    // Tests change hero.skills after this Attach and expect the next opening to see the change, so
    // the pools must look the hero up when asked and not keep what he had here.
    Dealing() {
        Random::Seed(1234);
        hero.Attach(pools);
    }
    // One opening as the screen runs it: the hero lists, then the deal.
    int Open() {
        // The lists taken from the hero have to be fresh before the deal, as super skills, card
        // levels and the six-skill restrictions all depend on what he holds now. The value
        // returned is the row that was dealt, while skillLearnTreeIndex has already moved on to
        // the next one.
        pools.Refresh_Hero_Skill_Lists();
        return pools.Init_Data_Item_Skill_By_Pool();
    }
    std::vector<Kind> Kinds() const {
        std::vector<Kind> out;
        for (auto& c : pools.m_All_Item_Skill)
            out.push_back(KindOf(c.type_Skill));
        return out;
    }
    SkillOfferPools pools;
    FakeHero hero;
};

// [SECTION] The learning table and the fall-backs

struct DealCase {
    // The hero's pairs are a skill and its stars. The expected kinds are in slot order and may be
    // fewer than three when the pools cannot fill every slot.
    std::string name;
    int row;
    std::vector<T> spellPool, buffPool;
    std::vector<std::pair<T, int>> hero;
    std::vector<Kind> expected;
};

class DealingByRow : public Dealing, public ::testing::WithParamInterface<DealCase> {};

TEST_P(DealingByRow, DealsTheseKindsInSlotOrder) {
    const DealCase& c = GetParam();
    // The kinds must follow from the row and the pools alone, so they have to come out the same
    // under each seed; which skills are dealt may differ.
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random::Seed(seed);
        SkillOfferPools fresh;
        // Starts from new pools for each seed, so that closed-pool flags, carried super skills and
        // the row index do not leak from one round into the next. The assignment also replaces
        // whatever the constructor's Attach had set, which is why the hero is attached again
        // below.
        pools = fresh;
        hero.skills = c.hero;
        hero.Attach(pools);
        pools.m_Skill_A_Pool = c.spellPool;
        pools.m_Skill_B_Pool = c.buffPool;
        pools.skillLearnTreeIndex = c.row;
        EXPECT_EQ(Open(), c.row);
        EXPECT_EQ(Kinds(), c.expected);
        // Every spell and buff card is a different skill taken from its pool.
        std::set<T> seen;
        for (auto& card : pools.m_All_Item_Skill) {
            if (KindOf(card.type_Skill) == Kind::Spell)
                EXPECT_NE(std::count(c.spellPool.begin(), c.spellPool.end(), card.type_Skill), 0);
            if (KindOf(card.type_Skill) == Kind::Buff)
                EXPECT_NE(std::count(c.buffPool.begin(), c.buffPool.end(), card.type_Skill), 0);
            // Coin, restore and super cards are left out, as they do not come from these two
            // pools. Insert reports false for a skill already in the set, which is how a second
            // card of the same skill shows up.
            if (KindOf(card.type_Skill) == Kind::Spell || KindOf(card.type_Skill) == Kind::Buff)
                EXPECT_TRUE(seen.insert(card.type_Skill).second) << "dealt twice: " << Type_SkillName(card.type_Skill);
        }
        // The modulo covers the wrap: a deal at row 7 leaves the index at 0.
        EXPECT_EQ(pools.skillLearnTreeIndex, (c.row + 1) % SkillOfferPools::kLearnRows);
    }
}

// Copies raise the number of picks, not of cards: five entries of SA004 still make one card, so
// row 3 ends with a single slot filled. When one pool is empty the other takes over its slots, as
// in rows 1 and 7. In the last case SA003 has five stars but the hero has no buff, so no super
// skill comes up and the fall-backs are dealt.
INSTANTIATE_TEST_SUITE_P(
    Rows, DealingByRow,
    ::testing::Values(
        DealCase{"FirstOpeningThreeSpells",
                 0,
                 Copies(kAllSpells, 5),
                 Copies(kAllBuffs, 5),
                 {{T::SA003, 1}},
                 {Kind::Spell, Kind::Spell, Kind::Spell}},
        DealCase{"Row4OneSpellThreeBuffs",
                 4,
                 Repeat({T::SA002}, 4),
                 Repeat({T::SB001, T::SB004, T::SB006}, 2),
                 {{T::SA003, 2}},
                 {Kind::Spell, Kind::Buff, Kind::Buff}},
        DealCase{"Row7NoBuffsThreeSpells",
                 7,
                 Repeat({T::SA001, T::SA005, T::SA007}, 3),
                 {},
                 {},
                 {Kind::Spell, Kind::Spell, Kind::Spell}},
        DealCase{"Row1OnlyBuffsLeft", 1, {}, Copies(kAllBuffs, 1), {}, {Kind::Buff, Kind::Buff, Kind::Buff}},
        DealCase{"Row3OneSpellNoBuffsLeavesTwoSlotsEmpty", 3, Repeat({T::SA004}, 5), {}, {}, {Kind::Spell}},
        DealCase{"Row6TwoCandidatesTwoCards",
                 6,
                 Repeat({T::SA004}, 2),
                 Repeat({T::SB003}, 2),
                 {},
                 {Kind::Spell, Kind::Buff}},
        DealCase{"AllPoolsEmptyGiveTheFallBacks", 2, {}, {}, {{T::SA003, 5}}, {Kind::Coin, Kind::Restore}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Dealing, FallBackOffersAreCoinThenRestoreAtLevelZeroAndTheRowStillAdvances) {
    pools.skillLearnTreeIndex = 7;
    EXPECT_EQ(Open(), 7);
    ASSERT_EQ(pools.m_All_Item_Skill.size(), 2u);
    EXPECT_EQ(pools.m_All_Item_Skill[0], Model_Item_Skill(T::Coin, 0));
    EXPECT_EQ(pools.m_All_Item_Skill[1], Model_Item_Skill(T::Restore_HP, 0));
    EXPECT_EQ(pools.skillLearnTreeIndex, 0); // after row 7 back to 0
    EXPECT_EQ(Open(), 0);
    EXPECT_EQ(pools.skillLearnTreeIndex, 1);
}

// Nothing is removed between the openings, so the pool never runs dry and ten of them show the
// wrap: the ninth deals row 0 again.
TEST_F(Dealing, RowIndexCyclesThroughTheEightRows) {
    pools.m_Skill_A_Pool = Copies(kAllSpells, 5);
    std::vector<int> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(Open());
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

TEST_F(Dealing, CardLevelIsTheLevelTheSkillWillHave) {
    hero.skills = {{T::SA001, 3}};
    pools.m_Skill_A_Pool = Repeat({T::SA001, T::SA002}, 3);
    Open();
    // Six entries but two different skills, so two cards and an empty third slot. SA001 goes from
    // 3 stars to a card of level 4, and SA002, which the hero lacks, starts at 1.
    ASSERT_EQ(pools.m_All_Item_Skill.size(), 2u);
    for (auto& card : pools.m_All_Item_Skill) {
        if (card.type_Skill == T::SA001)
            EXPECT_EQ(card.level, 4);
        else
            EXPECT_EQ(card, Model_Item_Skill(T::SA002, 1));
    }
}

// [SECTION] Super skills

TEST_F(Dealing, SuperSkillNeedsFiveStarsAndTheConnectedBuff) {
    // SA001's buff is SB007; SA002 has five stars but not its buff SB008.
    hero.skills = {{T::SA001, 5}, {T::SB007, 1}, {T::SA002, 5}, {T::SA004, 4}, {T::SB005, 3}};
    // SA004 shows the other way to fall short: its buff SB005 is there, but it has four stars.
    EXPECT_EQ(pools.Get_All_SA_Can_Upgrade(), std::vector<T>{T::SSA01});
    // Five stars is a lower bound, as SA004 qualifies with six, and one star in the buff is
    // enough.
    hero.skills = {{T::SA004, 6}, {T::SB005, 1}, {T::SA001, 5}, {T::SB007, 2}};
    EXPECT_EQ(pools.Get_All_SA_Can_Upgrade(), (std::vector<T>{T::SSA04, T::SSA01})); // the hero's order
    hero.skills = {{T::SSA01, 1}, {T::SB007, 5}}; // a super skill yields nothing more
    EXPECT_TRUE(pools.Get_All_SA_Can_Upgrade().empty());
}

TEST_F(Dealing, TwoSuperSkillsAtRowZeroFillTheFirstTwoSlots) {
    hero.skills = {{T::SA001, 5}, {T::SB007, 1}, {T::SA002, 5}, {T::SB008, 1}};
    pools.m_Skill_A_Pool = Copies(kAllSpells, 5);
    pools.m_Skill_B_Pool = Copies(kAllBuffs, 5);
    Open();
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Super, Kind::Super, Kind::Spell}));
    // Compared as a set, so the order of the two super skills among themselves is left open.
    std::set<T> supers{pools.m_All_Item_Skill[0].type_Skill, pools.m_All_Item_Skill[1].type_Skill};
    EXPECT_EQ(supers, (std::set<T>{T::SSA01, T::SSA02}));
    // A super card carries level 0 here, not the next level that spell and buff cards show.
    EXPECT_EQ(pools.m_All_Item_Skill[0].level, 0);
    EXPECT_EQ(pools.m_All_Item_Skill[1].level, 0);
    // Dealt super skills leave the carry list; whatever stayed in it would be a candidate again at
    // the next opening.
    EXPECT_TRUE(pools.tmpSkillSAList.empty());
}

TEST_F(Dealing, FourSuperSkillsDealThreeAndCarryTheFourthIntoTheNextOpening) {
    // Four complete pairs of a five-star spell and its buff, one more than an opening has slots.
    hero.skills = {{T::SA001, 5}, {T::SB007, 1}, {T::SA002, 5}, {T::SB008, 1},
                   {T::SA003, 5}, {T::SB002, 1}, {T::SA004, 5}, {T::SB005, 1}};
    pools.m_Skill_A_Pool = Copies(kAllSpells, 5);
    Open();
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Super, Kind::Super, Kind::Super}));
    ASSERT_EQ(pools.tmpSkillSAList.size(), 1u);
    T left = pools.tmpSkillSAList[0];
    std::set<T> dealt;
    for (auto& c : pools.m_All_Item_Skill)
        dealt.insert(c.type_Skill);
    EXPECT_EQ(dealt.size(), 3u);
    EXPECT_EQ(dealt.count(left), 0u);

    // Nothing taken: the four are appended again to the one left, so five
    // candidates, three dealt, two carried on, and one super skill may show twice.
    Open();
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Super, Kind::Super, Kind::Super}));
    EXPECT_EQ(pools.tmpSkillSAList.size(), 2u);
    // Which copy is dealt and which is carried depends on the draw, so the dealt and carried
    // entries are counted together. The five hold the earlier leftover twice and the other three
    // super skills once each.
    std::vector<T> all{pools.m_All_Item_Skill[0].type_Skill, pools.m_All_Item_Skill[1].type_Skill,
                       pools.m_All_Item_Skill[2].type_Skill, pools.tmpSkillSAList[0], pools.tmpSkillSAList[1]};
    EXPECT_EQ(std::count(all.begin(), all.end(), left), 2);
}

TEST_F(Dealing, ACarriedSuperSkillTheHeroHasTakenSinceIsNotOfferedAgain) {
    // Put into the carry list by hand, as if an earlier opening had left it over. The deal has to
    // drop it because the hero already holds it; otherwise it would take the first slot.
    pools.tmpSkillSAList = {T::SSA05};
    hero.skills = {{T::SSA05, 1}, {T::SB006, 5}}; // taken through another opening or the wheel
    pools.m_Skill_A_Pool = Copies(kAllSpells, 1);
    Open();
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Spell, Kind::Spell, Kind::Spell}));
    EXPECT_TRUE(pools.tmpSkillSAList.empty());
}

// [SECTION] Six spells, six buffs

TEST_F(Dealing, FiveSpellsAndOneSuperCloseTheSpellPoolToThoseFive) {
    // Five spells and one super skill make six together, which is what closes the pool. SA003 is
    // swept out as well, although the hero holds SSA03.
    hero.skills = {{T::SA001, 2}, {T::SA002, 1}, {T::SA004, 1}, {T::SA005, 3}, {T::SA006, 1}, {T::SSA03, 1}};
    pools.m_Skill_A_Pool = Copies(kAllSpells, 3);
    pools.m_Skill_B_Pool = Copies(kAllBuffs, 2);
    Open();
    EXPECT_TRUE(pools.isCleanedDontUseSpell);
    EXPECT_FALSE(pools.isCleanedDontUseBuff);
    std::set<T> left(pools.m_Skill_A_Pool.begin(), pools.m_Skill_A_Pool.end());
    EXPECT_EQ(left, (std::set<T>{T::SA001, T::SA002, T::SA004, T::SA005, T::SA006}));
    // Five spells with three picks each make 15. The opening has dealt its cards by now, so this
    // also shows that dealing takes no picks; that is left to Remove_Skill_From_Pool.
    EXPECT_EQ(pools.m_Skill_A_Pool.size(), 15u); // every pick of the five kept
    EXPECT_EQ(pools.m_Skill_B_Pool.size(), 16u);

    // A sixth spell can never come back, whatever is offered later.
    for (int i = 0; i < 16; ++i) {
        // Sixteen openings pass through all eight rows twice, so a row that draws spells in
        // another way would be caught as well.
        Open();
        for (auto& c : pools.m_All_Item_Skill) {
            EXPECT_NE(c.type_Skill, T::SA003);
            EXPECT_NE(c.type_Skill, T::SA007);
            EXPECT_NE(c.type_Skill, T::SA008);
        }
    }
}

// The counterpart of the test above: without the super skill the count is five, and all 8 x 3 = 24
// entries stay.
TEST_F(Dealing, FiveSpellsAloneLeaveTheSpellPoolOpen) {
    hero.skills = {{T::SA001, 2}, {T::SA002, 1}, {T::SA004, 1}, {T::SA005, 3}, {T::SA006, 1}};
    pools.m_Skill_A_Pool = Copies(kAllSpells, 3);
    Open();
    EXPECT_FALSE(pools.isCleanedDontUseSpell);
    EXPECT_EQ(pools.m_Skill_A_Pool.size(), 24u);
}

TEST_F(Dealing, SixBuffsCloseTheBuffPoolOnceForTheRun) {
    hero.skills = {{T::SB001, 1}, {T::SB002, 1}, {T::SB003, 1}, {T::SB004, 1}, {T::SB005, 1}, {T::SB006, 1}};
    pools.m_Skill_B_Pool = Copies(kAllBuffs, 2);
    Open();
    EXPECT_TRUE(pools.isCleanedDontUseBuff);
    // The six buffs held keep both of their picks, 6 x 2 = 12, while SB007 and SB008 are gone.
    EXPECT_EQ(pools.m_Skill_B_Pool.size(), 12u);
    EXPECT_EQ(std::count(pools.m_Skill_B_Pool.begin(), pools.m_Skill_B_Pool.end(), T::SB007), 0);
    // The flag holds: buffs put back later (by a test) are not swept again.
    pools.m_Skill_B_Pool.push_back(T::SB008);
    Open();
    // The first opening swept out both copies of SB008, so the one found here is the entry just
    // added. A second sweep would have made this 0.
    EXPECT_EQ(std::count(pools.m_Skill_B_Pool.begin(), pools.m_Skill_B_Pool.end(), T::SB008), 1);
}

// [SECTION] Taking a pick, test mode, shuffling

struct RemoveCase {
    // The pools before and after the removal. They are compared as vectors, so the order of the
    // entries that stay must not change.
    std::string name;
    std::vector<T> a, b, sa;
    T removed;
    std::vector<T> aAfter, bAfter, saAfter;
};

class Removing : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(Removing, TakesOnePickFromTheFirstPoolThatHasIt) {
    const RemoveCase& c = GetParam();
    SkillOfferPools pools;
    pools.m_Skill_A_Pool = c.a;
    pools.m_Skill_B_Pool = c.b;
    pools.m_Skill_SA_Pool = c.sa;
    pools.Remove_Skill_From_Pool(c.removed);
    EXPECT_EQ(pools.m_Skill_A_Pool, c.aAfter);
    EXPECT_EQ(pools.m_Skill_B_Pool, c.bAfter);
    EXPECT_EQ(pools.m_Skill_SA_Pool, c.saAfter);
}

// The buff case proves that the first match goes: {SB003, SB001, SB003} becomes {SB001, SB003},
// where dropping the last match would leave SB003 in front. Two cases put one skill into several
// pools, which a run's data would not do, just to make the search order visible. A skill found in
// no pool, or a coin card, changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Pools, Removing,
    ::testing::Values(
        RemoveCase{"SpellFirstEntryOnly",
                   {T::SA002, T::SA001, T::SA001},
                   {T::SB001},
                   {T::SSA01},
                   T::SA001,
                   {T::SA002, T::SA001},
                   {T::SB001},
                   {T::SSA01}},
        RemoveCase{
            "Buff", {T::SA001}, {T::SB003, T::SB001, T::SB003}, {}, T::SB003, {T::SA001}, {T::SB001, T::SB003}, {}},
        RemoveCase{"Super", {T::SA001}, {T::SB001}, {T::SSA02, T::SSA01}, T::SSA01, {T::SA001}, {T::SB001}, {T::SSA02}},
        // The search stops at the first pool holding the skill.
        RemoveCase{"SpellPoolBeforeBuffPool", {T::SB002}, {T::SB002}, {T::SB002}, T::SB002, {}, {T::SB002}, {T::SB002}},
        RemoveCase{"BuffPoolBeforeSuperPool", {}, {T::SSA04}, {T::SSA04}, T::SSA04, {}, {}, {T::SSA04}},
        RemoveCase{"InNoPool", {T::SA001}, {T::SB001}, {T::SSA01}, T::SA008, {T::SA001}, {T::SB001}, {T::SSA01}},
        RemoveCase{"FallBackCard", {T::SA001}, {}, {}, T::Coin, {T::SA001}, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Dealing, ASkillWithFivePicksCanBeTakenFiveTimes) {
    pools.m_Skill_A_Pool = Repeat({T::SA006}, 5);
    int offered = 0;
    for (int i = 0; i < 8; ++i) {
        Open();
        // Slot 0 can be read without a size check, since an empty pool still yields the two
        // fall-back cards. The hero's stars stay as they are here, so it is the picks in the pool
        // that set the limit.
        if (pools.m_All_Item_Skill[0].type_Skill == T::SA006) {
            ++offered;
            pools.Remove_Skill_From_Pool(T::SA006);
        }
    }
    // Openings one to five each use up a pick; the last three find the pool empty and begin with
    // the coin.
    EXPECT_EQ(offered, 5);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Coin, Kind::Restore}));
}

TEST_F(Dealing, TestModeDealsTheFixedListAtTheNextLevelAndTouchesNothingElse) {
    hero.skills = {{T::SA003, 2}};
    pools.test_type_Skills = {T::SA003, T::SB002, T::SSA03};
    pools.m_Skill_A_Pool = Copies(kAllSpells, 1);
    pools.skillLearnTreeIndex = 5;
    pools.tmpSkillSAList = {T::SSA07};
    pools.Init_Data_Item_For_Test();
    // Each card is one level above what the hero has: SA003 goes from 2 to 3, the others from 0 to
    // 1. This holds for the super skill too, which a normal deal shows at level 0.
    EXPECT_EQ(pools.m_All_Item_Skill, (std::vector<Model_Item_Skill>{{T::SA003, 3}, {T::SB002, 1}, {T::SSA03, 1}}));
    EXPECT_EQ(pools.skillLearnTreeIndex, 5);
    EXPECT_EQ(pools.m_Skill_A_Pool.size(), 8u);
    EXPECT_EQ(pools.tmpSkillSAList, std::vector<T>{T::SSA07});
}

TEST_F(Dealing, SameSeedSameOffers) {
    auto deal = [](uint64_t seed) {
        // Seeds before the pools are set up, so that any draw made from there on repeats. Each
        // call seeds for itself, and the order in which the comparisons below evaluate their two
        // calls does not matter.
        Random::Seed(seed);
        SkillOfferPools p;
        p.heroSkills = [] { return std::vector<T>{}; };
        p.heroStars = [](T) { return 0; };
        p.m_Skill_A_Pool = Copies(kAllSpells, 5);
        p.m_Skill_B_Pool = Copies(kAllBuffs, 5);
        p.Init_Skill_Pool();
        std::vector<Model_Item_Skill> all;
        // Eight openings cover every row once. Longer lists also make it unlikely that two seeds
        // agree by chance, which the inequality below relies on.
        for (int i = 0; i < 8; ++i) {
            p.Init_Data_Item_Skill_By_Pool();
            all.insert(all.end(), p.m_All_Item_Skill.begin(), p.m_All_Item_Skill.end());
        }
        return all;
    };
    EXPECT_EQ(deal(7), deal(7));
    EXPECT_NE(deal(7), deal(8));
}

} // namespace
} // namespace horde
