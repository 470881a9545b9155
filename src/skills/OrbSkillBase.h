#pragma once
// What the two orb skills share (Chaos Orb SA005, Orb of Madness SSA05): the
// launch of one bouncing orb from the hero in a random direction (a point
// inside the unit circle), at bulletSpeed, for duration x the hero's
// SkillDuration, hitting for the truncated damage with the skill's knock-back.
#include "platform/Object.h"
#include "skills/SkillBase.h"

namespace horde {

class BouncingOrbController;
class Pool;

class OrbSkillBase : public SkillBase {
public:
    // [SECTION] Fields
    Handle<BouncingOrbController> lastOrb; // the last orb launched; stops resolving once its pool hands it out again

    // [SECTION] Run figures
    int orbsLaunched = 0; // orbs since the skill was made

    // [SECTION] Skill operations
    void DeactiveSkill() override;

protected:
    // Takes an orb from pool, places it at the hero and sends it off; the
    // scale is left alone unless given. Returns the orb, or nullptr when the
    // pool gave none (or gave something that is not an orb, which goes straight back).
    BouncingOrbController* LaunchOrb(Pool* pool, PlayerBase& hero, const Vector2* scale = nullptr);
};

} // namespace horde
