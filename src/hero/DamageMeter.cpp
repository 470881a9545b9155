#include "hero/DamageMeter.h"

#include <algorithm>

namespace horde {

namespace {

// A run has a few dozen sources at most: a flat list beats a map for the per-hit add.
std::vector<std::pair<std::string, int64_t>>& Totals() {
    static std::vector<std::pair<std::string, int64_t>> totals;
    return totals;
}

} // namespace

void DamageMeter::Add(std::string_view source, int amount) {
    if (source.empty() || amount <= 0) return;
    auto& totals = Totals();
    for (auto& [name, total] : totals)
        if (name == source) {
            total += amount;
            return;
        }
    totals.emplace_back(std::string(source), amount);
}

int64_t DamageMeter::Total(std::string_view source) {
    for (const auto& [name, total] : Totals())
        if (name == source) return total;
    return 0;
}

std::vector<std::pair<std::string, int64_t>> DamageMeter::Sorted() {
    auto sorted = Totals();
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return sorted;
}

void DamageMeter::Reset() { Totals().clear(); }

} // namespace horde
