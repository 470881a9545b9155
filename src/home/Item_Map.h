#pragma once
// One map card of the home carousel: the map's island, the hero standing on
// it when the map is open, and the padlock with the play time still needed
// when it is not.
#include <string>
#include <vector>

#include "home/Data_Map.h"
#include "platform/Component.h"
#include "platform/Event.h"

namespace horde {

class Layout_Map;
namespace ui {
class Image;
class RectTransform;
class Text;
} // namespace ui

class Item_Map : public Component {
public:
    bool isStart = false;          // passed its first frame
    bool m_Is_Loaded_Data = false; // the record given last has been shown
    Layout_Map* m_Layout_Map = nullptr;
    Model_Item_Map m_Model_Item_Map; // its own copy
    ui::Image* m_Icon_Map = nullptr;
    ui::Image* characterTransform = nullptr; // the hero figure
    ui::Image* lockImage = nullptr;
    ui::Text* m_Txt_Unlock = nullptr; // the play time that opens it, under the padlock

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override { m_subs.clear(); }

    // Gives the card a map (copied); shown at its first frame, or at once once it has started.
    void Set_Data(Layout_Map* layout, const Model_Item_Map& model);
    // With the profile's play time now.
    bool IsLocked() const;
    // After a covering screen closed: the hero stands on an open map again.
    void ShowFigureIfOpen();
    // The unlock texts again, in the current language.
    void RefreshTexts();

    ui::RectTransform& rect() const;
    // Canvas units: the island as drawn, which keeps its shape in any card.
    float IslandWidth() const;

    // A card under parent, filling it; the carousel moves it sideways.
    static Item_Map* Create(GameObject& parent, std::string name);

private:
    void Load_Data();
    std::vector<Subscription> m_subs;
    bool m_covered = false; // a screen lies over the carousel: the figure stays hidden
};

} // namespace horde
