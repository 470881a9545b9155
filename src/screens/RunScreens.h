#pragma once
// The run's screens that stand in for the full ones: result, revive, pause,
// minion popup and chest wheel. Each is a Base_UI screen that keeps the run
// going: the result is recorded in the report and trace, the revive offer
// takes or declines a revive, the wheel and minion popups note what they got.
// A headless run answers them the way the bot would.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Singleton.h"
#include "screens/Base_UI.h"
#include "screens/GameplayUI.h"

namespace horde {

namespace ui {
class Canvas;
class Text;
} // namespace ui

class UI_Win_Lose : public Base_UI {
public:
    using Base_UI::Open_UI;
    void Open_UI(Status_Complete status) override;
    bool isOpen() const { return m_open; }
    Status_Complete status() const { return m_status; }

    // Raised each time the result opens; a headless launch ends its run on it.
    static inline Event<> OnResultShown;

    // What the screen shows once open (a panel with its way home, when built).
    std::function<void(UI_Win_Lose&)> onOpened;
    ui::Text* m_Txt_Title = nullptr;

    void _Btn_Ok_OnClick();

private:
    bool m_open = false;
    Status_Complete m_status = Status_Complete::Win;
};

class UI_Revive : public Base_UI {
public:
    using Base_UI::Open_UI;
    void Open_UI(int reviveTimeLeft) override;
    bool isOpen() const { return m_open; }
    // Closes the offer. A screen that shares the HUD's object (bare test
    // scenes) keeps that object on: switching it off would stop the HUD.
    void Close();

    // What the screen does once open; headless runs answer it here.
    std::function<void(UI_Revive&)> onOpened;
    ui::Text* m_Txt_Left = nullptr;
    int playerReviveTimeLeft = 0;

    void On_Revive_By_Ad_Button_Clicked();
    void On_Cancel_Revive_Button_Click();

private:
    bool m_open = false;
};

class UI_Pause : public Base_UI {
public:
    bool isOpen() const;
    void OnReadyOpenUI() override;
    void Perpare_Before_Close_UI() override;
    void _Btn_Home_OnClick();
};

class UI_Minion : public Base_UI {
public:
    int level = 0, number = 0;
    std::string description;
    ui::Text* m_Txt_Description = nullptr;

    void SetData(int level, int number, const std::string& description);
    void OnReadyOpenUI() override;
};

class UI_Lucky_Wheel : public Base_UI {
public:
    using Base_UI::Open_UI;
    int total_Spin = 0;
    ui::Text* m_Txt_Title = nullptr;

    void Open_UI(int total_Spin) override;
    void OnReadyOpenUI() override;
};

} // namespace horde
