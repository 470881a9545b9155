#pragma once
// One level-up offer or wheel prize: the skill and the level its card shows
// (the level the skill will have once taken; 0 for super skills and for the
// Coin and Restore_HP cards).
#include "hero/Type_Skill.h"

namespace horde {

class Model_Item_Skill {
public:
    Type_Skill type_Skill = Type_Skill::None;
    int level = 0;

    Model_Item_Skill() = default;
    Model_Item_Skill(Type_Skill type_Skill, int level) : type_Skill(type_Skill), level(level) {}

    bool operator==(const Model_Item_Skill&) const = default;
};

} // namespace horde
