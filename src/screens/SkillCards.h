#pragma once
// How every run screen draws a skill: the card data (a name and one
// description per level, as localisation terms), the pictures (icons by
// skill, stars, title backgrounds by kind) and icon shapes, the small models
// the screens pass around, the shared drawing operations, and the recipe
// that fills one skill card. The pictures and shapes are read from
// data/offers_cards.json; names and descriptions of the 24 skills come from
// data/skills.json, those of the Coin and Restore_HP cards from the first file.
//
//     { "coin":       {"name": "card/Coin/name", "descriptions": ["card/Coin/level1"],
//                      "icon": "icon_coin_bag", "ratio": 1.0},
//       "restoreHP":  { ...the same... },
//       "stars":      {"active": "star_filled", "inactive": "star_empty", "super": "star_super"},
//       "titleBackgrounds": {"normal": "...", "spell": "...", "buff": "...", "super": "..."},
//       "rewardIcons": ["icon_coin_bag"],
//       "spells": [ {"icon": "icon_SA001", "ratio": 1.0}, ... eight ],
//       "buffs":  [ ... eight ],
//       "supers": [ {"icon": "icon_SSA01"}, ... eight ],
//       "evolutionText": "card/evolution" }
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hero/Type_Skill.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/data/DataTable.h"
#include "run/Model_Item_Skill.h"

namespace horde {

namespace ui {
class Image;
class RectTransform;
class Text;
} // namespace ui

// [SECTION] Models

// A skill shown as an icon: an owned skill (level = stars to show) or an empty slot (None).
class Model_Item_Spell {
public:
    Type_Skill type_Skill = Type_Skill::None;
    int level = 0;
    Model_Item_Spell() = default;
    Model_Item_Spell(Type_Skill type_Skill, int level) : type_Skill(type_Skill), level(level) {}
    bool operator==(const Model_Item_Spell&) const = default;
};

// [SECTION] Data records

// The card data of one skill.
class Data_Item_Skill {
public:
    std::string name_Skill_EN; // localisation term of the name
    std::string name_Skill_VI; // carried along; the cards translate name_Skill_EN
    Model_Item_Spell model_Item_Skill;
    std::vector<std::string> descriptions_EN; // entry k describes level k + 1
    std::vector<std::string> descriptions_VI; // carried along

    // Entry max(level, 0) modulo the list's length; "" for an empty list.
    const std::string& Get_Descriptions_EN(int level) const;
};

class Data_Manager_Skill {
public:
    Data_Item_Skill m_Data_Item_Coin;
    Data_Item_Skill m_Data_Item_Restore_HP;
    std::vector<Data_Item_Skill> m_All_Data_Skill_Spells; // by id
    std::vector<Data_Item_Skill> m_All_Data_Skill_Buffs;  // by id - 100
    std::vector<Data_Item_Skill> m_All_Data_Skill_Supers; // by id - 200

    // Spells, buffs, Coin and Restore_HP by family, anything else from the
    // super table; indexes wrap. An empty table gives an empty record.
    const Data_Item_Skill& Get_Data_Skill(Type_Skill type_Skill) const;
};

// Sprite names ("" = no picture).
class Data_Sprite_Icon {
public:
    std::string m_Star_Super, m_Star_Active, m_Star_Inactive;
    std::string m_Icon_Bag_Coin, m_Icon_Restore_HP;
    std::string m_BG_Title_Select_Skill_Normal, m_BG_Title_Select_Skill_Spell, m_BG_Title_Select_Skill_Buff,
        m_BG_Title_Select_Skill_Super;
    // NOT YET: the result screen's reward line, which shows its reward's icon
    // from this list (one entry per reward kind; coins are the only kind).
    std::vector<std::string> m_All_Icon_Rewards;
    std::vector<std::string> m_All_Icon_Magic_Spell; // by id
    std::vector<std::string> m_All_Icon_Magic_Buff;  // by id - 100
    std::vector<std::string> m_All_Icon_Magic_Super; // by id - 200

    std::string Get_Icon_Magic_Spell(int id) const; // none for -1
    std::string Get_Icon_Magic_Buff(int id) const;  // none below 100
    std::string Get_Icon_Magic_Super(int id) const; // none below 200
    const std::string& Get_BG_Title_Select_Skill(Type_Skill type_Skill) const;
    const std::string& Get_Icon_Bag_Coin() const { return m_Icon_Bag_Coin; }
    const std::string& Get_Icon_Restore_HP() const { return m_Icon_Restore_HP; }
    const std::string& Get_Icon_Star_Active() const { return m_Star_Active; }
    const std::string& Get_Icon_Star_Inactive() const { return m_Star_Inactive; }
    const std::string& Get_Icon_Star_Super() const { return m_Star_Super; }
};

// Icon shapes: width divided by height.
class Data_Ratio {
public:
    float m_Ratio_Bag_Coin = 1, m_Ratio_Restore_HP = 1;
    std::vector<float> m_Ratio_H_W_Icon_Magic_Spells; // by id
    std::vector<float> m_Ratio_H_W_Icon_Magic_Buffs;  // by id - 100

    // No wrapping: an id outside the table is square (1), so a bad id never
    // collapses an icon to nothing.
    float Get_Ratio_H_W_Icon_Magic_Spell(int id) const;
    float Get_Ratio_H_W_Icon_Magic_Buff(int id) const;
    float Get_Ratio_H_W_Icon_Magic_Super(int id) const; // the spell of the same index
};

// The three assets the run screens read, plus the caption of the buff cards.
class SkillCardData {
public:
    static constexpr const char* kFile = "offers_cards.json";

    Data_Manager_Skill m_Data_Manager_Skill;
    Data_Sprite_Icon m_Data_Sprite_Icon;
    Data_Ratio m_Data_Ratio;
    std::string evolutionText = "card/evolution"; // localisation term

    static SkillCardData& Global();
    // With knownSprites / englishTerms, every sprite and term must be one of them.
    static std::vector<DataError> Read(const DataFile& file, SkillCardData& into,
                                       const std::vector<std::string>* knownSprites = nullptr,
                                       const std::vector<std::string>* englishTerms = nullptr);
    // The skill records of the 24 skills from the skill table.
    void TakeSkillRecords();
};

// data/offers_cards.json, checked as "cards" with data/sprites/skill_icons.json.
// A load takes the names and descriptions of the 24 skills from the loaded
// skill table, so the skills load first.
extern const DataTable<SkillCardData> kSkillCardTable;

// [SECTION] Star animator
// A star of a card: "Idle" rests at its size, "play" pops it once (unscaled time).
class Anim_Star : public Component {
public:
    static constexpr float kPopSeconds = 0.4f;
    void Play(std::string_view state);
    const std::string& state() const { return m_state; }
    void Update() override;

private:
    ui::RectTransform* Rect();
    std::string m_state = "Idle";
    double m_started = 0;
    Vector2 m_restSize;
    bool m_hasRest = false;
};

// [SECTION] Drawing operations shared by the run screens (the presentation side of Utils)
class SkillCardUtils {
public:
    static constexpr int kStars = 5;
    static constexpr float kConnectIconHeight = 63;
    static constexpr float kFallbackIconShare = 0.9f; // Coin and Restore_HP icons are this much of the height

    static Model_Item_Spell Clone_Item_Magic(const Model_Item_Spell& model);
    static Model_Item_Spell Clone_Item_Magic(Type_Skill type_Skill, int level);
    static Model_Item_Spell Clone_Item_Hide_Magic_Spell();
    static Model_Item_Spell Clone_Item_Hide_Magic_Buff();
    static Data_Item_Skill Clone_Data_Item_Skill(const Data_Item_Skill& input, int level);

    // Picture and size of a skill's icon at default height h; false (nothing
    // changes) for an empty slot or anything that is not a skill or fall-back card.
    static bool Icon_For(Type_Skill skill, float h, std::string& sprite, Vector2& size);
    static void Updat_Icon(Type_Skill skill, ui::Image* icon, ui::RectTransform* rec_Icon, float default_Height);
    // For a buff: the icon of its spell, 63 high. Nothing for other skills.
    static void Update_Connect_Skill_Icon(Type_Skill type_Skill, ui::Image* icon);
    static void Update_Layout_Star(Type_Skill skill, const std::array<ui::Image*, kStars>& stars,
                                   const std::array<Anim_Star*, kStars>* anims, int level);
};

// [SECTION] The card recipe
// The widgets of one skill card; the optional ones may be null.
struct SkillCardView {
    ui::Text* title = nullptr;
    ui::Text* description = nullptr;
    ui::Image* icon = nullptr;
    ui::RectTransform* iconRect = nullptr;
    float defaultHeight = 135;
    std::array<ui::Image*, SkillCardUtils::kStars> stars{};
    const std::array<Anim_Star*, SkillCardUtils::kStars>* starAnims = nullptr;
    GameObject* evolution = nullptr; // the "evolves" caption and icon, shown for buffs only
    ui::Text* evolutionText = nullptr;
    ui::Image* evolutionIcon = nullptr;
    ui::Image* titleBackground = nullptr;
    // Lays the description out to fit (e.g. word wrapping); null: set as it is.
    std::function<std::string(const std::string&)> fitDescription;
};

// Title and description of an offer in the current language.
std::string Skill_Card_Title(const Model_Item_Skill& model);
std::string Skill_Card_Description(const Model_Item_Skill& model);
// Fills a card from one offer.
void Fill_Skill_Card(const Model_Item_Skill& model, const SkillCardView& view);

} // namespace horde
