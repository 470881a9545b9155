// Templates of one skill family; see SkillTemplateGroups.h.
#include "app/SkillTemplateGroups.h"

namespace horde {

void RegisterReturningSkillTemplates() {}

std::vector<SkillTemplate> ReturningSkillTemplateList() { return {}; }

} // namespace horde
