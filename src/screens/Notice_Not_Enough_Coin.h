#pragma once
// The home screen's not-enough-coins popup, which pays coins for a rewarded
// advert; its per-scene holder UI_Notice_In_Home; and the popup's texts
// (Data_Notifications).
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Singleton.h"
#include "screens/Base_UI.h"

namespace horde {

class CoinEffect;
class GameObject;
namespace ui {
class Canvas;
class Text;
} // namespace ui

// [SECTION] Texts

struct Model_Notification {
    Type_Notification type_Notification = Type_Notification::Need_Coin_To_Revive;
    std::string content_VI;
    std::string content_EN;

    Model_Notification Clone() const { return *this; }
};

class Data_Notifications {
public:
    std::vector<Model_Notification> m_All_Data_Notifications;

    // A copy of the entry at (type modulo the list length); an empty record
    // when the list is empty.
    Model_Notification Get_Data_Notification(Type_Notification type) const;

    // The texts the game ships with.
    static Data_Notifications& Global();
};

// [SECTION] The popup

class Notice_Not_Enough_Coin : public Base_UI {
public:
    static inline Event<> OnNoticeNotEnoughCoinCloseUI;

    Type_Notification m_Type_Notification = Type_Notification::Need_Coin_To_Revive;
    ui::Text* m_Txt_Des_Notifications = nullptr;
    ui::Text* m_Txt_Value_Coin_Rewards = nullptr;
    GameObject* m_Btn_Ads_Coin = nullptr;
    int m_Number_Coin_Reward = 100;
    int revive_Coin_Price = 500; // bank level at which the popup closes itself after a reward
    CoinEffect* m_CoinEffect = nullptr;
    const Data_Notifications* m_Data_Notifications = nullptr; // texts; the shipped ones when null

    using Base_UI::Open_UI;
    void Open_UI(Type_Notification type_Notification) override;
    void OnReadyOpenUI() override;
    void _Btn_Close_OnClick() override;
    void _Btn_Ads_Coin_OnClick();

    // The popup's widgets under canvas, closed.
    static Notice_Not_Enough_Coin* Create(ui::Canvas& canvas);

private:
    void RefreshAdsButton();
    void OnRewardLanded(int finalCoin);
};

// The home scene's holder of the popup; the home's shop opens it when the bank cannot pay for a revive coin.
class UI_Notice_In_Home : public Singleton_One_Scene<UI_Notice_In_Home> {
public:
    Notice_Not_Enough_Coin* m_Notice_Not_Enough_Coin = nullptr;
    Notice_Not_Enough_Coin* Get_Notice_Not_Enough_Coin() const { return m_Notice_Not_Enough_Coin; }
};

} // namespace horde
