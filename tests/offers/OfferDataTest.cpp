// The pool and card data files: the shipped ones pass the checks, and each
// kind of mistake is reported naming the file and the field.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/DataCatalog.h"
#include "run/OfferPoolData.h"
#include "run/SkillOfferPools.h"
#include "screens/SkillCards.h"

namespace horde {
namespace {

TEST(OfferData, ShippedFilesPassTheirChecks) {
    DataCatalog catalog;
    kOfferPoolTable.Register(catalog);
    kSkillCardTable.Register(catalog);
    // Each error becomes its own failure, so one run shows all the mistakes in the shipped files
    // instead of stopping at the first.
    for (const DataError& e : catalog.CheckAll(HORDE_SOURCE_DATA_DIR))
        ADD_FAILURE() << e.ToString();

    OfferPoolData data;
    // Read returns the errors it found, so an empty list means success. The assertion ends the
    // test here because pool sizes taken from a failed read would tell nothing.
    ASSERT_TRUE(kOfferPoolTable.Read(HORDE_SOURCE_DATA_DIR, data).empty());
    SkillOfferPools pools;
    data.ApplyTo(pools);
    EXPECT_EQ(pools.m_Skill_A_Pool.size(), 40u); // eight spells, five picks each
    EXPECT_EQ(pools.m_Skill_B_Pool.size(), 40u);
    EXPECT_EQ(pools.m_Skill_SA_Pool.size(), 8u);
    EXPECT_FALSE(pools.m_Is_Test_Skill);
}

struct BadPools {
    std::string json;
    std::string error;
};

class OfferDataBad : public ::testing::TestWithParam<BadPools> {};

TEST_P(OfferDataBad, IsReportedWithFileAndField) {
    OfferPoolData data;
    auto errors = OfferPoolData::Read(DataFile::Parse("data/offers.json", GetParam().json), data);
    ASSERT_FALSE(errors.empty());
    // Just the first error is compared. For the misspelt "pick" this means the unknown field has
    // to be reported ahead of anything said about the absent "picks".
    EXPECT_EQ(errors[0].ToString(), GetParam().error);
}

// Supplies the two other pools so that the spell pool holds the case's one mistake. It starts with
// a comma and leaves the object open: each case adds its own "}" or, as the test mode case does,
// another field first.
constexpr const char* kTail = R"(, "buffPool": [], "superPool": [])";

// The buff case writes its JSON out in full, since kTail would add a second "buffPool". A repeated
// skill is reported at its later entry, hence spellPool[1].
INSTANTIATE_TEST_SUITE_P(
    Cases, OfferDataBad,
    ::testing::Values(
        BadPools{std::string(R"({"spellPool": [{"skill": "SB001", "picks": 5}])") + kTail + "}",
                 "data/offers.json: spellPool[0].skill: expected a spell id, got \"SB001\""},
        BadPools{std::string(R"({"spellPool": [{"skill": "SA001", "picks": 0}])") + kTail + "}",
                 "data/offers.json: spellPool[0].picks: expected an integer from 1 to 99, got 0"},
        BadPools{std::string(R"({"spellPool": [{"skill": "SA001", "picks": 2}, {"skill": "SA001", "picks": 1}])") +
                     kTail + "}",
                 "data/offers.json: spellPool[1].skill: \"SA001\" is listed twice"},
        BadPools{std::string(R"({"spellPool": [{"skill": "SA001", "pick": 2}])") + kTail + "}",
                 "data/offers.json: spellPool[0].pick: unknown field"},
        BadPools{R"({"spellPool": [], "buffPool": [{"skill": "SSA01", "picks": 1}], "superPool": []})",
                 "data/offers.json: buffPool[0].skill: expected a buff id, got \"SSA01\""},
        BadPools{std::string(R"({"spellPool": [])") + kTail + R"(, "testMode": true})",
                 "data/offers.json: testSkills: test mode needs 1 to 3 test skills"}));

TEST(OfferData, CardFileNamesUnknownSpritesAndTerms) {
    std::vector<std::string> sprites{"a"};
    std::vector<std::string> terms{"t"};
    // With "a" as the one known sprite and "t" as the one known term, "nope" and "missing" are the
    // two names that cannot be found.
    std::string json = R"({"coin": {"name": "t", "descriptions": ["nope"], "icon": "a", "ratio": 1},
        "restoreHP": {"name": "t", "descriptions": ["t"], "icon": "missing", "ratio": 1},
        "stars": {"active": "a", "inactive": "a", "super": "a"},
        "titleBackgrounds": {"normal": "a", "spell": "a", "buff": "a", "super": "a"},
        "rewardIcons": ["a"], "spells": [], "buffs": [], "supers": [], "evolutionText": "t"})";
    SkillCardData data;
    auto errors = SkillCardData::Read(DataFile::Parse("data/offers_cards.json", json), data, &sprites, &terms);
    std::vector<std::string> text;
    for (auto& e : errors)
        text.push_back(e.ToString());
    // The whole list is compared, so reading has to go on after an error and report in this order.
    // An empty skill list is an error too, because it needs 8 entries.
    EXPECT_EQ(text,
              (std::vector<std::string>{
                  "data/offers_cards.json: coin.descriptions[0]: \"nope\" is not a term of data/lang/English.json",
                  "data/offers_cards.json: restoreHP.icon: no sprite is called \"missing\" (data/sprites/*.json)",
                  "data/offers_cards.json: spells: expected 8 entries, one per skill, got 0",
                  "data/offers_cards.json: buffs: expected 8 entries, one per skill, got 0",
                  "data/offers_cards.json: supers: expected 8 entries, one per skill, got 0"}));
}

} // namespace
} // namespace horde
