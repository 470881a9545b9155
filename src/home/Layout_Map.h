#pragma once
// The home screen's map carousel: three card slots (left, centre, right), the
// title of the map in the centre, the slide buttons and the start button,
// which is hidden while the centre map is locked. The map shown is the
// profile's selected map, which the run scene plays.
#include <array>
#include <vector>

#include "home/Data_Map.h"
#include "platform/Component.h"

namespace horde {

class Item_Map;
class GameObject;
namespace ui {
class Button;
class Text;
} // namespace ui

// Card positions, in carousel widths from the centre.
enum class Type_Position_Item_Map { Pos_0 = -1, Pos_1 = 0, Pos_2 = 1 };

class Layout_Map : public Component {
public:
    int m_Id_Map_Selected = 0; // index of the map in the centre
    ui::Text* m_Txt_Title = nullptr;
    GameObject* m_Obj_Btn_Next = nullptr;
    GameObject* m_Obj_Btn_Prev = nullptr;
    ui::Button* m_Start_Button = nullptr;
    float m_Time_Transaction = 1;               // slide seconds
    std::array<Item_Map*, 3> m_All_Item_Maps{}; // slots: 0 left, 1 centre, 2 right
    std::vector<Model_Item_Map> m_Model_Item_Maps;
    Item_Map* m_Item_Map_Left = nullptr; // none on the first map
    Item_Map* m_Item_Map_Center = nullptr;
    Item_Map* m_Item_Map_Right = nullptr; // none on the last map
    bool m_Is_Lock_Click = false;         // a slide is running
    const Data_Map* m_Data_Map = nullptr; // the maps; the map table's when null

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Update_UI_Layout();
    void _Btn_Next_Map_OnClick();
    void _Btn_Prev_Map_OnClick();

    // The centre map, or null with no maps.
    const Model_Item_Map* SelectedMap() const;
    bool SelectedLocked() const;
    // A covering screen closed: the hero figures of open maps come back.
    void ShowFiguresIfOpen();

private:
    void Slide(int direction);
    void Place(Item_Map* card, Type_Position_Item_Map position);
    float Width() const;
    int m_localize = 0; // language-change subscription
    bool m_started = false;
};

} // namespace horde
