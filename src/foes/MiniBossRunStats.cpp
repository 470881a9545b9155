/*
 * Counts mini-boss casts and deaths from the static events of MiniBossBase. Each clock second
 * sends the counts to the trace and clears them, while the static kill counts run on until the
 * next Awake, so KillsByType needs no instance. The callbacks hold `this`, so OnDisable has to
 * drop the subscriptions OnEnable took.
 */
#include "foes/MiniBossRunStats.h"

#include <string>

#include "foes/MiniBossBase.h"
#include "platform/Trace.h"
#include "spawning/RunSignals.h"

namespace horde {

namespace {

void Count(std::array<int, kMiniBossTypeCount>& counts, MiniBossType type) {
    int i = int(type);
    // A kind outside the table is dropped, not counted under another.
    if (i >= 0 && i < kMiniBossTypeCount) ++counts[std::size_t(i)];
}

} // namespace

void MiniBossRunStats::Awake() {
    s_kills.fill(0);
    m_casts.fill(0);
    m_deaths.fill(0);
}

void MiniBossRunStats::OnEnable() {
    m_cast = MiniBossBase::OnMiniBossCastSkill.Subscribe([this](MiniBossType t) { Count(m_casts, t); });
    m_die = MiniBossBase::OnMiniBossDie.Subscribe([this](MiniBossType t) {
        Count(m_deaths, t);
        Count(s_kills, t);
    });
    m_clock = ClockEvents::OnTimeChangeBySecond.Subscribe([this](int s) { OnTimeChangeBySecondHandle(s); });
}

void MiniBossRunStats::OnDisable() {
    m_cast.Reset();
    m_die.Reset();
    m_clock.Reset();
}

void MiniBossRunStats::OnTimeChangeBySecondHandle(int) {
    if (Trace::Enabled()) {
        EmitLines("miniboss_skill", "casts", m_casts);
        EmitLines("miniboss_die", "count", m_deaths);
    }
    // Cleared with the trace off too; otherwise a trace switched on later would report many
    // seconds as one.
    m_casts.fill(0);
    m_deaths.fill(0);
}

void MiniBossRunStats::EmitLines(const char* event, const char* field, const Counts& counts) {
    for (int i = 0; i < kMiniBossTypeCount; ++i)
        if (int n = counts[std::size_t(i)]; n > 0)
            Trace::Emit(event, {{"kind", std::string(MiniBossTypeName(MiniBossType(i)))}, {field, n}});
}

nlohmann::json MiniBossRunStats::KillsByType() {
    nlohmann::json kills = nlohmann::json::object();
    for (int i = 0; i < kMiniBossTypeCount; ++i)
        kills[std::string(MiniBossTypeName(MiniBossType(i)))] = s_kills[std::size_t(i)];
    return kills;
}

} // namespace horde
