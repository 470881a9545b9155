#pragma once
// The boss fight's static events. BossBase and BossBarrier carry them as
// their own (BossBase::OnBossSpawn, BossBarrier::OnEndFightWithBoss); they
// are declared here so that a listener needs no more than this header.
#include "platform/Event.h"

namespace horde {

struct BossEvents {
    static inline Event<> OnBossSpawn;
    static inline Event<float, float> OnBossHpChange; // current, maximum
    static inline Event<> OnBossDie;
};

struct BossBarrierEvents {
    // The last boss of a fight died: the walls are gone, the clock and the waves go on.
    static inline Event<> OnEndFightWithBoss;
};

} // namespace horde
