#pragma once
// The boss scenario. Its events (OnPrepareSpawnBoss, OnWarningBoss) come from
// BossScenarioEvents, where the common enemies below this folder listen.
// NOT YET: the boss and mini-boss scenario component that raises them (warnings from 5 s before a boss, the field
// cleared 2 s before it, mini-bosses at their times); nothing raises them, so no run has a boss or a mini-boss.
#include "spawning/RunSignals.h"

namespace horde {

class SpawnBossByScenario : public BossScenarioEvents {};

} // namespace horde
