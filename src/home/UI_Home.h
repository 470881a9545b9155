#pragma once
// The home screen: the coin bank and the revive coins at the top with the
// shop's buy button (one revive coin for coins), the settings button, the map
// carousel in the middle and the start button under it. Every control works
// by mouse or touch, by the arrows and Enter, and by the pad.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace horde {

class GameObject;
class Layout_Map;
class Notice_Not_Enough_Coin;
namespace ui {
class Button;
class Text;
} // namespace ui

class UI_Home : public Component {
public:
    // A screen now covers the carousel (the settings, the not-enough-coins notice).
    static inline Event<> OnShowUICoverMapSelect;
    // The covering screen has gone again.
    static inline Event<> OnHideUICoverMapSelect;
    // Opens the settings screen over the home screen, under parent (the home's
    // popup canvas). Unset: the settings button is hidden.
    static inline std::function<void(GameObject& parent)> openSettings;

    Layout_Map* m_Tab_Home_Controller = nullptr; // the carousel
    ui::Text* m_Revive_Coin_Text = nullptr;
    ui::Button* m_Btn_Start = nullptr;
    ui::Button* m_Btn_Setting = nullptr;
    ui::Button* m_Btn_Revive = nullptr; // the shop: one revive coin
    ui::Button* m_Btn_Next = nullptr;
    ui::Button* m_Btn_Prev = nullptr;
    // The popup when the bank cannot pay; the scene's (UI_Notice_In_Home) when null.
    Notice_Not_Enough_Coin* m_Notice_Not_Enough_Coin = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void _Btn_Start_Click();
    void _Btn_Setting_Click();
    void _Btn_Revive_OnClick();

private:
    void BuildWidgets();
    void RefreshTexts();
    void ShowReviveCoins();
    // A screen opened over the home screen: the home gets the focus and the
    // hero figures back once it has gone.
    void Cover(GameObject* screen);
    GameObject* PopupParent();

    GameObject* m_root = nullptr;
    ui::Text* m_Txt_Buy = nullptr;
    ui::Text* m_Txt_Start = nullptr;
    ui::Text* m_Txt_Setting = nullptr;
    Handle<GameObject> m_cover;
    bool m_covered = false;
    int m_localize = 0;
    std::vector<Subscription> m_subs;
};

} // namespace horde
