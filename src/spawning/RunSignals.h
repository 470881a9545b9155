#pragma once
// The run's signals that the folders below the run manager listen to. The run
// manager, the run clock and the boss scenario raise them and carry them as
// their own (GameplayManager::OnWinGame, DigitalClock::OnTimeChangeBySecond,
// SpawnBossByScenario::OnPrepareSpawnBoss); they are declared here, at the
// bottom of the game folders, so that foes and pickups can subscribe without
// including the folders above them.
#include "platform/Event.h"

namespace horde {

// The run manager's.
struct RunEvents {
    // The run is won: common enemies and mini-bosses leave the field.
    static inline Event<> OnWinGame;
};

// The run clock's.
struct ClockEvents {
    // Once per whole second of run time, with the second; drives every timed scenario.
    static inline Event<int> OnTimeChangeBySecond;
};

// The boss scenario's.
struct BossScenarioEvents {
    // Raised once per boss fight, 2 s before the boss: the field is cleared and
    // the wave and mini-boss scenarios pause.
    static inline Event<> OnPrepareSpawnBoss;
    // Raised on each clock tick from 5 s before a boss up to its preparation.
    static inline Event<> OnWarningBoss;
};

} // namespace horde
