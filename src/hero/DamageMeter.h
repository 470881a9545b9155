#pragma once
// The run's damage meter: what each of the hero's sources (a skill by its id,
// "SA001" ..., or a minion kind) has dealt this run. Whatever hurts a foe on
// the hero's behalf adds its hit here; the pause and result screens and the
// report read the totals. A new run starts from nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hero/Type_Skill.h"

namespace horde {

class DamageMeter {
public:
    // A hit of `amount` by `source`, as dealt (not capped at the health the foe
    // had left); nothing for an empty source or an amount <= 0.
    static void Add(std::string_view source, int amount);
    // A skill's hit, under the skill's id ("SA003"); nothing for Type_Skill::None.
    static void Add(Type_Skill skill, int amount);
    static int64_t Total(std::string_view source); // 0 for a source that has dealt nothing
    // Every source that has dealt anything, largest first (ties by name).
    static std::vector<std::pair<std::string, int64_t>> Sorted();
    static void Reset();
};

} // namespace horde
