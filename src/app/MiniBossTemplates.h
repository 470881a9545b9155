#pragma once
// The mini-bosses' templates "MiniBoss_MBS001" ... "MiniBoss_MBS010" and their
// pooled attacks "MBS003_SkillEffect", "MBS005_Fire" and "MBS007_Bullet"
// (src/app/MiniBossTemplates.cpp).
namespace horde {

void RegisterMiniBossTemplates();

} // namespace horde
