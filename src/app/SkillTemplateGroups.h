#pragma once
// The skill templates come in families, one file each; SkillTemplates.cpp
// registers them all and joins their lists. Each Register... function
// registers the skill components' templates and the templates of the objects
// they take from the pools (under the pool table's template names).
#include <vector>

#include "hero/Type_Skill.h"
#include "platform/GameObject.h"
#include "platform/physics/Physics.h"
#include "skills/SkillData.h"
#include "skills/SkillSystem.h"

namespace horde {

// A skill component on a new object with the fields every skill template
// fills the same way: its type, its record from data/skills.json and the
// enemy layer as its target.
template <class S> S* MakeSkill(const char* objectName, Type_Skill type) {
    auto* o = GameObject::Create(objectName);
    auto* skill = o->AddComponent<S>();
    skill->type_Skill = type;
    if (const SkillData* data = SkillDataTable::Global().Find(Type_SkillName(type)))
        skill->skillData = *data;
    else
        skill->skillData.skillID = Type_SkillName(type);
    skill->targetLayer = LayerMask::GetMask("Enemy");
    return skill;
}

// Thunder (SA001), Thor's Hand (SSA01), Chaos Orb (SA005), Orb of Madness (SSA05).
void RegisterStrikeAndOrbSkillTemplates();
std::vector<SkillTemplate> StrikeAndOrbSkillTemplateList();

// Fireball (SA002), Infernal (SSA02), Magic Blade (SA008), Sage Beam (SSA03).
void RegisterMissileSkillTemplates();
std::vector<SkillTemplate> MissileSkillTemplateList();

// Boomerang (SA006), Dead Star (SSA06), Spin (SA007), Kin Slayer (SSA07).
void RegisterReturningSkillTemplates();
std::vector<SkillTemplate> ReturningSkillTemplateList();

// Tidal (SA004), Holy Flame (SSA04), Bloodriver (SSA08).
void RegisterAuraSkillTemplates();
std::vector<SkillTemplate> AuraSkillTemplateList();

// The eight charms (SB001 ... SB008).
void RegisterCharmSkillTemplates();
std::vector<SkillTemplate> CharmSkillTemplateList();

} // namespace horde
