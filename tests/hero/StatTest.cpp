// Stats with stacked modifiers: the grouping of percent-sum bonuses, removal by
// identity, and the rounding to 4 places.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hero/LayerUtility.h"
#include "hero/ModifiableStat.h"

namespace horde {
namespace {

struct StatCase {
    const char* name;
    float base;
    std::vector<StatBonus> bonuses;
    float expected;
};

class StatValue : public testing::TestWithParam<StatCase> {};

TEST_P(StatValue, Reads) {
    ModifiableStat stat(GetParam().base);
    for (const StatBonus& b : GetParam().bonuses)
        stat.AddModifier(std::make_shared<StatBonus>(b));
    EXPECT_FLOAT_EQ(stat.Value(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatValue,
    testing::Values(
        // Percent-sum bonuses add up before they multiply: 10 x 1.25, not 10 x 1.1 x 1.2 x 0.95.
        StatCase{
            "PercentSumsAddUp",
            10,
            {{0.1f, StatBonusKind::PercentSum}, {0.2f, StatBonusKind::PercentSum}, {-0.05f, StatBonusKind::PercentSum}},
            12.5f},
        // Order by kind whatever the order of adding: (10 + 2) x 1.5 x 2.
        StatCase{
            "SortedByOrder",
            10,
            {{1.0f, StatBonusKind::PercentProduct}, {0.5f, StatBonusKind::PercentSum}, {2, StatBonusKind::FlatAdd}},
            36},
        // Percent products multiply one by one: 10 x 1.1 x 1.2.
        StatCase{"ProductsMultiply",
                 10,
                 {{0.1f, StatBonusKind::PercentProduct}, {0.2f, StatBonusKind::PercentProduct}},
                 13.2f},
        // A custom order puts a flat bonus between two percent sums: (10 x 1.1 + 5) x 1.2.
        StatCase{"GroupsSplitByOrder",
                 10,
                 {{0.1f, StatBonusKind::PercentSum, 150},
                  {5, StatBonusKind::FlatAdd, 160},
                  {0.2f, StatBonusKind::PercentSum}},
                 19.2f},
        StatCase{"NoModifiers", 7.25f, {}, 7.25f}),
    [](const testing::TestParamInfo<StatCase>& info) { return info.param.name; });

TEST(Stat, RemovesTheVeryObjectThatWasAdded) {
    ModifiableStat stat(10);
    auto a = std::make_shared<StatBonus>(0.5f, StatBonusKind::PercentSum);
    auto twin = std::make_shared<StatBonus>(0.5f, StatBonusKind::PercentSum); // equal values, another object
    stat.AddModifier(a);
    EXPECT_FLOAT_EQ(stat.Value(), 15);
    EXPECT_FALSE(stat.RemoveModifier(twin));
    EXPECT_FLOAT_EQ(stat.Value(), 15);
    EXPECT_TRUE(stat.RemoveModifier(a));
    EXPECT_FLOAT_EQ(stat.Value(), 10);
    EXPECT_TRUE(stat.Modifiers().empty());
}

TEST(Stat, BaseChangeIsSeenWithoutAModifierChange) {
    ModifiableStat stat(10);
    stat.AddModifier(std::make_shared<StatBonus>(1.0f, StatBonusKind::FlatAdd));
    EXPECT_FLOAT_EQ(stat.Value(), 11);
    stat.SetBaseValue(20);
    EXPECT_FLOAT_EQ(stat.Value(), 21);
}

TEST(Stat, RoundsToFourPlacesHalvesToEven) {
    struct Case {
        float in, out;
    };
    // 1/32 and 3/32 are exact halves at the fifth place.
    for (Case c : {Case{0.03125f, 0.0312f}, Case{0.09375f, 0.0938f}, Case{1.03125f, 1.0312f}, Case{-0.03125f, -0.0312f},
                   Case{2.00004f, 2.0f}, Case{2.00006f, 2.0001f}}) {
        EXPECT_FLOAT_EQ(ModifiableStat::Round4(c.in), c.out) << c.in;
        EXPECT_FLOAT_EQ(ModifiableStat(c.in).Value(), c.out) << c.in;
    }
}

TEST(LayerUtility, MaskMembershipAndTheSignBit) {
    EXPECT_TRUE(LayerUtility::CheckIsInLayer(2, 0b100));
    EXPECT_FALSE(LayerUtility::CheckIsInLayer(1, 0b100));
    EXPECT_TRUE(LayerUtility::CheckIsInLayer(30, 0xFFFFFFFFu));
    EXPECT_FALSE(LayerUtility::CheckIsInLayer(31, 0xFFFFFFFFu)); // negative as a signed value
    EXPECT_FALSE(LayerUtility::CheckIsInLayer(-1, 0xFFFFFFFFu));
}

} // namespace
} // namespace horde
