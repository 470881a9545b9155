#pragma once
// The run's enemy figures for the trace and the report: deaths by kind,
// written to the trace once per clock second as `enemy_die` {"counts": {...}},
// the run's kills by kind, the most enemies alive at once, and how many of
// them travelled far off screen without their collider.
// One lives in the run scene; its numbers stay readable after the run ends.
#include <array>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Event.h"
#include "spawning/EnemyType.h"

namespace horde {

class EnemyRunStats : public Component {
public:
    static constexpr int kKinds = 8;

    void Awake() override; // a new run: counts start at 0
    void OnEnable() override;
    void OnDisable() override;

    // {"SCR001": 12, ...}: every kind killed this run at least once.
    static nlohmann::json KillsByType();
    // The most common enemies alive (handed out, not dead, not released) at once this run.
    static int MaxAlive();
    // How many foes travelled far off screen without their collider: the mean
    // of the foes alive and of those far, taken each clock second, and the
    // switches either way: {"mean_alive": 180.5, "mean_far": 52.1, "switches": 9000}.
    static nlohmann::json FarFoes();

private:
    void OnEnemyDieHandle(EnemyType type);
    void OnTimeChangeBySecondHandle(int seconds);

    Subscription m_die, m_clock;
    std::array<int, kKinds> m_second{}; // deaths since the last clock second

    static inline std::array<int, kKinds> s_kills{};
};

} // namespace horde
