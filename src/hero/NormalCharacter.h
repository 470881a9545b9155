#pragma once
// The hero component placed in the run scene: starts at full health with the
// first skill every run begins with.
#include "hero/PlayerBase.h"

namespace horde {

class NormalCharacter : public PlayerBase {
public:
    // The skill every run starts with.
    static constexpr Type_Skill kStartingSkill = Type_Skill::SA003;

    void Start() override;
};

} // namespace horde
