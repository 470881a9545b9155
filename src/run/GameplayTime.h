#pragma once
// The pause switch of a run. There is no counter: the last call wins.
#include <functional>

namespace horde {

class GameplayTime {
public:
    static inline bool isPausing = false;

    // Time scale 0, the joystick hidden.
    static void PauseGame();
    // Time scale 1, the joystick shown again.
    static void UnPauseGame();

    // The HUD's joystick switch; set by the HUD while it lives.
    static inline std::function<void(bool)> setJoystickActive;
};

} // namespace horde
