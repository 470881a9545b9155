#include "screens/RunScreens.h"

#include "app/Session.h"
#include "platform/Trace.h"
#include "run/GameplayTime.h"

namespace horde {

void UI_Win_Lose::Open_UI(Status_Complete status) {
    m_open = true;
    m_status = status;
    bool win = status == Status_Complete::Win;
    Report::Set("result", win ? "win" : "lose");
    Trace::Emit(win ? "win" : "lose");
    GameplayTime::PauseGame();
    // Headless, the player's tap on OK ends the program with the result.
    if (CurrentSession().headless) CurrentSession().finished = true;
}

void UI_Revive::Open_UI(int reviveTimeLeft) {
    m_open = true;
    Trace::Emit("revive_offered", {{"left", reviveTimeLeft}});
    GameplayTime::PauseGame();
    if (onOpened) onOpened(*this);
}

void GameplayUI::Awake() {
    Singleton_One_Scene<GameplayUI>::Awake();
    if (Instance() != this) return;
    GameplayTime::setJoystickActive = [this](bool on) { Set_Active_JoyStick(on); };
}

void GameplayUI::OnDestroy() {
    if (Instance() == this) GameplayTime::setJoystickActive = {};
    Singleton_One_Scene<GameplayUI>::OnDestroy();
}

void GameplayUI::ShowFlashEffect() { ++m_flashes; }
void GameplayUI::Set_Active_JoyStick(bool active) { m_joystick = active; }

} // namespace horde
