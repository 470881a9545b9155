/*
 * Raises a charm's level number one step at a time, up to the last level of its skill record.
 */
#include "skills/CharmSkill.h"

#include <nlohmann/json.hpp>

#include "platform/Trace.h"

namespace horde {

bool CharmSkill::RaiseCharmLevel() {
    // With 5 records level 4 is the last. The cast to int comes before the subtraction, so an
    // empty list gives -1 and refuses.
    if (!isActive || levelNumber >= int(skillData.skillLevelDatas.size()) - 1) return false;
    ++levelNumber;
    if (Trace::Enabled()) Trace::Emit("skill_upgraded", {{"skill", Type_SkillName(type_Skill)}, {"level", Stars()}});
    return true;
}

} // namespace horde
