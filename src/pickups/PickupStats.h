#pragma once
// What the hero collected this run, by pickup kind: the run report's totals,
// and one "pickup" trace line per clock second in which anything was
// collected ({"second": s, "counts": {"EXP_Green_S": 12, "Coin": 1}}).
// The component goes in the run scene; the counting itself is static so every
// pickup can call it.
#include <array>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Event.h"
#include "spawning/ItemType.h"

namespace horde {

class PickupStats : public Component {
public:
    // [SECTION] Counting
    // `drops` collected at once: a merged pickup counts every drop merged into it.
    static void Picked(ItemType type, int drops = 1);
    static int Total(ItemType type);
    // Kind name to count, only the kinds collected at least once.
    static nlohmann::json TotalsJson();
    static void Reset();
    // Emits the counts since the last flush as one "pickup" line, if there are any.
    static void Flush(int second);

    // [SECTION] Life-cycle: a new run starts from zero and flushes on each clock second
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscription m_clock;
};

} // namespace horde
