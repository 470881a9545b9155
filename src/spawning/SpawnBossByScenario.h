#pragma once
// The boss scenario's static events; common enemies, the wave scenario and
// the HUD already listen to them.
// NOT YET: the boss and mini-boss scenario component that raises them (warnings from 5 s before a boss, the field
// cleared 2 s before it, mini-bosses at their times); nothing raises them, so no run has a boss or a mini-boss.
#include "platform/Event.h"

namespace horde {

class SpawnBossByScenario {
public:
    // Raised once per boss fight, 2 s before the boss: the field is cleared and
    // the wave and mini-boss scenarios pause.
    static inline Event<> OnPrepareSpawnBoss;
    // Raised on each clock tick from 5 s before a boss up to its preparation.
    static inline Event<> OnWarningBoss;
};

} // namespace horde
