#pragma once
// A stand-in hero for the offer pools: the skills it holds, in order, with
// their stars; the pools ask it instead of a scene's skill registry.
#include <map>
#include <vector>

#include "run/SkillOfferPools.h"

namespace horde::test {

struct FakeHero {
    std::vector<std::pair<Type_Skill, int>> skills; // skill, stars (level from 1)

    void Attach(SkillOfferPools& pools) {
        pools.heroSkills = [this] {
            std::vector<Type_Skill> out;
            for (auto& [s, stars] : skills)
                out.push_back(s);
            return out;
        };
        pools.heroStars = [this](Type_Skill s) {
            for (auto& [t, stars] : skills)
                if (t == s) return stars;
            return 0;
        };
    }
};

inline std::vector<Type_Skill> Repeat(std::initializer_list<Type_Skill> skills, int times) {
    std::vector<Type_Skill> out;
    for (Type_Skill s : skills)
        for (int i = 0; i < times; ++i)
            out.push_back(s);
    return out;
}

enum class Kind { Spell, Buff, Super, Coin, Restore };

inline Kind KindOf(Type_Skill s) {
    int v = int(s);
    if (v >= 0 && v <= 7) return Kind::Spell;
    if (v >= 100 && v <= 107) return Kind::Buff;
    if (v >= 200 && v <= 207) return Kind::Super;
    return s == Type_Skill::Coin ? Kind::Coin : Kind::Restore;
}

} // namespace horde::test
