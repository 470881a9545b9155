#pragma once
// Binds the movement stick's start, move and end to the hero's StartMove, Move
// and StopMove while enabled. Keys and a gamepad drive the same stick events,
// and so does the headless bot.
#include "platform/Component.h"
#include "platform/Event.h"

namespace horde {

class PlayerBase;

class HeroJoystickInput : public Component {
public:
    Handle<PlayerBase> hero;

    void OnEnable() override;
    void OnDisable() override;

private:
    Subscription m_start, m_move, m_end;
};

} // namespace horde
