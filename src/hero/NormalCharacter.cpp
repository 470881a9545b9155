#include "hero/NormalCharacter.h"

namespace horde {

void NormalCharacter::Start() {
    // Full health without redrawing the bar: it starts full.
    currentHp = int(maxHp.Value());
    ISkillMaker* maker = skillSystem ? skillSystem : ISkillMaker::Current();
    if (maker) maker->AddSkill(Type_SkillName(kStartingSkill), this);
}

} // namespace horde
