#pragma once
// One card of the level-up screen: the offer's title on a background by
// kind, its icon, five stars, the description of the level it brings, and
// for a buff the spell it evolves. Tapping it (or Enter / pad A while it has
// the focus) hands the offer to the screen.
#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "run/Model_Item_Skill.h"
#include "screens/SkillCards.h"

namespace horde {
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace ui

class UI_Select_Skill;

class Item_Select_Skill : public Component {
public:
    static constexpr float kDefaultHeight = 135;

    // [SECTION] Fields
    bool m_Is_Updating_Data = false; // drawn for the current data
    bool m_Is_Start = false;
    UI_Select_Skill* m_UI_Select_Skill = nullptr;
    Model_Item_Skill m_Model_Item_Skill;
    float m_Default_Height = kDefaultHeight;
    int m_Id = 0;
    ui::Text* m_Txt_Title = nullptr;
    ui::Text* m_Txt_Des = nullptr;
    ui::Image* m_Icon_Item = nullptr;
    ui::Image* m_Bg_Title = nullptr;
    ui::RectTransform* m_Rec_Icon = nullptr;
    GameObject* m_Obj_Lock = nullptr;
    ui::Text* m_Txt_Evolution = nullptr;
    ui::Image* m_Icon_Evolution = nullptr;
    std::array<ui::Image*, SkillCardUtils::kStars> m_Icon_Stars{};
    std::array<Anim_Star*, SkillCardUtils::kStars> m_Anim_Stars{};

    // [SECTION] Operations
    void Set_Data(UI_Select_Skill* screen, int id, const Model_Item_Skill& model);
    void Set_Active_BG_Lock(bool active);
    void _Btn_Item_OnClick();
    void Start() override;
    void OnDestroy() override { m_click.Reset(); }

    // [SECTION] Layout
    // Icon on the left and text on the right (wide cards), or stacked (tall cards).
    void Layout(bool wide);
    ui::Button* button() const { return m_button; }
    GameObject* evolution() const { return m_evolution; }
    // Greedy word wrap of text into lines at most maxWidth canvas units wide,
    // measured at scale window pixels per canvas unit.
    static std::string Wrap(const std::string& text, float fontSize, float maxWidth, float scale = 1);

    static Item_Select_Skill* Create(GameObject& parent, const std::string& name, int id);

private:
    void Draw();

    ui::Button* m_button = nullptr;
    ui::Image* m_frame = nullptr;
    GameObject* m_evolution = nullptr;
    ui::RectTransform* m_starRow = nullptr;
    bool m_wide = true;
    Subscription m_click;
};

} // namespace horde
