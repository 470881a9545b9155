/*
 * Counts deaths from the enemy die event into two arrays, one for the run and one for the current
 * clock second, and samples the crowd's size on each clock tick. Awake zeroes the figures, and the
 * subscriptions held between OnEnable and OnDisable feed them. The run's figures are static, so
 * the report functions need no instance.
 */
#include "foes/EnemyRunStats.h"

#include <cmath>

#include "foes/EnemyBase.h"
#include "platform/Trace.h"
#include "spawning/RunSignals.h"

namespace horde {

namespace {
// The far foes' samples, one a clock second, for the report.
struct FarSamples {
    // Running sums over the sampled seconds; the means are worked out only when FarFoes is called.
    long long seconds = 0, alive = 0, far = 0;
};
FarSamples s_farSamples;
} // namespace

void EnemyRunStats::Awake() {
    s_kills.fill(0);
    m_second.fill(0);
    EnemyBase::ResetPeakAliveCount();
    EnemyBase::ResetFarSwitches();
    s_farSamples = {};
}

void EnemyRunStats::OnEnable() {
    m_die = EnemyBase::OnEnemyDie.Subscribe([this](EnemyType t) { OnEnemyDieHandle(t); });
    m_clock = ClockEvents::OnTimeChangeBySecond.Subscribe([this](int s) { OnTimeChangeBySecondHandle(s); });
}

void EnemyRunStats::OnDisable() {
    m_die.Reset();
    m_clock.Reset();
}

void EnemyRunStats::OnEnemyDieHandle(EnemyType type) {
    int i = int(type);
    // A kind outside 0 to 7 would index past both arrays.
    if (i < 0 || i >= kKinds) return;
    ++s_kills[size_t(i)];
    ++m_second[size_t(i)];
}

void EnemyRunStats::OnTimeChangeBySecondHandle(int) {
    // Sampled before the early return below, so seconds without a death count toward the means
    // too.
    ++s_farSamples.seconds;
    s_farSamples.alive += EnemyBase::AliveCount();
    s_farSamples.far += EnemyBase::FarCount();
    bool any = false;
    for (int n : m_second)
        any = any || n > 0;
    if (!any) return;
    if (Trace::Enabled()) {
        nlohmann::json counts = nlohmann::json::object();
        for (int i = 0; i < kKinds; ++i)
            if (m_second[size_t(i)] > 0) counts[std::string(EnemyTypeName(EnemyType(i)))] = m_second[size_t(i)];
        // How many are still coming, beside how many fell: the trace then shows the horde's size over the run.
        Trace::Emit("enemy_die", {{"counts", counts}, {"alive", EnemyBase::AliveCount()}});
    }
    // Cleared with tracing off as well, so a later event cannot carry older deaths.
    m_second.fill(0);
}

nlohmann::json EnemyRunStats::KillsByType() {
    nlohmann::json kills = nlohmann::json::object();
    for (int i = 0; i < kKinds; ++i)
        if (s_kills[size_t(i)] > 0) kills[std::string(EnemyTypeName(EnemyType(i)))] = s_kills[size_t(i)];
    return kills;
}

nlohmann::json EnemyRunStats::FarFoes() {
    // With no samples yet the divisor is 1, which makes both means 0 instead of NaN.
    double n = s_farSamples.seconds > 0 ? double(s_farSamples.seconds) : 1.0;
    // Rounds to one decimal: 100 over 3 seconds gives 33.3.
    auto mean = [n](long long sum) { return std::round(double(sum) / n * 10.0) / 10.0; };
    return {{"mean_alive", mean(s_farSamples.alive)},
            {"mean_far", mean(s_farSamples.far)},
            {"switches", EnemyBase::FarSwitches()}};
}

int EnemyRunStats::MaxAlive() { return EnemyBase::PeakAliveCount(); }

} // namespace horde
