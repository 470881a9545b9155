#pragma once
// The run's result and revive screens, and the HUD that holds them. For now
// these keep the run going: the result is recorded in the report and trace,
// and a headless run answers them the way the bot would.
#include <functional>

#include "platform/Component.h"
#include "run/Singleton.h"

namespace horde {

enum class Status_Complete { Win, Lose };

class UI_Win_Lose : public Component {
public:
    void Open_UI(Status_Complete status);
    bool isOpen() const { return m_open; }
    Status_Complete status() const { return m_status; }

private:
    bool m_open = false;
    Status_Complete m_status = Status_Complete::Win;
};

class UI_Revive : public Component {
public:
    void Open_UI(int reviveTimeLeft);
    bool isOpen() const { return m_open; }
    void Close() { m_open = false; }

    // What the screen does once open; headless runs answer it here.
    std::function<void(UI_Revive&)> onOpened;

private:
    bool m_open = false;
};

class GameplayUI : public Singleton_One_Scene<GameplayUI> {
public:
    UI_Win_Lose* m_UI_Win_Lose = nullptr;
    UI_Revive* m_UI_Revive = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void ShowFlashEffect();
    void Set_Active_JoyStick(bool active);
    int flashCount() const { return m_flashes; }
    bool joystickActive() const { return m_joystick; }

private:
    int m_flashes = 0;
    bool m_joystick = true;
};

} // namespace horde
