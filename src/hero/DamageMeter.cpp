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

void DamageMeter::Add(Type_Skill skill, int amount) {
    // The names are made once: a hit on the hot path only looks its name up.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all(300);
        for (int base : {0, 100, 200})
            for (int i = 0; i < 8; ++i)
                all[size_t(base + i)] = Type_SkillName(Type_Skill(base + i));
        return all;
    }();
    int v = int(skill);
    if (v < 0 || v >= int(names.size())) return;
    Add(std::string_view(names[size_t(v)]), amount);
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
