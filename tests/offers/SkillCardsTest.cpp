// Drawing a skill: the data lookups, icons, stars, the connected-spell icon
// of buffs, and the card recipe's texts in English and Vietnamese.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Ui.h"
#include "screens/SkillCards.h"
#include "skills/SkillData.h"

namespace horde {
namespace {

using T = Type_Skill;

// Tests how a skill offer becomes a picture and text on a card. The fixture loads the same tables
// the cards read, then builds a bare canvas with five stars, their animators and one icon for the
// drawing helpers to change. The tests go from plain record lookups through icon sizes and stars
// to a whole card filled by Fill_Skill_Card. Language and card data are global, so whatever a test
// changes there has to be put back before the next one.
class SkillCards : public ::testing::Test {
protected:
    SkillCards() {
        for (auto& e : Localization::Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        for (auto& e : kSkillTable.Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        for (auto& e : kSkillCardTable.Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        Localization::SetLanguage("English");
        canvas = ui::CreateCanvas("Test", {720, 1280});
        for (int i = 0; i < 5; ++i) {
            stars[size_t(i)] = ui::CreateImage(canvas->gameObject(), "Star");
            anims[size_t(i)] = stars[size_t(i)]->gameObject().AddComponent<Anim_Star>();
        }
        icon = ui::CreateImage(canvas->gameObject(), "Icon");
        // An odd size that no skill produces, so a test can tell an icon that was left alone from
        // one that was resized.
        icon->rect().SetSizeDelta({7, 7});
    }
    ~SkillCards() override { Localization::SetLanguage("English"); }

    // Reads back which of the five stars are switched on, from left to right, for comparison with
    // a whole expected row.
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (auto* s : stars)
            out.push_back(s->gameObject().activeSelf());
        return out;
    }
    std::vector<std::string> Sprites() const {
        std::vector<std::string> out;
        for (auto* s : stars)
            out.push_back(s->gameObject().activeSelf() && s->sprite() ? s->sprite()->name : "");
        return out;
    }

    // Declared first, so it exists before the constructor body creates the canvas and is destroyed
    // after the other members.
    Engine engine;
    ui::Canvas* canvas = nullptr;
    std::array<ui::Image*, 5> stars{};
    std::array<Anim_Star*, 5> anims{};
    ui::Image* icon = nullptr;
};

TEST_F(SkillCards, DescriptionsWrapByLevelAndLevelZeroUsesTheFirst) {
    Data_Item_Skill d;
    d.descriptions_EN = {"d1", "d2", "d3", "d4", "d5"};
    // The index wraps round the five texts: 6 mod 5 is 1, the second one. A negative index gives
    // the first text, and an empty list gives an empty string.
    EXPECT_EQ(d.Get_Descriptions_EN(6), "d2");  // shown at level 7
    EXPECT_EQ(d.Get_Descriptions_EN(-1), "d1"); // a level-0 offer
    EXPECT_EQ(d.Get_Descriptions_EN(4), "d5");
    EXPECT_EQ(Data_Item_Skill().Get_Descriptions_EN(3), ""); // no list, no crash
}

TEST_F(SkillCards, RecordLookupsByFamily) {
    const Data_Manager_Skill& m = SkillCardData::Global().m_Data_Manager_Skill;
    struct Case {
        T skill;
        std::string name;
    };
    // The last case is a number past the eight supers: 210 is 10 above the first super, and 10 mod
    // 8 is 2, which lands on SSA03.
    for (const Case& c : {Case{T::SA001, "skill/SA001/name"}, Case{T::SB007, "skill/SB007/name"},
                          Case{T::SSA08, "skill/SSA08/name"}, Case{T::Coin, "card/Coin/name"},
                          Case{T::Restore_HP, "card/Restore_HP/name"}, Case{T(210), "skill/SSA03/name"}}) {
        EXPECT_EQ(m.Get_Data_Skill(c.skill).name_Skill_EN, c.name) << int(c.skill);
    }
    // A lookup in a manager with no records still returns a usable record, with an empty name.
    EXPECT_TRUE(Data_Manager_Skill().Get_Data_Skill(T::SA002).name_Skill_EN.empty()); // empty tables
    const Data_Sprite_Icon& icons = SkillCardData::Global().m_Data_Sprite_Icon;
    EXPECT_EQ(icons.Get_BG_Title_Select_Skill(T::SA004), "card_title_spell");
    EXPECT_EQ(icons.Get_BG_Title_Select_Skill(T::SB004), "card_title_buff");
    EXPECT_EQ(icons.Get_BG_Title_Select_Skill(T::SSA04), "card_title_super");
    EXPECT_EQ(icons.Get_BG_Title_Select_Skill(T::Coin), "card_title_normal");
    // These take the skill's number, not a slot: 203 is the fourth super. So -1 is no spell and 7
    // is no buff, whose numbers start at 100, and both give an empty name.
    EXPECT_EQ(icons.Get_Icon_Magic_Spell(-1), "");
    EXPECT_EQ(icons.Get_Icon_Magic_Buff(7), "");
    EXPECT_EQ(icons.Get_Icon_Magic_Super(203), "icon_SSA04");
}

TEST_F(SkillCards, IconSizesFollowTheRatiosAndFallBackCardsAreSmaller) {
    SkillCardData& data = SkillCardData::Global();
    // Known ratios are written into the global data so the expected sizes don't depend on the data
    // files. Index 2 serves both SA003 and its super SSA03.
    data.m_Data_Ratio.m_Ratio_H_W_Icon_Magic_Spells[2] = 0.8f;
    data.m_Data_Ratio.m_Ratio_Bag_Coin = 1.2f;
    struct Case {
        T skill;
        std::string sprite;
        Vector2 size;
    };
    // The height is the given 135 and the width is height times ratio: 135 * 0.8 = 108. Coin and
    // health start from 0.9 * 135 = 121.5, so the coin bag is 121.5 * 1.2 = 145.8 wide.
    for (const Case& c :
         {Case{T::SA003, "icon_SA003", {108, 135}}, Case{T::SSA03, "icon_SSA03", {108, 135}},
          Case{T::SB001, "icon_SB001", {135, 135}}, Case{T::Coin, "icon_coin_bag", {1.2f * 0.9f * 135, 0.9f * 135}},
          Case{T::Restore_HP, "icon_restore_hp", {0.9f * 135, 0.9f * 135}}}) {
        std::string sprite;
        Vector2 size;
        ASSERT_TRUE(SkillCardUtils::Icon_For(c.skill, 135, sprite, size));
        EXPECT_EQ(sprite, c.sprite);
        EXPECT_NEAR(size.x, c.size.x, 1e-3);
        EXPECT_NEAR(size.y, c.size.y, 1e-3);
    }
    // An empty slot leaves the icon as it was.
    SkillCardUtils::Updat_Icon(T::None, icon, &icon->rect(), 38);
    EXPECT_EQ(icon->rect().sizeDelta(), (Vector2{7, 7}));
    SkillCardUtils::Updat_Icon(T::SB002, icon, &icon->rect(), 38);
    EXPECT_EQ(icon->rect().sizeDelta(), (Vector2{38, 38}));
    // Reads the tables again over the changed ratios, so later tests see the values from the
    // files.
    kSkillCardTable.Read(HORDE_SOURCE_DATA_DIR, data);
}

TEST_F(SkillCards, StarsByKindAndLevel) {
    struct Case {
        T skill;
        int level;
        std::vector<bool> shown;
        int active;
    };
    // Spells and buffs show all five stars whatever the level, supers one, and coin and health
    // none. Level 6 stands for a level beyond the five stars.
    for (const Case& c : {Case{T::SA001, 0, {1, 1, 1, 1, 1}, 0}, Case{T::SA001, 3, {1, 1, 1, 1, 1}, 3},
                          Case{T::SB003, 6, {1, 1, 1, 1, 1}, 5}, Case{T::SSA02, 0, {1, 0, 0, 0, 0}, 0},
                          Case{T::Coin, 0, {0, 0, 0, 0, 0}, 0}, Case{T::Restore_HP, 0, {0, 0, 0, 0, 0}, 0}}) {
        SCOPED_TRACE(Type_SkillName(c.skill) + " level " + std::to_string(c.level));
        // The same stars and animators serve every row, so each call must also switch off what the
        // row before left on.
        SkillCardUtils::Update_Layout_Star(c.skill, stars, &anims, c.level);
        EXPECT_EQ(Shown(), c.shown);
        if (c.skill == T::SSA02) continue;
        // Without a renderer the pictures are not resolved; the animators show which star is newest.
        int playing = 0;
        // Exactly one star may play. If the star from the previous level kept playing, the count
        // would be 2.
        for (int i = 0; i < 5; ++i)
            playing += anims[size_t(i)]->state() == "play";
        if (c.shown[0]) {
            EXPECT_EQ(playing, 1);
            // The newest star is level - 1, held within the five: level 3 plays index 2, level 6
            // plays index 4, and level 0 plays index 0.
            EXPECT_EQ(anims[size_t(std::max(0, std::min(c.level, 5) - 1))]->state(), "play");
        }
    }
}

TEST_F(SkillCards, BuffCardShowsTheSpellItEvolvesAndOthersHideIt) {
    GameObject* evolution = GameObject::Create("Evolution", &canvas->transform());
    ui::Image* connect = ui::CreateImage(canvas->gameObject(), "Connect");
    // Only the two evolution parts are set; the card is filled without a title, icon or stars.
    SkillCardView view;
    view.evolution = evolution;
    view.evolutionIcon = connect;
    Fill_Skill_Card({T::SB007, 2}, view); // Wind Charm evolves Thunder
    EXPECT_TRUE(evolution->activeSelf());
    EXPECT_EQ(connect->rect().sizeDelta(), (Vector2{63, 63}));
    // The buff before it switched the evolution part on, so this shows that a spell hides it and
    // does not merely leave it alone.
    Fill_Skill_Card({T::SA001, 2}, view);
    EXPECT_FALSE(evolution->activeSelf());
    Fill_Skill_Card({T::SSA01, 0}, view);
    EXPECT_FALSE(evolution->activeSelf());
}

// The level in the offer is the one the card describes: level 1 reads the first description, and a
// level-0 super or fall-back reads the first one too.
struct TextCase {
    std::string language;
    Model_Item_Skill offer;
    std::string title, description;
};

// Inherits the loaded tables and the canvas, and adds one text case per run. The fixture is
// rebuilt for each case and returns to English, so the order of the cases doesn't matter.
class CardTexts : public SkillCards, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CardTexts, TitleAndDescriptionOfTheComingLevel) {
    const TextCase& c = GetParam();
    // Stops here if the language can't be set; the text checks below would otherwise compare
    // against the wrong language.
    ASSERT_TRUE(Localization::SetLanguage(c.language));
    // Both texts start empty, so what is read later can only come from filling the card.
    ui::Text* title = ui::CreateText(canvas->gameObject(), "Title", "");
    ui::Text* desc = ui::CreateText(canvas->gameObject(), "Desc", "");
    SkillCardView view;
    view.title = title;
    view.description = desc;
    Fill_Skill_Card(c.offer, view);
    EXPECT_EQ(title->text(), c.title);
    EXPECT_EQ(desc->text(), c.description);
    EXPECT_EQ(Skill_Card_Title(c.offer), c.title);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, CardTexts,
    ::testing::Values(TextCase{"English", {T::SA001, 1}, "Thunder", "Calls down 1 lightning strike every 3 s."},
                      TextCase{"English", {T::SA003, 4}, "Magic Flare", "3 flares per volley; faster flares."},
                      TextCase{"English", {T::Coin, 0}, "Bag of Coins", "+50 coins for this run."},
                      TextCase{"English", {T::Restore_HP, 0}, "Restore Health", "Heals 30% of your maximum health."},
                      TextCase{"Vietnamese", {T::SA001, 1}, "Sấm Sét", "Gọi 1 tia sét mỗi 3 giây."},
                      TextCase{
                          "Vietnamese", {T::SSA01, 0}, "Bàn Tay Thần Sấm", "Cơn bão sét đánh kẻ địch khắp màn hình."},
                      TextCase{"Vietnamese", {T::Coin, 0}, "Túi Xu", "+50 xu cho lượt chơi này."},
                      TextCase{"Vietnamese", {T::Restore_HP, 0}, "Hồi Máu", "Hồi 30% máu tối đa."}));

} // namespace
} // namespace horde
