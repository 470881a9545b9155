// Templates of one skill family; see SkillTemplateGroups.h.
#include "app/SkillTemplateGroups.h"

namespace horde {

void RegisterMissileSkillTemplates() {}

std::vector<SkillTemplate> MissileSkillTemplateList() { return {}; }

} // namespace horde
