// The run screens, each as far as it is built (the header says what each lacks).
#include "screens/RunScreens.h"

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Widgets.h"
#include "profile/DataSaved.h"
#include "profile/MyExtensions.h"
#include "run/GameplayManager.h"
#include "run/GameplayTime.h"
#include "services/AdsManager.h"
#include "services/HandleFireBase.h"
#include "services/RateAppController.h"
#include "services/SoundController.h"

namespace horde {
namespace {
void LeaveRun() {
    Time::SetTimeScale(1);
    SceneManager::LoadScene(SceneManager::ActiveSceneIndex() - 1);
}
} // namespace

// [SECTION] UI_Win_Lose

void UI_Win_Lose::Open_UI(Status_Complete status) {
    m_open = true;
    m_status = status;
    bool win = status == Status_Complete::Win;
    Report::Set("result", win ? "win" : "lose");
    Trace::Emit(win ? "win" : "lose");
    GameplayTime::PauseGame();
    int map = DataSaved::Get_Loading_Map_Index();
    if (win)
        HandleFireBase::LogPlayerWinMap(map);
    else
        HandleFireBase::LogPlayerLoseMap(map);
    // The finished-run count opens the review prompt at the counts the remote list names.
    DataSaved::Increase_Player_Win_Fail_Time(1);
    if (RateAppController::ShouldPromptAfterRun(DataSaved::Get_Player_Win_Fail_Time()))
        if (RateAppController* rate = RateAppController::Instance()) rate->_Btn_Rate_App_OnClick();
    OnResultShown.Raise();
    Base_UI::Open_UI();
    if (m_Txt_Title) {
        std::string text = Localization::Translate(win ? "ui/win" : "ui/lose");
        if (auto* m = GameplayManager::Instance())
            text += "\n" + Localization::Translate("ui/survived") + " " + MyExtensions::TimeText(m->CurrentGameTime());
        m_Txt_Title->SetText(text);
        ui::FocusNavigation::PushScope(&gameObject(), nullptr);
        SoundController::Play_Sounds(win ? Type_Sound::Win : Type_Sound::Lose);
    }
    if (onOpened) onOpened(*this);
}

void UI_Win_Lose::_Btn_Ok_OnClick() {
    SoundController::Play_Sound_Clicks();
    LeaveRun();
}

// [SECTION] UI_Revive

void UI_Revive::Open_UI(int reviveTimeLeft) {
    m_open = true;
    playerReviveTimeLeft = reviveTimeLeft;
    Trace::Emit("revive_offered", {{"left", reviveTimeLeft}});
    GameplayTime::PauseGame();
    Base_UI::Open_UI();
    if (m_Txt_Left)
        m_Txt_Left->SetText(Localization::Translate("hud/revive_left") + ": " + std::to_string(reviveTimeLeft));
    if (m_Txt_Left) ui::FocusNavigation::PushScope(&gameObject(), nullptr);
    if (onOpened) onOpened(*this);
}

void UI_Revive::Close() {
    m_open = false;
    if (m_Txt_Left) ui::FocusNavigation::PopScope(&gameObject());
    if (GetComponent<GameplayUI>())
        Perpare_Before_Close_UI();
    else
        Close_UI();
}

void UI_Revive::On_Revive_By_Ad_Button_Clicked() {
    if (!m_open) return;
    SoundController::Play_Sound_Clicks();
    Handle<UI_Revive> self(this);
    AdsManager::ShowVideoReward([self](bool earned) {
        UI_Revive* screen = self.Get();
        if (!earned || !screen || !screen->m_open) return;
        screen->Close();
        GameplayTime::UnPauseGame();
        if (auto* m = GameplayManager::Instance()) {
            HandleFireBase::LogPlayerRevive(DataSaved::Get_Loading_Map_Index(), m->CurrentGameTime());
            m->RevivePlayer();
        }
    });
}

void UI_Revive::On_Cancel_Revive_Button_Click() {
    if (!m_open) return;
    SoundController::Play_Sound_Clicks();
    Close();
    if (auto* m = GameplayManager::Instance()) m->OnPlayerCancelRevive();
}

// [SECTION] UI_Pause

bool UI_Pause::isOpen() const { return gameObject().activeSelf(); }

void UI_Pause::OnReadyOpenUI() {
    GameplayTime::PauseGame();
    ui::FocusNavigation::PushScope(&gameObject(), nullptr);
}

void UI_Pause::Perpare_Before_Close_UI() {
    ui::FocusNavigation::PopScope(&gameObject());
    GameplayTime::UnPauseGame();
}

void UI_Pause::_Btn_Home_OnClick() {
    SoundController::Play_Sound_Clicks();
    if (auto* m = GameplayManager::Instance())
        HandleFireBase::LogPlayerQuit(DataSaved::Get_Loading_Map_Index(), m->CurrentGameTime());
    LeaveRun();
}

// [SECTION] UI_Minion

void UI_Minion::SetData(int lv, int count, const std::string& text) {
    level = lv;
    number = count;
    description = text;
}

void UI_Minion::OnReadyOpenUI() {
    Trace::Emit("minion_popup", {{"level", level}, {"number", number}});
    if (m_Txt_Description) m_Txt_Description->SetText(Localization::Translate("hud/minion") + "\n" + description);
    // NOT YET: the full popup ("Level N", the count as "NX", play paused while it is up); this one shows and goes.
    Invoke("Close_UI", 2.0f, [this] { Close_UI(); });
}

} // namespace horde
