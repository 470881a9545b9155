#pragma once
// The chaos orb: a bouncing orb that goes back to the chaos orb pool.
#include "skills/BouncingOrbController.h"

namespace horde {

class ChaosOrbController : public BouncingOrbController {
protected:
    Type_Sound BounceSound() const override { return Type_Sound::Skill_SA005_Bat_Nay; }
};

} // namespace horde
