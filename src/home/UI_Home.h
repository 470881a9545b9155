#pragma once
// The home screen: the coin bank, the map to play, picked with the arrows, and
// the start button, which loads the scene after this one.
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"

namespace horde {
namespace ui {
class Text;
}

// NOT YET: the map cards, locked until the total play time reaches a map's unlock time, the shop (a revive coin for
// 500 coins) and the settings screen (sound, music, language).
class UI_Home : public Component {
public:
    void Start() override;
    void OnDestroy() override { m_subs.clear(); }

    void ChangeMap(int delta);
    void _Btn_Play_OnClick();

private:
    void Refresh();
    ui::Text* m_mapName = nullptr;
    std::vector<Subscription> m_subs;
};

} // namespace horde
