#include "hero/NormalCharacter.h"

#if __has_include("skills/SkillSystem.h")
#include "skills/SkillSystem.h"
#define HORDE_HERO_HAS_SKILL_SYSTEM 1
#endif

namespace horde {

void NormalCharacter::Start() {
    // Full health without redrawing the bar: it starts full.
    currentHp = int(maxHp.Value());
#ifdef HORDE_HERO_HAS_SKILL_SYSTEM
    SkillSystem* system = skillSystem ? skillSystem : SkillSystem::Instance();
    if (system) system->AddSkill(Type_SkillName(kStartingSkill), this);
#endif
}

} // namespace horde
