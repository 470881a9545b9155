// Templates of one skill family; see SkillTemplateGroups.h. The eight charms
// are plain components below the hero: no visuals, no pooled objects. Each
// takes its per-level fractions from data/charms.json as it is built.
#include "app/SkillTemplateGroups.h"
#include "platform/Templates.h"
#include "skills/CharmData.h"
#include "skills/MagnetSkill.h"
#include "skills/RubyHeartSkill.h"
#include "skills/SacredFlameSkill.h"
#include "skills/SandClockSkill.h"
#include "skills/SaphireHeartSkill.h"
#include "skills/SorcererBootSkill.h"
#include "skills/SpaceCharmSkill.h"
#include "skills/WindCharmSkill.h"

namespace horde {

namespace {

template <class C> GameObject* BuildCharm(const char* objectName, Type_Skill type) {
    C* charm = MakeSkill<C>(objectName, type);
    charm->targetLayer = 0; // a charm hits nothing
    if (const std::vector<float>* fractions = CharmDataTable::Global().Find(Type_SkillName(type)))
        charm->SetLevelPercents(*fractions);
    return &charm->gameObject();
}

struct CharmTemplate {
    Type_Skill type;
    const char* templateName;
    GameObject* (*build)();
};

// Which charm carries which buff id: the ids the game's texts give them.
const CharmTemplate kCharms[] = {
    {Type_Skill::SB001, "Skill_SB001", [] { return BuildCharm<RubyHeartSkill>("RubyHeartSkill", Type_Skill::SB001); }},
    {Type_Skill::SB002, "Skill_SB002",
     [] { return BuildCharm<SorcererBootSkill>("SorcererBootSkill", Type_Skill::SB002); }},
    {Type_Skill::SB003, "Skill_SB003", [] { return BuildCharm<MagnetSkill>("MagnetSkill", Type_Skill::SB003); }},
    {Type_Skill::SB004, "Skill_SB004",
     [] { return BuildCharm<SpaceCharmSkill>("SpaceCharmSkill", Type_Skill::SB004); }},
    {Type_Skill::SB005, "Skill_SB005",
     [] { return BuildCharm<SaphireHeartSkill>("SaphireHeartSkill", Type_Skill::SB005); }},
    {Type_Skill::SB006, "Skill_SB006", [] { return BuildCharm<SandClockSkill>("SandClockSkill", Type_Skill::SB006); }},
    {Type_Skill::SB007, "Skill_SB007", [] { return BuildCharm<WindCharmSkill>("WindCharmSkill", Type_Skill::SB007); }},
    {Type_Skill::SB008, "Skill_SB008",
     [] { return BuildCharm<SacredFlameSkill>("SacredFlameSkill", Type_Skill::SB008); }},
};

} // namespace

void RegisterCharmSkillTemplates() {
    for (const CharmTemplate& c : kCharms)
        Templates::Register(c.templateName, c.build);
}

std::vector<SkillTemplate> CharmSkillTemplateList() {
    std::vector<SkillTemplate> list;
    for (const CharmTemplate& c : kCharms)
        list.push_back({Type_SkillName(c.type), c.templateName});
    return list;
}

} // namespace horde
