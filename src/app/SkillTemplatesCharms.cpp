// Templates of one skill family; see SkillTemplateGroups.h.
#include "app/SkillTemplateGroups.h"

namespace horde {

void RegisterCharmSkillTemplates() {}

std::vector<SkillTemplate> CharmSkillTemplateList() { return {}; }

} // namespace horde
