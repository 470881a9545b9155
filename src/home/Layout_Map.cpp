#include "home/Layout_Map.h"

#include <algorithm>

#include "home/Item_Map.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Trace.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Ui.h"
#include "profile/DataSaved.h"
#include "services/SoundController.h"

namespace horde {

void Layout_Map::Start() {
    // The home screen lays the carousel out as it builds it, before the engine's first frame of it.
    if (m_started) return;
    m_started = true;
    m_Is_Lock_Click = false;
    static Data_Map fromTable;
    if (!m_Data_Map) {
        fromTable = Data_Map::FromMaps(MapData::Global());
        m_Data_Map = &fromTable;
    }
    m_Model_Item_Maps = m_Data_Map->Get_All_Data_Map();
    m_localize = Localization::OnLocalizeEvent.Subscribe([this] {
        Update_UI_Layout();
        for (Item_Map* card : m_All_Item_Maps)
            if (card) card->RefreshTexts();
    });
    Update_UI_Layout();
}

void Layout_Map::LateUpdate() {
    // The slide buttons stand just beside the island: on a wide window the
    // island is far narrower than the carousel and buttons at its edges would
    // look unrelated to it. On a narrow one they keep clear of the edge.
    constexpr float kButton = 150, kGap = 8, kEdge = 24;
    Item_Map* centre = m_All_Item_Maps[1];
    if (!centre) return;
    float inset = std::max(kEdge, (Width() - centre->IslandWidth()) / 2 - kGap - kButton);
    for (auto [button, sign] : {std::pair{m_Obj_Btn_Prev, 1.0f}, std::pair{m_Obj_Btn_Next, -1.0f}})
        if (button)
            if (auto* r = button->GetComponent<ui::RectTransform>()) r->SetAnchoredPosition({sign * inset, 0});
}

void Layout_Map::OnDestroy() {
    if (m_localize) Localization::OnLocalizeEvent.Unsubscribe(m_localize);
    m_localize = 0;
}

float Layout_Map::Width() const {
    auto* rect = GetComponent<ui::RectTransform>();
    return rect ? rect->CanvasRect().width : 1080;
}

void Layout_Map::Place(Item_Map* card, Type_Position_Item_Map position) {
    // One carousel width apart: the next card waits just off the edge and
    // slides in as the centre one slides out.
    if (card) card->rect().SetAnchoredPosition({float(int(position)) * Width(), 0});
}

void Layout_Map::Update_UI_Layout() {
    const int count = int(m_Model_Item_Maps.size());
    if (count == 0) return; // the map table always has maps; a test's empty list shows nothing
    m_Id_Map_Selected = std::clamp(m_Id_Map_Selected, 0, count - 1);
    const int index = m_Id_Map_Selected;
    Item_Map* slot0 = m_All_Item_Maps[0];
    Item_Map* slot1 = m_All_Item_Maps[1];
    Item_Map* slot2 = m_All_Item_Maps[2];

    // 1. Roles: no left card on the first map, no right card on the last.
    if (count >= 2) {
        m_Item_Map_Left = index == 0 ? nullptr : slot0;
        m_Item_Map_Center = slot1;
        m_Item_Map_Right = index == count - 1 ? nullptr : slot2;
    } else {
        m_Item_Map_Left = m_Item_Map_Right = nullptr;
        m_Item_Map_Center = slot1;
    }
    if (slot0) slot0->gameObject().SetActive(m_Item_Map_Left != nullptr);
    if (slot2) slot2->gameObject().SetActive(m_Item_Map_Right != nullptr);
    if (m_Item_Map_Left) m_Item_Map_Left->Set_Data(this, m_Model_Item_Maps[size_t(index - 1)]);
    if (m_Item_Map_Center) m_Item_Map_Center->Set_Data(this, m_Model_Item_Maps[size_t(index)]);
    if (m_Item_Map_Right) m_Item_Map_Right->Set_Data(this, m_Model_Item_Maps[size_t(index + 1)]);
    if (m_Obj_Btn_Next) m_Obj_Btn_Next->SetActive(index < count - 1);
    if (m_Obj_Btn_Prev) m_Obj_Btn_Prev->SetActive(index > 0);

    // 2. Places.
    Place(slot0, Type_Position_Item_Map::Pos_0);
    Place(slot1, Type_Position_Item_Map::Pos_1);
    Place(slot2, Type_Position_Item_Map::Pos_2);

    // 3. Title, and the map the run scene will play.
    const Model_Item_Map& map = m_Model_Item_Maps[size_t(index)];
    if (m_Txt_Title) m_Txt_Title->SetText(std::to_string(map.id_Map) + ". " + Localization::Translate(map.name_Map));
    DataSaved::Set_Loading_Map_Index(index);

    // 4. No start on a locked map.
    bool locked = map.IsLocked(DataSaved::Get_Play_Game_Time());
    if (m_Start_Button) m_Start_Button->gameObject().SetActive(!locked);
    Trace::Emit("home_map", {{"index", index}, {"locked", locked}});
}

const Model_Item_Map* Layout_Map::SelectedMap() const {
    if (m_Model_Item_Maps.empty()) return nullptr;
    return &m_Model_Item_Maps[size_t(std::clamp(m_Id_Map_Selected, 0, int(m_Model_Item_Maps.size()) - 1))];
}

bool Layout_Map::SelectedLocked() const {
    const Model_Item_Map* map = SelectedMap();
    return map && map->IsLocked(DataSaved::Get_Play_Game_Time());
}

void Layout_Map::ShowFiguresIfOpen() {
    for (Item_Map* card : m_All_Item_Maps)
        if (card) card->ShowFigureIfOpen();
}

void Layout_Map::_Btn_Next_Map_OnClick() { Slide(+1); }
void Layout_Map::_Btn_Prev_Map_OnClick() { Slide(-1); }

void Layout_Map::Slide(int direction) {
    if (m_Is_Lock_Click) return;
    Item_Map* incoming = direction > 0 ? m_Item_Map_Right : m_Item_Map_Left;
    if (!incoming || !m_Item_Map_Center) return; // nothing that way: the button is hidden, a key press may still come
    m_Is_Lock_Click = true;
    SoundController::Play_Sound_Clicks();
    const float shift = -float(direction) * Width();
    Handle<Layout_Map> self(this);
    auto move = [shift, this](Item_Map* card, bool last) {
        ui::RectTransform* r = &card->rect();
        float from = r->anchoredPosition().x;
        Handle<ui::RectTransform> rect(r);
        Tween t = Tweens::Value(
                      from, from + shift, m_Time_Transaction,
                      [rect](float x) {
                          if (auto* rt = rect.Get()) rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
                      },
                      r)
                      .SetUpdate(true);
        return last ? t : Tween{};
    };
    move(incoming, false);
    move(m_Item_Map_Center, true).OnComplete([self, direction] {
        Layout_Map* layout = self.Get();
        if (!layout) return;
        layout->m_Is_Lock_Click = false;
        layout->m_Id_Map_Selected += direction;
        layout->Update_UI_Layout();
        // The button pressed may have gone with the end of the list: the focus goes to the other one.
        GameObject* pressed = direction > 0 ? layout->m_Obj_Btn_Next : layout->m_Obj_Btn_Prev;
        GameObject* other = direction > 0 ? layout->m_Obj_Btn_Prev : layout->m_Obj_Btn_Next;
        if (pressed && !pressed->activeSelf() && other)
            if (auto* button = other->GetComponent<ui::Selectable>()) ui::FocusNavigation::SetFocus(button);
    });
}

} // namespace horde
