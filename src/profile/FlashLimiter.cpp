#include "profile/FlashLimiter.h"

#include "platform/EngineGeneration.h"
#include "platform/Time.h"
#include "profile/DataSaved.h"

namespace horde {

bool FlashLimiter::Allow(double now) {
    // A clock that went back (a new engine) starts the count over.
    int newest = m_count == kMaxFlashes ? (m_next + kMaxFlashes - 1) % kMaxFlashes : m_count - 1;
    if (newest >= 0 && now < m_times[newest]) Reset();
    if (m_count == kMaxFlashes) {
        // The oldest of the last three decides: still inside the window, this one waits.
        if (now - m_times[m_next] < kWindowSeconds) return false;
        m_times[m_next] = now;
        m_next = (m_next + 1) % kMaxFlashes;
        return true;
    }
    m_times[m_count++] = now;
    return true;
}

void FlashLimiter::Reset() {
    m_count = 0;
    m_next = 0;
}

FlashLimiter& FlashLimiter::Shared() {
    static FlashLimiter limiter;
    return limiter;
}

bool FlashLimiter::TryFlash() {
    if (!DataSaved::Get_Limit_Flashes()) return true;
    FlashLimiter& shared = Shared();
    // A new engine's clock starts at zero again: flashes of the last one do not count.
    if (shared.m_engine != EngineGeneration()) {
        shared.Reset();
        shared.m_engine = EngineGeneration();
    }
    return shared.Allow(Time::unscaledTimeAsDouble());
}

} // namespace horde
