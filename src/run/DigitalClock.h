#pragma once
// The run clock: a repeating call every scaled second that shows mm:ss and
// announces the elapsed whole seconds. It stands still while a boss is fought
// and while the time scale is 0.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "spawning/RunSignals.h"

namespace horde {

// OnTimeChangeBySecond comes from ClockEvents.
class DigitalClock : public Component, public ClockEvents {
public:
    // Where the clock's text goes (the HUD's text widget); may be empty.
    std::function<void(const std::string&)> timeText;
    int currentTime = 0; // the next second to be announced

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Stop_Time();
    int Get_Time_Played() const { return currentTime; }
    const std::string& shownText() const { return m_shown; }

private:
    void UpdateTimeShow();
    void Show(int seconds);

    Subscription m_bossSpawn;
    Subscription m_endFight;
    std::string m_shown;
};

} // namespace horde
