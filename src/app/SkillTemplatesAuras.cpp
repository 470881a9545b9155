// Templates of one skill family; see SkillTemplateGroups.h.
#include "app/SkillTemplateGroups.h"

namespace horde {

void RegisterAuraSkillTemplates() {}

std::vector<SkillTemplate> AuraSkillTemplateList() { return {}; }

} // namespace horde
