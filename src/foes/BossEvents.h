#pragma once
// The boss fight's static events, which the run clock, the scenarios and the
// HUD follow.
// NOT YET: the boss framework, its arena barrier and the six bosses (GBS001 to GBS006), which raise these.
#include "platform/Event.h"

namespace horde {

struct BossBase {
    static inline Event<> OnBossSpawn;
    static inline Event<float, float> OnBossHpChange; // current, maximum
    static inline Event<> OnBossDie;
};

struct BossBarrier {
    static inline Event<> OnEndFightWithBoss;
};

} // namespace horde
