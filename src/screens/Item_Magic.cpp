/*
 * Draws one slot of an icon strip: Create builds the backdrop and a hidden icon, and Set_Data
 * stores an entry and shows its icon.
 */
#include "screens/Item_Magic.h"

#include "platform/ui/Ui.h"

namespace horde {

void Item_Magic::Set_Data(const Model_Item_Spell& model) {
    m_Model_Item_Spell = model;
    Draw(); // also before the first frame, so the strip never shows a stale icon
}

void Item_Magic::Start() {
    m_Is_Start = true;
    Draw();
}

void Item_Magic::Draw() {
    // Type None marks an empty slot: only the icon is hidden, and the backdrop stays.
    bool empty = m_Model_Item_Spell.type_Skill == Type_Skill::None;
    if (m_Icon) m_Icon->gameObject().SetActive(!empty);
    if (empty) return;
    SkillCardUtils::Updat_Icon(m_Model_Item_Spell.type_Skill, m_Icon, m_Rec_Icon, m_Default_Height);
}

Item_Magic* Item_Magic::Create(GameObject& parent, const std::string& name) {
    ui::Image* slot = ui::CreateImage(parent, name);
    slot->SetSprite("strip_slot");
    slot->SetType(ui::ImageType::Sliced);
    slot->SetRaycastTarget(false);
    auto* item = slot->gameObject().AddComponent<Item_Magic>();
    item->m_Icon = ui::CreateImage(slot->gameObject(), "Icon");
    item->m_Icon->SetRaycastTarget(false);
    item->m_Rec_Icon = &item->m_Icon->rect();
    item->m_Rec_Icon->SetSizeDelta({kDefaultHeight, kDefaultHeight});
    // Hidden until Draw finds a skill to show, as the icon has no sprite yet.
    item->m_Icon->gameObject().SetActive(false);
    return item;
}

} // namespace horde
