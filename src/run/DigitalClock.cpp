#include "run/DigitalClock.h"

#include "foes/BossEvents.h"
#include "platform/Trace.h"
#include "profile/MyExtensions.h"

namespace horde {
namespace {
constexpr InvokeName kUpdateTimeShow{"UpdateTimeShow"};
}

void DigitalClock::OnEnable() {
    // Listens from being enabled until destroyed.
    // The count goes on from the held second. A fight can end without having
    // stopped the clock (its bosses never came), or be announced twice (two
    // arenas): the running count is replaced, never doubled.
    if (!m_endFight.Active())
        m_endFight = BossBarrierEvents::OnEndFightWithBoss.Subscribe([this] {
            CancelInvoke(kUpdateTimeShow);
            InvokeRepeating(kUpdateTimeShow, 1, 1, &DigitalClock::UpdateTimeShow);
        });
}

void DigitalClock::Start() {
    m_bossSpawn = BossEvents::OnBossSpawn.Subscribe([this] { CancelInvoke(); });
    currentTime = 0;
    Show(0);
    InvokeRepeating(kUpdateTimeShow, 1, 1, &DigitalClock::UpdateTimeShow);
}

void DigitalClock::OnDestroy() {
    m_bossSpawn = {};
    m_endFight = {};
}

void DigitalClock::Stop_Time() { CancelInvoke(kUpdateTimeShow); }

void DigitalClock::Show(int seconds) {
    m_shown = MyExtensions::TimeText(seconds);
    if (timeText) timeText(m_shown);
}

void DigitalClock::UpdateTimeShow() {
    Show(currentTime);
    Trace::Emit("clock", {{"seconds", currentTime}});
    OnTimeChangeBySecond.Raise(currentTime);
    currentTime += 1;
}

} // namespace horde
