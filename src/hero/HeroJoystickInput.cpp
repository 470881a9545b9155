/*
 * Forwards stick events to the hero, testing its handle at each event; the lambdas capture this,
 * so OnDisable drops all three subscriptions to stop calls into a disabled component.
 */
#include "hero/HeroJoystickInput.h"

#include "hero/PlayerBase.h"
#include "platform/input/Joystick.h"

namespace horde {

void HeroJoystickInput::OnEnable() {
    m_start = Joystick::OnJoystickStart.Subscribe([this] {
        if (hero) hero->StartMove();
    });
    m_move = Joystick::OnJoystickMove.Subscribe([this](Vector2 axis) {
        if (hero) hero->Move(axis);
    });
    m_end = Joystick::OnJoystickEnd.Subscribe([this] {
        if (hero) hero->StopMove();
    });
}

void HeroJoystickInput::OnDisable() {
    m_start.Reset();
    m_move.Reset();
    m_end.Reset();
}

} // namespace horde
