#pragma once
// The orb of madness: the chaos orb's larger kin, with its own bounce sound,
// going back to the orb of madness pool.
#include "skills/BouncingOrbController.h"

namespace horde {

class OrbOfMadnessController : public BouncingOrbController {
protected:
    Type_Sound BounceSound() const override { return Type_Sound::Skill_SSA05_Bat_Nay_Super; }
};

} // namespace horde
