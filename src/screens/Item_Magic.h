#pragma once
// One icon of the owned-skill strips of the level-up screen: an owned spell,
// super skill or buff, or an empty slot.
#include "platform/Component.h"
#include "screens/SkillCards.h"

namespace horde {
namespace ui {
class Image;
class RectTransform;
} // namespace ui

class Item_Magic : public Component {
public:
    static constexpr float kDefaultHeight = 38;

    // [SECTION] Fields
    bool m_Is_Start = false;
    Model_Item_Spell m_Model_Item_Spell;
    ui::Image* m_Icon = nullptr;
    ui::RectTransform* m_Rec_Icon = nullptr;
    float m_Default_Height = kDefaultHeight;

    // [SECTION] Operations
    void Set_Data(const Model_Item_Spell& model);
    void Start() override;

    // Builds a slot (backdrop and icon) under parent.
    static Item_Magic* Create(GameObject& parent, const std::string& name);

private:
    void Draw();
};

} // namespace horde
