/*
 * Switches scaled time, the pausing flag and, when its callback is set, the joystick together;
 * repeated calls are harmless.
 */
#include "run/GameplayTime.h"

#include "platform/Time.h"

namespace horde {

void GameplayTime::PauseGame() {
    Time::SetTimeScale(0);
    if (setJoystickActive) setJoystickActive(false);
    isPausing = true;
}

void GameplayTime::UnPauseGame() {
    Time::SetTimeScale(1);
    if (setJoystickActive) setJoystickActive(true);
    isPausing = false;
}

} // namespace horde
