/*
 * Tallies collected drops by kind in one static record that every caller shares. Each pickup adds
 * to a run total and to a batch; the clock event flushes the batch to the trace and leaves the
 * total alone. Waking the component clears both.
 */
#include "pickups/PickupStats.h"

#include <string>

#include "platform/Trace.h"
#include "spawning/RunSignals.h"

namespace horde {

namespace {
struct Counts {
    std::array<int, kItemTypeCount> total{};
    std::array<int, kItemTypeCount> sinceFlush{};
    bool pending = false;
};
Counts& State() {
    static Counts counts;
    return counts;
}

nlohmann::json ToJson(const std::array<int, kItemTypeCount>& counts) {
    nlohmann::json out = nlohmann::json::object();
    for (ItemType t : kAllItemTypes)
        if (int n = counts[size_t(t)]; n > 0) out[std::string(ItemTypeName(t))] = n;
    return out;
}
} // namespace

// [SECTION] Counting

void PickupStats::Picked(ItemType type, int drops) {
    // An invalid kind or a count of zero or less changes nothing, so pending is set only when the
    // batch has something to emit.
    if (!IsValidItemType(type) || drops <= 0) return;
    Counts& s = State();
    s.total[size_t(type)] += drops;
    s.sinceFlush[size_t(type)] += drops;
    s.pending = true;
}

int PickupStats::Total(ItemType type) { return IsValidItemType(type) ? State().total[size_t(type)] : 0; }

nlohmann::json PickupStats::TotalsJson() { return ToJson(State().total); }

void PickupStats::Reset() { State() = Counts{}; }

void PickupStats::Flush(int second) {
    Counts& s = State();
    if (!s.pending) return;
    if (Trace::Enabled()) Trace::Emit("pickup", {{"second", second}, {"counts", ToJson(s.sinceFlush)}});
    // The batch is emptied even while tracing is off, so a later line never carries counts from
    // earlier seconds.
    s.sinceFlush.fill(0);
    s.pending = false;
}

// [SECTION] Life-cycle

void PickupStats::Awake() { Reset(); }

void PickupStats::OnEnable() {
    m_clock = ClockEvents::OnTimeChangeBySecond.Subscribe([](int second) { Flush(second); });
}

void PickupStats::OnDisable() { m_clock.Reset(); }

} // namespace horde
