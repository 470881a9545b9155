#pragma once
// The run's screens: result, revive, pause, minion popup and chest wheel.
// Each is a Base_UI screen that keeps the run going: the result is recorded
// in the report and trace, the revive offer takes or declines a revive, the
// wheel and minion popups note what they got. A headless run answers them the
// way the bot would. Above each screen: what its full version still lacks.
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

// NOT YET: the map's title, kills, play time and best time (stored), the run's coins paid into the bank and the title
// animations; it shows the result and the time survived, sends the win or loss event, counts the finished run and
// opens the review prompt at the counts the remote list names.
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

// NOT YET: reviving for revive coins (1 on the first death, 3 on the second); only the advert offer (with its
// analytics event) and declining are built.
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

// NOT YET: the strips of the hero's skills with their stars, the master sound switch and the confirmation before
// leaving the run (UI_Confirm_Back_Home); it pauses, resumes and leaves.
class UI_Pause : public Base_UI {
public:
    bool isOpen() const;
    void OnReadyOpenUI() override;
    void Perpare_Before_Close_UI() override;
    void _Btn_Home_OnClick();
};

// NOT YET: minions and their cages, whose upgrades open this popup (through the HUD); nothing opens it yet.
class UI_Minion : public Base_UI {
public:
    int level = 0, number = 0;
    std::string description;
    ui::Text* m_Txt_Description = nullptr;

    void SetData(int level, int number, const std::string& description);
    void OnReadyOpenUI() override;
};

} // namespace horde
