#pragma once
// The run's mini-boss figures for the trace and the report: once per clock
// second, a `miniboss_skill` line {"kind": "MBS004", "casts": n} and a
// `miniboss_die` line {"kind": "MBS004", "count": n} for each kind that cast
// or died that second, and the run's kills by kind. One lives in the run
// scene; its numbers stay readable after the run ends.
#include <array>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Event.h"
#include "spawning/MiniBossType.h"

namespace horde {

class MiniBossRunStats : public Component {
public:
    void Awake() override; // a new run: counts start at 0
    void OnEnable() override;
    void OnDisable() override;

    // {"MBS001": 2, "MBS002": 0, ...}: every kind, so a kind that came and was never beaten shows as 0.
    static nlohmann::json KillsByType();

private:
    using Counts = std::array<int, kMiniBossTypeCount>;

    void OnTimeChangeBySecondHandle(int seconds);
    // One line per kind with a count this second.
    static void EmitLines(const char* event, const char* field, const Counts& counts);

    Subscription m_cast, m_die, m_clock;
    Counts m_casts{}, m_deaths{}; // since the last clock second

    static inline Counts s_kills{};
};

} // namespace horde
