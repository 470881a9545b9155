#pragma once
// The hero as the run sees it. The hero's own behaviour (stats, movement,
// health, skills) derives from this.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "skills/Type_Skill.h"

namespace horde {

class PlayerBase : public Component {
public:
    // Alive again at full health with its skills active.
    virtual void Revive() {}
    virtual int Level() const { return 1; }
    virtual std::vector<Type_Skill> Get_All_Type_Skill() const { return {}; }
    // The level of one skill, looked up by the identifier's name; 0 when not owned.
    virtual int Get_Level_Skill(const std::string& skillName) const { return 0; }
};

} // namespace horde
