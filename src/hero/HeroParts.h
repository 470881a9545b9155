#pragma once
// What the hero holds that is built above it. Skills and the pickup trigger
// read the hero's stats, so their folders sit above hero/; the hero reaches
// them through these small interfaces instead of including them.
#include <string>

#include "hero/Type_Skill.h"
#include "platform/Component.h"

namespace horde {

class PlayerBase;

// A skill the hero owns. SkillBase is the one implementation.
class IHeroSkill {
public:
    virtual ~IHeroSkill() = default;
    virtual void ActiveSkill() = 0;
    virtual void DeactiveSkill() = 0;
    virtual void UpgradeSkill() = 0;
    // The hero's cooldown multiplier changed.
    virtual void UpdateCountDown() = 0;
    // The hero's size multiplier changed.
    virtual void UpdateScale() = 0;
    // 0 is the first level (one star); -1 before the skill has a level.
    virtual int LevelNumber() const = 0;
    virtual Type_Skill SkillType() const = 0;
};

// The run scene's skill registry (SkillSystem): makes a skill by its id on a
// hero. The registry of the scene being played registers itself as current,
// for heroes that were not given one; held by handle, so it goes with its scene.
class ISkillMaker {
public:
    virtual ~ISkillMaker() = default;
    virtual void AddSkill(const std::string& skillID, PlayerBase* hero) = 0;

    static ISkillMaker* Current() { return dynamic_cast<ISkillMaker*>(s_current.Get()); }
    static void SetCurrent(Component* maker) { s_current = maker; }

private:
    static inline Handle<Component> s_current;
};

// The hero's pickup trigger (ItemPicker).
class IPickRange {
public:
    virtual ~IPickRange() = default;
    // The trigger's scale becomes 1 + percent; a later call replaces the earlier one.
    virtual void IncreaseExpPickRange(float percent) = 0;
};

} // namespace horde
