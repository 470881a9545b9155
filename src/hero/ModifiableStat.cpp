/*
 * Works out a stat's value on demand from its base and a list of shared bonuses. Adding or
 * removing a bonus only marks the cache stale; the next Value call sorts, combines and rounds, and
 * later reads reuse that result.
 */
#include "hero/ModifiableStat.h"

#include <algorithm>
#include <cmath>

namespace horde {

float ModifiableStat::Round4(float value) {
    // Scaled in double so the halves of a float value are exact; nearbyint
    // rounds halves to even in the default rounding mode.
    double scaled = double(value) * 10000.0;
    return float(std::nearbyint(scaled) / 10000.0);
}

float ModifiableStat::Value() const {
    // SetBaseValue leaves m_dirty alone, so comparing the bases is what catches a new base.
    if (m_dirty || m_cachedBase != m_baseValue) {
        m_cachedBase = m_baseValue;
        m_cachedValue = Compute();
        m_dirty = false;
    }
    return m_cachedValue;
}

void ModifiableStat::AddModifier(std::shared_ptr<const StatBonus> bonus) {
    if (!bonus) return;
    m_modifiers.push_back(std::move(bonus));
    m_dirty = true;
}

bool ModifiableStat::RemoveModifier(const std::shared_ptr<const StatBonus>& bonus) {
    // Compares pointers, not contents, and erases one entry: a bonus added twice needs two
    // removals.
    auto it = std::find(m_modifiers.begin(), m_modifiers.end(), bonus);
    m_dirty = true;
    if (it == m_modifiers.end()) return false;
    m_modifiers.erase(it);
    return true;
}

float ModifiableStat::Compute() const {
    std::vector<const StatBonus*> sorted;
    sorted.reserve(m_modifiers.size());
    for (auto& m : m_modifiers)
        sorted.push_back(m.get());
    // Bonuses of equal order keep the order they were added in, and m_modifiers itself is not
    // reordered.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const StatBonus* a, const StatBonus* b) { return a->order < b->order; });

    float result = m_baseValue;
    float percentSum = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const StatBonus& b = *sorted[i];
        switch (b.kind) {
        case StatBonusKind::FlatAdd:
            result += b.value;
            break;
        case StatBonusKind::PercentSum:
            percentSum += b.value;
            // Neighbouring percent-sum bonuses add up before they multiply.
            if (i + 1 >= sorted.size() || sorted[i + 1]->kind != StatBonusKind::PercentSum) {
                // Base 10 with +2 flat, sums 0.1 and 0.2 and a 0.5 product: 12 x 1.3 x 1.5 = 23.4.
                result *= 1 + percentSum;
                percentSum = 0;
            }
            break;
        case StatBonusKind::PercentProduct:
            result *= 1 + b.value;
            break;
        }
    }
    return Round4(result);
}

} // namespace horde
