// Templates of one skill family; see SkillTemplateGroups.h.
#include "app/SkillTemplateGroups.h"

namespace horde {

void RegisterStrikeAndOrbSkillTemplates() {}

std::vector<SkillTemplate> StrikeAndOrbSkillTemplateList() { return {}; }

} // namespace horde
